/* Q041.C: 시프트 상태와 명령 막대.

   BIOS 는 시프트 키와 잠금 키의 상태를 한 바이트에 둔다 (BIOS 데이터
   영역 0040:0017, INT 16h AH=02h 가 AL 에 준다). Shift, Ctrl, Alt 는
   누르고 있는 동안, Scroll Lock, Num Lock, Caps Lock, Insert 는 켜져
   있는 동안 비트가 선다. Ctrl 이나 Alt 를 누르고 있으면 24 줄이 그
   키의 명령 막대로 바뀐다. */
#include <conio.h>
#include <dos.h>
#include <stdio.h>

#include "lesson.h"

/* 시계. Ctrl 이나 Alt 막대가 서 있는 동안에는 부르지 않는다. */
void time_date(void)
{
    gotoxy(80, 25);
    time_date_disp();
}

int main(void)
{
    struct bar char_disp, char_dispA, char_dispC;
    struct bar *bottom[3];
    int state = 0, old_state = 0, mkey = 0, k;

    status_row(&char_disp);
    alt_bar(&char_dispA);
    ctrl_bar(&char_dispC);
    /* Ctrl 막대의 글은 마지막 빈칸이 없다: 79 칸은 NUL (빈칸으로 보임) */
    char_dispC.chars[79] = char_dispC.attrs[79] = 0;
    bottom[0] = &char_disp;
    bottom[1] = &char_dispA;
    bottom[2] = &char_dispC;

    clrscr();
    blink_remove();
    gotoxy(10, 5);
    printf("\n          Right_Shift : Off");
    printf("\n          Left_Shift  : Off");
    printf("\n          Ctrl        : Off");
    printf("\n          Alt         : Off");
    printf("\n          Scrool_Lock : Off");
    printf("\n          Num_Lock    : Off");
    printf("\n          Caps_Lock   : Off");
    printf("\n          Insert      : Off");
    bar_disp(24, &char_disp);

    while (mkey != ESC) {
        while (!kbhit()) {
            if (!(state & (CTRL_KEY | ALT_KEY)))
                time_date();
            state = key_state();
            for (k = 0; k < 8; k++) { /* 비트 k 마다 한 줄 */
                gotoxy(25, 6 + k);
                printf(state & (1 << k) ? "On " : "Off");
            }
            tb_chang(state, old_state, NULL, bottom);
            old_state = state;
        }
        mkey = getch();
        if (mkey == 0)
            mkey = getch();
    }
    blink_state();
    return 0;
}
