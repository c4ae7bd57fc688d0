# Regenerates the built-in font's glyphs and compares them with the checked-in file byte for
# byte. Without the Unifont .hex sources it says so, and the test counts as skipped.
foreach(input IN ITEMS "${HEX}" "${JP_HEX}")
  if(NOT EXISTS "${input}")
    message("${input} is not installed (Debian package unifont): nothing to regenerate from")
    return()
  endif()
endforeach()
# EMULATOR is empty in a native build.
execute_process(COMMAND ${EMULATOR} "${MAKE_FONT}" "${HEX}" "${JP_HEX}" "${OUTPUT}" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "make-font failed (${status})")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${OUTPUT}" "${CHECKED_IN}"
  RESULT_VARIABLE different)
if(different)
  message(FATAL_ERROR "${CHECKED_IN} is not what make-font writes from ${HEX} and ${JP_HEX}; "
    "regenerate it: ${MAKE_FONT} ${HEX} ${JP_HEX} ${CHECKED_IN}")
endif()
message("the checked-in glyphs are byte for byte what make-font writes")
