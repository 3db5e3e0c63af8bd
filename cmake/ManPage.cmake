# Writes a manual page from its template with a part made at build time:
#   cmake -DTEMPLATE=page.N.in -DOUTPUT=page.N -DOPTIONS=options.roff
#         [-DFORMATS=formats.roff]
#         -DPROJECT_VERSION=... -DKARVELUNE_RELEASE_DATE=... -P ManPage.cmake
# @KARVELUNE_OPTIONS@ in the template is the file OPTIONS, @KARVELUNE_FORMATS@
# the file FORMATS.
file(READ ${OPTIONS} KARVELUNE_OPTIONS)
if(FORMATS)
    file(READ ${FORMATS} KARVELUNE_FORMATS)
endif()
configure_file(${TEMPLATE} ${OUTPUT} @ONLY)
