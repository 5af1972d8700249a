/* conio.h: the keyboard and the text screen, straight. */
#ifndef _CONIO_H
#define _CONIO_H
#include "_crt.h"

/* A key without echo; an extended key gives 0, then its scan code. */
int getch(void) _CRT_NAME(getch);
int kbhit(void) _CRT_NAME(kbhit);

/* Columns 1-80 and rows 1-25. */
void gotoxy(int x, int y) _CRT_NAME(gotoxy);
int wherex(void) _CRT_NAME(wherex);
int wherey(void) _CRT_NAME(wherey);
void clrscr(void) _CRT_NAME(clrscr);
void textattr(int attr) _CRT_NAME(textattr);
int putch(int c) _CRT_NAME(putch);
int cputs(const char *s) _CRT_NAME(cputs);
int cprintf(const char *fmt, ...) _CRT_NAME(cprintf) _CRT_PRINTF(1, 2);
/* A line typed with echo: buf[0] holds the most characters to take, buf[1]
   gets how many came, the text stands from buf + 2 (returned). */
char *cgets(char *buf) _CRT_NAME(cgets);

#endif
