# Run by `cmake --install` (and CPack's install into its staging folder, with DESTDIR): writes
# the desktop entry and the manual pages for the prefix being installed into, which is known
# only now (`cmake --install --prefix` may differ from the configured one), and installs them.
# The variables RADOZU_* are set by cmake/Install.cmake's install(CODE).

cmake_policy(VERSION 3.25) # this file runs in cmake_install.cmake, which sets no policies

# The install's full folders (GNUInstallDirs' relative names under the prefix).
foreach(dir BINDIR DATADIR MANDIR DOCDIR)
  set(path "${RADOZU_${dir}}")
  if(NOT IS_ABSOLUTE "${path}")
    set(path "${CMAKE_INSTALL_PREFIX}/${path}")
  endif()
  cmake_path(SET path NORMALIZE "${path}")
  string(REGEX REPLACE "(.)/$" "\\1" path "${path}")
  set(full_${dir} "${path}")
endforeach()
set(full_SHEETDIR "${full_DATADIR}/games/radozu")

# The desktop entry's Exec: the bare name where a desktop finds it on the system's PATH (the one
# every session starts with, Debian's default for users), else the full path, quoted as the
# desktop entry rules want when it holds a reserved character.
set(system_path /usr/local/bin /usr/bin /bin /usr/local/games /usr/games)
if(full_BINDIR IN_LIST system_path)
  set(RADOZU_EXEC radozu)
else()
  set(RADOZU_EXEC "${full_BINDIR}/radozu")
  if(NOT RADOZU_EXEC MATCHES "^[A-Za-z0-9/._+,:@=-]+$")
    # Inside the quotes \, ", ` and $ take a backslash; the file's string rules then double
    # every backslash. A % is always doubled.
    string(REPLACE "\\" "\\\\\\\\" RADOZU_EXEC "${RADOZU_EXEC}")
    string(REGEX REPLACE "([\"`$])" "\\\\\\\\\\1" RADOZU_EXEC "${RADOZU_EXEC}")
    set(RADOZU_EXEC "\"${RADOZU_EXEC}\"")
  endif()
  string(REPLACE "%" "%%" RADOZU_EXEC "${RADOZU_EXEC}")
endif()

# The folders as the manual pages write them: a backslash is \e and a hyphen \- in roff.
foreach(dir BINDIR SHEETDIR DOCDIR)
  string(REPLACE "\\" "\\e" roff "${full_${dir}}")
  string(REPLACE "-" "\\-" roff "${roff}")
  set(RADOZU_MAN_${dir} "${roff}")
endforeach()

file(MAKE_DIRECTORY "${RADOZU_WORK_DIR}")
configure_file("${RADOZU_SOURCE_DIR}/data/${RADOZU_APP_ID}.desktop.in"
  "${RADOZU_WORK_DIR}/${RADOZU_APP_ID}.desktop" @ONLY)
file(INSTALL DESTINATION "${full_DATADIR}/applications" TYPE FILE
  FILES "${RADOZU_WORK_DIR}/${RADOZU_APP_ID}.desktop")

set(PROJECT_VERSION "${RADOZU_VERSION}")
foreach(page IN LISTS RADOZU_MANPAGES)
  configure_file("${RADOZU_SOURCE_DIR}/data/${page}.in" "${RADOZU_WORK_DIR}/${page}" @ONLY)
  set(installed "${RADOZU_WORK_DIR}/${page}")
  if(RADOZU_GZIP)
    execute_process(COMMAND "${RADOZU_GZIP}" -9 -n -c "${RADOZU_WORK_DIR}/${page}"
      OUTPUT_FILE "${RADOZU_WORK_DIR}/${page}.gz" RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "gzip could not compress the manual page ${page}")
    endif()
    set(installed "${RADOZU_WORK_DIR}/${page}.gz")
  endif()
  file(INSTALL DESTINATION "${full_MANDIR}/man6" TYPE FILE FILES "${installed}")
endforeach()
