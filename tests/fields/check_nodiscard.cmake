# Fails unless a host that ignores the FieldStatus of a property set does not
# compile: a misspelt property name must never fail silently. A second use
# that looks at the status must compile, so that the refusal is known to come
# from the ignored status and not from the command line.
# Usage: cmake -DCXX=<compiler> -DROOT=<project root> -DINCLUDES=<dir|dir|...>
#              -DWORK=<scratch dir> -P check_nodiscard.cmake
string(REPLACE "|" ";" include_dirs "${INCLUDES}")
set(flags -std=c++20 -fPIC -fsyntax-only -Werror=unused-result -I${ROOT})
foreach(dir IN LISTS include_dirs)
  list(APPEND flags -isystem ${dir})
endforeach()

file(MAKE_DIRECTORY ${WORK})
set(prologue "#include \"fields/field.h\"\nusing namespace corvane::fields;\n")
file(WRITE ${WORK}/ignored.cpp
  "${prologue}void clear(Field &field) { field.setProperty(kValorSI, 0.0); }\n")
file(WRITE ${WORK}/handled.cpp
  "${prologue}bool clear(Field &field) { return field.setProperty(kValorSI, 0.0).ok(); }\n")

execute_process(COMMAND ${CXX} ${flags} ${WORK}/handled.cpp
  RESULT_VARIABLE result ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "A host that handles FieldStatus does not compile:\n${output}")
endif()
execute_process(COMMAND ${CXX} ${flags} ${WORK}/ignored.cpp
  RESULT_VARIABLE result ERROR_VARIABLE output)
if(result EQUAL 0)
  message(FATAL_ERROR "A host that ignores FieldStatus compiles: FieldStatus lost [[nodiscard]]")
endif()
if(NOT output MATCHES "nodiscard|unused-result")
  message(FATAL_ERROR "Ignoring FieldStatus failed for another reason:\n${output}")
endif()
message(STATUS "Ignoring a FieldStatus does not compile")
