/* Q012.C: 상위 디렉토리로 갔다 오기.

   경로를 끝에서부터 한 글자씩 지워 가다가 마지막 '\' 에서 자르면 상위
   디렉토리가 되고, 잘라 낸 나머지가 처음 있던 하위 디렉토리의
   이름이다. 루트에서는 상위 디렉토리가 드라이브 (C:) 뿐이다. */
#include <conio.h>
#include <dir.h>
#include <stdio.h>
#include <string.h>

#include "lesson.h"

char save_path[100];
char new_path[100];
char sub_path[13]; /* 경로의 한 부분은 많아야 12 글자 (NAME.EXT) */

/* strcat 과 같지만 100 바이트의 경로 안에 머문다. */
void append(char *path, char *more)
{
    int n = strlen(path);

    while (*more && n < 99)
        path[n++] = *more++;
    path[n] = 0;
}

void up_path(void)
{
    int i;

    strcpy(new_path, save_path);
    for (i = strlen(save_path) - 1; i >= 0; i--) {
        if (save_path[i] != '\\') {
            new_path[i] = ' ';
            printf("\n  Up   Path    %s", new_path);
            continue;
        }
        new_path[i] = 0;
        strncpy(sub_path, save_path + i + 1, sizeof sub_path - 1);
        printf("\n  Up   Path    %s", new_path);
        printf("\n  Sub  Directory  %s", sub_path);
        break;
    }
}

int main(void)
{
    clrscr();
    getcwd(save_path, 100);
    printf("\n\n  Now  Path : %s", save_path);
    getch();

    up_path();

    chdir(new_path);
    getcwd(new_path, 100);
    printf("\n\n  Chang  Path : %s", new_path);
    getch();

    append(new_path, "\\");
    printf("\n\n  Start  Path : %s", new_path);
    append(new_path, sub_path);
    printf("\n\n  Start  Path : %s", new_path);

    chdir(new_path);
    getcwd(new_path, 100);
    printf("\n\n  Now   Path  : %s", new_path);
    read_until_esc();
    return 0;
}
