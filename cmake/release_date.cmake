# The release's date, which every build of a commit stamps into what it makes
# (the manual pages' date, the packages' file times), so that two builds give
# the same bytes: SOURCE_DATE_EPOCH when the environment sets it, as
# reproducible-build tools do, else the date of the Debian changelog's entry
# (packaging/debian/changelog.in), which changes with each release.
# Sets CHECKERS_SOURCE_DATE_EPOCH, seconds since 1970-01-01 00:00:00 UTC.

if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(CHECKERS_SOURCE_DATE_EPOCH $ENV{SOURCE_DATE_EPOCH})
  return()
endif()

file(STRINGS ${PROJECT_SOURCE_DIR}/packaging/debian/changelog.in _trailer REGEX "^ -- ")
list(GET _trailer 0 _trailer)
set(_months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
if(NOT _trailer MATCHES "  [A-Z][a-z][a-z], ([0-9]+) ([A-Z][a-z][a-z]) ([0-9]+) ([0-9]+):([0-9]+):([0-9]+) \\+0000$")
  message(FATAL_ERROR "packaging/debian/changelog.in: no date in +0000 in ${_trailer}")
endif()
set(_day ${CMAKE_MATCH_1})
list(FIND _months ${CMAKE_MATCH_2} _month)
math(EXPR _month "${_month} + 1")
set(_year ${CMAKE_MATCH_3})
set(_seconds_of_day "${CMAKE_MATCH_4} * 3600 + ${CMAKE_MATCH_5} * 60 + ${CMAKE_MATCH_6}")
# Days since 1970-01-01 of a civil date (proleptic Gregorian), counted
# from March so that a leap day ends its year.
if(_month LESS_EQUAL 2)
  math(EXPR _year "${_year} - 1")
  math(EXPR _month "${_month} + 9")
else()
  math(EXPR _month "${_month} - 3")
endif()
math(EXPR _era "${_year} / 400")
math(EXPR _year_of_era "${_year} - ${_era} * 400")
math(EXPR _day_of_year "(153 * ${_month} + 2) / 5 + ${_day} - 1")
math(EXPR _day_of_era "${_year_of_era} * 365 + ${_year_of_era} / 4 - ${_year_of_era} / 100 + ${_day_of_year}")
math(EXPR CHECKERS_SOURCE_DATE_EPOCH
     "(${_era} * 146097 + ${_day_of_era} - 719468) * 86400 + ${_seconds_of_day}")
