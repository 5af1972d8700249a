/* Q002.C: 줄과 칸으로 화면의 자리 찾기.

   한 줄은 80 칸, 한 칸은 2 바이트라서 한 줄은 160 바이트다. 10 줄
   15 칸은 10 * 160 + 15 * 2 = 1630 (065Eh) 번지에 있다. */
#include <conio.h>
#include <dos.h>

#include "lesson.h"

char far *vbuffer;

int main(void)
{
    vbuffer = MK_FP(0xB800, 0);
    clrscr();
    vbuffer[0x065E] = 'A';  /* 10 줄 15 칸의 글자 */
    vbuffer[0x065F] = 0x0F; /* 그 속성 */
    read_until_esc();
    return 0;
}
