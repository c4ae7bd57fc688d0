# Read by cpack before it packages: the time every file in the package is stamped with, when
# SOURCE_DATE_EPOCH is not set, is the last commit's (or the source tarball's), so that two
# packages of one commit are the same bytes.
set(RADOZU_RELEASE_DATE "${CPACK_RADOZU_RELEASE_DATE}")
include("${CPACK_RADOZU_SOURCE_DIR}/cmake/Release.cmake")
radozu_source_date_epoch(epoch "${CPACK_RADOZU_SOURCE_DIR}")
set(ENV{SOURCE_DATE_EPOCH} "${epoch}")
