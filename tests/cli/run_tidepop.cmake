# The command-line checks' way to run the program: tidepop(ARGS) sets rc, out and err in the caller;
# expect_ok(ARGS) fails unless it exits 0 and gives back out; expect_refused(REASON ARGS) fails unless it
# exits 2 with REASON on stderr. Needs TIDEPOP, the program's path.
macro(tidepop)
  execute_process(COMMAND ${TIDEPOP} ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 300)
endmacro()
function(expect_ok)
  tidepop(${ARGN})
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "tidepop ${ARGN}: exit code ${rc}\n${err}")
  endif()
  set(out "${out}" PARENT_SCOPE)
endfunction()
function(expect_refused reason)
  tidepop(${ARGN})
  if(NOT rc EQUAL 2 OR NOT err MATCHES "${reason}")
    message(FATAL_ERROR "tidepop ${ARGN}: expected exit 2 and \"${reason}\" on stderr, got ${rc}:\n${err}")
  endif()
endfunction()
