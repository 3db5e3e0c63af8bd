# The application id names the desktop entry, the icon and the metainfo; the
# icon is drawn as SVG and rendered to the 48x48 PNG at build time, for the
# hicolor theme and for the window (ui/CMakeLists.txt).
set(KARVELUNE_APP_ID io.github.karvelune.Karvelune)
set(KARVELUNE_ICON_SVG ${PROJECT_SOURCE_DIR}/data/icons/${KARVELUNE_APP_ID}.svg)
set(KARVELUNE_ICON_DIR ${PROJECT_BINARY_DIR}/icons)
set(KARVELUNE_ICON_PNG ${KARVELUNE_ICON_DIR}/${KARVELUNE_APP_ID}.png)

find_program(RSVG_CONVERT rsvg-convert REQUIRED)
add_custom_command(
    OUTPUT ${KARVELUNE_ICON_PNG}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${KARVELUNE_ICON_DIR}
    COMMAND ${RSVG_CONVERT} --width 48 --height 48 --output ${KARVELUNE_ICON_PNG} ${KARVELUNE_ICON_SVG}
    DEPENDS ${KARVELUNE_ICON_SVG}
    COMMENT "Rendering the 48x48 icon"
    VERBATIM)
add_custom_target(karvelune_icon ALL DEPENDS ${KARVELUNE_ICON_PNG})
