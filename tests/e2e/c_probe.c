/* A C program that shows on the PC's screen what the C binding gives it,
   one line for each part. */
#include <conio.h>
#include <dir.h>
#include <dos.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

int runs = 1; /* initialised data */
int counted;  /* zeroed data */

int main(void)
{
    char far *p;
    struct ffblk f;
    union REGS r;
    char buf[20];

    printf("runs %d counted %d\n", runs++, counted++);
    p = MK_FP(0xB800, 0x0012);
    printf("fp %04X:%04X %X:%X\n", FP_SEG(p), FP_OFF(p), FP_SEG(buf),
           FP_OFF(buf));
    poke(0x0050, 0x0000, 0x1234);
    p = MK_FP(0x0050, 0);
    p[2] = 0x56;
    printf("memory %02X %02X %02X\n", p[0], p[1], peekb(0x0050, 2));
    if (findfirst("*.TXT", &f, 0) == 0)
        printf("find %s %ld %02X\n", f.ff_name, f.ff_fsize, f.ff_attrib);
    if (findnext(&f) != 0)
        printf("find end\n");
    r.h.ah = 0x30; /* DOS version */
    intdos(&r, &r);
    printf("version %d.%02d\n", r.h.al, r.h.ah);
    itoa(-255, buf, 16); /* a 16-bit int: FF01h */
    printf("itoa %s %d\n", buf, (int)strlen(buf));
    cprintf("cprintf %c%s", 'o', "k");
    p = MK_FP(0xB800, 0);
    p[20 * 160] = 'Z';
    p[20 * 160 + 1] = 0x9F;
    exit(3);
}
