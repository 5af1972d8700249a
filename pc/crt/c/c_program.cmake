# mirtel_c_program(TARGET NAME SOURCES...): a DOS program written in C,
# compiled as C with the binding's headers only (-nostdinc, no built-in
# library functions, warnings as errors) and linked by link_program.cmake
# into one object of TARGET whose main() is c_main_NAME.
set(MIRTEL_C_DIR ${CMAKE_CURRENT_LIST_DIR})
function(mirtel_c_program target name)
  set(objects ${target}_${name}_c)
  add_library(${objects} OBJECT ${ARGN})
  set_target_properties(${objects} PROPERTIES C_STANDARD 99 C_STANDARD_REQUIRED ON C_EXTENSIONS ON)
  # -fexceptions: a run ends (exit(), the key script used up) by a C++
  # exception that passes through the program's frames.
  # -funsigned-char: a char holds a byte of video memory, 0 to 255, so an
  # attribute such as 0x9F is written as it stands.
  target_compile_options(${objects} PRIVATE -nostdinc -fno-builtin -fexceptions -funsigned-char
                         -Werror)
  target_include_directories(${objects} PRIVATE ${MIRTEL_C_DIR}/include)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${name}.o)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DLD=${CMAKE_LINKER} -DOBJCOPY=${CMAKE_OBJCOPY} -DNM=${CMAKE_NM}
            -DSCRIPT=${MIRTEL_C_DIR}/program.ld -DENTRY=c_main_${name}
            "-DOBJECTS=$<JOIN:$<TARGET_OBJECTS:${objects}>,|>" -DOUT=${out}
            -P ${MIRTEL_C_DIR}/link_program.cmake
    DEPENDS ${objects} $<TARGET_OBJECTS:${objects}> ${MIRTEL_C_DIR}/program.ld
            ${MIRTEL_C_DIR}/link_program.cmake
    COMMENT "Linking the C program ${name}"
    VERBATIM)
  set_source_files_properties(${out} PROPERTIES EXTERNAL_OBJECT TRUE GENERATED TRUE)
  target_sources(${target} PRIVATE ${out})
endfunction()
