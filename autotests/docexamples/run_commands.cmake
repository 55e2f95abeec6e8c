# SPDX-License-Identifier: MIT
# Runs the `tessera` command lines of the fenced ```sh blocks of Markdown pages, as a reader
# would from the source folder after the quick start: `tessera` is the built tool and `build/`
# the build folder. A line runs when it starts with `tessera ` (or `mkdir `, which prepares an
# output folder); it passes when it exits with 0, or with 3 for `tessera verify` (the sample
# passes are not signed by the authority).
# The outputs the lines name land in a folder of their own, removed afterwards; the shared pass
# store of `tessera store` too (XDG_DATA_HOME), so that no page's lines touch the reader's.
#
#   cmake -DPAGES="README.md|docs/tool.md" -DSOURCE_DIR=... -DBUILD_DIR=... -DTOOL=...
#       -P run_commands.cmake

cmake_minimum_required(VERSION 3.16)

foreach(variable PAGES SOURCE_DIR BUILD_DIR TOOL)
    if(NOT ${variable})
        message(FATAL_ERROR "${variable} is not set")
    endif()
endforeach()
string(REPLACE "|" ";" pages "${PAGES}")

if(DEFINED ENV{TMPDIR} AND IS_DIRECTORY "$ENV{TMPDIR}")
    set(temp "$ENV{TMPDIR}")
else()
    set(temp /tmp)
endif()
string(RANDOM LENGTH 10 suffix)
set(work ${temp}/tessera-doc-commands-${suffix})
file(MAKE_DIRECTORY ${work})
file(CREATE_LINK ${BUILD_DIR} ${work}/build SYMBOLIC)
get_filename_component(tool_dir "${TOOL}" DIRECTORY)
set(ENV{PATH} "${tool_dir}:$ENV{PATH}")
set(ENV{XDG_DATA_HOME} ${work}/data)

set(fence_open "```sh\n")
string(LENGTH "${fence_open}" fence_open_length)
set(failures "")
set(command_count 0)
foreach(page ${pages})
    file(READ "${SOURCE_DIR}/${page}" rest)
    while(TRUE)
        string(FIND "${rest}" "${fence_open}" start)
        if(start EQUAL -1)
            break()
        endif()
        math(EXPR start "${start} + ${fence_open_length}")
        string(SUBSTRING "${rest}" ${start} -1 rest)
        string(FIND "${rest}" "\n```" end)
        if(end EQUAL -1)
            message(FATAL_ERROR "${page}: an sh block without its closing fence")
        endif()
        string(SUBSTRING "${rest}" 0 ${end} block)
        string(SUBSTRING "${rest}" ${end} -1 rest)
        string(REPLACE ";" "\\;" block "${block}")
        string(REPLACE "\n" ";" lines "${block}")
        foreach(line ${lines})
            if(NOT line MATCHES "^(tessera|mkdir) ")
                continue()
            endif()
            math(EXPR command_count "${command_count} + 1")
            execute_process(COMMAND sh -c "${line}"
                WORKING_DIRECTORY ${work}
                RESULT_VARIABLE result
                OUTPUT_QUIET
                ERROR_VARIABLE errors)
            set(expected 0)
            if(line MATCHES "^tessera verify ")
                set(expected "0|3")
            endif()
            if(result MATCHES "^(${expected})$")
                message(STATUS "${page}: ${line}")
            else()
                string(APPEND failures "${page}: exit status ${result}: ${line}\n${errors}\n")
            endif()
        endforeach()
    endwhile()
endforeach()

if(command_count EQUAL 0)
    message(FATAL_ERROR "no command line in ${PAGES}")
endif()
if(failures)
    message(FATAL_ERROR "${failures}(work folder kept: ${work})")
endif()
file(REMOVE_RECURSE ${work})
