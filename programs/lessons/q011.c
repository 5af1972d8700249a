/* Q011.C: 현재 경로와 디렉토리 바꾸기.

   DOS 는 드라이브마다 현재 디렉토리를 하나씩 기억한다. 드라이브 글자가
   붙은 경로로 chdir 하면 그 드라이브의 현재 디렉토리가 바뀔 뿐, 현재
   드라이브는 그대로다. 그래서 "C:DOS" 는 C: 의 현재 디렉토리 아래의
   DOS 이고, getcwd 는 언제나 현재 드라이브의 디렉토리를 돌려준다. */
#include <conio.h>
#include <dir.h>
#include <stdio.h>
#include <string.h>

#include "lesson.h"

char save_path[100];
char new_path[100];

int main(void)
{
    clrscr();
    getcwd(save_path, 100);
    printf("\n\n  Now  Path : %s", save_path);
    strcpy(new_path, "C:DOS");
    getch();

    if (chdir(new_path)) { /* 0 이 아니면 실패 */
        printf("\n\n  %s   is  New  Path", new_path);
        getch();
    }
    strcpy(new_path, "C:\\DOS");
    chdir(new_path);

    getcwd(new_path, 100);
    printf("\n\n  Chang  Path : %s", new_path);
    getch();

    chdir(save_path);
    getcwd(new_path, 100);
    printf("\n\n  Start  Path : %s", new_path);
    read_until_esc();
    return 0;
}
