# Runs setuptools' build of the Python module (python/CMakeLists.txt says
# why and with what), showing its long log only when it fails, then unpacks
# the wheel for the install.
#   cmake -DPYTHON=... -DSOURCE=... -DDIST=... -DWHEEL=... -DUNPACKED=...
#         -DLIBRARY=... -DBUILD_BASE=... -DCFLAGS=... -DLDFLAGS=... -P BuildWheel.cmake
file(REMOVE_RECURSE ${DIST} ${UNPACKED})
set(ENV{KARVELUNE_LIBRARY} ${LIBRARY})
set(ENV{KARVELUNE_BUILD_BASE} ${BUILD_BASE})
set(ENV{CFLAGS} "${CFLAGS}")
set(ENV{LDFLAGS} "${LDFLAGS}")
execute_process(COMMAND ${PYTHON} -m build --no-isolation --outdir ${DIST} ${SOURCE}
                OUTPUT_VARIABLE log ERROR_VARIABLE log RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT EXISTS ${WHEEL})
    message(FATAL_ERROR "${log}\nThe Python module's build failed (${status}), or made no ${WHEEL}")
endif()
file(ARCHIVE_EXTRACT INPUT ${WHEEL} DESTINATION ${UNPACKED})
