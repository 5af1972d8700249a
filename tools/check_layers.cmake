# Run by the build (cmake -P) over the DOS programs' folders: a program
# reaches the machine only through the C run time, so its includes stay
# within the prefixes its row allows. The machine's own layers are held by
# their include roots (cmake/layers.cmake); this check covers what those
# cannot, because the C run time's headers show the machine to whoever
# includes them.
#
#   folder     may include
set(rows
  "programs/common     pc/crt/ pc/base/ pc/facts/ programs/common/"
  "libs/menu_runtime   pc/crt/ pc/base/ pc/facts/ libs/menu_runtime/"
  "libs/hangul         pc/crt/ pc/base/ pc/facts/ libs/menu_runtime/ libs/hangul/"
  "programs/quor       pc/crt/ pc/base/ pc/facts/ programs/common/ programs/quor/"
  "programs/lessons    pc/crt/ pc/base/ pc/facts/ programs/common/ programs/lessons/"
  "programs/tree       pc/crt/ pc/base/ pc/facts/ programs/common/ programs/tree/"
  "programs/install    pc/crt/ pc/base/ pc/facts/ programs/common/ programs/install/"
  "programs/opral      pc/crt/ pc/base/ pc/facts/ programs/common/ libs/menu_runtime/ programs/opral/"
)
set(bad "")
foreach(row ${rows})
  string(REGEX REPLACE " +" ";" row "${row}")
  list(POP_FRONT row folder)
  file(GLOB_RECURSE sources "${SOURCE_DIR}/${folder}/*.h" "${SOURCE_DIR}/${folder}/*.cpp")
  foreach(src ${sources})
    file(STRINGS "${src}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line ${lines})
      string(REGEX REPLACE "^[^\"]*\"([^\"]*)\".*$" "\\1" inc "${line}")
      set(ok FALSE)
      foreach(prefix ${row})
        string(FIND "${inc}" "${prefix}" at)
        if(at EQUAL 0)
          set(ok TRUE)
        endif()
      endforeach()
      if(NOT ok)
        file(RELATIVE_PATH rel "${SOURCE_DIR}" "${src}")
        string(APPEND bad "  ${rel}: \"${inc}\" is not allowed in ${folder}/\n")
      endif()
    endforeach()
  endforeach()
endforeach()
if(bad)
  message(FATAL_ERROR "Includes against the layer order:\n${bad}")
endif()
file(TOUCH "${STAMP}")
