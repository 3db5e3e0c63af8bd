# The Windows downloads, in the build folder:
#   karvelune-VERSION-win32.zip    the programs, README and licence at its top
#                                  level, and the C library, 32- and 64-bit
#   karvelune-VERSION-setup.exe    the installer (NSIS), of the programs
# The 64-bit C library comes from a second build of the same sources by the
# x86_64 compilers, in x64/ (which makes neither download), with its
# karvelune-names for the tests of a machine that runs no 32-bit code.
option(KARVELUNE_WINDOWS_PACKAGE "Make the Windows zip and installer, with a 64-bit C library" ON)
if(NOT KARVELUNE_WINDOWS_PACKAGE)
    return()
endif()

include(ExternalProject)
# The targets the 64-bit build makes: the library's, and what the tests run
# (a folder may add its own: set_property(GLOBAL APPEND PROPERTY
# KARVELUNE_X64_TARGETS ...) before this file is included).
set_property(GLOBAL APPEND PROPERTY KARVELUNE_X64_TARGETS karvelune karvelune-names
             karvelune-names-docs print_word_lists InstallerTest)
get_property(x64_targets GLOBAL PROPERTY KARVELUNE_X64_TARGETS)
set(KARVELUNE_X64_DIR ${PROJECT_BINARY_DIR}/x64)
set(x64_outputs ${KARVELUNE_X64_DIR}/bin/karvelune.dll ${KARVELUNE_X64_DIR}/lib/libkarvelune.dll.a
    ${KARVELUNE_X64_DIR}/lib/karvelune.def ${KARVELUNE_X64_DIR}/bin/karvelune-names.exe
    ${KARVELUNE_X64_DIR}/bin/karvelune-names-docs.exe ${KARVELUNE_X64_DIR}/bin/print_word_lists.exe)
# Its build runs as many jobs as CMAKE_BUILD_PARALLEL_LEVEL says (`make windows` sets it).
ExternalProject_Add(karvelune_x64
    SOURCE_DIR ${PROJECT_SOURCE_DIR}
    BINARY_DIR ${KARVELUNE_X64_DIR}
    CMAKE_GENERATOR ${CMAKE_GENERATOR}
    CMAKE_ARGS -DCMAKE_TOOLCHAIN_FILE=${PROJECT_SOURCE_DIR}/cmake/MinGW.cmake
               -DKARVELUNE_MINGW_ARCH=x86_64 -DCMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE}
               -DKARVELUNE_UI=OFF -DKARVELUNE_PYTHON=OFF -DKARVELUNE_TESTS=ON
               -DKARVELUNE_WINDOWS_PACKAGE=OFF
    BUILD_COMMAND ${CMAKE_COMMAND} --build ${KARVELUNE_X64_DIR} --target ${x64_targets}
    BUILD_ALWAYS ON
    BUILD_BYPRODUCTS ${x64_outputs}
    INSTALL_COMMAND "")

# What the zip holds: a file and its place in it, one per line.
set(library_files "")
foreach(bits_dir IN ITEMS "32|${PROJECT_BINARY_DIR}/bin|${PROJECT_BINARY_DIR}/lib"
                          "64|${KARVELUNE_X64_DIR}/bin|${KARVELUNE_X64_DIR}/lib")
    string(REPLACE "|" ";" bits_dir "${bits_dir}")
    list(GET bits_dir 0 bits)
    list(GET bits_dir 1 bin)
    list(GET bits_dir 2 lib)
    set(folder c-library/${bits}-bit)
    string(APPEND library_files
        "${bin}/karvelune.dll\t${folder}/karvelune.dll\n"
        "${lib}/libkarvelune.dll.a\t${folder}/libkarvelune.dll.a\n"
        "${lib}/karvelune.def\t${folder}/karvelune.def\n"
        "${PROJECT_SOURCE_DIR}/lib/karvelune.h\t${folder}/karvelune.h\n"
        "${PROJECT_BINARY_DIR}/lib/include/karvelune_version.h\t${folder}/karvelune_version.h\n")
endforeach()
set(program_files "$<TARGET_FILE:karvelune-names>\tkarvelune-names.exe\n")
set(package_targets karvelune-names karvelune karvelune_x64)
if(TARGET karvelune_window)
    string(APPEND program_files "$<TARGET_FILE:karvelune_window>\tkarvelune.exe\n")
    list(APPEND package_targets karvelune_window)
endif()
string(CONCAT text_files "${PROJECT_SOURCE_DIR}/README.md\tREADME.md\n"
               "${PROJECT_SOURCE_DIR}/LICENSE\tLICENSE.txt\n"
               "${PROJECT_SOURCE_DIR}/CHANGELOG.md\tCHANGELOG.md\n")
set(KARVELUNE_ZIP_FILES ${PROJECT_BINARY_DIR}/package/zip-files.txt)
file(GENERATE OUTPUT ${KARVELUNE_ZIP_FILES}
     CONTENT "${program_files}${text_files}${library_files}")

set(KARVELUNE_ZIP ${PROJECT_BINARY_DIR}/karvelune-${PROJECT_VERSION}-win32.zip)
set(KARVELUNE_STAGE ${PROJECT_BINARY_DIR}/package/stage)
add_custom_command(OUTPUT ${KARVELUNE_ZIP}
    COMMAND ${CMAKE_COMMAND} -DFILES=${KARVELUNE_ZIP_FILES} -DSTAGE=${KARVELUNE_STAGE}
            -DZIP=${KARVELUNE_ZIP} -P ${PROJECT_SOURCE_DIR}/cmake/windows/Zip.cmake
    DEPENDS ${package_targets} ${x64_outputs} ${KARVELUNE_ZIP_FILES} ${KARVELUNE_DEF}
            ${PROJECT_SOURCE_DIR}/cmake/windows/Zip.cmake ${PROJECT_SOURCE_DIR}/README.md
            ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/CHANGELOG.md
    COMMENT "Making karvelune-${PROJECT_VERSION}-win32.zip"
    VERBATIM)
add_custom_target(karvelune_zip ALL DEPENDS ${KARVELUNE_ZIP})

# The installer, of what the zip's top level holds (the staged files).
find_program(MAKENSIS makensis REQUIRED)
set(KARVELUNE_SETUP ${PROJECT_BINARY_DIR}/karvelune-${PROJECT_VERSION}-setup.exe)
set(nsi ${PROJECT_SOURCE_DIR}/cmake/windows/karvelune.nsi)
set(KARVELUNE_NSIS_DEFINES -DVERSION=${PROJECT_VERSION} -DPUBLISHER=${KARVELUNE_PUBLISHER}
    -DSTAGE=${KARVELUNE_STAGE} -DICON=${KARVELUNE_WINDOWS_ICON})
if(TARGET karvelune_window)
    list(APPEND KARVELUNE_NSIS_DEFINES -DWINDOW)
endif()
add_custom_command(OUTPUT ${KARVELUNE_SETUP}
    COMMAND ${MAKENSIS} -V2 -NOCD ${KARVELUNE_NSIS_DEFINES} -DTARGET=x86-unicode
            -DOUTFILE=${KARVELUNE_SETUP} ${nsi}
    DEPENDS ${KARVELUNE_ZIP} ${nsi} ${KARVELUNE_WINDOWS_ICON}
    COMMENT "Making karvelune-${PROJECT_VERSION}-setup.exe"
    VERBATIM)
add_custom_target(karvelune_setup ALL DEPENDS ${KARVELUNE_SETUP})
