/* Q003.C: 속성 바이트로 제목 쓰기.

   속성 바이트의 아래 네 비트는 글자 색, 다음 세 비트는 바탕색, 맨 위
   비트 7 은 깜박임이다. 9Fh 는 파랑 바탕에 밝은 흰색 글자이고 비트 7
   이 켜져 있다. 이 프로그램은 깜박임 설정을 건드리지 않으므로 보통의
   어댑터에서는 제목이 깜박인다. */
#include <conio.h>
#include <dos.h>

#include "lesson.h"

char far *vbuffer;
char mtitle[25] = " video  buffer  testing ";

int main(void)
{
    vbuffer = MK_FP(0xB800, 0);
    clrscr();
    text_row(vbuffer, 10, mtitle, 0x9F);
    read_until_esc();
    return 0;
}
