# Writes karvelune.def, what karvelune.dll exports: the functions that
# karvelune.h declares, each of which the version script's pattern
# (karvelune.map, for the shared object) must take, so that both builds export
# the same functions. Run by the build:
#   cmake -DHEADER=karvelune.h -DMAP=karvelune.map -DOUT=karvelune.def -DMACHINE=x86|x64
#         -P DefFile.cmake
file(STRINGS ${HEADER} declarations REGEX "^[A-Za-z][^(]*[ *]karvelune_[a-z0-9_]+\\(")
file(READ ${MAP} map)
string(REGEX MATCH "global:([^;]*);" global "${map}")
string(STRIP "${CMAKE_MATCH_1}" pattern)
if(NOT pattern MATCHES "^[a-z_]+\\*$")
    message(FATAL_ERROR "${MAP}: expected one pattern of the form prefix_*, found '${pattern}'")
endif()
string(REPLACE "*" "" prefix "${pattern}")

set(def "; The functions of karvelune.h, which karvelune.dll exports (made from the header).\n")
string(APPEND def "; Visual C++ makes its import library of this file: lib /def:karvelune.def /machine:${MACHINE}\n")
string(APPEND def "LIBRARY karvelune.dll\nEXPORTS\n")
foreach(declaration IN LISTS declarations)
    string(REGEX MATCH "(karvelune_[a-z0-9_]+)\\(" _ "${declaration}")
    set(name ${CMAKE_MATCH_1})
    string(FIND "${name}" "${prefix}" at)
    if(NOT at EQUAL 0)
        message(FATAL_ERROR "${HEADER}: ${name} does not match ${MAP}'s ${pattern}")
    endif()
    string(APPEND def "    ${name}\n")
endforeach()
file(WRITE ${OUT} "${def}")
