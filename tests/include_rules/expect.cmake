# Runs the include check (CHECK) on SRC_DIR. Without EXPECTED_FAULT the tree
# must pass; with it, the check must fail and name exactly that fault.
execute_process(COMMAND ${CMAKE_COMMAND} -DSRC_DIR=${SRC_DIR} -DQTCORE_DIR=${QTCORE_DIR} -P ${CHECK}
                RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT DEFINED EXPECTED_FAULT)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "The check refused ${SRC_DIR}:\n${out}${err}")
  endif()
  return()
endif()
if(result EQUAL 0)
  message(FATAL_ERROR "The check passed ${SRC_DIR}, expected: ${EXPECTED_FAULT}")
endif()
string(FIND "${err}" "${EXPECTED_FAULT}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "The check failed without naming \"${EXPECTED_FAULT}\":\n${err}")
endif()
