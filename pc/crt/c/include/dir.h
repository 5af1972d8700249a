/* dir.h: directory searches, the current directory and drive. */
#ifndef _DIR_H
#define _DIR_H
#include "_crt.h"

/* What findfirst and findnext fill in. */
struct ffblk {
    char ff_reserved[21];    /* the search state DOS keeps */
    char ff_attrib;          /* FA_ bits of dos.h */
    unsigned short ff_ftime; /* hour 15-11, minute 10-5, seconds/2 4-0 */
    unsigned short ff_fdate; /* year-1980 15-9, month 8-5, day 4-0 */
    long ff_fsize;
    char ff_name[13]; /* NAME.EXT */
};

/* 0 when an entry was found, -1 when there is none (more). */
int findfirst(const char *pattern, struct ffblk *f,
              int attrib) _CRT_NAME(findfirst);
int findnext(struct ffblk *f) _CRT_NAME(findnext);

char *getcwd(char *buf, int buflen) _CRT_NAME(getcwd);
int chdir(const char *path) _CRT_NAME(chdir);
int mkdir(const char *path) _CRT_NAME(mkdir);
int rmdir(const char *path) _CRT_NAME(rmdir);
int getdisk(void) _CRT_NAME(getdisk);      /* 0 = A */
int setdisk(int drive) _CRT_NAME(setdisk); /* the number of drives */

#endif
