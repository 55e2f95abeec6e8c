# SPDX-License-Identifier: MIT
# Installs one or more builds of Tessera (a Qt 6 and a Qt 5 build, say) into ONE fresh prefix,
# checks that no build installed a file another one installed, then builds examples/consumer
# against each from outside the source and build trees, once with find_package(TesseraQtN)
# and once with the flags of pkg-config (TesseraQtN, TesseraRenderQtN for the program that
# draws a card, TesseraStoreQtN for the one that keeps it in a pass store, TesseraNetworkQtN
# for the one that asks its web service, TesseraCalendarQtN for the one that writes its events
# as iCalendar), and runs them on a sample pass.
#
#   cmake "-DBUILD_DIRS=build|build-qt5" -P autotests/install_test.cmake
#
# Everything else (Qt major, compiler, generator, install folders, sanitizers, library type)
# is read from each build's CMakeCache.txt; the builds must be complete.

cmake_minimum_required(VERSION 3.16)

if(NOT BUILD_DIRS)
    message(FATAL_ERROR "BUILD_DIRS is not set: the build folders to install, separated by |")
endif()
string(REPLACE "|" ";" build_dirs "${BUILD_DIRS}")

# Runs a command; stops the test with its output when it fails.
function(run)
    cmake_parse_arguments(ARG "" "OUTPUT_VARIABLE" "COMMAND" ${ARGN})
    execute_process(COMMAND ${ARG_COMMAND}
        WORKING_DIRECTORY ${work}
        RESULT_VARIABLE result
        OUTPUT_VARIABLE output
        ERROR_VARIABLE errors)
    if(NOT result EQUAL 0)
        string(REPLACE ";" " " command "${ARG_COMMAND}")
        message(FATAL_ERROR "failed (${result}): ${command}\n${output}\n${errors}\n(work folder kept: ${work})")
    endif()
    if(ARG_OUTPUT_VARIABLE)
        set(${ARG_OUTPUT_VARIABLE} "${output}" PARENT_SCOPE)
    endif()
endfunction()

function(fail)
    string(JOIN "" text ${ARGN})
    message(FATAL_ERROR "${text}\n(work folder kept: ${work})")
endfunction()

# cache_value(build NAME VARIABLE): the value of NAME in the build's cache, empty if unset.
function(cache_value build name variable)
    file(STRINGS ${build}/CMakeCache.txt line REGEX "^${name}:[A-Z]+=")
    string(REGEX REPLACE "^${name}:[A-Z]+=" "" value "${line}")
    set(${variable} "${value}" PARENT_SCOPE)
endfunction()

# A folder of our own outside both trees.
if(DEFINED ENV{TMPDIR} AND IS_DIRECTORY "$ENV{TMPDIR}")
    set(temp "$ENV{TMPDIR}")
else()
    set(temp /tmp)
endif()
string(RANDOM LENGTH 10 suffix)
set(work ${temp}/tessera-install-test-${suffix})
set(prefix ${work}/prefix)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work})

# --- every build into the one prefix -------------------------------------------------------
set(majors "")
foreach(build ${build_dirs})
    get_filename_component(build "${build}" ABSOLUTE)
    if(NOT EXISTS ${build}/CMakeCache.txt)
        fail("not a build folder: ${build}")
    endif()
    cache_value(${build} TESSERA_QT_MAJOR_VERSION major)
    if(major IN_LIST majors)
        fail("two builds for Qt ${major} given: ${BUILD_DIRS}")
    endif()
    list(APPEND majors ${major})
    set(build_${major} ${build})

    run(COMMAND ${CMAKE_COMMAND} --install ${build} --prefix ${prefix})
    file(STRINGS ${build}/install_manifest.txt manifest_${major})
    foreach(file ${manifest_${major}})
        file(SHA256 ${file} hash)
        set("hash_${file}" ${hash})
    endforeach()
endforeach()

# No file belongs to two builds, and none changed after its own build installed it.
foreach(major ${majors})
    foreach(other ${majors})
        if(major LESS other)
            foreach(file ${manifest_${major}})
                if(file IN_LIST manifest_${other})
                    fail("the Qt ${major} and the Qt ${other} builds both install ${file}")
                endif()
            endforeach()
        endif()
    endforeach()
    foreach(file ${manifest_${major}})
        file(SHA256 ${file} hash)
        if(NOT hash STREQUAL "${hash_${file}}")
            fail("${file}, installed by the Qt ${major} build, was overwritten")
        endif()
    endforeach()
endforeach()

# The internals stay inside the library.
file(GLOB_RECURSE private_headers ${prefix}/*_p.h)
if(private_headers)
    fail("internal headers installed: ${private_headers}")
endif()

find_program(PKG_CONFIG NAMES pkg-config pkgconf)
if(NOT PKG_CONFIG)
    fail("pkg-config is missing")
endif()

# --- each build's package, and a consumer of it --------------------------------------------
foreach(major ${majors})
    set(build ${build_${major}})
    cache_value(${build} CMAKE_INSTALL_LIBDIR libdir)
    cache_value(${build} CMAKE_INSTALL_INCLUDEDIR includedir)
    cache_value(${build} CMAKE_CXX_COMPILER cxx)
    cache_value(${build} CMAKE_GENERATOR generator)
    cache_value(${build} TESSERA_SANITIZE sanitize)
    cache_value(${build} BUILD_SHARED_LIBS shared)
    cache_value(${build} TESSERA_INSTALL_TOOL install_tool)
    cache_value(${build} TESSERA_BUILD_TOOLS build_tools)
    cache_value(${build} Tessera_SOURCE_DIR source_dir)
    cache_value(${build} TESSERA_BUILD_STORE build_store)
    cache_value(${build} TESSERA_BUILD_NETWORK build_network)
    if(build_store)
        set(build_network ON) # the store implies the client
    endif()
    # The calendar library is built when libical is found: its generated header tells.
    if(EXISTS ${build}/include/Tessera/tesseracalendar_export.h)
        set(build_calendar ON)
    else()
        set(build_calendar OFF)
    endif()
    file(STRINGS ${build}/include/Tessera/version.h version REGEX "#define TESSERA_VERSION_STRING")
    string(REGEX REPLACE ".*\"(.*)\".*" "\\1" version "${version}")
    string(REGEX REPLACE "^([0-9]+\\.[0-9]+).*" "\\1" soversion "${version}")
    set(package TesseraQt${major})
    set(render_package TesseraRenderQt${major})
    set(store_package TesseraStoreQt${major})
    set(network_package TesseraNetworkQt${major})
    set(calendar_package TesseraCalendarQt${major})
    set(libdir ${prefix}/${libdir})
    set(includes ${prefix}/${includedir}/${package}/Tessera)

    set(expected_files
        ${includes}/pass.h ${includes}/boardingpass.h ${includes}/field.h ${includes}/barcode.h
        ${includes}/location.h ${includes}/passreader.h ${includes}/tessera_export.h
        ${includes}/version.h
        ${libdir}/cmake/${package}/${package}Config.cmake
        ${libdir}/cmake/${package}/${package}ConfigVersion.cmake
        ${libdir}/cmake/${package}/${package}Targets.cmake
        ${libdir}/pkgconfig/${package}.pc
        ${libdir}/pkgconfig/${render_package}.pc
        ${prefix}/share/${package}/translations/tessera_de.qm
        ${prefix}/share/${package}/translations/tessera_fr.qm)
    if(build_network)
        list(APPEND expected_files ${includes}/passwebservice.h ${includes}/passwebservicereply.h
            ${includes}/tesseranetwork_export.h ${libdir}/pkgconfig/${network_package}.pc)
    endif()
    if(build_calendar)
        list(APPEND expected_files ${includes}/passcalendar.h ${includes}/passevent.h
            ${includes}/tesseracalendar_export.h ${libdir}/pkgconfig/${calendar_package}.pc)
    endif()
    if(build_store)
        list(APPEND expected_files ${includes}/passstore.h ${includes}/tesserastore_export.h
            ${libdir}/pkgconfig/${store_package}.pc)
    endif()
    if(shared)
        list(APPEND expected_files ${libdir}/lib${package}.so ${libdir}/lib${package}.so.${soversion}
            ${libdir}/lib${package}.so.${version})
    else()
        list(APPEND expected_files ${libdir}/lib${package}.a)
    endif()
    foreach(file ${expected_files})
        if(NOT EXISTS ${file})
            fail("the Qt ${major} build did not install ${file}")
        endif()
    endforeach()

    set(tool ${prefix}/bin/tessera)
    list(FIND manifest_${major} ${tool} tool_index)
    if(install_tool AND build_tools)
        if(tool_index EQUAL -1)
            fail("the Qt ${major} build did not install the tool")
        endif()
        # Found its library through its run path, outside the build tree.
        run(COMMAND ${tool} --version OUTPUT_VARIABLE tool_version)
        if(NOT tool_version MATCHES "${version}")
            fail("the installed tool says ${tool_version}, not ${version}")
        endif()
        # The thumbnailer and the file types beside the tool; it finds its libraries too.
        foreach(file bin/tessera-thumbnailer share/thumbnailers/tessera.thumbnailer share/mime/packages/tessera.xml)
            if(NOT EXISTS ${prefix}/${file})
                fail("the Qt ${major} build did not install ${file}")
            endif()
        endforeach()
        run(COMMAND ${prefix}/bin/tessera-thumbnailer -s 128 ${build}/examples/boardingpass.pkpass
            ${work}/thumbnail-${major}.png)
        if(NOT EXISTS ${work}/thumbnail-${major}.png)
            fail("the installed thumbnailer wrote no thumbnail")
        endif()
    elseif(NOT tool_index EQUAL -1)
        fail("the Qt ${major} build installed the tool without TESSERA_INSTALL_TOOL")
    endif()

    # What the consumer should print.
    set(sample ${build}/examples/boardingpass.pkpass)
    if(NOT EXISTS ${sample})
        fail("no sample pass in ${build} (TESSERA_BUILD_EXAMPLES=ON builds it)")
    endif()
    file(READ ${source_dir}/examples/boardingpass/pass.json sample_json)
    string(JSON description GET "${sample_json}" description)
    string(JSON transit GET "${sample_json}" boardingPass transitType)
    string(REPLACE "PKTransitType" "" transit "${transit}")
    set(expected_output "tessera: ${version}\nqt: ${major}\nstyle: BoardingPass\ndescription: ${description}\ntransit: ${transit}\n")
    set(expected_render_output "^card: [1-9][0-9]*x[1-9][0-9]*\n$")
    set(expected_store_output "stored: ${description}\n")
    set(expected_calendar_output "events: 1\nfirst line: BEGIN:VCALENDAR\n")
    set(expected_network_output "refused: the web service is plain HTTP, which is used for a loopback address only\n")

    file(COPY ${source_dir}/examples/consumer/ DESTINATION ${work}/consumer)
    set(sanitize_flags "")
    if(sanitize)
        set(sanitize_flags "-fsanitize=${sanitize}")
    endif()

    # With CMake: find_package(TesseraQtN) in the prefix only.
    set(consumer_build ${work}/cmake-build-qt${major})
    run(COMMAND ${CMAKE_COMMAND} -S ${work}/consumer -B ${consumer_build} -G ${generator}
        -DCMAKE_BUILD_TYPE=Release
        -DCMAKE_CXX_COMPILER=${cxx}
        "-DCMAKE_CXX_FLAGS=${sanitize_flags}"
        -DTESSERA_QT_MAJOR=${major}
        -DCMAKE_PREFIX_PATH=${prefix}
        -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF
        -DCMAKE_FIND_USE_SYSTEM_PACKAGE_REGISTRY=OFF)
    cache_value(${consumer_build} ${package}_DIR found_dir)
    if(NOT found_dir STREQUAL "${libdir}/cmake/${package}")
        fail("the consumer found another ${package}: ${found_dir}")
    endif()
    run(COMMAND ${CMAKE_COMMAND} --build ${consumer_build})
    run(COMMAND ${consumer_build}/consumer ${sample} OUTPUT_VARIABLE output)
    if(NOT output STREQUAL expected_output)
        fail("the Qt ${major} consumer built with CMake printed\n${output}\ninstead of\n${expected_output}")
    endif()
    run(COMMAND ${consumer_build}/render-consumer ${sample} OUTPUT_VARIABLE output)
    if(NOT output MATCHES "${expected_render_output}")
        fail("the Qt ${major} render consumer built with CMake printed\n${output}")
    endif()
    set(programs consumer render-consumer)
    if(build_network)
        list(APPEND programs network-consumer)
        run(COMMAND ${consumer_build}/network-consumer ${sample} OUTPUT_VARIABLE output)
        if(NOT output STREQUAL expected_network_output)
            fail("the Qt ${major} network consumer built with CMake printed\n${output}\ninstead of\n${expected_network_output}")
        endif()
    endif()
    if(build_calendar)
        list(APPEND programs calendar-consumer)
        run(COMMAND ${consumer_build}/calendar-consumer ${sample} OUTPUT_VARIABLE output)
        if(NOT output STREQUAL expected_calendar_output)
            fail("the Qt ${major} calendar consumer built with CMake printed\n${output}\ninstead of\n${expected_calendar_output}")
        endif()
    endif()
    if(build_store)
        list(APPEND programs store-consumer)
        run(COMMAND ${consumer_build}/store-consumer ${sample} OUTPUT_VARIABLE output)
        if(NOT output STREQUAL expected_store_output)
            fail("the Qt ${major} store consumer built with CMake printed\n${output}\ninstead of\n${expected_store_output}")
        endif()
    endif()

    # With pkg-config, the command line of docs/building.md.
    set(ENV{PKG_CONFIG_PATH} ${libdir}/pkgconfig)
    set(pc_options --cflags --libs)
    if(NOT shared)
        list(APPEND pc_options --static)
    endif()
    separate_arguments(sanitize_list UNIX_COMMAND "${sanitize_flags}")
    foreach(program ${programs})
        if(program STREQUAL "consumer")
            set(pc_module ${package})
            set(source ${work}/consumer/main.cpp)
        elseif(program STREQUAL "render-consumer")
            set(pc_module ${render_package})
            set(source ${work}/consumer/render.cpp)
        elseif(program STREQUAL "network-consumer")
            set(pc_module ${network_package})
            set(source ${work}/consumer/network.cpp)
        elseif(program STREQUAL "calendar-consumer")
            set(pc_module ${calendar_package})
            set(source ${work}/consumer/calendar.cpp)
        else()
            set(pc_module ${store_package})
            set(source ${work}/consumer/store.cpp)
        endif()
        run(COMMAND ${PKG_CONFIG} --modversion ${pc_module} OUTPUT_VARIABLE pc_version)
        string(STRIP "${pc_version}" pc_version)
        if(NOT pc_version STREQUAL version)
            fail("pkg-config gives ${pc_module} version ${pc_version}, not ${version}")
        endif()
        run(COMMAND ${PKG_CONFIG} ${pc_options} ${pc_module} OUTPUT_VARIABLE pc_flags)
        string(STRIP "${pc_flags}" pc_flags)
        separate_arguments(pc_flags UNIX_COMMAND "${pc_flags}")
        if(NOT "-I${prefix}/${includedir}/${package}" IN_LIST pc_flags)
            fail("pkg-config names no include folder ${prefix}/${includedir}/${package} for ${pc_module}: ${pc_flags}")
        endif()
        run(COMMAND ${cxx} -std=c++17 ${sanitize_list} ${source} ${pc_flags}
            -Wl,-rpath,${libdir} -o ${work}/pkgconfig-${program}-qt${major})
        run(COMMAND ${work}/pkgconfig-${program}-qt${major} ${sample} OUTPUT_VARIABLE output)
        if(program STREQUAL "consumer" AND NOT output STREQUAL expected_output)
            fail("the Qt ${major} consumer built with pkg-config printed\n${output}\ninstead of\n${expected_output}")
        elseif(program STREQUAL "render-consumer" AND NOT output MATCHES "${expected_render_output}")
            fail("the Qt ${major} render consumer built with pkg-config printed\n${output}")
        elseif(program STREQUAL "network-consumer" AND NOT output STREQUAL expected_network_output)
            fail("the Qt ${major} network consumer built with pkg-config printed\n${output}")
        elseif(program STREQUAL "calendar-consumer" AND NOT output STREQUAL expected_calendar_output)
            fail("the Qt ${major} calendar consumer built with pkg-config printed\n${output}")
        elseif(program STREQUAL "store-consumer" AND NOT output STREQUAL expected_store_output)
            fail("the Qt ${major} store consumer built with pkg-config printed\n${output}")
        endif()
    endforeach()
    message(STATUS "Qt ${major}: installed, built with CMake and pkg-config, ran")
endforeach()

file(REMOVE_RECURSE ${work})
