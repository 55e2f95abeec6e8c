# SPDX-License-Identifier: MIT
# The catalogues of the texts Tessera shows: translations/<catalogue>_<language>.ts, compiled
# with lrelease at build time, embedded in a target as the resource <catalogue>_translations
# under :/tessera/translations/ (so an application needs no install path) and installed to
# share/TesseraQt<major>/translations/.

set(TESSERA_TRANSLATION_LANGUAGES de fr)
find_package(Qt${TESSERA_QT_MAJOR_VERSION}LinguistTools ${TESSERA_QT_MINIMUM_VERSION} REQUIRED)
set(TESSERA_INSTALL_TRANSLATIONSDIR ${CMAKE_INSTALL_DATADIR}/${TESSERA_PACKAGE_NAME}/translations)

# tessera_add_translations(TARGET CATALOGUE COMPONENT NAME [NO_INSTALL]): adds the compiled catalogues to
# TARGET's sources; its texts are looked up with translations/librarytranslator_p.h.
function(tessera_add_translations target catalogue)
    cmake_parse_arguments(ARG "NO_INSTALL" "COMPONENT" "" ${ARGN})
    set(ts_files "")
    foreach(language ${TESSERA_TRANSLATION_LANGUAGES})
        list(APPEND ts_files ${PROJECT_SOURCE_DIR}/translations/${catalogue}_${language}.ts)
    endforeach()
    set(qm_dir ${CMAKE_CURRENT_BINARY_DIR}/${catalogue}_translations)
    set_source_files_properties(${ts_files} PROPERTIES OUTPUT_LOCATION ${qm_dir})
    if(TESSERA_QT_MAJOR_VERSION STREQUAL "5")
        qt5_add_translation(qm_files ${ts_files})
    else()
        qt6_add_translation(qm_files ${ts_files})
    endif()

    set(qrc_entries "")
    foreach(qm ${qm_files})
        get_filename_component(qm_name ${qm} NAME)
        string(APPEND qrc_entries "    <file>${qm_name}</file>\n")
    endforeach()
    set(qrc ${qm_dir}/${catalogue}_translations.qrc)
    file(WRITE ${qrc}.in "<RCC>\n  <qresource prefix=\"/tessera/translations\">\n${qrc_entries}  </qresource>\n</RCC>\n")
    configure_file(${qrc}.in ${qrc} COPYONLY)
    set(rcc_source ${qm_dir}/qrc_${catalogue}_translations.cpp)
    add_custom_command(OUTPUT ${rcc_source}
        COMMAND Qt${TESSERA_QT_MAJOR_VERSION}::rcc --name ${catalogue}_translations --output ${rcc_source} ${qrc}
        DEPENDS ${qrc} ${qm_files}
        WORKING_DIRECTORY ${qm_dir}
        VERBATIM)
    target_sources(${target} PRIVATE ${rcc_source})
    # librarytranslator_p.h, which looks the texts up
    target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/translations)

    if(TESSERA_INSTALL AND NOT ARG_NO_INSTALL)
        install(FILES ${qm_files} DESTINATION ${TESSERA_INSTALL_TRANSLATIONSDIR} COMPONENT ${ARG_COMPONENT})
    endif()
endfunction()
