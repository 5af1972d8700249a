/* LESSON.H: 강좌의 프로그램들이 함께 쓰는 부분 (LESSON.C).
   각 강좌 프로그램은 이 파일을 #include 하고 LESSON.C 와 함께 링크한다.
*/
#ifndef LESSON_H
#define LESSON_H

#include <dos.h>

#define ESC 27 /* Esc 키의 ASCII 코드 */

/* 확장 키는 getch() 가 두 번 돌려준다: 먼저 0, 다음에 스캔 코드.
   커서 키의 스캔 코드 (이 값은 'G', 'H' 같은 보통 글자와도 같다). */
#define K_HOME 71
#define K_UP 72
#define K_PGUP 73
#define K_LEFT 75
#define K_RIGHT 77
#define K_END 79
#define K_DOWN 80
#define K_PGDN 81
#define K_F2 60
#define K_F3 61

/* BIOS 의 시프트 상태 바이트 (INT 16h AH=02h) 에서 Ctrl 과 Alt */
#define CTRL_KEY 0x04
#define ALT_KEY 0x08

/* 화면 한 줄의 막대: 글자 80 개와 속성 바이트 80 개, 끝에 NUL */
struct bar {
    char chars[81];
    char attrs[81];
};

/* DOS 의 드라이브 표 (현재 디렉토리 표, CDS) 한 칸 */
typedef struct {
    int drive;             /* 0 = A */
    unsigned attrib;       /* 표 칸의 플래그 워드 */
    char far *curDir;      /* 표 칸 자체 */
} DRIVE;
#define DRIVE_NETWORK 0x8000 /* 네트워크 (CD-ROM 도 이 비트) */
#define DRIVE_PHYSICAL 0x4000
#define MAX_DRIVE 26

void read_until_esc(void);
void text_row(char far *vbuffer, int row, char *text, char attr);
void blink_remove(void);
void blink_state(void);

void key_row(struct bar *b);
void key_row_alt(struct bar *b);
void key_row_ctrl(struct bar *b);
void status_row(struct bar *b);
void alt_bar(struct bar *b);
void ctrl_bar(struct bar *b);
void bar_disp(int row, struct bar *b);

void path_row(void);
void frame(void);
void disk_template(void);
void screen_disp(void);
void mem_disp(void);
void number_at(int row, int last, unsigned long value, int commas);
void time_date_disp(void);
int key_state(void);
int tb_chang(int state, int old_state, struct bar *top[3],
             struct bar *bottom[3]);

int maxiDrive(DRIVE *driveTable);

#endif
