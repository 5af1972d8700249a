/* The partial link of one C program (ld -r): its writable data and its
   zeroed data, whatever sections the compiler put them in, into two
   sections whose names the linker marks with __start_ and __stop_ symbols,
   so that the run time can give every run fresh globals. */
SECTIONS
{
  pc_c_data : { *(.data .data.* .gnu.linkonce.d.*) }
  pc_c_bss : { *(.bss .bss.* .gnu.linkonce.b.* COMMON) }
}
