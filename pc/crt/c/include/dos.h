/* dos.h: far pointers, PC memory, software interrupts, DOS date and time,
   disk space. */
#ifndef _DOS_H
#define _DOS_H
#include "_crt.h"

/* File attributes, as DOS keeps them in a directory entry. */
#define FA_RDONLY 0x01
#define FA_HIDDEN 0x02
#define FA_SYSTEM 0x04
#define FA_LABEL 0x08
#define FA_DIREC 0x10
#define FA_ARCH 0x20

/* The registers a software interrupt sees: AX as a word or as AL and AH. */
struct WORDREGS {
    unsigned short ax, bx, cx, dx, si, di, cflag, flags;
};
struct BYTEREGS {
    unsigned char al, ah, bl, bh, cl, ch, dl, dh;
};
union REGS {
    struct WORDREGS x;
    struct BYTEREGS h;
};
struct SREGS {
    unsigned short es, cs, ss, ds;
};

struct date {
    int da_year;
    char da_day;
    char da_mon;
};
struct time {
    unsigned char ti_min, ti_hour, ti_hund, ti_sec;
};
struct dosdate_t {
    unsigned char day, month;
    unsigned int year;
    unsigned char dayofweek; /* 0 = Sunday */
};
struct dostime_t {
    unsigned char hour, minute, second, hsecond;
};

struct dfree {
    unsigned df_avail; /* free clusters */
    unsigned df_total; /* all clusters */
    unsigned df_bsec;  /* bytes per sector */
    unsigned df_sclus; /* sectors per cluster; 0xFFFF: a bad drive */
};

/* The far pointer to segment:offset, and its two halves back. A far
   pointer is a plain pointer into the PC's memory, so its halves come back
   normalised (the offset below 16); a pointer to the program's own data
   gives 0 for both. */
void far *_mk_fp(unsigned seg, unsigned off) _CRT_NAME(mk_fp);
unsigned _fp_seg(const void far *p) _CRT_NAME(fp_seg);
unsigned _fp_off(const void far *p) _CRT_NAME(fp_off);
#define MK_FP(seg, off) _mk_fp((seg), (off))
#define FP_SEG(p) _fp_seg(p)
#define FP_OFF(p) _fp_off(p)

int peek(unsigned seg, unsigned off) _CRT_NAME(peek);
char peekb(unsigned seg, unsigned off) _CRT_NAME(peekb);
void poke(unsigned seg, unsigned off, int value) _CRT_NAME(poke);
void pokeb(unsigned seg, unsigned off, char value) _CRT_NAME(pokeb);

int int86(int intno, union REGS *in, union REGS *out) _CRT_NAME(int86);
int int86x(int intno, union REGS *in, union REGS *out,
           struct SREGS *seg) _CRT_NAME(int86x);
int intdos(union REGS *in, union REGS *out) _CRT_NAME(intdos);
int intdosx(union REGS *in, union REGS *out,
            struct SREGS *seg) _CRT_NAME(intdosx);

void getdate(struct date *d) _CRT_NAME(getdate);
void gettime(struct time *t) _CRT_NAME(gettime);
int setdate(struct date *d) _CRT_NAME(setdate);
int settime(struct time *t) _CRT_NAME(settime);
void _dos_getdate(struct dosdate_t *d) _CRT_NAME(dos_getdate);
void _dos_gettime(struct dostime_t *t) _CRT_NAME(dos_gettime);

/* drive 0 = the current drive, 1 = A. */
void getdfree(unsigned char drive, struct dfree *d) _CRT_NAME(getdfree);

#endif
