# The browser build with Emscripten (the `web` preset): every program is WebAssembly. The page
# (platform/web) runs in a browser; the test programs run under node with the host's files
# (NODERAWFS), so they find their fixtures and temporary folders as natively.

# C++ exceptions: the framework catches what leaves a message handler.
add_compile_options(-fexceptions)
add_link_options(-fexceptions -sALLOW_MEMORY_GROWTH=1)

# GoogleTest from Debian's sources, built with the same tool chain (without threads, which the
# tests do not use and node would need extra flags for).
set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
set(RADOZU_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's sources")
add_subdirectory(${RADOZU_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)

# Test programs: node with the real file system, and the exit code passed on; linked without
# the optimiser's passes over the whole program (their code is compiled optimised like the
# page's), which makes each link about three times faster.
set(RADOZU_TEST_LINK_OPTIONS -sNODERAWFS=1 -sEXIT_RUNTIME=1 -sENVIRONMENT=node -O1)
