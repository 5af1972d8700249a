/* Q051.C: 디스크의 빈 공간.

   DOS 의 getdfree (INT 21h AH=36h) 는 드라이브의 빈 클러스터 수와 전체
   클러스터 수, 섹터의 바이트 수, 클러스터의 섹터 수를 준다. 곱하면
   바이트가 된다. 드라이브 번호 3 은 C: 라서 (0 은 현재 드라이브, 1 은
   A:), 현재 드라이브가 어디든 C: 의 값이 나온다. */
#include <conio.h>
#include <dos.h>

#include "lesson.h"

/* 뷰어의 디스크 줄 틀 위에 빈칸을 덮는다: 그래서 "Byte" 가 "By" 로
   읽히고 'M' 도 지워진다. */
void disk_screen(void)
{
    static char text[] = "                 (    %)byte free  (    )      ";
    char far *vbuffer = MK_FP(0xB800, 0);
    int i;

    disk_template();
    for (i = 0; i < 45; i++)
        vbuffer[23 * 160 + (35 + i) * 2] = text[i];
}

int main(void)
{
    clrscr();
    blink_remove();
    disk_screen();
    mem_disp();
    read_until_esc();
    blink_state();
    return 0;
}
