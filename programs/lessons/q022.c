/* Q022.C: 속성, 시간, 날짜, 크기.

   ffblk 의 묶인 값을 읽을 수 있게 푼다.
   시간 ff_ftime: 비트 15-11 시, 10-5 분, 4-0 초 / 2
   날짜 ff_fdate: 비트 15-9 연도 - 1980, 8-5 월, 4-0 일
   속성 ff_attrib: 01h 읽기 전용, 02h 숨김, 04h 시스템, 10h 디렉토리,
   20h 보관. 찾기 속성 17h 는 디렉토리까지 찾는다.
   시간과 날짜는 Q023 과 함께 쓰는 LISTING.C 의 fime_f, date_f 가
   찍는다. */
#include <conio.h>
#include <dir.h>
#include <dos.h>
#include <stdio.h>
#include <string.h>

#include "lesson.h"
#include "listing.h"

char now_path[100];
char sort_file[13];
int file_cnt;
int directory_cnt;

/* 첫 칸: 디렉토리면 "directory" 를 찍고 1, 아니면 속성 글자 하나까지
   찍고 0 */
int attrib_f(unsigned char mattrib)
{
    char matt_disp[5];

    if (mattrib & FA_DIREC) {
        printf("\n   directory   ");
        return 1;
    }
    strcpy(matt_disp, "....");
    if (mattrib & FA_ARCH)
        matt_disp[0] = 'A';
    else if (mattrib & FA_SYSTEM)
        matt_disp[1] = 'S';
    else if (mattrib & FA_HIDDEN)
        matt_disp[2] = 'H';
    else if (mattrib & FA_RDONLY)
        matt_disp[3] = 'R';
    printf("\n    %s       ", matt_disp);
    return 0;
}

void ffind(char *pattern, int *file_cnt, int *directory_cnt)
{
    struct ffblk f;
    int find_att = FA_RDONLY | FA_HIDDEN | FA_SYSTEM | FA_DIREC;
    int done, is_dir;

    clrscr();
    printf("    attr        time        date          size       "
           "file name");
    for (done = findfirst(pattern, &f, find_att); !done;
         done = findnext(&f)) {
        is_dir = attrib_f(f.ff_attrib);
        if (is_dir)
            ++*directory_cnt;
        else
            ++*file_cnt;
        fime_f(f.ff_ftime);
        date_f(f.ff_fdate);
        if (is_dir)
            printf("                   %s ", f.ff_name);
        else
            printf("%10ld Bytes   %s ", f.ff_fsize, f.ff_name);
        getch();
    }
}

int main(void)
{
    getcwd(now_path, 100);
    strcpy(sort_file, "*.*");
    ffind(sort_file, &file_cnt, &directory_cnt);
    printf("\n\n\n%s   is    %d   file   contain   %d   diretory   "
           "contain  ",
           now_path, file_cnt, directory_cnt);
    read_until_esc();
    return 0;
}
