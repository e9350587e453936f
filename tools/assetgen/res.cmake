# Placeholder pictures of the client's resource tree, generated from res.manifest into the
# build folder and packed into the resource archive with assets/res.
set(RES_GENERATED ${CMAKE_CURRENT_BINARY_DIR}/res)
set(RES_MANIFEST ${CMAKE_CURRENT_SOURCE_DIR}/res.manifest)
# The forms' pictures, included by res.manifest.
set(UI_MANIFEST ${CMAKE_CURRENT_SOURCE_DIR}/ui.manifest)
add_custom_command(
  OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/res.stamp
  # A picture the manifests no longer draw must not stay behind to be packed: the folders
  # they draw into start empty (the maps draw into Map/ on their own).
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${RES_GENERATED}/ui ${RES_GENERATED}/icon ${RES_GENERATED}/other
          ${RES_GENERATED}/skin ${RES_GENERATED}/effect ${RES_GENERATED}/Sound
  COMMAND ${CMAKE_COMMAND} -E make_directory ${RES_GENERATED}
  COMMAND assetgen batch ${RES_MANIFEST} ${RES_GENERATED}
  COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_CURRENT_BINARY_DIR}/res.stamp
  DEPENDS assetgen ${RES_MANIFEST} ${UI_MANIFEST}
  COMMENT "Generating the placeholder pictures of the resource tree"
  VERBATIM)
add_custom_target(duskmere_res_pictures DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/res.stamp)
set_property(TARGET duskmere_res_archive APPEND PROPERTY DUSKMERE_RES_DIRS ${RES_GENERATED})
add_dependencies(duskmere_res_archive duskmere_res_pictures)

# The maps' barrier files and tile pictures, drawn from the descriptions in maps/.
file(GLOB MAP_DESCRIPTIONS CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/maps/*.txt)
set(MAP_COMMANDS)
foreach(desc ${MAP_DESCRIPTIONS})
  list(APPEND MAP_COMMANDS COMMAND assetgen map ${RES_GENERATED} ${desc})
endforeach()
add_custom_command(
  OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/maps.stamp
  ${MAP_COMMANDS}
  COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_CURRENT_BINARY_DIR}/maps.stamp
  DEPENDS assetgen ${MAP_DESCRIPTIONS}
  COMMENT "Drawing the maps' barrier files and tiles"
  VERBATIM)
add_custom_target(duskmere_res_maps DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/maps.stamp)
add_dependencies(duskmere_res_pictures duskmere_res_maps)
