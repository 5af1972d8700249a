/* LISTING.C: 찾기 레코드 (ffblk) 의 묶인 시간과 날짜를 찍는다.

   시간 ff_ftime: 비트 15-11 시, 10-5 분, 4-0 초 / 2
   날짜 ff_fdate: 비트 15-9 연도 - 1980, 8-5 월, 4-0 일
   자리마다 '0' 에 그 숫자를 더해 글자로 만들어 틀에 채운다. */
#include <stdio.h>
#include <string.h>

#include "listing.h"

/* 시간을 hh:mm 으로 */
void fime_f(unsigned mftime)
{
    char mtime_disp[6];

    strcpy(mtime_disp, "  :  ");
    mtime_disp[0] = '0' + (mftime >> 11 & 0x1F) / 10 % 10;
    mtime_disp[1] = '0' + (mftime >> 11 & 0x1F) % 10;
    mtime_disp[3] = '0' + (mftime >> 5 & 0x3F) / 10 % 10;
    mtime_disp[4] = '0' + (mftime >> 5 & 0x3F) % 10;
    printf("%s       ", mtime_disp);
}

/* 날짜를 yy-mm-dd 로 (연도는 100 으로 나눈 나머지) */
void date_f(unsigned mfdate)
{
    char mdate_disp[9];
    unsigned year = ((mfdate >> 9 & 0x7F) + 1980) % 100;

    strcpy(mdate_disp, "  -  -  ");
    mdate_disp[0] = '0' + year / 10;
    mdate_disp[1] = '0' + year % 10;
    mdate_disp[3] = '0' + (mfdate >> 5 & 0x0F) / 10;
    mdate_disp[4] = '0' + (mfdate >> 5 & 0x0F) % 10;
    mdate_disp[6] = '0' + (mfdate & 0x1F) / 10;
    mdate_disp[7] = '0' + (mfdate & 0x1F) % 10;
    printf("%s", mdate_disp);
}
