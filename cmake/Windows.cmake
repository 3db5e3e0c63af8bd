# The Windows build (the preset `windows`, cmake/MinGW.cmake): what every
# Windows program shares, and the helpers of the tests that run them under
# Wine (tests/windows/).

# The C and C++ runtimes (libgcc, libstdc++, winpthread) linked in: the
# programs and the DLL need no DLL that Windows does not ship. A release
# build leaves out the symbol tables, a third of their size.
add_link_options(-static "$<$<CONFIG:Release,MinSizeRel>:-s>")
enable_language(RC)

# The icon, rendered from the SVG at each size Windows asks for and joined
# into one .ico (the 256 px one kept as PNG, as Windows stores it), and the
# version resource, from project() and the LICENSE's copyright line. Each
# program's own .rc defines KARVELUNE_RC_DESCRIPTION and KARVELUNE_RC_FILENAME,
# includes "Version.rc" and takes `1 ICON "karvelune.ico"`.
include(cmake/AppIcon.cmake)
find_program(ICOTOOL icotool REQUIRED)
set(KARVELUNE_WINDOWS_DIR ${PROJECT_BINARY_DIR}/windows)
set(KARVELUNE_WINDOWS_ICON ${KARVELUNE_WINDOWS_DIR}/karvelune.ico)
set(icon_commands)
set(icon_pngs)
foreach(size IN ITEMS 16 24 32 48 64 256)
    set(png ${KARVELUNE_WINDOWS_DIR}/icon-${size}.png)
    list(APPEND icon_commands COMMAND ${RSVG_CONVERT} --width ${size} --height ${size}
         --output ${png} ${KARVELUNE_ICON_SVG})
    if(size EQUAL 256)
        list(APPEND icon_pngs --raw=${png})
    else()
        list(APPEND icon_pngs ${png})
    endif()
endforeach()
add_custom_command(OUTPUT ${KARVELUNE_WINDOWS_ICON}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${KARVELUNE_WINDOWS_DIR}
    ${icon_commands}
    COMMAND ${ICOTOOL} --create --output ${KARVELUNE_WINDOWS_ICON} ${icon_pngs}
    DEPENDS ${KARVELUNE_ICON_SVG}
    COMMENT "Making the Windows icon"
    VERBATIM)
add_custom_target(karvelune_windows_icon DEPENDS ${KARVELUNE_WINDOWS_ICON})

file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE KARVELUNE_COPYRIGHT REGEX "^Copyright " LIMIT_COUNT 1)
string(REGEX REPLACE "^Copyright \\(c\\) [0-9, -]+ " "" KARVELUNE_PUBLISHER "${KARVELUNE_COPYRIGHT}")
configure_file(${PROJECT_SOURCE_DIR}/cmake/windows/Version.rc.in ${KARVELUNE_WINDOWS_DIR}/Version.rc
               @ONLY)

# Adds a program's .rc to `target`, which finds Version.rc and the icon.
function(karvelune_windows_resources target rc)
    target_sources(${target} PRIVATE ${rc})
    target_include_directories(${target} PRIVATE
        $<$<COMPILE_LANGUAGE:RC>:${KARVELUNE_WINDOWS_DIR}>)
    set_property(SOURCE ${rc} APPEND PROPERTY OBJECT_DEPENDS
                 ${KARVELUNE_WINDOWS_ICON} ${KARVELUNE_WINDOWS_DIR}/Version.rc)
    add_dependencies(${target} karvelune_windows_icon)
endfunction()

# A test of a Windows program under Wine, in the prefix that the fixture
# wine_prefix makes once per test run (tests/windows/CMakeLists.txt):
#   karvelune_wine_test(NAME name [STAND_IN|FILL_IN] COMMAND command [arg...])
# The command runs a program with `$KARVELUNE_WINE run $KARVELUNE_WINE_PREFIX
# program.exe [arg...]` (tests/windows/wine.sh), or is a program.exe itself,
# which is run that way. A test that exits 77 is skipped: a machine that
# cannot run 32-bit code says so. STAND_IN: a test of a 64-bit build that
# stands in for a 32-bit test, run only where that one cannot run. FILL_IN:
# the same, also run where the 32-bit test runs only in part (on the
# emulator).
set(KARVELUNE_WINE ${PROJECT_SOURCE_DIR}/tests/windows/wine.sh)
set(KARVELUNE_WINE_PREFIX ${PROJECT_BINARY_DIR}/wine)
function(karvelune_wine_test)
    cmake_parse_arguments(PARSE_ARGV 0 test "STAND_IN;FILL_IN" NAME COMMAND)
    set(command ${test_COMMAND})
    list(GET command 0 program)
    if(TARGET ${program} OR program MATCHES "\\.exe$")
        if(TARGET ${program})
            list(POP_FRONT command)
            list(PREPEND command $<TARGET_FILE:${program}>)
        endif()
        list(PREPEND command ${KARVELUNE_WINE} run ${KARVELUNE_WINE_PREFIX})
    endif()
    if(test_STAND_IN)
        list(PREPEND command ${KARVELUNE_WINE} stand-in ${KARVELUNE_WINE_PREFIX})
    elseif(test_FILL_IN)
        list(PREPEND command ${KARVELUNE_WINE} fill-in ${KARVELUNE_WINE_PREFIX})
    endif()
    add_test(NAME ${test_NAME} COMMAND ${command})
    set_tests_properties(${test_NAME} PROPERTIES
        FIXTURES_REQUIRED wine_prefix SKIP_RETURN_CODE 77
        ENVIRONMENT "KARVELUNE_WINE=${KARVELUNE_WINE};KARVELUNE_WINE_PREFIX=${KARVELUNE_WINE_PREFIX}")
endfunction()
