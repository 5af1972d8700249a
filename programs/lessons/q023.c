/* Q023.C: 첫 하위 디렉토리의 목록.

   디렉토리만 찾는 속성 10h 로 찾되, 찾은 것이 정말 디렉토리인지는
   ff_attrib 의 10h 비트로 다시 본다 (보통 파일도 함께 나온다). "." 과
   ".." 는 건너뛴다. 경로는 손으로 잇는다: 루트에서는 드라이브 뒤에
   '\' 가 둘이 되고, 하위 디렉토리가 없으면 '\' 로 끝나지만, 어느 쪽
   이든 그대로 DOS 에 넘긴다. 목록의 시간과 날짜는 LISTING.C 의
   fime_f, date_f 가 찍는다 (Q022 도 이것을 링크한다). */
#include <conio.h>
#include <dir.h>
#include <dos.h>
#include <stdio.h>
#include <string.h>

#include "lesson.h"
#include "listing.h"

char now_path[100];
char sort_file[13];
char dir_name[13];
char new_path[100];
int file_cnt;
int directory_cnt;

/* 첫 칸: 디렉토리면 "Directory" 를 찍고 1, 아니면 속성 글자 하나까지
   찍고 0 */
int attrib_f(unsigned char mattrib)
{
    char matt_disp[5];

    if (mattrib & FA_DIREC) {
        printf("\n   Directory   ");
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
        printf("%10ld Bytes   %s ", f.ff_fsize, f.ff_name);
        getch();
    }
}

/* "." 과 ".." 가 아닌 첫 하위 디렉토리의 이름을 name 에. 없으면 name
   은 그대로다. */
void dfind(char *pattern, char *name)
{
    struct ffblk f;
    int done;

    for (done = findfirst(pattern, &f, FA_DIREC); !done;
         done = findnext(&f)) {
        if ((f.ff_attrib & FA_DIREC) && strcmp(f.ff_name, ".") != 0 &&
            strcmp(f.ff_name, "..") != 0) {
            strcpy(name, f.ff_name);
            return;
        }
    }
}

int main(void)
{
    getcwd(now_path, 100);
    strcpy(sort_file, "*.*");
    dfind(sort_file, dir_name);
    strcpy(new_path, now_path);
    strcat(new_path, "\\");
    strcat(new_path, dir_name);
    chdir(new_path);
    ffind(sort_file, &file_cnt, &directory_cnt);
    printf("\n\n\n%s   is    %d    file    contain    %d    diretory    "
           "contain  ",
           new_path, file_cnt, directory_cnt);
    chdir(now_path);
    read_until_esc();
    return 0;
}
