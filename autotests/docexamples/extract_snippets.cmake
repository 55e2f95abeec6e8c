# SPDX-License-Identifier: MIT
# Writes the fenced ```cpp blocks of Markdown pages into one C++ file, so that building it checks
# that every example of the documentation compiles against the public headers.
#
#   cmake -DPAGES="README.md|docs/loading.md" -DSOURCE_DIR=... -DHEADERS="a.h|b.h" -DOUTPUT=x.cpp
#       -P extract_snippets.cmake
#
# A block's leading #include lines go to the top of the file. The rest stays at namespace scope
# when it defines a function (a line that is just "{"); otherwise it becomes the body of a
# function whose parameters are the names the fragments use: `fileName` and `pass`. Every public
# header is included first, since a fragment names its header in the text around it. #line
# points compiler messages at the page.

cmake_minimum_required(VERSION 3.16)

foreach(variable PAGES SOURCE_DIR HEADERS OUTPUT)
    if(NOT ${variable})
        message(FATAL_ERROR "${variable} is not set")
    endif()
endforeach()
string(REPLACE "|" ";" pages "${PAGES}")
string(REPLACE "|" ";" headers "${HEADERS}")

set(fence_open "```cpp\n")
string(LENGTH "${fence_open}" fence_open_length)
set(fence_close "\n```")

set(includes "")
foreach(header ${headers})
    get_filename_component(name "${header}" NAME)
    string(APPEND includes "#include <Tessera/${name}>\n")
endforeach()
string(APPEND includes "#include <QDebug>\n#include <QFile>\n#include <QImage>\n#include <memory>\n#include <vector>\n")
set(code "")
set(block_count 0)

foreach(page ${pages})
    file(READ "${SOURCE_DIR}/${page}" rest)
    set(line 1) # the line of the page where `rest` begins
    while(TRUE)
        string(FIND "${rest}" "${fence_open}" start)
        if(start EQUAL -1)
            break()
        endif()
        string(SUBSTRING "${rest}" 0 ${start} before)
        string(REGEX MATCHALL "\n" newlines "${before}")
        list(LENGTH newlines skipped)
        math(EXPR line "${line} + ${skipped} + 1")
        math(EXPR start "${start} + ${fence_open_length}")
        string(SUBSTRING "${rest}" ${start} -1 rest)
        string(FIND "${rest}" "${fence_close}" end)
        if(end EQUAL -1)
            message(FATAL_ERROR "${page}:${line}: a cpp block without its closing fence")
        endif()
        string(SUBSTRING "${rest}" 0 ${end} block)
        string(SUBSTRING "${rest}" ${end} -1 rest)
        set(block_line ${line})
        string(REGEX MATCHALL "\n" newlines "${block}")
        list(LENGTH newlines block_newlines)
        math(EXPR line "${line} + ${block_newlines}")

        # The leading includes, and the line where the code after them starts.
        set(body "${block}")
        set(head_lines 0)
        while(body MATCHES "^(#include [^\n]*)?\n")
            string(APPEND includes "${CMAKE_MATCH_0}")
            string(LENGTH "${CMAKE_MATCH_0}" head_length)
            string(SUBSTRING "${body}" ${head_length} -1 body)
            math(EXPR head_lines "${head_lines} + 1")
        endwhile()
        math(EXPR body_line "${block_line} + ${head_lines}")

        math(EXPR block_count "${block_count} + 1")
        set(location "#line ${body_line} \"${page}\"\n")
        if(body STREQUAL "")
        elseif(body MATCHES "(^|\n){\n")
            string(APPEND code "\n${location}${body}\n")
        else()
            string(APPEND code "\nvoid documentationExample${block_count}([[maybe_unused]] const QString &fileName,\n"
                "    [[maybe_unused]] const std::unique_ptr<Tessera::Pass> &pass)\n{\n"
                "${location}${body}\n}\n")
        endif()
    endwhile()
endforeach()

if(block_count EQUAL 0)
    message(FATAL_ERROR "no cpp block in ${PAGES}")
endif()
set(text "// Generated from the documentation's examples by extract_snippets.cmake: do not edit.\n${includes}${code}")
# Unchanged text keeps the file's time, so an unchanged page rebuilds nothing.
if(EXISTS "${OUTPUT}")
    file(READ "${OUTPUT}" old_text)
endif()
if(NOT "${old_text}" STREQUAL "${text}")
    file(WRITE "${OUTPUT}" "${text}")
endif()
