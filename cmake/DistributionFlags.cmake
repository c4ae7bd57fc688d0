# The distribution's hardening flags, for a build that is to be packaged (RADOZU_DISTRIBUTION_FLAGS,
# on in the "package" preset): Debian's own values from dpkg-buildflags with every hardening
# feature (bind-now included), CPPFLAGS too, and the same set where dpkg-buildflags is missing.
# The optimisation is Debian's own, -O2 (the level the ci build's benchmarks run at), rather than
# the Release build type's -O3, and each function and object gets a section of its own so that
# the linker drops those no program calls: the desktop program's code is all resident once it
# runs, and -O3 made it 30 % larger for no speed radozu-sim could measure. -g is left out: the
# package's programs are stripped and there is no debug package, so the debugging information
# would only be built to be thrown away.
#
# The source folder is mapped to "." in everything the compiler writes (dpkg-buildflags does it
# for the folder it runs in, here the source folder), so that no build path enters a program and
# two builds of one commit in different folders give the same bytes.

find_program(RADOZU_DPKG_BUILDFLAGS dpkg-buildflags)
mark_as_advanced(RADOZU_DPKG_BUILDFLAGS)
set(_flags "")
if(RADOZU_DPKG_BUILDFLAGS)
  foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
    execute_process(
      COMMAND ${CMAKE_COMMAND} -E env "DEB_BUILD_MAINT_OPTIONS=hardening=+all"
              ${RADOZU_DPKG_BUILDFLAGS} --get ${kind}
      WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
      OUTPUT_VARIABLE value OUTPUT_STRIP_TRAILING_WHITESPACE
      RESULT_VARIABLE failed)
    if(failed)
      message(FATAL_ERROR "dpkg-buildflags --get ${kind} failed")
    endif()
    separate_arguments(value UNIX_COMMAND "${value}")
    set(${kind} ${value})
  endforeach()
  set(_flags "dpkg-buildflags")
else()
  set(CPPFLAGS -Wdate-time -D_FORTIFY_SOURCE=2)
  set(CXXFLAGS -O2 -ffile-prefix-map=${PROJECT_SOURCE_DIR}=. -fstack-protector-strong -Wformat
               -Werror=format-security)
  set(LDFLAGS -Wl,-z,relro -Wl,-z,now)
  set(_flags "Debian's set (no dpkg-buildflags here)")
endif()
list(FILTER CXXFLAGS EXCLUDE REGEX "^-g$")
message(STATUS "Hardening flags from ${_flags}: ${CPPFLAGS} ${CXXFLAGS} ${LDFLAGS}")
# After the build type's flags on the command line, so that the -O2 above is the one that counts.
add_compile_options(${CPPFLAGS} ${CXXFLAGS} -ffunction-sections -fdata-sections)
add_link_options(${LDFLAGS} -Wl,--gc-sections)
unset(_flags)
