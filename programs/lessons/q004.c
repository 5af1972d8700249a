/* Q004.C: 깜박임과 밝은 바탕색.

   속성의 비트 7 이 깜박임이 될지 밝은 바탕색이 될지는 어댑터의
   설정이다. LESSON.C 의 blink_state 와 blink_remove 가 BIOS 의
   INT 10h AX=1003h 로 이것을 바꾼다. 키를 누를 때마다 같은 제목이
   깜박이다가, 밝은 파랑 바탕에 멈추었다가, 다시 깜박인다. */
#include <conio.h>
#include <dos.h>

#include "lesson.h"

char far *vbuffer;
char mtitle[39] = " video  buffer  testing  (Enter  hit) ";

int main(void)
{
    vbuffer = MK_FP(0xB800, 0);
    clrscr();
    blink_state(); /* 비트 7 은 깜박임 */
    text_row(vbuffer, 10, mtitle, 0x9F);
    getch();
    blink_remove(); /* 비트 7 은 밝은 바탕색 */
    getch();
    blink_state();
    read_until_esc();
    return 0;
}
