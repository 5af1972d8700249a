# Include scopes. Each layer's target gets an include root of its own: a
# folder in the build tree holding links to the layer's source folders under
# their paths in the tree, so that "pc/dos/dos.h" reads the same everywhere.
# A target sees its own root and the roots of the targets it links, and
# nothing else: an include of a layer above it does not compile.
function(mirtel_include_root target)
  set(root ${CMAKE_BINARY_DIR}/include/${target})
  foreach(dir ${ARGN})
    get_filename_component(parent ${root}/${dir} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${dir} ${root}/${dir} SYMBOLIC)
  endforeach()
  target_include_directories(${target} PUBLIC ${root})
endfunction()
