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

# The host tools (make-sprites draws the sheet, make-resources writes radozu.exe's icons, cursor
# and resource script) are build tools, no part of the Windows program. The cross build makes
# them itself, from the same sources in a build folder of its own (host-tools/), so that
# `cmake --preset windows` needs nothing built before it. They are an external project rather
# than a build at configure time so that they follow their sources: each build first brings the
# host build up to date (a no-op when nothing changed). RADOZU_HOST_MAKE_SPRITES and
# RADOZU_HOST_MAKE_RESOURCES name tools built elsewhere instead; RADOZU_HOST_TOOLS is the target
# that makes them, for the rules that run them to depend on (empty when both are given).
set(RADOZU_HOST_MAKE_SPRITES "" CACHE FILEPATH "make-sprites built for the host (empty: the build makes its own)")
set(RADOZU_HOST_MAKE_RESOURCES "" CACHE FILEPATH "make-resources built for the host (empty: the build makes its own)")
set(RADOZU_HOST_TOOLS "")
if(NOT RADOZU_HOST_MAKE_SPRITES OR NOT RADOZU_HOST_MAKE_RESOURCES)
  include(ExternalProject)
  set(host_dir ${CMAKE_BINARY_DIR}/host-tools)
  set(host_make_sprites ${host_dir}/tools/make-sprites/make-sprites)
  set(host_make_resources ${host_dir}/tools/make-resources/make-resources)
  # The host's compiler, not the cross compiler: the toolchain file is not passed on, and the
  # host build has neither the desktop program nor the tests.
  ExternalProject_Add(host-tools
    SOURCE_DIR ${PROJECT_SOURCE_DIR}
    BINARY_DIR ${host_dir}
    CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release -DRADOZU_BUILD_QT=OFF -DRADOZU_BUILD_TESTS=OFF
               -DRADOZU_BUILD_BENCH=OFF
    BUILD_COMMAND ${CMAKE_COMMAND} --build <BINARY_DIR> --target make-sprites make-resources
    BUILD_BYPRODUCTS ${host_make_sprites} ${host_make_resources}
    BUILD_ALWAYS TRUE
    INSTALL_COMMAND "")
  set(RADOZU_HOST_TOOLS host-tools)
  # The names of the tools the build makes stand in for the empty cache entries (a normal
  # variable hides the cache entry of the same name).
  if(NOT RADOZU_HOST_MAKE_SPRITES)
    set(RADOZU_HOST_MAKE_SPRITES ${host_make_sprites})
  endif()
  if(NOT RADOZU_HOST_MAKE_RESOURCES)
    set(RADOZU_HOST_MAKE_RESOURCES ${host_make_resources})
  endif()
endif()

set(RADOZU_SPRITE_SHEET ${CMAKE_BINARY_DIR}/play/KELDOVAR.DIB)
add_custom_command(
  OUTPUT ${RADOZU_SPRITE_SHEET}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/play
  COMMAND ${RADOZU_HOST_MAKE_SPRITES} ${RADOZU_SPRITE_SHEET}
  DEPENDS ${RADOZU_HOST_MAKE_SPRITES} ${RADOZU_HOST_TOOLS}
  COMMENT "Drawing the sprite sheet KELDOVAR.DIB with the host's make-sprites"
  VERBATIM)
add_custom_target(sprites ALL DEPENDS ${RADOZU_SPRITE_SHEET})

# The program's resources (icons, cursor, version block, manifest) are written from the program's
# own data by the host's make-resources and compiled by windres (platform/win32).
