/* Q031.C: 상태 줄의 시계.

   디렉토리 뷰어의 24 줄을 그리고, 키를 누를 때까지 DOS 의 날짜와
   시간을 쉬지 않고 다시 쓴다. kbhit 는 키가 기다리고 있는지만 보고
   키를 가져가지 않는다. */
#include <conio.h>
#include <dos.h>

#include "lesson.h"

/* 하드웨어 커서를 맨 오른쪽 아래 칸에 두고 시계를 쓴다. 커서가 줄
   가운데에 서 있지 않게. */
void clock_step(void)
{
    gotoxy(80, 25);
    time_date_disp();
}

int main(void)
{
    struct bar status;

    clrscr();
    blink_remove();
    status_row(&status);
    bar_disp(24, &status);
    while (!kbhit())
        clock_step();
    blink_state();
    getch();
    return 0;
}
