/* Q005.C: 디렉토리 도구의 제목 줄과 기능키 줄.

   한 줄을 글자 80 개의 배열 (char_disp) 과 속성 80 개의 배열
   (attr_disp) 로 만든 다음, 두 배열을 번갈아 화면 메모리에 옮긴다. */
#include <conio.h>
#include <dos.h>
#include <string.h>

#include "lesson.h"

char far *vbuffer;
char char_disp[81];
char attr_disp[81];

/* 흰 바탕에 검정 글자, 세 낱말의 첫 글자는 빨강 (F4h) */
void title_bar(void)
{
    memset(char_disp, ' ', 80);
    memcpy(char_disp + 25, "Vellam Change Directory", 23);
    memset(attr_disp, 0xF0, 80);
    attr_disp[25] = attr_disp[32] = attr_disp[39] = 0xF4;
}

/* 기능키 이름들을 세로 선 (179) 으로 나누어 늘어놓는다. "Fn-" 나
   "F10=" 다음 글자가 빨강이다. */
void key_bar(void)
{
    static char *labels[10] = {"F1-Help", "F2-Rescan", "F3-Drive",
                               "F4-Move", "F5-Copy",   "F6-Ren",
                               "F7-Make", "F8-Del",    "F9-Size",
                               "F10=Wpj"};
    char *p;
    int col = 0, i;

    for (i = 0; i < 10; i++) {
        if (col)
            char_disp[col++] = 179;
        for (p = labels[i]; *p; p++)
            char_disp[col++] = *p;
    }
    for (i = 0; i < 80; i++)
        if (i > 0 && (char_disp[i - 1] == '-' || char_disp[i - 1] == '='))
            attr_disp[i] = 0xF4;
        else
            attr_disp[i] = 0xF0;
}

/* 두 배열을 row 줄의 80 칸에 */
void bar_line(int row)
{
    int i;

    for (i = 0; i < 80; i++) {
        vbuffer[row * 160 + i * 2] = char_disp[i];
        vbuffer[row * 160 + i * 2 + 1] = attr_disp[i];
    }
}

int main(void)
{
    int i;

    vbuffer = MK_FP(0xB800, 0);
    clrscr();
    blink_remove();

    title_bar();
    bar_line(0);
    getch();

    key_bar();
    bar_line(24);
    getch();

    /* 1 줄부터 23 줄까지 (80 번째 칸부터 1919 번째 칸까지) 를 밝은
       파랑 바탕으로 */
    for (i = 80; i < 1920; i++) {
        vbuffer[i * 2] = ' ';
        vbuffer[i * 2 + 1] = 0x9F;
    }
    read_until_esc();
    blink_state();
    return 0;
}
