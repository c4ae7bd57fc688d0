# The distribution's hardening flags, for a build that is to be packaged (RADOZU_DISTRIBUTION_FLAGS,
# on in the "package" preset): Debian's own values from dpkg-buildflags with every hardening
# feature (bind-now included), CPPFLAGS too, and the same set where dpkg-buildflags is missing.
# The optimisation stays the build type's (-O3 for Release, which the paint's measurements were
# made with), and -g is left out: the package's programs are stripped and there is no debug
# package, so the debugging information would only be built to be thrown away.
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
  set(CXXFLAGS -ffile-prefix-map=${PROJECT_SOURCE_DIR}=. -fstack-protector-strong -Wformat
               -Werror=format-security)
  set(LDFLAGS -Wl,-z,relro -Wl,-z,now)
  set(_flags "Debian's set (no dpkg-buildflags here)")
endif()
list(FILTER CXXFLAGS EXCLUDE REGEX "^-(g|O[0-9s]?)$")
message(STATUS "Hardening flags from ${_flags}: ${CPPFLAGS} ${CXXFLAGS} ${LDFLAGS}")
add_compile_options(${CPPFLAGS} ${CXXFLAGS})
add_link_options(${LDFLAGS})
unset(_flags)
