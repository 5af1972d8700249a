/* What every header of the C binding shares: the link name of each
   function, the memory models' pointer words and the common types.

   A DOS C program is compiled here as C for the host, with these headers
   only (-nostdinc). Each function is declared under a link name of the
   run time's own (an asm label), so a call of printf or strcpy reaches
   the PC's run time, never a host library of the same name. */
#ifndef _CRT_H
#define _CRT_H

#define _CRT_NAME(name) __asm__("pc_crt_c_" #name)
#define _CRT_PRINTF(f, a) __attribute__((format(printf, f, a)))

/* Memory models: a far pointer is a pointer into the PC's memory (see
   MK_FP in dos.h), so the words stay for the reader and change nothing. */
#define far
#define near
#define huge

#ifndef NULL
#define NULL ((void *)0)
#endif

typedef __SIZE_TYPE__ size_t;

#endif
