# SPDX-License-Identifier: MIT
# Debian packages from the install components, one package each (cpack -G DEB in the build
# folder; scripts/build-packages.sh does the whole job). Every package name that a Qt 5 and a
# Qt 6 build both make carries the major, so that both majors install side by side:
#
#   Core, CoreDevelopment          libtesseraqt6-0.2, libtesseraqt6-dev
#   Render, RenderDevelopment      libtesserarenderqt6-0.2, libtesserarenderqt6-dev
#   Network, NetworkDevelopment    libtesseranetworkqt6-0.2, libtesseranetworkqt6-dev
#   Store, StoreDevelopment        libtesserastoreqt6-0.2, libtesserastoreqt6-dev
#   Calendar, CalendarDevelopment  libtesseracalendarqt6-0.2, libtesseracalendarqt6-dev
#   Qml                            tessera-qml-qt6
#   Tool                           tessera-tool (one major installs the tool: TESSERA_INSTALL_TOOL)
#
# A library package is named after its soname (libTesseraQt6.so.0.2), as Debian wants.
# Programs and files of the desktop (viewer, thumbnailer, desktop entries) get their packages
# from the components that their install rules name: one tessera_deb_component() each below.

set(TESSERA_DEB_MAINTAINER "The Tessera authors <tessera@example.org>" CACHE STRING
    "Maintainer field of the Debian packages")
set(TESSERA_DEB_RELEASE 1 CACHE STRING "Debian revision of the packages (the -1 of 0.2.0-1)")

set(tessera_qt Qt${TESSERA_QT_MAJOR_VERSION})
set(tessera_qt_name "Qt ${TESSERA_QT_MAJOR_VERSION}")
string(TOLOWER "${tessera_qt}" tessera_qt_lower)
set(tessera_deb_version "${PROJECT_VERSION}-${TESSERA_DEB_RELEASE}")

# tessera_deb_component(COMPONENT PACKAGE SECTION SUMMARY DESCRIPTION [LIBRARY]
#                       [DEPENDS package...] [SYSTEM package...] [RECOMMENDS package...]): one
# package. DEPENDS are our own packages, of the same version; SYSTEM other packages that no
# linked library names (the rest of Depends comes from dpkg-shlibdeps); RECOMMENDS what it
# works without; LIBRARY marks a shared library's package.
set(tessera_deb_components "")
function(tessera_deb_component component package section summary description)
    cmake_parse_arguments(ARG "LIBRARY" "" "DEPENDS;SYSTEM;RECOMMENDS" ${ARGN})
    string(TOUPPER "${component}" upper)
    set(CPACK_DEBIAN_${upper}_PACKAGE_NAME "${package}" PARENT_SCOPE)
    set(CPACK_DEBIAN_${upper}_FILE_NAME "${package}_${tessera_deb_version}_${tessera_deb_arch}.deb" PARENT_SCOPE)
    set(CPACK_DEBIAN_${upper}_PACKAGE_SECTION "${section}" PARENT_SCOPE)
    set(CPACK_COMPONENT_${upper}_DESCRIPTION "${summary}\n${description}" PARENT_SCOPE)
    set(depends "")
    foreach(dependency ${ARG_DEPENDS})
        list(APPEND depends "${dependency} (= ${tessera_deb_version})")
    endforeach()
    list(APPEND depends ${ARG_SYSTEM})
    list(JOIN depends ", " depends)
    if(ARG_LIBRARY)
        # ldconfig runs through its trigger, not from the maintainer scripts that CPack would
        # write for a library in /usr/lib; ours do nothing.
        set(CPACK_DEBIAN_${upper}_PACKAGE_CONTROL_EXTRA
            ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/debian/triggers
            ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/debian/postinst
            ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/debian/postrm PARENT_SCOPE)
    endif()
    set(CPACK_DEBIAN_${upper}_PACKAGE_DEPENDS "${depends}" PARENT_SCOPE)
    if(ARG_RECOMMENDS)
        list(JOIN ARG_RECOMMENDS ", " recommends)
        set(CPACK_DEBIAN_${upper}_PACKAGE_RECOMMENDS "${recommends}" PARENT_SCOPE)
    endif()
    set(tessera_deb_components ${tessera_deb_components} ${component} PARENT_SCOPE)
    set(tessera_deb_package_${component} ${package} PARENT_SCOPE)
endfunction()

execute_process(COMMAND dpkg --print-architecture
    OUTPUT_VARIABLE tessera_deb_arch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
if(NOT tessera_deb_arch)
    set(tessera_deb_arch amd64)
endif()

set(tessera_so "${tessera_soversion}")
# Descriptions: CPack indents each line as it is, so none is longer than Debian's 80 columns.
set(about "Tessera reads Apple Wallet pass packages (.pkpass) into a Qt object model.")
set(built "This package is built with ${tessera_qt_name}.")
set(dev "This package has the headers, the CMake targets and the pkg-config module.")
set(lib_core lib${PROJECT_NAME}${tessera_qt}-${tessera_so})
set(lib_render libTesseraRender${tessera_qt}-${tessera_so})
set(lib_network libTesseraNetwork${tessera_qt}-${tessera_so})
set(lib_store libTesseraStore${tessera_qt}-${tessera_so})
set(lib_calendar libTesseraCalendar${tessera_qt}-${tessera_so})
# What the development files need: Qt's own (the CMake package finds Qt, pkg-config reads the
# modules the library's module requires), and what the static parts would link.
if(TESSERA_QT_MAJOR_VERSION STREQUAL "6")
    set(qt_dev qt6-base-dev)
    set(sqlite_driver libqt6sql6-sqlite)
    # Qt's own texts in the programs (the command-line parser's errors, its help lines)
    set(qt_translations qt6-translations-l10n)
else()
    set(qt_dev qtbase5-dev)
    set(sqlite_driver libqt5sql5-sqlite)
    set(qt_translations qttranslations5-l10n)
endif()

tessera_deb_component(Core ${lib_core} libs
    "pass package library for ${tessera_qt_name}"
    "${about}\nIt verifies their signatures and presents their fields for display.\n${built}"
    LIBRARY)
tessera_deb_component(CoreDevelopment lib${PROJECT_NAME}${tessera_qt}-dev libdevel
    "pass package library for ${tessera_qt_name} - development files"
    "${about}\nThis package has the headers, the CMake package ${TESSERA_PACKAGE_NAME} and the\npkg-config module ${TESSERA_PACKAGE_NAME}."
    DEPENDS ${lib_core}
    SYSTEM ${qt_dev} libzip-dev libicu-dev libssl-dev)
tessera_deb_component(Render ${lib_render} libs
    "pass card and barcode rendering for ${tessera_qt_name}"
    "${about}\nThis library draws a pass's card and its barcode.\n${built}"
    LIBRARY DEPENDS ${lib_core})
tessera_deb_component(RenderDevelopment libTesseraRender${tessera_qt}-dev libdevel
    "pass card and barcode rendering for ${tessera_qt_name} - development files"
    "${about}\nIts rendering library draws a pass's card and its barcode.\n${dev}"
    DEPENDS ${lib_render} lib${PROJECT_NAME}${tessera_qt}-dev
    SYSTEM libzxing-dev)
if(TESSERA_BUILD_NETWORK)
    tessera_deb_component(Network ${lib_network} libs
        "pass web service client for ${tessera_qt_name}"
        "${about}\nThis library asks a pass's web service for its newest version.\n${built}"
        LIBRARY DEPENDS ${lib_core})
    tessera_deb_component(NetworkDevelopment libTesseraNetwork${tessera_qt}-dev libdevel
        "pass web service client for ${tessera_qt_name} - development files"
        "${about}\nIts client library asks a pass's web service for its newest version.\n${dev}"
        DEPENDS ${lib_network} lib${PROJECT_NAME}${tessera_qt}-dev)
endif()
if(TESSERA_BUILD_STORE)
    # The store opens its database through Qt SQL's SQLite driver, a plugin that no linker
    # dependency brings.
    tessera_deb_component(Store ${lib_store} libs
        "pass store for ${tessera_qt_name}"
        "${about}\nThis library keeps passes in a store on disk and keeps them current.\n${built}"
        LIBRARY DEPENDS ${lib_core} ${lib_network}
        SYSTEM ${sqlite_driver})
    tessera_deb_component(StoreDevelopment libTesseraStore${tessera_qt}-dev libdevel
        "pass store for ${tessera_qt_name} - development files"
        "${about}\nIts store library keeps passes on disk and keeps them current.\n${dev}"
        DEPENDS ${lib_store} lib${PROJECT_NAME}${tessera_qt}-dev libTesseraNetwork${tessera_qt}-dev)
endif()
if(TESSERA_CALENDAR_BUILT)
    tessera_deb_component(Calendar ${lib_calendar} libs
        "pass events as iCalendar for ${tessera_qt_name}"
        "${about}\nThis library writes a pass's events as iCalendar for calendars.\n${built}"
        LIBRARY DEPENDS ${lib_core})
    tessera_deb_component(CalendarDevelopment libTesseraCalendar${tessera_qt}-dev libdevel
        "pass events as iCalendar for ${tessera_qt_name} - development files"
        "${about}\nIts calendar library writes a pass's events as iCalendar.\n${dev}"
        DEPENDS ${lib_calendar} lib${PROJECT_NAME}${tessera_qt}-dev
        SYSTEM libical-dev)
endif()
# dpkg-shlibdeps leaves out our own libraries that the module and the tool link: named here.
if(TESSERA_BUILD_QML)
    tessera_deb_component(Qml tessera-qml-${tessera_qt_lower} libs
        "QML module for pass packages, ${tessera_qt_name}"
        "${about}\nThis QML module (import Tessera) shows passes and the pass store in Qt\nQuick applications.\n${built}"
        DEPENDS ${lib_core} ${lib_render} ${lib_network} ${lib_store})
endif()
# tessera ics is there when the calendar library is.
set(tool_calendar "")
if(TESSERA_CALENDAR_BUILT)
    set(tool_calendar ${lib_calendar})
endif()
if(TESSERA_BUILD_TOOLS AND TESSERA_INSTALL_TOOL)
    tessera_deb_component(Tool tessera-tool utils
        "command-line tool for pass packages"
        "${about}\nThe tessera command shows, checks, renders and stores pass packages.\n${built}"
        DEPENDS ${lib_core} ${lib_render} ${lib_network} ${lib_store} ${tool_calendar}
        RECOMMENDS ${qt_translations})
endif()
# The desktop's programs and files, installed by the build that installs the tool. The file
# types go with the thumbnailer, which file managers need them for; the viewer opens the same.
if(TESSERA_BUILD_TOOLS AND TESSERA_INSTALL_TOOL)
    tessera_deb_component(Thumbnailer tessera-thumbnailer graphics
        "thumbnails of pass packages for file managers"
        "${about}\nThis thumbnailer draws a pass's card for file managers, and teaches the\nsystem the file types of passes and pass bundles.\n${built}"
        DEPENDS ${lib_core} ${lib_render} SYSTEM shared-mime-info)
    if(TESSERA_BUILD_QML)
        # Qt 6's QtQuick imports QtQml's worker scripts, which Debian packages apart and
        # qml6-module-qtquick does not depend on: without them no screen of the viewer loads.
        if(TESSERA_QT_MAJOR_VERSION EQUAL 6)
            set(viewer_qml qml6-module-qtquick qml6-module-qtquick-window
                qml6-module-qtqml-workerscript)
        else()
            set(viewer_qml qml-module-qtquick2 qml-module-qtquick-window2)
        endif()
        tessera_deb_component(Viewer tessera-viewer graphics
            "viewer for pass packages"
            "${about}\nThe viewer shows passes as a wallet does and keeps them in the store that\nTessera's programs share.\n${built}"
            DEPENDS tessera-qml-${tessera_qt_lower} tessera-thumbnailer SYSTEM ${viewer_qml}
            RECOMMENDS ${qt_translations})
    endif()
endif()

# Debian names packages in lower case.
foreach(component ${tessera_deb_components})
    string(TOUPPER "${component}" upper)
    string(TOLOWER "${CPACK_DEBIAN_${upper}_PACKAGE_NAME}" name)
    set(CPACK_DEBIAN_${upper}_PACKAGE_NAME "${name}")
    string(TOLOWER "${CPACK_DEBIAN_${upper}_FILE_NAME}" file)
    set(CPACK_DEBIAN_${upper}_FILE_NAME "${file}")
    string(TOLOWER "${CPACK_DEBIAN_${upper}_PACKAGE_DEPENDS}" depends)
    set(CPACK_DEBIAN_${upper}_PACKAGE_DEPENDS "${depends}")
    set(tessera_deb_package_${component} "${name}")
endforeach()

# Every package has its copyright file and its changelog in /usr/share/doc/<package>
# (templates in cmake/debian/, without licence lines: Debian reads them as they are).
string(TIMESTAMP tessera_deb_date "%a, %d %b %Y %H:%M:%S +0000" UTC) # honours SOURCE_DATE_EPOCH
set(tessera_deb_doc ${PROJECT_BINARY_DIR}/deb)
file(MAKE_DIRECTORY ${tessera_deb_doc})
configure_file(${CMAKE_CURRENT_LIST_DIR}/debian/copyright ${tessera_deb_doc}/copyright @ONLY)
find_program(TESSERA_GZIP gzip REQUIRED)
foreach(component ${tessera_deb_components})
    set(package ${tessera_deb_package_${component}})
    configure_file(${CMAKE_CURRENT_LIST_DIR}/debian/changelog ${tessera_deb_doc}/${package}/changelog.Debian @ONLY)
    # Compressed as Debian wants it: best compression, no name or time stamp inside.
    execute_process(COMMAND ${TESSERA_GZIP} -9nf ${tessera_deb_doc}/${package}/changelog.Debian
        RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "could not compress ${tessera_deb_doc}/${package}/changelog.Debian")
    endif()
    install(FILES ${tessera_deb_doc}/copyright ${tessera_deb_doc}/${package}/changelog.Debian.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${package}
        COMPONENT ${component}
        EXCLUDE_FROM_ALL)
endforeach()

# Qt 5 as Debian builds it wants programs compiled position-independent, which the Cflags of
# TesseraQt5.pc say (-fPIC) and lintian, in a pkg-config file, calls an error.
if(TESSERA_QT_MAJOR_VERSION STREQUAL "5")
    set(package ${tessera_deb_package_CoreDevelopment})
    file(WRITE ${tessera_deb_doc}/${package}.overrides
        "# Qt 5 built with reduced relocations refuses programs compiled without -fPIC.\n"
        "${package}: pkg-config-bad-directive -fPIC [usr/lib/*/pkgconfig/${TESSERA_PACKAGE_NAME}.pc]\n")
    install(FILES ${tessera_deb_doc}/${package}.overrides
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
        RENAME ${package}
        COMPONENT CoreDevelopment
        EXCLUDE_FROM_ALL)
endif()

set(CPACK_GENERATOR DEB)
# Each package's description starts with its own summary line; CPack would put the project's
# summary before it unless it is left at CPack's default.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${CMAKE_PROJECT_NAME} built using CMake")
set(CPACK_PACKAGE_NAME tessera)
set(CPACK_PACKAGE_VENDOR "The Tessera authors")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${TESSERA_DEB_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX "${CMAKE_INSTALL_PREFIX}")
set(CPACK_COMPONENTS_ALL ${tessera_deb_components})
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${TESSERA_DEB_RELEASE})
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TESSERA_DEB_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${tessera_deb_arch})
# Depends on the system's libraries, from dpkg-shlibdeps; our own libraries are found in the
# build tree and named by the DEPENDS above.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS
    ${PROJECT_BINARY_DIR}/src ${PROJECT_BINARY_DIR}/render ${PROJECT_BINARY_DIR}/network
    ${PROJECT_BINARY_DIR}/store ${PROJECT_BINARY_DIR}/calendar)
# Library packages get a shlibs file and the ldconfig trigger.
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY "=")
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
include(CPack)
