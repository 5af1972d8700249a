/* Q001.C: 비디오 메모리에 글자 하나.

   컬러 텍스트 화면은 B800:0000 번지부터의 메모리다. 한 칸은
   두 바이트로, 앞 바이트가 글자, 뒤 바이트가 속성 (색) 이다. 이
   메모리에 쓰면 BIOS 나 DOS 를 거치지 않고 바로 화면에 나타난다. */
#include <conio.h>
#include <dos.h>

#include "lesson.h"

char far *vbuffer; /* 화면 메모리를 가리키는 far 포인터 */

int main(void)
{
    vbuffer = MK_FP(0xB800, 0); /* 세그먼트 B800h, 오프셋 0 */
    clrscr();
    vbuffer[0] = 'A';  /* 0 줄 0 칸의 글자 */
    vbuffer[1] = 0x0F; /* 그 속성: 검정 바탕에 밝은 흰색 */
    read_until_esc();
    return 0;
}
