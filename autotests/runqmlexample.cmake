# SPDX-License-Identifier: MIT
# Runs a QML example with RUNNER (Qt's qml) on FOLDER in its listing mode, and checks that
# it quit with 0 and printed each of EXPECTED (separated by "|").
execute_process(COMMAND ${RUNNER} ${MAIN} -- ${FOLDER} --list
    OUTPUT_VARIABLE output
    ERROR_VARIABLE output
    RESULT_VARIABLE result
    TIMEOUT 50)
message("${output}")
if(NOT result EQUAL 0)
    message(FATAL_ERROR "the example quit with ${result}")
endif()
string(REPLACE "|" ";" expected "${EXPECTED}")
foreach(line IN LISTS expected)
    string(FIND "${output}" "${line}" found)
    if(found LESS 0)
        message(FATAL_ERROR "the example did not print \"${line}\"")
    endif()
endforeach()
