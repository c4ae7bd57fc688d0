# `cmake --build <build> --target dist` makes the source release radozu-VERSION.tar.gz in the build
# folder: the files git tracks, as they are in the working tree, under radozu-VERSION/, plus
# source-date-epoch, the last commit's time, which a build from the tarball stamps its package
# with (cmake/Release.cmake). Only a git checkout can make one.
if(EXISTS ${PROJECT_SOURCE_DIR}/.git)
  add_custom_target(dist
    COMMAND ${PROJECT_SOURCE_DIR}/scripts/source-tarball.sh
            ${CMAKE_BINARY_DIR}/radozu-${PROJECT_VERSION}.tar.gz radozu-${PROJECT_VERSION}
    COMMENT "Writing the source release radozu-${PROJECT_VERSION}.tar.gz"
    VERBATIM)
endif()
