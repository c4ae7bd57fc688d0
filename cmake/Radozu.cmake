# Small helpers shared by the folders' CMakeLists.txt.

# The precompiled GoogleTest header that test programs share, made with the first of them.
function(radozu_gtest_shared_header name)
  if(NOT TARGET radozu_gtest_header)
    file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/radozu_gtest_header.cpp CONTENT "")
    add_library(radozu_gtest_header OBJECT ${CMAKE_BINARY_DIR}/radozu_gtest_header.cpp)
    target_link_libraries(radozu_gtest_header PRIVATE GTest::gtest)
    target_precompile_headers(radozu_gtest_header PRIVATE <gtest/gtest.h>)
  endif()
  target_precompile_headers(${name} REUSE_FROM radozu_gtest_header)
endfunction()

# radozu_gtest(<name> SOURCES <files...> LIBS <libs...>): one GoogleTest program, registered
# with CTest test by test.
function(radozu_gtest name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;PROPERTIES" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main)
  # GoogleTest's header is much of what compiling a test file costs: every test program takes
  # it from one precompiled copy. A program that links Qt compiles with Qt's -fPIC, which that
  # copy was not made with, so it precompiles the header for itself (a library that links Qt
  # underneath is not seen here: name Qt or qtbackend in LIBS).
  if(ARG_LIBS MATCHES "(^|;)(Qt6::|qtbackend)")
    target_precompile_headers(${name} PRIVATE <gtest/gtest.h>)
  else()
    radozu_gtest_shared_header(${name})
  endif()
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    # With the header precompiled, g++ 12 takes std::string's inlined copies in a test's
    # "text" + std::string for writes out of bounds or past their end. The sanitizer build
    # checks bounds for real.
    target_compile_options(${name} PRIVATE -Wno-array-bounds -Wno-stringop-overflow)
  endif()
  if(RADOZU_TEST_LINK_OPTIONS)
    target_link_options(${name} PRIVATE ${RADOZU_TEST_LINK_OPTIONS})
  endif()
  # A cross-built test program lists its tests when ctest starts (under the emulator), so that
  # building needs no emulator.
  set(mode POST_BUILD)
  if(CMAKE_CROSSCOMPILING)
    set(mode PRE_TEST)
  endif()
  gtest_discover_tests(${name} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    DISCOVERY_TIMEOUT 60 DISCOVERY_MODE ${mode} PROPERTIES ${ARG_PROPERTIES})
endfunction()

# Adds every subfolder of the current folder that has a CMakeLists.txt.
function(radozu_add_subfolders)
  file(GLOB children RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  list(SORT children)
  foreach(child IN LISTS children)
    get_filename_component(dir ${child} DIRECTORY)
    add_subdirectory(${dir})
  endforeach()
endfunction()

# The sizes of the frame icon, one list for every platform that asks (tools/make-icons draws
# them): the desktop's icon theme and the web app take RADOZU_ICON_SIZES (192 and 512 are the web
# app's), Windows' icon group RADOZU_WINDOWS_ICON_SIZES.
set(RADOZU_ICON_SIZES 16 24 32 48 64 128 192 256 512)
set(RADOZU_WINDOWS_ICON_SIZES 16 24 32 48 64 256)
