# Installs the programs with their manual pages, the window's desktop entry,
# icons and metainfo, and the changelog, and sets up the Debian package
# (`make install`, `make package`).
include(GNUInstallDirs)
# Each file goes into one of the Debian packages (see the end): the program's
# unless said otherwise.
set(CMAKE_INSTALL_DEFAULT_COMPONENT_NAME karvelune)

# Debian keeps games apart from other programs: /usr/games for the package,
# games/ under any other prefix (/usr/local/games is on Debian's PATH too).
set(KARVELUNE_INSTALL_GAMESDIR games CACHE STRING "Where the programs go, under the prefix")

# CHANGELOG.md is the one account of the versions: the package's changelog,
# the metainfo's releases and the manual pages' date come from it, and its
# newest version must be the project's.
set(KARVELUNE_CHANGELOG ${PROJECT_SOURCE_DIR}/CHANGELOG.md)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${KARVELUNE_CHANGELOG})
string(REPLACE "." "\\." version_pattern ${PROJECT_VERSION})
file(STRINGS ${KARVELUNE_CHANGELOG} release_heading ENCODING UTF-8 REGEX "^## ${version_pattern} ")
string(REGEX MATCH "[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]" KARVELUNE_RELEASE_DATE
       "${release_heading}")
if(NOT KARVELUNE_RELEASE_DATE)
    message(FATAL_ERROR "CHANGELOG.md has no dated section for version ${PROJECT_VERSION}")
endif()

find_package(Python3 REQUIRED COMPONENTS Interpreter)
find_program(GZIP gzip REQUIRED)
set(KARVELUNE_GENERATED ${PROJECT_BINARY_DIR}/generated)
file(MAKE_DIRECTORY ${KARVELUNE_GENERATED})

# Compresses a generated file the way Debian wants it (best compression, no
# name or time stamp in the header) as a target built with everything.
function(karvelune_gzip file target)
    add_custom_command(OUTPUT ${file}.gz
        COMMAND ${GZIP} -9nkf ${file}
        DEPENDS ${file}
        VERBATIM)
    add_custom_target(${target} ALL DEPENDS ${file}.gz)
endfunction()

# A manual page: configured with @PROJECT_VERSION@ and @KARVELUNE_RELEASE_DATE@
# when it uses them (and with @KARVELUNE_OPTIONS@ and @KARVELUNE_FORMATS@, the
# files OPTIONS and FORMATS made by target OPTIONS_TARGET at build time, when
# given), compressed, installed in the section its name ends with as part of
# COMPONENT. The install test lints every page registered here.
#   karvelune_install_man_page(page.N[.in] COMPONENT component
#                              [OPTIONS file [FORMATS file] OPTIONS_TARGET target])
function(karvelune_install_man_page source)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "COMPONENT;OPTIONS;FORMATS;OPTIONS_TARGET" "")
    get_filename_component(name ${source} NAME)
    string(REGEX REPLACE "\\.in$" "" name ${name})
    string(REGEX MATCH "[1-9]$" section ${name})
    set(page ${KARVELUNE_GENERATED}/man/${name})
    if(arg_OPTIONS)
        add_custom_command(OUTPUT ${page}
            COMMAND ${CMAKE_COMMAND} -DTEMPLATE=${source} -DOUTPUT=${page} -DOPTIONS=${arg_OPTIONS}
                    -DFORMATS=${arg_FORMATS} -DPROJECT_VERSION=${PROJECT_VERSION}
                    -DKARVELUNE_RELEASE_DATE=${KARVELUNE_RELEASE_DATE}
                    -P ${PROJECT_SOURCE_DIR}/cmake/ManPage.cmake
            DEPENDS ${source} ${arg_OPTIONS} ${arg_FORMATS} ${arg_OPTIONS_TARGET}
                    ${PROJECT_SOURCE_DIR}/cmake/ManPage.cmake
            VERBATIM)
    else()
        configure_file(${source} ${page} @ONLY)
    endif()
    string(REPLACE "." "_" page_target "${name}_man_page")
    karvelune_gzip(${page} ${page_target})
    install(FILES ${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section}
            COMPONENT ${arg_COMPONENT})
    set_property(GLOBAL APPEND PROPERTY KARVELUNE_MAN_PAGES ${page})
endfunction()

# One installed program of the karvelune package: the executable target into
# games/, its manual page (its options made by the target DOCS_TARGET into
# the folder DOCS, with its completions, when given).
#   karvelune_install_program(TARGET MAN_PAGE page.6[.in] [DOCS dir DOCS_TARGET target])
function(karvelune_install_program target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "MAN_PAGE;DOCS;DOCS_TARGET" "")
    install(TARGETS ${target} RUNTIME DESTINATION ${KARVELUNE_INSTALL_GAMESDIR} COMPONENT karvelune)
    if(NOT arg_DOCS)
        karvelune_install_man_page(${arg_MAN_PAGE} COMPONENT karvelune)
        return()
    endif()
    karvelune_install_man_page(${arg_MAN_PAGE} COMPONENT karvelune
        OPTIONS ${arg_DOCS}/options.roff FORMATS ${arg_DOCS}/formats.roff
        OPTIONS_TARGET ${arg_DOCS_TARGET})
    # Where each shell looks: bash-completion loads a program's completion on
    # demand, zsh reads its vendor (or, under another prefix than /usr, its
    # site) functions, fish its vendor completions.
    install(FILES ${arg_DOCS}/${target}
            DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions COMPONENT karvelune)
    # The prefix is known only when installing (CPack's is /usr).
    install(CODE "
        set(zsh_dir site-functions)
        if(CMAKE_INSTALL_PREFIX STREQUAL /usr)
            set(zsh_dir vendor-completions)
        endif()
        file(INSTALL [[${arg_DOCS}/_${target}]]
             DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/zsh/\${zsh_dir}\")
    " COMPONENT karvelune)
    install(FILES ${arg_DOCS}/${target}.fish
            DESTINATION ${CMAKE_INSTALL_DATADIR}/fish/vendor_completions.d COMPONENT karvelune)
endfunction()

# The command line needs no Qt: it installs with or without the window.
karvelune_install_program(karvelune-names MAN_PAGE ${PROJECT_SOURCE_DIR}/cli/karvelune-names.6.in
                          DOCS ${KARVELUNE_NAMES_DOCS} DOCS_TARGET karvelune_names_docs)
# The C library's reference, with its header (lib/ installs the rest).
karvelune_install_man_page(${PROJECT_SOURCE_DIR}/lib/karvelune.3.in COMPONENT libkarvelune-dev)

# Nobody answers mail for the project: the address is in the .invalid domain,
# which is reserved never to exist (RFC 2606), and says so in its name.
set(KARVELUNE_MAINTAINER "The Karvelune developers <no-mail@karvelune.invalid>")

# A native package's changelog is the Debian-format one, as changelog.gz.
set(changelog_script ${PROJECT_SOURCE_DIR}/cmake/changelog.py)
set(changelog ${KARVELUNE_GENERATED}/changelog)
add_custom_command(OUTPUT ${changelog}
    COMMAND Python3::Interpreter ${changelog_script} debian ${KARVELUNE_CHANGELOG}
            ${PROJECT_VERSION} ${changelog} karvelune ${KARVELUNE_MAINTAINER}
    DEPENDS ${changelog_script} ${KARVELUNE_CHANGELOG}
    COMMENT "Writing the Debian changelog from CHANGELOG.md"
    VERBATIM)
karvelune_gzip(${changelog} karvelune_changelog)

# The Debian packages made from this project: one call each, before
# include(CPack) below, and every file installed with COMPONENT <package>.
# Each package gets the changelog and the licence (the MIT licence asks for
# its notice to travel with every copy) in share/doc/<package>.
#   karvelune_debian_package(package SECTION section SUMMARY line
#                            DESCRIPTION text [DEPENDS list] [RECOMMENDS list])
set(KARVELUNE_DEBIAN_PACKAGES)
macro(karvelune_debian_package package)
    cmake_parse_arguments(deb "" "SECTION;SUMMARY;DESCRIPTION;DEPENDS;RECOMMENDS" "" ${ARGN})
    list(APPEND KARVELUNE_DEBIAN_PACKAGES ${package})
    string(TOUPPER ${package} deb_component)
    set(CPACK_DEBIAN_${deb_component}_PACKAGE_NAME ${package})
    set(CPACK_DEBIAN_${deb_component}_FILE_NAME DEB-DEFAULT)
    set(CPACK_DEBIAN_${deb_component}_PACKAGE_SECTION ${deb_SECTION})
    set(CPACK_DEBIAN_${deb_component}_DESCRIPTION "${deb_SUMMARY}\n${deb_DESCRIPTION}")
    set(CPACK_DEBIAN_${deb_component}_PACKAGE_DEPENDS "${deb_DEPENDS}")
    set(CPACK_DEBIAN_${deb_component}_PACKAGE_RECOMMENDS "${deb_RECOMMENDS}")
    set(CPACK_DEBIAN_${deb_component}_PACKAGE_SOURCE karvelune)
    install(FILES ${changelog}.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${package}
            COMPONENT ${package})
    install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${package}
            RENAME copyright COMPONENT ${package})
endmacro()

if(NOT TARGET karvelune_window)
    return()
endif()

# The program loads no library of its own: no search path of its own either
# (Qt's project set-up would add $ORIGIN/../lib).
set_target_properties(karvelune_window PROPERTIES INSTALL_RPATH "")
# One call for each program of the package; tests/install/expected-files.txt
# lists what each adds (program, manual page, completion).
karvelune_install_program(karvelune_window MAN_PAGE ${PROJECT_SOURCE_DIR}/data/karvelune.6.in)

# The desktop entry starts the program by its installed path, which is known
# only when installing (`cmake --install --prefix`, CPack's staging): the entry
# is written and installed then, with file(INSTALL), so that DESTDIR and the
# install manifest apply to it as to the other files.
set(desktop_scratch ${KARVELUNE_GENERATED}/install)
file(MAKE_DIRECTORY ${desktop_scratch})
install(CODE "
    set(desktop_template [[${PROJECT_SOURCE_DIR}/data/${KARVELUNE_APP_ID}.desktop.in]])
    set(desktop_scratch [[${desktop_scratch}]])
    set(program [[${KARVELUNE_INSTALL_GAMESDIR}/karvelune]])
    set(applications_dir [[${CMAKE_INSTALL_DATADIR}/applications]])
    include([[${PROJECT_SOURCE_DIR}/cmake/DesktopEntry.cmake]])
")

# The metainfo with its releases, and the package's changelog, from CHANGELOG.md.
set(metainfo ${KARVELUNE_GENERATED}/${KARVELUNE_APP_ID}.metainfo.xml)
set(metainfo_template ${PROJECT_SOURCE_DIR}/data/${KARVELUNE_APP_ID}.metainfo.xml.in)
add_custom_command(OUTPUT ${metainfo}
    COMMAND Python3::Interpreter ${changelog_script} metainfo ${KARVELUNE_CHANGELOG}
            ${PROJECT_VERSION} ${metainfo} ${metainfo_template}
    DEPENDS ${changelog_script} ${KARVELUNE_CHANGELOG} ${metainfo_template}
    COMMENT "Writing the metainfo's releases from CHANGELOG.md"
    VERBATIM)
add_custom_target(karvelune_metainfo ALL DEPENDS ${metainfo})
install(FILES ${metainfo} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

install(FILES ${KARVELUNE_ICON_SVG} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${KARVELUNE_ICON_PNG} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/48x48/apps)

karvelune_debian_package(karvelune SECTION games
    SUMMARY "made-up Alsatian village names, for fun"
    DESCRIPTION [[
Karvelune is a small desktop toy that makes up village names in the manner
of Alsatian place names. Set how many words of each kind go into a name,
press the Hopla button, and a freshly drawn name lands in the output box,
with a word-by-word French rendering and its letter count if you ask.

The package also holds karvelune-names, which makes up such names in bulk
on the command line, from a seed that gives the same names on every run, as
text, a list, CSV or JSON lines.]]
    # The window's fonts; the shared libraries' packages are added to these.
    DEPENDS "fonts-wine, fonts-liberation"
    # Lets the window run natively on a Wayland desktop (X11 needs nothing more).
    RECOMMENDS qt6-wayland)
set(library_description [[
Karvelune makes up village names in the manner of Alsatian place names. Its
library gives C and C++ programs the names of karvelune-names: the same
settings and seed give the same names, byte for byte, in any of its output
formats.]])
karvelune_debian_package(libkarvelune${KARVELUNE_ABI} SECTION libs
    SUMMARY "made-up Alsatian village names - C library"
    DESCRIPTION "${library_description}\n\nThis package holds the shared library.")
karvelune_debian_package(libkarvelune-dev SECTION libdevel
    SUMMARY "made-up Alsatian village names - C library, development files"
    DESCRIPTION "${library_description}\n\nThis package holds the header, the static library, the pkg-config and\nCMake files and the karvelune(3) manual page."
    DEPENDS "libkarvelune${KARVELUNE_ABI} (= ${PROJECT_VERSION})")
# The Python module (python/): its wheel, for CPython's stable ABI, works with
# every python3 from the version python/ names on.
if(TARGET karvelune_python)
    karvelune_debian_package(python3-karvelune SECTION python
        SUMMARY "made-up Alsatian village names - Python 3 module"
        DESCRIPTION "Karvelune makes up village names in the manner of Alsatian place names. Its\nPython module, karvelune, gives Python programs the names of\nkarvelune-names: the same settings and seed give the same names, in lists\nor lazy streams."
        DEPENDS "${KARVELUNE_PYTHON_DEPENDS}")
endif()
# The shared library's package tells dpkg-shlibdeps what programs built
# against it need (its shlibs file), and runs ldconfig by a trigger.
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
set(CPACK_KARVELUNE_SHARED_LIBRARY_PACKAGE libkarvelune${KARVELUNE_ABI})
set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/LdconfigTrigger.cmake)

set(CPACK_GENERATOR DEB)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL ${KARVELUNE_DEBIAN_PACKAGES})
set(CPACK_PACKAGE_NAME karvelune)
set(CPACK_PACKAGE_VENDOR "The Karvelune developers")
# Each package's summary is the first line of its own description.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "")
set(CPACK_PACKAGE_CONTACT ${KARVELUNE_MAINTAINER})
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
