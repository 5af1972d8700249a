/* stdio.h: standard output on the PC's console. */
#ifndef _STDIO_H
#define _STDIO_H
#include "_crt.h"

#define EOF (-1)

int printf(const char *fmt, ...) _CRT_NAME(printf) _CRT_PRINTF(1, 2);
int puts(const char *s) _CRT_NAME(puts);
int putchar(int c) _CRT_NAME(putchar);

#endif
