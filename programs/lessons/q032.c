/* Q032.C: 시간과 날짜 바꾸기.

   F2 (또는 '<') 는 새 시간을, F3 (또는 '=') 은 새 날짜를 묻는다. F2 와
   F3 은 0 과 스캔 코드로 오는데, 스캔 코드를 글자처럼 비교하므로 같은
   값의 '<' 와 '=' 도 같은 일을 한다. 입력을 기다리는 동안 시계는
   멈춘다. 새 값은 DOS 의 settime (INT 21h AH=2Dh) 과 setdate (AH=2Bh)
   로 넘기고, DOS 가 맞지 않는 시간이나 날짜는 받지 않는다. */
#include <conio.h>
#include <dos.h>
#include <stdio.h>
#include <string.h>

#include "lesson.h"

struct bar status;
int mkey = 0;
char vtime[9];
char vdate[11];

void status_disp(void)
{
    static int seps[] = {12, 29, 40, 43, 55, 63, 71};
    int i;

    memset(status.chars, ' ', 80);
    memset(status.attrs, 0x9F, 80);
    memcpy(status.chars, "F2 changtime", 12);
    memcpy(status.chars + 13, " F3 changdate   ", 16);
    status.attrs[0] = status.attrs[1] = 0x9E;
    status.attrs[14] = status.attrs[15] = 0x9E;
    for (i = 0; i < 7; i++) {
        status.chars[seps[i]] = 179;
        status.attrs[seps[i]] = 0x90;
    }
    memcpy(status.chars + 56, "F1=Help", 7);
    memcpy(status.chars + 64, "F10=NXB", 7);
    memcpy(status.chars + 72, "F12=Menu", 8);
}

/* 10 줄에 묻는 말, 그 뒤에 친 낱말 하나 (많아야 max 글자). 줄의
   나머지는 버리므로 word 나 다음 물음으로 넘치지 않는다. 끝나면 묻는
   줄을 지운다. */
void ask(char *prompt, char *word, int max)
{
    char line[130], *p;
    int n = 0;

    gotoxy(1, 10);
    printf("%s", prompt);
    line[0] = 127; /* cgets 가 받을 글자 수 */
    p = cgets(line);
    while (*p == ' ' || *p == '\t')
        p++;
    while (n < max && p[n] && p[n] != ' ' && p[n] != '\t') {
        word[n] = p[n];
        n++;
    }
    word[n] = 0;
    gotoxy(1, 10);
    printf("\n%52s", "");
}

/* digits 자리의 십진수. 숫자가 아닌 글자가 있으면 -1 */
int digits(char *text, int at, int n)
{
    int i, v = 0;

    for (i = at; i < at + n; i++) {
        if (text[i] < '0' || text[i] > '9')
            return -1;
        v = v * 10 + (text[i] - '0');
    }
    return v;
}

/* "hh:mm:ss": 숫자는 자리로 읽고 구분 글자는 보지 않는다. 짧거나
   숫자 자리에 다른 글자가 있으면 시계는 그대로다. */
int gtime_f(char *ttime)
{
    struct time t;
    int hour, minute, second;

    if (strlen(ttime) < 8)
        return 0;
    hour = digits(ttime, 0, 2);
    minute = digits(ttime, 3, 2);
    second = digits(ttime, 6, 2);
    if (hour < 0 || minute < 0 || second < 0)
        return 0;
    t.ti_hour = hour;
    t.ti_min = minute;
    t.ti_sec = second;
    t.ti_hund = 0;
    return settime(&t) == 0;
}

/* "yyyy-mm-dd": 연도 0-3, 월 5-6, 일 8-9 자리 */
int gdate_f(char *tdate)
{
    struct date d;
    int year, month, day;

    if (strlen(tdate) < 10)
        return 0;
    year = digits(tdate, 0, 4);
    month = digits(tdate, 5, 2);
    day = digits(tdate, 8, 2);
    if (year < 0 || month < 0 || day < 0)
        return 0;
    d.da_year = year;
    d.da_mon = month;
    d.da_day = day;
    return setdate(&d) == 0;
}

void clock_step(void)
{
    gotoxy(80, 25);
    time_date_disp();
}

int main(void)
{
    clrscr();
    blink_remove();
    status_disp();
    bar_disp(24, &status);
    while (mkey != ESC) {
        while (!kbhit())
            clock_step();
        mkey = getch();
        if (mkey == 0)
            mkey = getch();
        if (mkey == K_F2) {
            ask("\n  New  Time Input (ex : 12:30:00) : ", vtime, 8);
            gtime_f(vtime);
        } else if (mkey == K_F3) {
            ask("\n  New  Date  Input (ex : 1997-12-25) : ", vdate, 10);
            gdate_f(vdate);
        }
    }
    blink_state();
    return 0;
}
