/* Q052.C: 있는 드라이브 찾기.

   DOS 는 드라이브 글자마다 현재 디렉토리 표 (CDS) 에 한 칸을 둔다. 그
   칸의 플래그 워드에 비트 15 (네트워크) 나 비트 14 (실제 드라이브) 가
   서 있으면 그 드라이브가 있다. 표는 LESSON.C 의 maxiDrive 가 DOS 의
   "list of lists" 에서 찾아 읽는다. */
#include <conio.h>
#include <stdio.h>

#include "lesson.h"

DRIVE drive_find[MAX_DRIVE];
int drive_tot;
int drive_cnt;

int main(void)
{
    int i;

    clrscr();
    drive_tot = maxiDrive(drive_find);
    gotoxy(1, 5);
    for (i = 0; i < drive_tot; i++) {
        if (!(drive_find[i].attrib & (DRIVE_NETWORK | DRIVE_PHYSICAL)))
            continue;
        printf("\n  %c  Driver  Exist ", 'A' + drive_find[i].drive);
        drive_cnt++;
    }
    printf("\n\n\n  Total %d Driver Contain ", drive_cnt);
    read_until_esc();
    return 0;
}
