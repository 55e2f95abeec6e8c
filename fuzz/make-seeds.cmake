# Writes the fuzz targets' seeds afresh for their replay tests (fuzz/CMakeLists.txt):
#   cmake -DPYTHON=python3 -DSCRIPT=make-seeds.py -DOUT=DIR "-DSOURCES=DIR;DIR" -P make-seeds.cmake
file(REMOVE_RECURSE "${OUT}")
execute_process(COMMAND "${PYTHON}" "${SCRIPT}" "${OUT}" ${SOURCES} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "make-seeds.py failed: ${status}")
endif()
