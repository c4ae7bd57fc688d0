# What `cmake --install` puts where (GNU directory names, so a prefix of /usr, /usr/local or a
# folder of one's own all work), and the Debian package built from it with CPack:
#
#   bin/radozu                                   the desktop program
#   bin/radozu-sim                               the engine without a screen (with the tools)
#   share/games/radozu/KELDOVAR.DIB              the sprite sheet, copied into each player's folder
#   share/applications/<id>.desktop              the desktop menu's entry
#   share/metainfo/<id>.metainfo.xml             the software centres' description
#   share/icons/hicolor/<n>x<n>/apps/radozu.png  the icon at 16 to 256 pixels
#   share/man/man6/radozu.6, radozu-sim.6        the manual pages
#   share/doc/radozu/                            README.md, LICENSE, the screenshot
#
# The sheet lies in share/games/radozu, Debian's place for a game's data, and not in
# share/radozu: with the prefix ~/.local that is the player's own play folder
# ($XDG_DATA_HOME/radozu), where the table is kept, and removing the install (its files, by
# install_manifest.txt) would take the sheet the game plays with out of it.
#
# The desktop entry and the manual pages are written when they are installed, for the prefix
# they are installed into (cmake/InstallConfigured.cmake): the entry names the program by its
# full path when its folder is not on the system's PATH, and the pages name the folders of that
# install.
#
# The sheet, the icons and the screenshot are drawn by the build's own tools, so installing
# needs RADOZU_BUILD_TOOLS (on by default).
include(GNUInstallDirs)

set(RADOZU_APP_ID "io.github.radozu.radozu")
set(RADOZU_HOMEPAGE "https://radozu.github.io/" CACHE STRING
  "The project's home page, named in the AppStream description")
set(RADOZU_SCREENSHOT_URL "https://radozu.github.io/screenshots/radozu-${PROJECT_VERSION}.png"
  CACHE STRING "Where the screenshot the build draws (share/doc/radozu/screenshot.png) is published")

if(TARGET radozu)
  install(TARGETS radozu RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
configure_file(data/${RADOZU_APP_ID}.metainfo.xml.in
  ${CMAKE_BINARY_DIR}/data/${RADOZU_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/data/${RADOZU_APP_ID}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES README.md LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The manual pages and the desktop entry, written at install time. Debian wants the pages
# compressed, and reproducibly (no name or time in the gzip header).
find_program(GZIP_PROGRAM gzip)
set(manpages radozu.6)
if(TARGET radozu-sim)
  list(APPEND manpages radozu-sim.6)
endif()
install(CODE "
  set(RADOZU_SOURCE_DIR [[${PROJECT_SOURCE_DIR}]])
  set(RADOZU_WORK_DIR [[${CMAKE_BINARY_DIR}/install-configured]])
  set(RADOZU_APP_ID [[${RADOZU_APP_ID}]])
  set(RADOZU_VERSION [[${PROJECT_VERSION}]])
  set(RADOZU_RELEASE_DATE [[${RADOZU_RELEASE_DATE}]])
  set(RADOZU_BINDIR [[${CMAKE_INSTALL_BINDIR}]])
  set(RADOZU_DATADIR [[${CMAKE_INSTALL_DATADIR}]])
  set(RADOZU_MANDIR [[${CMAKE_INSTALL_MANDIR}]])
  set(RADOZU_DOCDIR [[${CMAKE_INSTALL_DOCDIR}]])
  set(RADOZU_MANPAGES [[${manpages}]])
  set(RADOZU_GZIP [[${GZIP_PROGRAM}]])
  include([[${PROJECT_SOURCE_DIR}/cmake/InstallConfigured.cmake]])
")

if(TARGET sprites)
  install(FILES ${CMAKE_BINARY_DIR}/play/KELDOVAR.DIB DESTINATION ${CMAKE_INSTALL_DATADIR}/games/radozu)
endif()
if(TARGET icons)
  foreach(size IN LISTS RADOZU_ICON_SIZES)
    install(FILES ${CMAKE_BINARY_DIR}/icons/${size}x${size}/apps/radozu.png
      DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  endforeach()
endif()
if(TARGET radozu-sim AND TARGET sprites)
  install(TARGETS radozu-sim RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  # The screenshot: the play area on the headless backend at twice the window's size, the sixth
  # command of a game with the arrow hint on. radozu-sim runs in a scratch folder of its own, as
  # it writes the high-score table where it plays; the folder is entered only once it is made
  # (a WORKING_DIRECTORY would be entered before the first command runs), and a cross-built
  # radozu-sim runs under the build's emulator. The sheet is another folder's output: naming its
  # target too orders the two in every generator.
  set(shots ${CMAKE_BINARY_DIR}/screenshot)
  add_custom_command(
    OUTPUT ${shots}/screenshot.png
    COMMAND ${CMAKE_COMMAND} -E make_directory ${shots}
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_BINARY_DIR}/play/KELDOVAR.DIB ${shots}/KELDOVAR.DIB
    COMMAND ${CMAKE_COMMAND} -E rm -f ${shots}/KELDOVAR.dat
    COMMAND ${CMAKE_COMMAND} -E chdir ${shots} ${CMAKE_CROSSCOMPILING_EMULATOR}
            $<TARGET_FILE:radozu-sim> --seed 7 --arrows --size 500x666 --snapshot screenshot.png
            --snapshot-at 6
    DEPENDS radozu-sim sprites ${CMAKE_BINARY_DIR}/play/KELDOVAR.DIB
    COMMENT "Drawing the screenshot with radozu-sim"
    VERBATIM)
  add_custom_target(screenshot ALL DEPENDS ${shots}/screenshot.png)
  install(FILES ${shots}/screenshot.png DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()

include(cmake/DebianPackage.cmake)
