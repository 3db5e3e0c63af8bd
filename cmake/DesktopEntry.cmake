# Run while installing: writes the desktop entry with the program's installed
# path in Exec= and installs it. Given desktop_template, desktop_scratch (a
# directory of the build), program and applications_dir (both relative to
# the prefix). CMAKE_INSTALL_PREFIX is the prefix the files are installed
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
get_filename_component(entry_name "${desktop_template}" NAME_WLE)
set(entry "${desktop_scratch}/${entry_name}")
configure_file("${desktop_template}" "${entry}" @ONLY)
file(INSTALL "${entry}" DESTINATION "${CMAKE_INSTALL_PREFIX}/${applications_dir}")
# `make install` may run this through sudo: no file of root's stays in the build.
file(REMOVE "${entry}")
