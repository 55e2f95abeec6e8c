# SPDX-License-Identifier: MIT
# The libraries above the core (render/, network/, store/, calendar/): each is built, named,
# versioned, installed and described to pkg-config the same way, by tessera_add_library().
include(GenerateExportHeader)

# tessera_add_library(NAME
#     HEADERS header...             public headers, in include/Tessera/
#     SOURCES source...             sources and private headers, in the calling folder
#     [USES library...]             libraries above the core it builds on (Network)
#     [PUBLIC_LINK target...]       beside the core and Qt Core, what its public headers need
#     [PRIVATE_LINK target...]      its own business
#     [TRANSLATED]                  its texts have a catalogue, translations/tessera_<name>_*.ts
#     DESCRIPTION text              the pkg-config module's, without the Qt major
#     [PC_REQUIRES_PRIVATE module...]) the pkg-config modules of what it links privately
# gives the library Tessera<NAME> (Tessera::<NAME>, libTessera<NAME>Qt6.so.0.2) exporting
# TESSERA_<NAME>_EXPORT from <Tessera/tessera<name>_export.h>, the static copy
# tessera_<name>_internal for the tests, and, with TESSERA_INSTALL, the components <NAME> and
# <NAME>Development, the export set Tessera<NAME>Targets and the pkg-config module
# Tessera<NAME>Qt6, which requires the core's and the USES libraries' modules. The global
# property TESSERA_LIBRARIES lists the NAMEs.
function(tessera_add_library name)
    cmake_parse_arguments(ARG "TRANSLATED" "DESCRIPTION"
        "HEADERS;SOURCES;USES;PUBLIC_LINK;PRIVATE_LINK;PC_REQUIRES_PRIVATE" ${ARGN})
    string(TOLOWER "${name}" lower)
    string(TOUPPER "${name}" upper)
    set(library Tessera${name})
    set(objects tessera_${lower}_objects)
    set(package Tessera${name}Qt${TESSERA_QT_MAJOR_VERSION})
    list(TRANSFORM ARG_HEADERS PREPEND ${PROJECT_SOURCE_DIR}/include/Tessera/)
    set(uses_objects "")
    set(uses_internal "")
    set(uses_libraries "")
    set(uses_modules "")
    foreach(used ${ARG_USES})
        string(TOLOWER "${used}" used_lower)
        list(APPEND uses_objects tessera_${used_lower}_objects)
        list(APPEND uses_internal tessera_${used_lower}_internal)
        list(APPEND uses_libraries Tessera::${used})
        list(APPEND uses_modules "Tessera${used}Qt${TESSERA_QT_MAJOR_VERSION} = ${PROJECT_VERSION}")
    endforeach()
    get_target_property(library_type Tessera TYPE)
    # The top CMakeLists.txt exports and installs one targets file per library.
    set_property(GLOBAL APPEND PROPERTY TESSERA_LIBRARIES ${name})

    # As for the core: compiled once, into the shared library and into a static copy that the
    # tests, benchmarks and fuzz targets link beside the core's static copy.
    add_library(${objects} OBJECT ${ARG_HEADERS} ${ARG_SOURCES})
    set_target_properties(${objects} PROPERTIES
        POSITION_INDEPENDENT_CODE ON
        CXX_VISIBILITY_PRESET hidden
        VISIBILITY_INLINES_HIDDEN ON
        AUTOMOC ON)
    target_compile_definitions(${objects} PRIVATE ${library}_EXPORTS)
    target_include_directories(${objects} PUBLIC
        ${PROJECT_SOURCE_DIR}/include
        ${PROJECT_BINARY_DIR}/include)
    # The core's public headers (pass.h) use Qt Gui's value types; the libraries it uses bring
    # their headers and compile flags.
    target_link_libraries(${objects} PUBLIC Qt::Core Qt::Gui ${ARG_PUBLIC_LINK}
        PRIVATE ${uses_objects} ${ARG_PRIVATE_LINK})
    tessera_set_compile_options(${objects})
    if(ARG_TRANSLATED)
        tessera_add_translations(${objects} tessera_${lower} COMPONENT ${name})
    endif()
    target_compile_features(${objects} PUBLIC cxx_std_17)

    # Shared or static as the core is; named and versioned like it.
    add_library(${library} $<TARGET_OBJECTS:${objects}>)
    add_library(Tessera::${name} ALIAS ${library})
    set_target_properties(${library} PROPERTIES
        OUTPUT_NAME ${package}
        VERSION ${PROJECT_VERSION}
        SOVERSION ${tessera_soversion}
        EXPORT_NAME ${name})
    target_compile_features(${library} PUBLIC cxx_std_17)

    generate_export_header(${library}
        BASE_NAME ${library}
        EXPORT_MACRO_NAME TESSERA_${upper}_EXPORT
        EXPORT_FILE_NAME ${PROJECT_BINARY_DIR}/include/Tessera/tessera${lower}_export.h)
    set(static_define "")
    if(library_type STREQUAL "STATIC_LIBRARY")
        # Without it, code using the static library would look for its symbols in a shared one.
        set(static_define TESSERA${upper}_STATIC_DEFINE)
        target_compile_definitions(${objects} PUBLIC ${static_define})
        target_compile_definitions(${library} PUBLIC ${static_define})
    endif()

    target_include_directories(${library} PUBLIC
        $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/include>
        $<BUILD_INTERFACE:${PROJECT_BINARY_DIR}/include>
        $<INSTALL_INTERFACE:${TESSERA_INSTALL_INCLUDEDIR}>)
    target_link_libraries(${library} PUBLIC Tessera ${uses_libraries} Qt::Core ${ARG_PUBLIC_LINK}
        PRIVATE ${ARG_PRIVATE_LINK})

    if(TESSERA_TESTS_ENABLED OR TESSERA_BUILD_BENCHMARKS OR TESSERA_BUILD_FUZZERS)
        add_library(tessera_${lower}_internal STATIC $<TARGET_OBJECTS:${objects}>)
        target_link_libraries(tessera_${lower}_internal PUBLIC tessera_internal ${uses_internal}
            Qt::Core ${ARG_PUBLIC_LINK} ${ARG_PRIVATE_LINK})
        # The tests, benchmarks and fuzz targets reach the library's private parts (the
        # layout's boxes, the store's wallet order, the parsers of a server's answers).
        target_include_directories(tessera_${lower}_internal PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
        if(static_define)
            target_compile_definitions(tessera_${lower}_internal PUBLIC ${static_define})
        endif()
    endif()

    if(NOT TESSERA_INSTALL)
        return()
    endif()
    # Installed, it finds the core beside it, for a program that links this library only
    # (whose own run path does not serve the libraries it loads).
    if(UNIX AND NOT APPLE)
        set_target_properties(${library} PROPERTIES INSTALL_RPATH "$ORIGIN")
    endif()
    # Its own export set and components, so that it can be installed (packaged) on its own.
    install(TARGETS ${library} EXPORT ${library}Targets
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT ${name} NAMELINK_COMPONENT ${name}Development
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT ${name}Development
        RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT ${name}
        INCLUDES DESTINATION ${TESSERA_INSTALL_INCLUDEDIR})
    install(FILES ${ARG_HEADERS} ${PROJECT_BINARY_DIR}/include/Tessera/tessera${lower}_export.h
        DESTINATION ${TESSERA_INSTALL_INCLUDEDIR}/Tessera
        COMPONENT ${name}Development)

    # The pkg-config module: the core's brings Qt, the headers' folder and the core's compile
    # flags; what the library links privately is in Requires.private.
    set(TESSERA_LIBRARY_PC_NAME ${package})
    set(TESSERA_LIBRARY_PC_DESCRIPTION "${ARG_DESCRIPTION}")
    list(JOIN uses_modules ", " uses_modules)
    set(TESSERA_LIBRARY_PC_REQUIRES "${TESSERA_PACKAGE_NAME} = ${PROJECT_VERSION}")
    if(uses_modules)
        string(APPEND TESSERA_LIBRARY_PC_REQUIRES ", ${uses_modules}")
    endif()
    list(JOIN ARG_PC_REQUIRES_PRIVATE " " TESSERA_LIBRARY_PC_REQUIRES_PRIVATE)
    set(TESSERA_LIBRARY_PC_CFLAGS "")
    if(static_define)
        set(TESSERA_LIBRARY_PC_CFLAGS " -D${static_define}")
    endif()
    # The prefix goes in at install time, so that "cmake --install --prefix" is honoured.
    set(TESSERA_PC_PREFIX "@TESSERA_PC_PREFIX@")
    set(pc ${PROJECT_BINARY_DIR}/${package}.pc)
    configure_file(${PROJECT_SOURCE_DIR}/cmake/TesseraLibrary.pc.in ${pc}.in @ONLY)
    install(CODE "set(TESSERA_PC_PREFIX \"\${CMAKE_INSTALL_PREFIX}\")
        configure_file(\"${pc}.in\" \"${pc}\" @ONLY)" COMPONENT ${name}Development)
    install(FILES ${pc} DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT ${name}Development)
endfunction()
