# Fails naming every shared library that one of FILES links (its NEEDED entries) and that no
# "Files:" line of NOTICE covers: a library added to the link would otherwise ship without its
# licence being named.
#   cmake -DNOTICE=path/NOTICE -DFILES="lib;program;..." [-DREADELF=readelf] -P notice_check.cmake
cmake_minimum_required(VERSION 3.25)
foreach(variable NOTICE FILES)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "notice_check: -D${variable}=... is required")
  endif()
endforeach()
if(NOT READELF)
  find_program(READELF readelf REQUIRED)
endif()

file(STRINGS ${NOTICE} file_lines REGEX "Files:[ \t]")
set(covered)
foreach(line IN LISTS file_lines)
  string(REGEX REPLACE ".*Files:[ \t]*" "" names "${line}")
  separate_arguments(names UNIX_COMMAND "${names}")
  list(APPEND covered ${names})
endforeach()

set(missing)
foreach(file IN LISTS FILES)
  # readelf translates its labels; in the C locale the entries read "(NEEDED) ... [soname]".
  execute_process(COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C ${READELF} -d ${file}
    RESULT_VARIABLE result OUTPUT_VARIABLE dynamic ERROR_VARIABLE error)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "notice_check: readelf -d ${file} failed (${result}): ${error}")
  endif()
  string(REGEX MATCHALL "\\(NEEDED\\)[^\n]*\\[[^]\n]+\\]" entries "${dynamic}")
  if(NOT entries)
    message(FATAL_ERROR "notice_check: ${file} has no NEEDED entries: not a dynamically linked file")
  endif()
  foreach(entry IN LISTS entries)
    string(REGEX REPLACE ".*\\[([^]]+)\\]$" "\\1" soname "${entry}")
    if(NOT soname IN_LIST covered)
      list(APPEND missing "${soname} (linked by ${file})")
    endif()
  endforeach()
endforeach()

if(missing)
  list(JOIN missing "\n  " missing_lines)
  message(FATAL_ERROR "NOTICE (${NOTICE}) names no entry for:\n  ${missing_lines}\n"
                      "Add each library's licence and origin to NOTICE, with its file name under \"Files:\".")
endif()
list(LENGTH FILES file_count)
message(STATUS "NOTICE covers every library that the ${file_count} file(s) link")
