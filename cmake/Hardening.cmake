# Debian's hardening flags, as dpkg-buildflags gives them with every feature
# on: fortified libc calls, the stack protector, format checks, relocations
# made read-only and bound at start-up. The optimised builds get them (the
# package, the tests' build and the benchmarks); Debug does not, since
# fortification needs the optimiser, nor do the sanitizer and fuzz builds,
# which instrument the code their own way. Optimisation, debug information and
# path mapping stay the build type's business.
# (C and C++ alone: a Windows resource compiler takes none of them.)
set(optimised "$<AND:$<CONFIG:Release,RelWithDebInfo,MinSizeRel>,$<COMPILE_LANGUAGE:C,CXX>>")
function(karvelune_hardening cppflags cxxflags ldflags)
    foreach(flag IN LISTS cppflags cxxflags)
        add_compile_options("$<${optimised}:${flag}>")
    endforeach()
    foreach(flag IN LISTS ldflags)
        add_link_options("$<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:${flag}>")
    endforeach()
endfunction()

# Their forms for Windows, by mingw-w64: the same fortified calls, stack
# protector (its libssp linked in statically) and format checks; for ELF's
# read-only relocations, an image the loader may place anywhere (ASLR, with
# 64-bit addresses in a 64-bit one) and data that cannot run (DEP).
if(WIN32)
    set(ldflags -fstack-protector-strong -Wl,--dynamicbase -Wl,--nxcompat)
    if(CMAKE_SIZEOF_VOID_P EQUAL 8)
        list(APPEND ldflags -Wl,--high-entropy-va)
    endif()
    karvelune_hardening("-D_FORTIFY_SOURCE=2"
                        "-fstack-protector-strong;-Wformat;-Werror=format-security" "${ldflags}")
    return()
endif()

find_program(DPKG_BUILDFLAGS dpkg-buildflags)
if(NOT DPKG_BUILDFLAGS)
    message(STATUS "dpkg-buildflags not found: built without Debian's hardening flags")
    return()
endif()

function(karvelune_buildflags kind out)
    execute_process(
        COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                ${DPKG_BUILDFLAGS} --get ${kind}
        OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    separate_arguments(flags UNIX_COMMAND "${flags}")
    list(FILTER flags EXCLUDE REGEX "^(-g.*|-O.*|-ffile-prefix-map=.*)$")
    set(${out} ${flags} PARENT_SCOPE)
endfunction()

karvelune_buildflags(CPPFLAGS cppflags)
karvelune_buildflags(CXXFLAGS cxxflags)
karvelune_buildflags(LDFLAGS ldflags)
karvelune_hardening("${cppflags}" "${cxxflags}" "${ldflags}")
# The same flags for what another tool compiles, in an optimised build (the
# Python module, built by setuptools).
set(KARVELUNE_HARDENING_COMPILE_FLAGS ${cppflags} ${cxxflags})
set(KARVELUNE_HARDENING_LINK_FLAGS ${ldflags})
