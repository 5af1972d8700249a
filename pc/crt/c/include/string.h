/* string.h: strings and blocks of memory. */
#ifndef _STRING_H
#define _STRING_H
#include "_crt.h"

size_t strlen(const char *s) _CRT_NAME(strlen);
char *strcpy(char *to, const char *from) _CRT_NAME(strcpy);
char *strncpy(char *to, const char *from, size_t n) _CRT_NAME(strncpy);
char *strcat(char *to, const char *from) _CRT_NAME(strcat);
int strcmp(const char *a, const char *b) _CRT_NAME(strcmp);
int strncmp(const char *a, const char *b, size_t n) _CRT_NAME(strncmp);
char *strchr(const char *s, int c) _CRT_NAME(strchr);
char *strrchr(const char *s, int c) _CRT_NAME(strrchr);
void *memset(void *p, int c, size_t n) _CRT_NAME(memset);
void *memcpy(void *to, const void *from, size_t n) _CRT_NAME(memcpy);
int memcmp(const void *a, const void *b, size_t n) _CRT_NAME(memcmp);

#endif
