# The Windows build on Linux (toolchain file cmake/mingw-w64-x86_64.cmake): the test programs
# are Windows programs too, so GoogleTest is built from the system's sources with the cross
# compiler, and the sprite sheet comes from a make-sprites built for the host, since the
# generator is a build tool and not part of the Windows program.
set(RADOZU_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's sources, built with the cross compiler")
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(${RADOZU_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
# GoogleTest's own code is not held to this project's warnings.
target_compile_options(gtest PRIVATE -w)
target_compile_options(gtest_main PRIVATE -w)

set(RADOZU_HOST_MAKE_SPRITES "" CACHE FILEPATH "make-sprites built for the host (scripts/build-windows.sh builds it)")
set(RADOZU_SPRITE_SHEET ${CMAKE_BINARY_DIR}/play/KELDOVAR.DIB)
if(RADOZU_HOST_MAKE_SPRITES)
  add_custom_command(
    OUTPUT ${RADOZU_SPRITE_SHEET}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/play
    COMMAND ${RADOZU_HOST_MAKE_SPRITES} ${RADOZU_SPRITE_SHEET}
    DEPENDS ${RADOZU_HOST_MAKE_SPRITES}
    COMMENT "Drawing the sprite sheet KELDOVAR.DIB with the host's make-sprites"
    VERBATIM)
  add_custom_target(sprites ALL DEPENDS ${RADOZU_SPRITE_SHEET})
endif()
# Without it, tools/sheet-writer draws the sheet with a Windows program run under Wine.

# The program's resources (icons, cursor, version block, manifest) are written from the program's
# own data by the host's make-resources and compiled by windres (platform/win32).
set(RADOZU_HOST_MAKE_RESOURCES "" CACHE FILEPATH "make-resources built for the host (scripts/build-windows.sh builds it)")
