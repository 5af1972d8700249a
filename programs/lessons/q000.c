/* Q000.C: 디렉토리 뷰어.

   파일 관리자의 화면에서 명령을 뺀 것이다. 현재 디렉토리의 디렉토리,
   파일, 드라이브를 네 칸에 늘어놓고, 그 위로 막대를 움직이며 막대 밑
   항목의 크기, 날짜, 시간, 속성을 24 줄에 보인다. Ctrl 이나 Alt 를
   누르고 있는 동안은 0 줄과 24 줄이 그 키의 막대로 바뀐다 (보이기만
   한다). Esc 로 끝난다. */
#include <conio.h>
#include <dir.h>
#include <dos.h>
#include <string.h>

#include "lesson.h"

#define MAX_ENTRY 600
#define DRIVE_MARK 'D' /* 드라이브 항목의 속성 바이트 */
#define A_DIR 0x04
#define A_FILE 0x07

char far *vbuffer;

/* 항목 표: 디렉토리 ("." 는 뺀다), 파일, 드라이브 순서 */
char mname[MAX_ENTRY][13];
long mfdate[MAX_ENTRY];
long mftime[MAX_ENTRY]; /* 드라이브: CDS 의 플래그 워드 */
long mfsize[MAX_ENTRY]; /* 드라이브: 번호 (0 = A) */
char mattrib[MAX_ENTRY];
int start_file = 0;
int last_entry = -1; /* 표의 마지막 항목 */

struct bar char_dispT, char_dispB, char_dispAT, char_dispAB;
struct bar char_dispCT, char_dispCB;

/* 키 코드는 스캔 코드로 와도, 같은 값의 글자로 와도 맞는다. */
void move(int mkey, int *pos_x, int *pos_y, int mtot)
{
    switch (mkey) {
    case K_HOME:
        *pos_x = 1;
        break;
    case K_END:
        *pos_x = 61;
        break;
    case K_PGUP:
        *pos_y = 1;
        break;
    case K_PGDN:
        *pos_y = 19;
        break;
    case K_UP:
        if (*pos_y > 1)
            --*pos_y;
        else if (*pos_x > 1)
            *pos_x -= 20, *pos_y = 19;
        break;
    case K_DOWN:
        if (*pos_y < 19)
            ++*pos_y;
        else if (*pos_x < 61)
            *pos_x += 20, *pos_y = 1;
        break;
    case K_LEFT:
        if (*pos_x > 1)
            *pos_x -= 20;
        else if (*pos_y > 1)
            --*pos_y;
        break;
    case K_RIGHT: /* 오른쪽이 비어 있으면 아래로 */
        if (*pos_x == 61 || (*pos_x == 41 && 56 + *pos_y > mtot)) {
            if (*pos_y < 19)
                ++*pos_y;
            else if (*pos_x == 41)
                *pos_x = 61, *pos_y = 1;
        } else {
            *pos_x += 20;
        }
        break;
    }
}

void store(int n, struct ffblk *ff)
{
    mattrib[n] = ff->ff_attrib;
    mftime[n] = ff->ff_ftime;
    mfdate[n] = ff->ff_fdate;
    mfsize[n] = ff->ff_fsize;
}

/* 디렉토리, 파일, 드라이브를 표에 넣고 마지막 항목의 번호를 돌려준다.
   드라이브 글자가 모두 들어갈 자리는 늘 남겨 둔다. 그보다 많은
   디렉토리와 파일은 디스크 줄에서 세기만 하고 표에 넣지 않는다. */
int file_find(void)
{
    struct ffblk ff;
    DRIVE drive_find[MAX_DRIVE];
    unsigned long bytes = 0;
    int room = MAX_ENTRY - MAX_DRIVE;
    int done, n = 0, dcnt = 0, fcnt = 0, drive_tot, i, j;

    for (done = findfirst("*.*", &ff, FA_DIREC); !done;
         done = findnext(&ff)) {
        if (!(ff.ff_attrib & FA_DIREC) || strcmp(ff.ff_name, ".") == 0)
            continue;
        dcnt++;
        if (n >= room)
            continue;
        store(n, &ff);
        strcpy(mname[n], ff.ff_name);
        n++;
    }
    for (done = findfirst("*.*", &ff, FA_RDONLY | FA_HIDDEN | FA_SYSTEM);
         !done; done = findnext(&ff)) {
        fcnt++;
        bytes += (unsigned long)ff.ff_fsize;
        if (n >= room)
            continue;
        store(n, &ff);
        /* 이름은 0-7 칸, 확장자는 9-11 칸 (점은 없다) */
        memset(mname[n], ' ', 12);
        mname[n][12] = 0;
        for (i = 0, j = 0; ff.ff_name[i] && j < 12; i++) {
            if (ff.ff_name[i] == '.')
                j = 9;
            else
                mname[n][j++] = ff.ff_name[i];
        }
        n++;
    }
    drive_tot = maxiDrive(drive_find);
    for (i = 0; i < drive_tot; i++) {
        if (!(drive_find[i].attrib & (DRIVE_NETWORK | DRIVE_PHYSICAL)))
            continue;
        strcpy(mname[n], "[- -]");
        mname[n][2] = 'A' + drive_find[i].drive;
        mattrib[n] = DRIVE_MARK;
        mfsize[n] = drive_find[i].drive;
        mftime[n] = (short)drive_find[i].attrib; /* 16 비트, 부호 확장 */
        n++;
    }
    number_at(23, 4, fcnt, 0);
    number_at(23, 14, dcnt, 0);
    number_at(23, 31, bytes, 1);
    return n - 1;
}

int is_file(int k)
{
    return mattrib[k] != DRIVE_MARK && !(mattrib[k] & FA_DIREC);
}

/* 확장자의 색. 세 글자를 저장된 그대로 (대문자, 빈칸까지) 비교한다. */
char file_colour(int k)
{
    static char *ext[8] = {"EXE", "COM", "BAT", "LZH",
                           "ZIP", "ARJ", "CCC", "TTT"};
    static char colour[8] = {10, 11, 14, 13, 13, 13, 2, 6};
    int i;

    for (i = 0; i < 8; i++)
        if (memcmp(mname[k] + 9, ext[i], 3) == 0)
            return colour[i];
    return A_FILE;
}

void cell(int row, int col, char c, char a)
{
    vbuffer[row * 160 + col * 2] = c;
    vbuffer[row * 160 + col * 2 + 1] = a;
}

void attr(int row, int col, char a)
{
    vbuffer[row * 160 + col * 2 + 1] = a;
}

char attr_at(int row, int col)
{
    return vbuffer[row * 160 + col * 2 + 1];
}

/* 항목 k 는 3 + (k % 19) 줄, 1 + 20 * (k / 19) 칸부터의 19 칸. 76 개
   까지 그린다. */
void file_list_disp(int mtot)
{
    char digits[12];
    unsigned long v;
    int k, e, row, col, file, i, n;
    char c;

    for (k = 0; k < 76 && start_file + k <= mtot; k++) {
        e = start_file + k;
        row = 3 + k % 19;
        col = 1 + 20 * (k / 19);
        file = is_file(e);
        c = file ? file_colour(e) : A_DIR;
        for (i = 0; i < 19; i++)
            cell(row, col + i, ' ', file && i > 12 ? A_FILE : c);
        for (i = 0; mname[e][i]; i++)
            vbuffer[row * 160 + (col + i) * 2] = mname[e][i];
        if (mattrib[e] != DRIVE_MARK && (mattrib[e] & FA_DIREC)) {
            for (i = 0; i < 5; i++)
                vbuffer[row * 160 + (col + 13 + i) * 2] = "[Dir]"[i];
        } else if (file) {
            n = 0;
            v = (unsigned long)mfsize[e];
            do
                digits[n++] = '0' + v % 10, v /= 10;
            while (v && n < 12);
            for (i = 0; i < n && 18 - i >= 0; i++)
                vbuffer[row * 160 + (col + 18 - i) * 2] = digits[i];
        }
    }
}

/* 옛 자리는 목록의 색으로 되돌린다 (막대의 바탕색이 이름의 색이다).
   새 자리는 첫 칸 속성의 두 니블을 바꾸어 쓴다: 이름의 색이 바탕이
   되고 글자는 검정이 된다. */
void revers_disp(int pos_x, int pos_y, int opos_x, int opos_y, int dstart)
{
    int i, row, k;
    unsigned char a, c;

    if (pos_x != opos_x || pos_y != opos_y) {
        row = opos_y + 2;
        k = (opos_x - 1) / 20 * 19 + dstart + opos_y - 1;
        c = (attr_at(row, opos_x + 1) >> 4) & 0x0F;
        for (i = 0; i < 19; i++)
            attr(row, opos_x + i, is_file(k) && i > 12 ? A_FILE : c);
    }
    row = pos_y + 2;
    a = attr_at(row, pos_x);
    for (i = 0; i < 19; i++)
        attr(row, pos_x + i, ((a & 0x0F) << 4) | (a >> 4));
}

void put(int col, char *text)
{
    int i;

    for (i = 0; text[i]; i++)
        vbuffer[24 * 160 + (col + i) * 2] = text[i];
}

/* 속성 글자: "...." 에서 처음 맞는 하나만. 1 디렉토리, 2 드라이브 */
int attrib_f(char mattr, char *matt_disp)
{
    if (mattr == DRIVE_MARK)
        return 2;
    if (mattr & FA_DIREC)
        return 1;
    strcpy(matt_disp, "....");
    if (mattr & FA_ARCH)
        matt_disp[0] = 'A';
    else if (mattr & FA_SYSTEM)
        matt_disp[1] = 'S';
    else if (mattr & FA_HIDDEN)
        matt_disp[2] = 'H';
    else if (mattr & FA_RDONLY)
        matt_disp[3] = 'R';
    return 0;
}

void two(char *at, unsigned v)
{
    at[0] = '0' + v / 10 % 10;
    at[1] = '0' + v % 10;
}

void fime_f(unsigned mftime, char *mtime_disp)
{
    strcpy(mtime_disp, "  :  ");
    two(mtime_disp, (mftime >> 11) & 0x1F);
    two(mtime_disp + 3, (mftime >> 5) & 0x3F);
}

void date_f(unsigned mfdate, char *mdate_disp)
{
    strcpy(mdate_disp, "  -  -  ");
    two(mdate_disp, (((mfdate >> 9) & 0x7F) + 1980) % 100);
    two(mdate_disp + 3, (mfdate >> 5) & 0x0F);
    two(mdate_disp + 6, mfdate & 0x1F);
}

void date_time(int file_no)
{
    char buf[10];

    date_f(mfdate[file_no], buf);
    put(10, buf);
    fime_f(mftime[file_no], buf);
    put(19, buf);
}

/* 24 줄의 항목 칸 (글자만) */
void file_form(int file_no)
{
    char buf[10];
    unsigned long size;
    int kind;

    put(0, "         ");
    put(10, "        ");
    put(19, "     ");
    put(25, "    ");
    /* 빈 표 (항목도 드라이브도 없다) 에는 칸이 없다. */
    if (file_no > last_entry)
        return;
    kind = attrib_f(mattrib[file_no], buf);
    if (kind == 2) {
        put(0, "Drive :  ");
        vbuffer[24 * 160 + 6 * 2] = 'A' + mfsize[file_no];
        if (mftime[file_no] & DRIVE_NETWORK)
            put(10, " CD-ROM ");
    } else if (kind == 1) {
        if (strcmp(mname[file_no], "..") == 0) {
            put(0, "Up-Dir   ");
            return;
        }
        put(0, "Directory");
        date_time(file_no);
    } else {
        put(25, buf);
        date_time(file_no);
        /* 아홉 칸에는 1,000,000,000 바이트 아래의 크기가 들어간다. 더
           큰 것은 킬로바이트로, 마지막 칸에 K. */
        size = (unsigned long)mfsize[file_no];
        if (size < 1000000000UL) {
            number_at(24, 8, size, 0);
        } else {
            number_at(24, 7, size / 1024, 0);
            put(8, "K");
        }
    }
}

void tb_chang_viewer(int state, int old_state, int file_no)
{
    struct bar *top[3], *bottom[3];

    (void)file_no; /* 쓰지 않는다 */
    top[0] = &char_dispT;
    top[1] = &char_dispAT;
    top[2] = &char_dispCT;
    bottom[0] = &char_dispB;
    bottom[1] = &char_dispAB;
    bottom[2] = &char_dispCB;
    tb_chang(state, old_state, top, bottom);
}

int main(void)
{
    int pos_x = 1, pos_y = 1, opos_x = 1, opos_y = 1, dstart = 0;
    int file_no = 0, mkey = 0, state = 0, old_state = 0, mtot;

    vbuffer = MK_FP(0xB800, 0);
    key_row(&char_dispT);
    status_row(&char_dispB);
    key_row_alt(&char_dispAT);
    alt_bar(&char_dispAB);
    key_row_ctrl(&char_dispCT);
    ctrl_bar(&char_dispCB);

    clrscr();
    blink_remove();
    screen_disp();
    mem_disp();
    mtot = file_find();
    last_entry = mtot;
    file_list_disp(mtot);
    revers_disp(1, 1, 1, 1, 0);
    file_form(0);

    while (mkey != ESC) {
        while (!kbhit()) {
            if (!(state & (CTRL_KEY | ALT_KEY)))
                time_date_disp();
            state = key_state();
            tb_chang_viewer(state, old_state, file_no);
            if (!(state & (CTRL_KEY | ALT_KEY)) && state != old_state)
                file_form(file_no);
            old_state = state;
        }
        mkey = getch();
        if (mkey == 0)
            mkey = getch();

        move(mkey, &pos_x, &pos_y, mtot);
        if ((pos_x - 1) / 20 * 19 + pos_y - 1 > mtot) {
            pos_x = opos_x;
            pos_y = opos_y;
        }
        file_no = (pos_x - 1) / 20 * 19 + dstart + pos_y - 1;
        file_form(file_no);
        if (pos_x != opos_x || pos_y != opos_y) {
            revers_disp(pos_x, pos_y, opos_x, opos_y, dstart);
            opos_x = pos_x;
            opos_y = pos_y;
        }
    }
    blink_state();
    return 0;
}
