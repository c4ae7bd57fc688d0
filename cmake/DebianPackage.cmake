# The Debian binary package, made by `cpack -G DEB` in a build directory (scripts/test-package.sh
# builds and checks it). Its runtime dependencies are the shared libraries the programs link
# (found by dpkg-shlibdeps: Qt 6, ALSA, libpng, ...) plus what they load or show without linking:
# Qt's Wayland platform plug-in and the Japanese fonts of the menus and boxes. The game's own text
# is drawn in the built-in font, so no font is needed for it. It recommends ALSA's PulseAudio
# plug-in, through which the beep reaches a desktop's sound server (without it the beep goes to
# ALSA's own default device, and the game plays silently where that device is taken).
set(RADOZU_MAINTAINER "The radozu developers <radozu@radozu.github.io>" CACHE STRING
  "The package's maintainer, name and address")

# The files Debian asks of every package, in the documentation folder: the licences in its
# machine-readable form and the changelog (the package is native, so changelog.gz). They are
# installed by `cmake --install` as well, where they do no harm.
set(debian ${CMAKE_BINARY_DIR}/debian)
configure_file(data/debian/changelog.in ${debian}/changelog @ONLY)
if(GZIP_PROGRAM)
  add_custom_command(
    OUTPUT ${debian}/changelog.gz
    COMMAND ${GZIP_PROGRAM} -9 -n -c ${debian}/changelog > ${debian}/changelog.gz
    DEPENDS ${debian}/changelog
    COMMENT "Compressing the Debian changelog"
    VERBATIM)
  add_custom_target(debian_changelog ALL DEPENDS ${debian}/changelog.gz)
  install(FILES ${debian}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()
install(FILES data/debian/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME radozu)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${RADOZU_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "flag-raising reaction game")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${RADOZU_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${RADOZU_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-wayland, fonts-ipafont-gothic, fonts-ipafont-mincho")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libasound2-plugins")
# The extended description; CPack puts the summary above it and indents it as Debian wants.
set(CPACK_PACKAGE_DESCRIPTION "A small single-player reaction game after the Japanese party game of flag
raising. The computer calls out commands such as raise red or do not lower
white; the player holds the red flag up with the left mouse button or F and
the white flag with the right mouse button or J. When a command's time runs
out both flags must be as it asked, or the game is over. Every obeyed command
scores a point and quickens the pace; the five best scores are kept.

The package also holds radozu-sim, which plays games on the engine without a
screen.")
include(CPack)
