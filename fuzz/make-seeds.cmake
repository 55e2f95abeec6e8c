# SPDX-License-Identifier: MIT
# Writes the fuzz targets' seeds afresh for their replay tests (fuzz/CMakeLists.txt):
#   cmake -DPYTHON=python3 -DSCRIPT=make-seeds.py -DOUT=DIR "-DSOURCES=DIR;DIR" \
#       "-DTARGETS=fuzz_pass;..." -P make-seeds.cmake
# Every target gets its folder, empty when there is nothing to seed it with (no corpus, no samples).
file(REMOVE_RECURSE "${OUT}")
foreach(target ${TARGETS})
    file(MAKE_DIRECTORY "${OUT}/${target}")
endforeach()
execute_process(COMMAND "${PYTHON}" "${SCRIPT}" "${OUT}" ${SOURCES} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "make-seeds.py failed: ${status}")
endif()
