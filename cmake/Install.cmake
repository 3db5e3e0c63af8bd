# Installs the program with its desktop entry, icons and metainfo, and sets up
# the Debian package (`make install`, `make package`).
if(NOT TARGET karvelune)
    return()
endif()

include(GNUInstallDirs)

# The program loads no library of its own: no search path of its own either
# (Qt's project set-up would add $ORIGIN/../lib).
set_target_properties(karvelune PROPERTIES INSTALL_RPATH "")
install(TARGETS karvelune RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/data/${KARVELUNE_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/data/${KARVELUNE_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${KARVELUNE_ICON_SVG} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${KARVELUNE_ICON_PNG} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/48x48/apps)
# The MIT licence asks for its notice to travel with every copy.
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/karvelune
        RENAME copyright)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME karvelune)
set(CPACK_PACKAGE_VENDOR "The Karvelune developers")
set(CPACK_PACKAGE_CONTACT "The Karvelune developers <karvelune@example.org>")
set(CPACK_PACKAGE_HOMEPAGE_URL https://github.com/karvelune/karvelune)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "made-up Alsatian village names, for fun")
set(CPACK_PACKAGE_DESCRIPTION [[
Karvelune is a small desktop toy that makes up village names in the manner
of Alsatian place names. Set how many words of each kind go into a name,
press the Hopla button, and a freshly drawn name lands in the output box,
with a word-by-word French rendering and its letter count if you ask.]])
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The window's fonts; the shared libraries' packages are added to these.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-wine, fonts-liberation")
# Lets the window run natively on a Wayland desktop (X11 needs nothing more).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-wayland)
include(CPack)
