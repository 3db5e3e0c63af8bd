# Run while installing: writes the desktop entry with the program's installed
# path in Exec=. Given desktop_template, desktop_entry and program (relative
# to the prefix). CMAKE_INSTALL_PREFIX is the prefix the files are installed
# for; DESTDIR, when set, only stages them and stays out of the path.
set(KARVELUNE_EXEC "${CMAKE_INSTALL_PREFIX}/${program}")
# The desktop entry's Exec= quotes a path with spaces; a few characters would
# need escaping inside the quotes as well, and no prefix worth supporting
# holds them.
if(KARVELUNE_EXEC MATCHES "[\"`$\\\\]")
    message(FATAL_ERROR "The menu entry cannot start a program installed as ${KARVELUNE_EXEC}")
elseif(KARVELUNE_EXEC MATCHES " ")
    set(KARVELUNE_EXEC "\"${KARVELUNE_EXEC}\"")
endif()
configure_file(${desktop_template} ${desktop_entry} @ONLY)
