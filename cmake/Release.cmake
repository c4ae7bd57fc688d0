# The release's version (project()) and date (RADOZU_RELEASE_DATE, YYYY-MM-DD), in the forms the
# files that carry them want:
#   RADOZU_RELEASE_YEAR      2026                              (--version's copyright line)
#   RADOZU_RELEASE_CHANGELOG Sun, 20 Dec 2026 00:00:00 +0000   (the Debian changelog)
#   RADOZU_RELEASE_EPOCH     the date's midnight, UTC, in seconds since 1970
# and radozu_source_date_epoch(), the time a reproducible build stamps its files with. Included
# by the top-level CMakeLists.txt, and by CPack (cmake/CPackProjectConfig.cmake) for the function.

# radozu_source_date_epoch(<out> <source folder>): SOURCE_DATE_EPOCH when it is set; else the last
# commit's time in a git checkout; else the time the source tarball recorded (its file
# source-date-epoch, written by scripts/source-tarball.sh from the same commit); else the
# release's date. So two builds of one commit stamp the same time, from git or from its tarball.
function(radozu_source_date_epoch out source)
  if(DEFINED ENV{SOURCE_DATE_EPOCH} AND "$ENV{SOURCE_DATE_EPOCH}" MATCHES "^[0-9]+$")
    set(${out} "$ENV{SOURCE_DATE_EPOCH}" PARENT_SCOPE)
    return()
  endif()
  if(EXISTS "${source}/.git")
    find_program(RADOZU_GIT git)
    if(RADOZU_GIT)
      execute_process(COMMAND "${RADOZU_GIT}" log -1 --format=%ct
        WORKING_DIRECTORY "${source}" OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE
        RESULT_VARIABLE failed ERROR_QUIET)
      if(NOT failed AND epoch MATCHES "^[0-9]+$")
        set(${out} "${epoch}" PARENT_SCOPE)
        return()
      endif()
    endif()
  endif()
  if(EXISTS "${source}/source-date-epoch")
    file(STRINGS "${source}/source-date-epoch" epoch LIMIT_COUNT 1 REGEX "^[0-9]+$")
    if(epoch)
      set(${out} "${epoch}" PARENT_SCOPE)
      return()
    endif()
  endif()
  set(${out} "${RADOZU_RELEASE_EPOCH}" PARENT_SCOPE)
endfunction()

if(NOT RADOZU_RELEASE_DATE MATCHES "^([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])$")
  message(FATAL_ERROR "RADOZU_RELEASE_DATE is '${RADOZU_RELEASE_DATE}', not YYYY-MM-DD")
endif()
set(RADOZU_RELEASE_YEAR ${CMAKE_MATCH_1})
set(_day_text ${CMAKE_MATCH_3})
# The days from 1970-01-01 to the date (the proleptic Gregorian calendar's civil-to-days rule,
# with the year starting in March so that the leap day comes last).
math(EXPR _month "${CMAKE_MATCH_2}") # no leading zero, which math() would read as octal
math(EXPR _day "${CMAKE_MATCH_3}")
set(_year ${CMAKE_MATCH_1})
if(_month LESS_EQUAL 2)
  math(EXPR _year "${_year} - 1")
endif()
math(EXPR _era "${_year} / 400")
math(EXPR _year_of_era "${_year} - ${_era} * 400")
math(EXPR _month_index "(${_month} + 9) % 12")
math(EXPR _day_of_year "(153 * ${_month_index} + 2) / 5 + ${_day} - 1")
math(EXPR _day_of_era "${_year_of_era} * 365 + ${_year_of_era} / 4 - ${_year_of_era} / 100 + ${_day_of_year}")
math(EXPR _days "${_era} * 146097 + ${_day_of_era} - 719468")
math(EXPR RADOZU_RELEASE_EPOCH "${_days} * 86400")
math(EXPR _weekday "(${_days} + 4) % 7") # 1970-01-01 was a Thursday
set(_names Sun Mon Tue Wed Thu Fri Sat)
list(GET _names ${_weekday} _weekday_name)
math(EXPR _month_index "${_month} - 1")
set(_names Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(GET _names ${_month_index} _month_name)
set(RADOZU_RELEASE_CHANGELOG
  "${_weekday_name}, ${_day_text} ${_month_name} ${RADOZU_RELEASE_YEAR} 00:00:00 +0000")
