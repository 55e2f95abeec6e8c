# SPDX-License-Identifier: MIT
# Writes the module's type information (plugins.qmltypes) for tools such as qmllint, from the
# types that the built plugin registers. Run by the build: cmake -DDUMPER=... -DIMPORT_DIR=...
# -DOUTPUT=... -P dumptypes.cmake
set(ENV{QT_QPA_PLATFORM} offscreen)
execute_process(COMMAND ${DUMPER} -nonrelocatable -noinstantiate Tessera 1.0 ${IMPORT_DIR}
    OUTPUT_FILE ${OUTPUT}.new
    ERROR_VARIABLE errors
    RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    file(REMOVE ${OUTPUT}.new)
    message(FATAL_ERROR "qmlplugindump could not read the Tessera module (${result}):\n${errors}")
endif()
# Qt 6's qmlplugindump writes revision 0 for types registered as 1.0, where Qt 6 counts
# revisions as (major << 8) | minor: the tools would otherwise warn that the two differ.
if(QT_MAJOR EQUAL 6)
    file(READ ${OUTPUT}.new types)
    string(REPLACE "exportMetaObjectRevisions: [0]" "exportMetaObjectRevisions: [256]" types "${types}")
    file(WRITE ${OUTPUT}.new "${types}")
endif()
file(RENAME ${OUTPUT}.new ${OUTPUT})
