/* stdlib.h: the end of a program, numbers to text, random numbers. */
#ifndef _STDLIB_H
#define _STDLIB_H
#include "_crt.h"

__attribute__((noreturn)) void exit(int code) _CRT_NAME(exit);
char *itoa(int value, char *buf, int radix) _CRT_NAME(itoa);
char *ltoa(long value, char *buf, int radix) _CRT_NAME(ltoa);
int rand(void) _CRT_NAME(rand);
void srand(unsigned seed) _CRT_NAME(srand);

#endif
