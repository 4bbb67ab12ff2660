# Shared start of the command-line tests: a fresh scratch folder WORK with its own data folder,
# and expect_output(EXPECTED ARGS...) which runs divuza-cli and looks for EXPECTED in its output.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(ENV{XDG_DATA_HOME} ${WORK}/data)
set(ENV{XDG_CONFIG_HOME} ${WORK}/config)

function(expect_output expected)
  execute_process(COMMAND ${CLI} ${ARGN} OUTPUT_VARIABLE out RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${ARGN}: exit code ${rc}")
  endif()
  string(FIND "${out}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${ARGN}: expected '${expected}' in:\n${out}")
  endif()
endfunction()
