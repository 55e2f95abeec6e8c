# SPDX-License-Identifier: MIT
# Fails when a shared library exports anything but its public API: the members of the
# classes that the public headers mark with its export macro (with their vtables, type information and
# thunks), the free functions those headers declare, and what the toolchain adds (the linker's
# section markers, the C++ standard library's own template objects).
# Internals (the ZIP reader, the name index, the translation table, the *Private classes)
# must stay hidden, whether or not the tests, which link a static copy, are built.
# EXPORT_MACRO names the library's own mark: TESSERA_EXPORT for the core (the default),
# TESSERA_RENDER_EXPORT for the rendering library, TESSERA_STORE_EXPORT for the store,
# TESSERA_NETWORK_EXPORT for the web service client.
#
#   cmake -DLIBRARY=libTesseraQt6.so -DHEADERS_DIR=include/Tessera [-DEXPORT_MACRO=TESSERA_EXPORT]
#         [-DNM=nm] -P exported_symbols.cmake

cmake_minimum_required(VERSION 3.16)

foreach(variable LIBRARY HEADERS_DIR)
    if(NOT DEFINED ${variable})
        message(FATAL_ERROR "${variable} is not set")
    endif()
endforeach()
if(NOT NM)
    set(NM nm)
endif()
if(NOT EXPORT_MACRO)
    set(EXPORT_MACRO TESSERA_EXPORT)
endif()

# The public classes and the text of the public headers.
file(GLOB headers ${HEADERS_DIR}/*.h)
set(header_text "")
set(classes "")
foreach(header ${headers})
    file(READ ${header} text)
    string(APPEND header_text "${text}")
    string(REGEX MATCHALL "(class|struct) ${EXPORT_MACRO} [A-Za-z_][A-Za-z0-9_]*" declarations "${text}")
    foreach(declaration ${declarations})
        string(REGEX REPLACE ".* " "" class "${declaration}")
        list(APPEND classes ${class})
    endforeach()
endforeach()
if(NOT classes)
    message(FATAL_ERROR "no class marked ${EXPORT_MACRO} in ${HEADERS_DIR}")
endif()
string(JOIN "|" class_pattern ${classes})
set(public_class "Tessera::(${class_pattern})")
# The same classes mangled, as in AddressSanitizer's indicators of exported globals
# ("__odr_asan._ZN7Tessera4Pass16staticMetaObjectE").
set(mangled_classes "")
foreach(class ${classes})
    string(LENGTH "${class}" length)
    list(APPEND mangled_classes "${length}${class}")
endforeach()
string(JOIN "|" mangled_class_pattern ${mangled_classes})

execute_process(COMMAND ${NM} -D --defined-only -C ${LIBRARY}
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "${NM} failed on ${LIBRARY}: ${errors}")
endif()
string(REPLACE ";" "\\;" output "${output}")
string(REPLACE "\n" ";" lines "${output}")

set(unexpected "")
set(count 0)
foreach(line ${lines})
    # "0000000000012340 T Tessera::Pass::type() const"
    if(NOT line MATCHES "^[0-9a-f]+ [A-Za-z] (.+)$")
        continue()
    endif()
    set(symbol "${CMAKE_MATCH_1}")
    math(EXPR count "${count} + 1")
    if(symbol MATCHES "^(${public_class})(::|\\(|$)"
        OR symbol MATCHES "^(vtable|typeinfo|typeinfo name|VTT|construction vtable) for ${public_class}$"
        OR symbol MATCHES "^(non-virtual|virtual) thunk to ${public_class}::"
        OR symbol MATCHES "^(_init|_fini|_edata|_end|__bss_start)$")
        continue()
    endif()
    if(symbol MATCHES "^__odr_asan\\._ZN7Tessera(${mangled_class_pattern})[0-9]")
        continue()
    endif()
    # Vague-linkage objects of the standard library's templates (shared_ptr's type tags...)
    # and of Qt's exported classes (QObjectData's type information in unoptimised builds),
    # which their headers give default visibility.
    # Unoptimised builds also keep instances of its function templates, after their return type.
    if(symbol MATCHES "^((typeinfo|typeinfo name|vtable) for |[A-Za-z_][A-Za-z0-9_]*[*&]* )?std::" AND NOT symbol MATCHES "Tessera::")
        continue()
    endif()
    # The same instantiated over public classes (a sort's buffer of entries): they take the
    # classes' visibility. Any other name of Tessera in them is a leak.
    if(symbol MATCHES "^((typeinfo|typeinfo name|vtable) for |[A-Za-z_][A-Za-z0-9_]*[*&]* )?std::")
        string(REGEX MATCHALL "Tessera::[A-Za-z_][A-Za-z0-9_]*" names "${symbol}")
        set(all_public ON)
        foreach(name ${names})
            string(REPLACE "Tessera::" "" name "${name}")
            if(NOT name IN_LIST classes)
                set(all_public OFF)
            endif()
        endforeach()
        if(all_public)
            continue()
        endif()
    endif()
    # Inline members of Qt's exported classes that unoptimised builds keep out of line.
    if(symbol MATCHES "^([A-Za-z_][A-Za-z0-9_<>:*& ]* )?Q[A-Za-z0-9_]*(<[^()]*>)?::[~A-Za-z_]" AND NOT symbol MATCHES "Tessera::")
        continue()
    endif()
    if(symbol MATCHES "^(typeinfo|typeinfo name|vtable) for Q[A-Za-z0-9_]*$")
        continue()
    endif()
    # A free function of the public API: declared in a public header, taking a public class.
    if(symbol MATCHES "^(Tessera::)?([A-Za-z_][A-Za-z0-9_]*|operator[^(]+)\\((.*)$")
        set(name "${CMAKE_MATCH_2}")
        set(arguments "${CMAKE_MATCH_3}")
        string(FIND "${header_text}" "${name}(" declared)
        if(NOT declared EQUAL -1 AND arguments MATCHES "${public_class}")
            continue()
        endif()
    endif()
    list(APPEND unexpected "${symbol}")
endforeach()

if(count EQUAL 0)
    message(FATAL_ERROR "${LIBRARY} exports nothing")
endif()
if(unexpected)
    string(REPLACE ";" "\n  " unexpected "${unexpected}")
    message(FATAL_ERROR "${LIBRARY} exports symbols outside its public classes:\n  ${unexpected}")
endif()
message(STATUS "${count} exported symbols, all of the public classes: ${classes}")
