# Stages the files that FILES lists (a file, a tab, its place) in STAGE and
# zips them into ZIP, their places as paths, with one fixed time.
#   cmake -DFILES=zip-files.txt -DSTAGE=stage -DZIP=out.zip -P Zip.cmake
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${STAGE})
file(STRINGS ${FILES} lines)
set(places)
foreach(line IN LISTS lines)
    string(REPLACE "\t" ";" pair "${line}")
    list(GET pair 0 from)
    list(GET pair 1 place)
    get_filename_component(folder ${STAGE}/${place} DIRECTORY)
    file(MAKE_DIRECTORY ${folder})
    file(COPY_FILE ${from} ${STAGE}/${place})
    list(APPEND places ${place})
endforeach()
file(REMOVE ${ZIP})
execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ${ZIP} --format=zip --mtime=2026-01-01 -- ${places}
                WORKING_DIRECTORY ${STAGE} COMMAND_ERROR_IS_FATAL ANY)
