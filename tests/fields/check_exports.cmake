# Fails unless the shared library LIBRARY defines no dynamic symbol but
# EXPECTED: a field library exports its factory function and nothing else.
# Usage: cmake -DNM=<nm> -DLIBRARY=<file> -DEXPECTED=<symbol> -P check_exports.cmake
execute_process(
  COMMAND ${NM} -D --defined-only ${LIBRARY}
  OUTPUT_VARIABLE symbols
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${NM} failed on ${LIBRARY}")
endif()
string(REGEX REPLACE "\n$" "" symbols "${symbols}")
string(REPLACE "\n" ";" lines "${symbols}")
set(found FALSE)
set(unexpected "")
foreach(line IN LISTS lines)
  string(REGEX REPLACE "^.* " "" name "${line}")
  if(name STREQUAL EXPECTED)
    set(found TRUE)
  elseif(NOT name STREQUAL "")
    list(APPEND unexpected ${name})
  endif()
endforeach()
if(NOT found)
  message(FATAL_ERROR "${LIBRARY} does not export ${EXPECTED}")
endif()
if(unexpected)
  message(FATAL_ERROR "${LIBRARY} exports more than ${EXPECTED}: ${unexpected}")
endif()
message(STATUS "${LIBRARY} exports ${EXPECTED} only")
