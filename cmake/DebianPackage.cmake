# The Debian binary package, made by `cpack -G DEB` in a build directory (scripts/test-package.sh
# builds and checks it). Its runtime dependencies are the shared libraries the programs link
# (found by dpkg-shlibdeps: Qt 6, ALSA, libpng, ...) plus what they show without linking: the
# Japanese fonts of the menus and boxes. The game's own text is drawn in the built-in font, so no
# font is needed for it. It recommends Qt's Wayland platform plug-in (without it the program runs
# on X11, and on a Wayland desktop through its X server) and ALSA's PulseAudio plug-in, through
# which the beep reaches a desktop's sound server (without it the beep goes to ALSA's own default
# device, and the game plays silently where that device is taken).
#
# Two builds of one commit give the same bytes: the compiler maps the source folder away
# (cmake/DistributionFlags.cmake), and CPack stamps every file with SOURCE_DATE_EPOCH, which
# cmake/CPackProjectConfig.cmake takes from the last commit when it is not set
# (radozu_source_date_epoch in cmake/Release.cmake).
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
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-ipafont-gothic, fonts-ipafont-mincho")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, libasound2-plugins")
# The package is installed with DESTDIR and the prefix /usr, so that what is written at install
# time (cmake/InstallConfigured.cmake) names /usr and never the staging folder.
set(CPACK_SET_DESTDIR ON)
set(CPACK_RADOZU_SOURCE_DIR ${PROJECT_SOURCE_DIR})
set(CPACK_RADOZU_RELEASE_DATE ${RADOZU_RELEASE_DATE})
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/CPackProjectConfig.cmake)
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

include(cmake/SourceTarball.cmake)
