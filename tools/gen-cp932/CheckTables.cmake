# Runs gen-cp932 into the build tree and fails unless it writes the checked-in tables byte for
# byte. cmake -DGENERATOR=<gen-cp932> -DOUTPUT=<file in the build tree> -DCHECKED_IN=<file> -P
execute_process(COMMAND ${GENERATOR} ${OUTPUT} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "gen-cp932 failed: ${result}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${CHECKED_IN} ${OUTPUT}
  RESULT_VARIABLE different)
if(different)
  execute_process(COMMAND diff -u ${CHECKED_IN} ${OUTPUT})
  message(FATAL_ERROR "${CHECKED_IN} is not what gen-cp932 writes today (${OUTPUT}); "
    "if the new mapping is intended, rewrite it with: cmake --build <build dir> --target cp932-tables")
endif()
