# cmake -DRES_DIR=<tree> -DARCHIVE=<zip> -P PackResources.cmake
# Zips the files of the tree with names relative to it ("cfg/itemcfg.txt"); an empty or
# missing tree gives an empty archive, so the runner always ships one.
file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${RES_DIR} ${RES_DIR}/*)
list(SORT files)
set(list_file ${ARCHIVE}.files)
set(workdir ${RES_DIR})
if(files)
  string(REPLACE ";" "\n" listing "${files}")
  file(WRITE ${list_file} "${listing}\n")
else()
  file(WRITE ${list_file} "")
  get_filename_component(workdir ${ARCHIVE} DIRECTORY)
endif()
file(REMOVE ${ARCHIVE})
execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ${ARCHIVE} --format=zip --files-from=${list_file}
                WORKING_DIRECTORY ${workdir} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cannot pack ${RES_DIR} into ${ARCHIVE}")
endif()
