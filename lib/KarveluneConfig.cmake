# find_package(Karvelune): the C library as Karvelune::karvelune (shared) and
# Karvelune::karvelune_static; the header is karvelune.h.
include("${CMAKE_CURRENT_LIST_DIR}/KarveluneTargets.cmake")
