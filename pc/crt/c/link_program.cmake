# Links the objects of one C program into one object, as a DOS linker would
# make one program of them:
# - its writable and zeroed data into the sections of program.ld, which the
#   run time gives back fresh at every run;
# - its main() renamed ENTRY, the one name of its own it keeps global, so
#   that many programs' globals and helpers live in one executable side by
#   side;
# - and a check that everything it calls outside itself is the C run time
#   (pc_crt_c_*) or the compiler's own support: no host library function
#   can be reached by a name the binding does not declare.
#   cmake -DLD= -DOBJCOPY= -DNM= -DSCRIPT= -DENTRY= -DOBJECTS=a.o|b.o -DOUT= -P link_program.cmake
string(REPLACE "|" ";" objects "${OBJECTS}")
set(tmp ${OUT}.partial)
execute_process(COMMAND ${LD} -r -T ${SCRIPT} -o ${tmp} ${objects} RESULT_VARIABLE rc)
if(rc)
  message(FATAL_ERROR "ld -r failed for ${OUT}")
endif()
execute_process(COMMAND ${OBJCOPY} --redefine-sym main=${ENTRY} ${tmp} RESULT_VARIABLE rc)
if(NOT rc)
  # DW.ref.* are the compiler's shared pointers to the exception personality
  # routine, one COMDAT group in every object: the linker keeps the first
  # group and drops the others, so each must stay global to reach it.
  execute_process(COMMAND ${OBJCOPY} -w --keep-global-symbol=${ENTRY}
                          --keep-global-symbol=DW.ref.* ${tmp} ${OUT} RESULT_VARIABLE rc)
endif()
if(rc)
  message(FATAL_ERROR "objcopy failed for ${OUT}")
endif()
file(REMOVE ${tmp})

execute_process(COMMAND ${NM} -u ${OUT} OUTPUT_VARIABLE undefined RESULT_VARIABLE rc)
if(rc)
  message(FATAL_ERROR "nm failed for ${OUT}")
endif()
string(REGEX REPLACE "[ \t]*U[ \t]+" "" undefined "${undefined}")
string(REPLACE "\n" ";" undefined "${undefined}")
set(bad "")
foreach(sym ${undefined})
  if(NOT sym MATCHES "^(pc_crt_c_|__asan_|__ubsan_|__sanitizer_|_GLOBAL_OFFSET_TABLE_$|__stack_chk_fail$|_Unwind_|__gcc_personality_v0$)")
    string(APPEND bad " ${sym}")
  endif()
endforeach()
if(bad)
  file(REMOVE ${OUT})
  message(FATAL_ERROR "${OUT} calls what the C run time does not provide:${bad}")
endif()
