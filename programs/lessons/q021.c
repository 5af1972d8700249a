/* Q021.C: 찾기 레코드의 값 그대로.

   DOS 의 findfirst 와 findnext (INT 21h AH=4Eh, 4Fh) 는 찾은 파일마다
   ffblk 레코드를 채운다: 속성 바이트, 묶인 시간과 날짜, 크기, 이름.
   여기서는 그 값을 가공하지 않고 찍는다. 속성 바이트는 글자로 찍으므로
   20h (보관) 는 빈칸, 21h 는 '!' 이고, 20h 보다 작은 값은 콘솔의 제어
   글자가 된다 (07h 는 삑 소리). */
#include <conio.h>
#include <dir.h>
#include <dos.h>
#include <stdio.h>
#include <string.h>

#include "lesson.h"

char now_path[100];
char sort_file[13];
int resu_cnt;

/* 보통, 읽기 전용, 숨김, 시스템 파일 (디렉토리는 빼고) 의 수 */
int ffind(char *pattern)
{
    struct ffblk f;
    int find_att = FA_RDONLY | FA_HIDDEN | FA_SYSTEM;
    int done, n = 0;

    clrscr();
    printf("    attr        time        date        size       file name");
    for (done = findfirst(pattern, &f, find_att); !done;
         done = findnext(&f)) {
        printf("\n      %c   %10u  %10u  %10ld       %s ", f.ff_attrib,
               f.ff_ftime, f.ff_fdate, f.ff_fsize, f.ff_name);
        n++;
        getch();
    }
    return n;
}

int main(void)
{
    getcwd(now_path, 100);
    strcpy(sort_file, "*.*");
    resu_cnt = ffind(sort_file);
    printf("\n\n\n%s   is  %d  file  contain   ", now_path, resu_cnt);
    read_until_esc();
    return 0;
}
