# Run while installing: writes karvelune.pc for the prefix installed to and
# installs it. Given pc_template, pc_scratch (a directory of the build),
# KARVELUNE_VERSION, KARVELUNE_DESCRIPTION, and KARVELUNE_LIBDIR and
# KARVELUNE_INCLUDEDIR relative to the prefix. DESTDIR, when set, only
# stages the files and stays out of the paths.
set(KARVELUNE_PREFIX "${CMAKE_INSTALL_PREFIX}")
file(MAKE_DIRECTORY "${pc_scratch}")
configure_file("${pc_template}" "${pc_scratch}/karvelune.pc" @ONLY)
file(INSTALL "${pc_scratch}/karvelune.pc"
     DESTINATION "${CMAKE_INSTALL_PREFIX}/${KARVELUNE_LIBDIR}/pkgconfig")
# `make install` may run this through sudo: no file of root's stays in the build.
file(REMOVE "${pc_scratch}/karvelune.pc")
