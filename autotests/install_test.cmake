# Installs a build of Tessera into a fresh prefix, then builds examples/consumer against that
# prefix from outside the source and build trees, once with find_package(Tessera) and once
# with the flags of pkg-config, and runs both on a sample pass.
#
#   cmake -DBUILD_DIR=... -DCONSUMER_DIR=... -DSAMPLE=... -DSAMPLE_JSON=... -DINSTALL_LIBDIR=...
#         -DINSTALL_INCLUDEDIR=... -DVERSION=... -DCXX=... -DGENERATOR=... [-DSANITIZE=...]
#         -P install_test.cmake

cmake_minimum_required(VERSION 3.16)

foreach(variable BUILD_DIR CONSUMER_DIR SAMPLE SAMPLE_JSON INSTALL_LIBDIR INSTALL_INCLUDEDIR VERSION CXX GENERATOR)
    if(NOT DEFINED ${variable})
        message(FATAL_ERROR "${variable} is not set")
    endif()
endforeach()

# Runs a command; stops the test with its output when it fails.
function(run)
    cmake_parse_arguments(ARG "" "OUTPUT_VARIABLE;WORKING_DIRECTORY" "COMMAND" ${ARGN})
    if(NOT ARG_WORKING_DIRECTORY)
        set(ARG_WORKING_DIRECTORY ${work})
    endif()
    execute_process(COMMAND ${ARG_COMMAND}
        WORKING_DIRECTORY ${ARG_WORKING_DIRECTORY}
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

function(expect_output actual how)
    if(NOT actual STREQUAL expected_output)
        message(FATAL_ERROR "the consumer built ${how} printed\n${actual}\ninstead of\n${expected_output}\n"
                            "(work folder kept: ${work})")
    endif()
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

# --- the installed tree ----------------------------------------------------------------
run(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})

set(includes ${prefix}/${INSTALL_INCLUDEDIR}/Tessera)
set(libdir ${prefix}/${INSTALL_LIBDIR})
foreach(file
        ${includes}/pass.h ${includes}/boardingpass.h ${includes}/field.h ${includes}/barcode.h
        ${includes}/location.h ${includes}/tessera_export.h
        ${libdir}/libTessera.so ${libdir}/libTessera.so.${VERSION}
        ${libdir}/cmake/Tessera/TesseraConfig.cmake ${libdir}/cmake/Tessera/TesseraConfigVersion.cmake
        ${libdir}/cmake/Tessera/TesseraTargets.cmake ${libdir}/pkgconfig/Tessera.pc)
    if(NOT EXISTS ${file})
        message(FATAL_ERROR "not installed: ${file}")
    endif()
endforeach()
# The internals stay inside the library.
file(GLOB_RECURSE installed_headers RELATIVE ${prefix} ${prefix}/*.h)
foreach(internal zipreader_p.h pass_p.h logging_p.h translationtable_p.h)
    foreach(header ${installed_headers})
        get_filename_component(name ${header} NAME)
        if(name STREQUAL internal)
            message(FATAL_ERROR "internal header installed: ${header}")
        endif()
    endforeach()
endforeach()

# --- what the consumer should print ------------------------------------------------------
file(READ ${SAMPLE_JSON} sample_json)
string(JSON description GET "${sample_json}" description)
string(JSON transit GET "${sample_json}" boardingPass transitType)
string(REPLACE "PKTransitType" "" transit "${transit}")
set(expected_output "style: BoardingPass\ndescription: ${description}\ntransit: ${transit}\n")

# The consumer's sources, copied out of the tree.
file(COPY ${CONSUMER_DIR}/ DESTINATION ${work}/consumer)

set(sanitize_flags "")
if(SANITIZE)
    set(sanitize_flags "-fsanitize=${SANITIZE}")
endif()

# --- with CMake: find_package(Tessera) in the prefix only ------------------------------------
run(COMMAND ${CMAKE_COMMAND} -S ${work}/consumer -B ${work}/cmake-build -G ${GENERATOR}
    -DCMAKE_BUILD_TYPE=Release
    -DCMAKE_CXX_COMPILER=${CXX}
    "-DCMAKE_CXX_FLAGS=${sanitize_flags}"
    -DCMAKE_PREFIX_PATH=${prefix}
    -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF
    -DCMAKE_FIND_USE_SYSTEM_PACKAGE_REGISTRY=OFF)
file(STRINGS ${work}/cmake-build/CMakeCache.txt tessera_dir REGEX "^Tessera_DIR:")
if(NOT tessera_dir STREQUAL "Tessera_DIR:PATH=${libdir}/cmake/Tessera")
    message(FATAL_ERROR "the consumer found another Tessera: ${tessera_dir}")
endif()
run(COMMAND ${CMAKE_COMMAND} --build ${work}/cmake-build)
run(COMMAND ${work}/cmake-build/consumer ${SAMPLE} OUTPUT_VARIABLE output)
expect_output("${output}" "with CMake")

# --- with pkg-config -------------------------------------------------------------------------
find_program(PKG_CONFIG NAMES pkg-config pkgconf)
if(NOT PKG_CONFIG)
    message(FATAL_ERROR "pkg-config is missing")
endif()
set(ENV{PKG_CONFIG_PATH} ${libdir}/pkgconfig)
run(COMMAND ${PKG_CONFIG} --modversion Tessera OUTPUT_VARIABLE pc_version)
string(STRIP "${pc_version}" pc_version)
if(NOT pc_version STREQUAL VERSION)
    message(FATAL_ERROR "pkg-config gives version ${pc_version}, not ${VERSION}")
endif()
run(COMMAND ${PKG_CONFIG} --cflags --libs Tessera OUTPUT_VARIABLE pc_flags)
string(STRIP "${pc_flags}" pc_flags)
separate_arguments(pc_flags UNIX_COMMAND "${pc_flags}")
set(include_found FALSE)
foreach(flag ${pc_flags})
    if(flag MATCHES "^-I(.*)")
        get_filename_component(dir "${CMAKE_MATCH_1}" REALPATH)
        get_filename_component(wanted "${prefix}/${INSTALL_INCLUDEDIR}" REALPATH)
        if(dir STREQUAL wanted)
            set(include_found TRUE)
        endif()
    endif()
endforeach()
if(NOT include_found)
    message(FATAL_ERROR "pkg-config names no include folder in ${prefix}: ${pc_flags}")
endif()
run(COMMAND ${PKG_CONFIG} --variable=libdir Tessera OUTPUT_VARIABLE pc_libdir)
string(STRIP "${pc_libdir}" pc_libdir)
separate_arguments(sanitize_list UNIX_COMMAND "${sanitize_flags}")
# Qt's headers want position-independent code in programs that use them.
run(COMMAND ${CXX} -std=c++17 -fPIC ${sanitize_list} ${work}/consumer/main.cpp ${pc_flags}
    -Wl,-rpath,${pc_libdir} -o ${work}/pkgconfig-consumer)
run(COMMAND ${work}/pkgconfig-consumer ${SAMPLE} OUTPUT_VARIABLE output)
expect_output("${output}" "with pkg-config")

file(REMOVE_RECURSE ${work})
message(STATUS "installed, built and ran the consumer: ${expected_output}")
