/* Q042.C: 주 화면 틀과 커서 막대.

   디렉토리 뷰어의 화면을 그리고, 네 칸 열아홉 줄 위로 빈 막대를
   움직인다. 막대는 속성 바이트만 바꾸어 그린다: 글자는 그대로 두고
   홀수 번지 (속성) 만 쓴다. */
#include <conio.h>
#include <dos.h>

#include "lesson.h"

char far *vbuffer;

/* x 칸 (1-4), y 줄 (1-19, 화면의 y + 2 줄) 의 19 칸에 속성 a */
void bar_attr(int x, int y, char a)
{
    int i, row = y + 2, col = (x - 1) * 20 + 1;

    for (i = 0; i < 19; i++)
        vbuffer[row * 160 + (col + i) * 2 + 1] = a;
}

/* 키 코드는 스캔 코드로 와도, 같은 값의 글자로 와도 맞는다. */
void move(int mkey, int *pos_x, int *pos_y)
{
    switch (mkey) {
    case K_HOME:
        *pos_x = 1;
        break;
    case K_END:
        *pos_x = 4;
        break;
    case K_PGUP:
        *pos_y = 1;
        break;
    case K_PGDN:
        *pos_y = 19;
        break;
    case K_UP:
        if (*pos_y > 1)
            --*pos_y;
        else if (*pos_x > 1)
            --*pos_x, *pos_y = 19;
        break;
    case K_DOWN:
        if (*pos_y < 19)
            ++*pos_y;
        else if (*pos_x < 4)
            ++*pos_x, *pos_y = 1;
        break;
    case K_LEFT:
        if (*pos_x > 1)
            --*pos_x;
        else if (*pos_y > 1)
            --*pos_y;
        break;
    case K_RIGHT:
        if (*pos_x < 4)
            ++*pos_x;
        else if (*pos_y < 19)
            ++*pos_y;
        break;
    }
}

int main(void)
{
    int pos_x = 1, pos_y = 1, opos_x = 1, opos_y = 1, mkey = 0;

    vbuffer = MK_FP(0xB800, 0);
    clrscr();
    blink_remove();
    screen_disp();
    bar_attr(1, 1, 0x9F); /* 밝은 파랑 바탕에 밝은 흰색 */

    while (mkey != ESC) {
        mkey = getch();
        if (mkey == 0)
            mkey = getch();
        move(mkey, &pos_x, &pos_y);
        bar_attr(opos_x, opos_y, 0x00); /* 목록이 없으니 검정으로 */
        bar_attr(pos_x, pos_y, 0x9F);
        opos_x = pos_x;
        opos_y = pos_y;
    }
    blink_state();
    return 0;
}
