/* LESSON.C: 강좌의 프로그램들이 함께 쓰는 부분.

   화면에 쓰는 함수는 모두 컬러 텍스트 화면의 메모리 (B800:0000) 에
   바로 쓴다. 한 화면은 80 칸 25 줄, 한 칸은 2 바이트 (글자, 속성) 라서
   (r, c) 칸은 r * 160 + c * 2 번지에 있다. */
#include <conio.h>
#include <dos.h>
#include <string.h>

#include "lesson.h"

#define LINE_V 179  /* 세로 선 */
#define LINE_H2 205 /* 이중 가로 선 */
#define TEE_DOWN 209
#define TEE_UP 207

#define A_SEP 0x90   /* 막대의 구분선: 밝은 파랑 바탕에 검정 */
#define A_HOT 0x9E   /* 키 이름과 단축 글자: 노랑 */
#define A_TEXT 0x9F  /* 글자: 밝은 흰색 */
#define A_FRAME 0x03
#define A_LABEL 0x70
#define A_VALUE 0x7F

#define ROW_DISK 23
#define ROW_STATUS 24

/* Esc 가 올 때까지 키를 읽는다. 한 번에 한 글자씩 읽으므로 스캔
   코드가 27 인 확장 키 (Alt+]) 도 Esc 처럼 끝낸다. */
void read_until_esc(void)
{
    while (getch() != ESC)
        ;
}

/* text 의 글자를 row 줄의 0 칸부터, 모두 attr 속성으로 쓴다. */
void text_row(char far *vbuffer, int row, char *text, char attr)
{
    int i, n = strlen(text);

    for (i = 0; i < n; i++) {
        vbuffer[row * 160 + i * 2] = text[i];
        vbuffer[row * 160 + i * 2 + 1] = attr;
    }
}

/* 속성의 비트 7 은 깜박임이거나 밝은 바탕색이다. 어느 쪽인지는 BIOS
   의 팔레트 서비스 INT 10h AX=1003h 가 정한다: BL 0 은 밝은 바탕색,
   BL 1 은 깜박임. */
static void palette_blink(unsigned char on)
{
    union REGS r;

    r.h.ah = 0x10;
    r.h.al = 0x03;
    r.h.bh = 0;
    r.h.bl = on;
    int86(0x10, &r, &r);
}

void blink_remove(void) { palette_blink(0); }
void blink_state(void) { palette_blink(1); }

static char far *page(void) { return MK_FP(0xB800, 0); }

static void put_ch(int row, int col, char c)
{
    page()[row * 160 + col * 2] = c;
}

static void put_cell(int row, int col, char c, char a)
{
    char far *vb = page();

    vb[row * 160 + col * 2] = c;
    vb[row * 160 + col * 2 + 1] = a;
}

static void two_digits(int row, int col, int v)
{
    put_ch(row, col, '0' + v / 10 % 10);
    put_ch(row, col + 1, '0' + v % 10);
}

/* text 를 막대의 col 칸부터 글자 색으로 쓴다. hot 은 단축 글자의
   자리들 (-1 로 끝난다). */
static void words(struct bar *b, int col, char *text, const int *hot)
{
    int i, n = strlen(text);

    for (i = 0; i < n; i++) {
        b->chars[col + i] = text[i];
        b->attrs[col + i] = A_TEXT;
    }
    for (; hot && *hot >= 0; hot++)
        b->attrs[col + *hot] = A_HOT;
}

static void separators(struct bar *b, const int *cols)
{
    for (; *cols >= 0; cols++) {
        b->chars[*cols] = LINE_V;
        b->attrs[*cols] = A_SEP;
    }
}

static void blank_bar(struct bar *b)
{
    memset(b->chars, ' ', 80);
    memset(b->attrs, A_TEXT, 80);
    b->chars[80] = b->attrs[80] = 0;
}

static const int h0[] = {0, -1}, h01[] = {0, 1, -1}, h012[] = {0, 1, 2, -1};
static const int h1[] = {1, -1};

/* 0 줄: F2 부터 F9 까지 열 칸씩 여덟 자리. 0 자리는 "F2", 나머지는
   구분선과 숫자로 시작하고, 그 뒤 여덟 칸이 이름이다. */
static void keys_bar(struct bar *b, char *labels[8])
{
    int k, n;

    blank_bar(b);
    words(b, 0, "F2", h01);
    for (k = 0; k < 8; k++) {
        if (k) {
            b->chars[10 * k] = LINE_V;
            b->attrs[10 * k] = A_SEP;
            b->chars[10 * k + 1] = '2' + k;
            b->attrs[10 * k + 1] = A_HOT;
        }
        n = strlen(labels[k]);
        if (n > 8)
            n = 8;
        memcpy(b->chars + 10 * k + 2, labels[k], n);
    }
}

void key_row(struct bar *b)
{
    static char *labels[8] = {"Tree", "Drive", "Find", "View",
                              "Edit", "Sort",  "Info", "KW"};
    keys_bar(b, labels);
}

void key_row_alt(struct bar *b)
{
    static char *labels[8] = {"Compress", "", "", "", "", "", "", ""};
    keys_bar(b, labels);
}

void key_row_ctrl(struct bar *b)
{
    static char *labels[8] = {"Setup", "", "", "", "", "", "", ""};
    keys_bar(b, labels);
}

/* 24 줄: 빈 칸들과 구분선, 끝에 F1, F10, F12 */
void status_row(struct bar *b)
{
    static const int seps[] = {9, 18, 24, 29, 40, 43, 55, 63, 71, -1};

    blank_bar(b);
    separators(b, seps);
    words(b, 56, "F1=Help", h01);
    words(b, 64, "F10=NXB", h012);
    words(b, 72, "F12=Menu", h012);
}

/* Alt 를 누르고 있는 동안의 24 줄 */
void alt_bar(struct bar *b)
{
    static const int seps[] = {4, 9, 13, 20, 25, 31, 38, 45, 51, 58,
                               67, 73, -1};

    blank_bar(b);
    separators(b, seps);
    words(b, 0, "Copy", h0);
    words(b, 5, "Move", h0);
    words(b, 10, "Del", h0);
    words(b, 14, "Rename", h0);
    words(b, 21, "View", h0);
    words(b, 26, "Print", h0);
    words(b, 32, "mKdir ", h1);
    words(b, 39, "Attrib", h0);
    words(b, 46, "Lower", h0);
    words(b, 52, "Filter", h0);
    words(b, 59, "Z-Hidden", h0);
    words(b, 68, "G-Exe", h0);
    words(b, 74, "U-Tag ", h0);
}

/* Ctrl 을 누르고 있는 동안의 24 줄 */
void ctrl_bar(struct bar *b)
{
    static const int seps[] = {14, 32, 37, 51, 65, 75, -1};
    static const int add[] = {0, 4, 11, -1};
    static const int enter[] = {0, 1, 2, 3, 4, -1};

    blank_bar(b);
    separators(b, seps);
    words(b, 0, " Z-change attr", h1);
    words(b, 15, "Add(Move)/eXtract", add);
    words(b, 33, "Park", h0);
    words(b, 38, "T-last screen", h0);
    words(b, 52, "L-Next search", h0);
    words(b, 66, "Enter-Run", enter);
    words(b, 76, "EGA ", h0);
}

/* 막대 하나를 row 줄의 80 칸에 */
void bar_disp(int row, struct bar *b)
{
    int i;

    for (i = 0; i < 80; i++)
        put_cell(row, i, b->chars[i], b->attrs[i]);
}

/* 1 줄: "PATH" 와 "Volume[]", 모두 70h */
void path_row(void)
{
    int i;

    for (i = 0; i < 80; i++)
        put_cell(1, i, ' ', A_LABEL);
    for (i = 0; i < 4; i++)
        put_ch(1, i, "PATH"[i]);
    for (i = 0; i < 8; i++)
        put_ch(1, 71 + i, "Volume[]"[i]);
}

/* 2 줄과 22 줄의 가로 선, 3-21 줄의 세로 선 (20, 40, 60 칸) */
void frame(void)
{
    int c, r, k;

    for (c = 0; c < 80; c++) {
        put_cell(2, c, LINE_H2, A_FRAME);
        put_cell(22, c, LINE_H2, A_FRAME);
    }
    for (k = 1; k <= 3; k++) {
        c = 20 * k;
        put_ch(2, c, TEE_DOWN);
        put_ch(22, c, TEE_UP);
        for (r = 3; r <= 21; r++)
            put_cell(r, c, LINE_V, A_FRAME);
    }
}

/* 23 줄: 디스크 줄의 틀. 값이 들어갈 칸은 7Fh, 이름은 70h */
void disk_template(void)
{
    static char text[] = "      File      Dir              Byte     "
                         "          (    %)byte free  (   M)    ";
    int c, value;

    for (c = 0; c < 80; c++) {
        value = c <= 5 || (c >= 10 && c <= 15) || (c >= 19 && c <= 32) ||
                (c >= 37 && c <= 51) || (c >= 53 && c <= 57) ||
                (c >= 71 && c <= 74);
        put_cell(ROW_DISK, c, text[c], value ? A_VALUE : A_LABEL);
    }
}

/* 목록이 없는 뷰어 화면: 2000 칸을 모두 속성 00h 의 빈칸으로 지우고,
   0 줄, 1 줄, 23 줄, 24 줄과 틀을 그린다. */
void screen_disp(void)
{
    struct bar b;
    int r, c;

    for (r = 0; r < 25; r++)
        for (c = 0; c < 80; c++)
            put_cell(r, c, ' ', 0);
    status_row(&b);
    bar_disp(ROW_STATUS, &b);
    key_row(&b);
    bar_disp(0, &b);
    path_row();
    disk_template();
    frame();
}

/* value 를 십진수로 row 줄에, 마지막 숫자를 last 칸에 쓴다. commas 면
   세 자리마다 ',' 를 넣는다. 0 칸 왼쪽에는 쓰지 않는다. */
void number_at(int row, int last, unsigned long value, int commas)
{
    int col = last, digits = 0;

    do {
        if (commas && digits && digits % 3 == 0) {
            if (col < 0)
                return;
            put_ch(row, col--, ',');
        }
        if (col < 0)
            return;
        put_ch(row, col--, '0' + value % 10);
        value /= 10;
        digits++;
    } while (value);
}

/* totmem 의 10 의 k 승 자리 숫자 */
static char digit_of(unsigned long totmem, int k)
{
    while (k--)
        totmem /= 10;
    return '0' + totmem % 10;
}

/* 드라이브 C: 의 빈 공간과 전체 크기. DOS 의 getdfree (INT 21h
   AH=36h) 는 클러스터 수, 섹터의 바이트 수, 클러스터의 섹터 수를
   준다. 읽을 수 없는 드라이브 (클러스터의 섹터 수 FFFFh) 나 클러스터가
   없는 드라이브는 값 칸을 비워 둔다: 0 으로 나눌 수는 없다. */
void mem_disp(void)
{
    struct dfree d;
    unsigned long bmem, totmem, avamem;
    int persent;

    getdfree(3, &d);
    if (d.df_sclus == 0xFFFF)
        return;
    bmem = (unsigned long)d.df_sclus * d.df_bsec;
    totmem = (bmem * d.df_total) & 0xFFFFFFFFUL; /* 32 비트 값 */
    avamem = (bmem * d.df_avail) & 0xFFFFFFFFUL;
    if (totmem == 0)
        return;
    persent = (int)((double)avamem / (double)totmem * 1000.0);

    /* 단위 앞의 크기는 전체 크기의 십진 숫자에서 온다. 점 앞에는 한
       자리뿐이라, 다음 꼴이 시작되는 곳 (10,000,000 과 1,000,000,000
       바이트) 에서 꼴을 바꾸어 맨 앞 숫자를 잃지 않는다. */
    if (totmem >= 1000000000UL) {
        put_ch(ROW_DISK, 71, digit_of(totmem, 9));
        put_ch(ROW_DISK, 72, '.');
        put_ch(ROW_DISK, 73, digit_of(totmem, 8));
        put_ch(ROW_DISK, 74, 'G');
    } else if (totmem >= 10000000UL) {
        put_ch(ROW_DISK, 71, digit_of(totmem, 8));
        put_ch(ROW_DISK, 72, digit_of(totmem, 7));
        put_ch(ROW_DISK, 73, digit_of(totmem, 6));
        put_ch(ROW_DISK, 74, 'M');
    } else {
        put_ch(ROW_DISK, 71, digit_of(totmem, 6));
        put_ch(ROW_DISK, 72, '.');
        put_ch(ROW_DISK, 73, digit_of(totmem, 5));
        put_ch(ROW_DISK, 74, 'M');
    }

    number_at(ROW_DISK, 51, avamem, 1);

    /* '%' 앞에 천분율: 635 는 63.5 로 읽는다. 빈 디스크 (1000) 는
       소수 자리가 들어갈 칸이 없어 100 으로 쓴다. */
    if (persent >= 1000) {
        number_at(ROW_DISK, 56, 100, 0);
        return;
    }
    put_ch(ROW_DISK, 56, '0' + persent % 10);
    if (persent >= 10) {
        put_ch(ROW_DISK, 55, '.');
        put_ch(ROW_DISK, 54, '0' + persent / 10 % 10);
    }
    if (persent >= 100)
        put_ch(ROW_DISK, 53, '0' + persent / 100 % 10);
}

/* 24 줄에 DOS 의 날짜 (31-38 칸, yy-mm-dd), 요일 (41-42 칸), 시간
   (44-51 칸, 12 시간제, 52-53 칸에 am 이나 pm). 글자만 쓴다. */
void time_date_disp(void)
{
    static char *mon_str[7] = {"SU", "MO", "TU", "WE", "TH", "FR", "SA"};
    struct dosdate_t sdate;
    struct time stime;
    int hour;

    _dos_getdate(&sdate);
    two_digits(ROW_STATUS, 31, sdate.year % 100);
    put_ch(ROW_STATUS, 33, '-');
    two_digits(ROW_STATUS, 34, sdate.month);
    put_ch(ROW_STATUS, 36, '-');
    two_digits(ROW_STATUS, 37, sdate.day);
    put_ch(ROW_STATUS, 41, mon_str[sdate.dayofweek % 7][0]);
    put_ch(ROW_STATUS, 42, mon_str[sdate.dayofweek % 7][1]);

    gettime(&stime);
    hour = stime.ti_hour;
    if (hour > 12) {
        hour -= 12;
        put_ch(ROW_STATUS, 52, 'p');
    } else {
        put_ch(ROW_STATUS, 52, 'a');
    }
    put_ch(ROW_STATUS, 53, 'm');
    two_digits(ROW_STATUS, 44, hour);
    put_ch(ROW_STATUS, 46, ':');
    two_digits(ROW_STATUS, 47, stime.ti_min);
    put_ch(ROW_STATUS, 49, ':');
    two_digits(ROW_STATUS, 50, stime.ti_sec);
}

/* BIOS 키보드 서비스 INT 16h AH=02h: AL 에 시프트 상태 바이트
   (비트 0 오른쪽 Shift, 1 왼쪽 Shift, 2 Ctrl, 3 Alt, 4-7 Scroll Lock,
   Num Lock, Caps Lock, Insert 가 켜져 있음) */
int key_state(void)
{
    union REGS r;

    r.h.ah = 0x02;
    int86(0x16, &r, &r);
    return r.h.al;
}

/* 이번과 지난번의 시프트 상태로 0 줄과 24 줄의 막대를 고른다. 막대는
   [0] 보통, [1] Alt, [2] Ctrl. top 이 NULL 이면 0 줄은 그대로 둔다.
   새로 누른 Ctrl 이나 Alt 는 먼저 보통 막대를 부르고 (지난번 상태가
   다르다), 그 다음 번부터 제 막대를 그린다. 둘을 함께 누르면 보통
   막대 그대로다. 아무것도 그리지 않으면 0 을 돌려준다. */
int tb_chang(int state, int old_state, struct bar *top[3],
             struct bar *bottom[3])
{
    int keys = CTRL_KEY | ALT_KEY, pick = 0;

    if (!(state & keys) && !(old_state & keys))
        return 0;
    if ((state & CTRL_KEY) && state == old_state && !(old_state & ALT_KEY))
        pick = 2;
    else if ((state & ALT_KEY) && state == old_state &&
             !(old_state & CTRL_KEY))
        pick = 1;
    if (top)
        bar_disp(0, top[pick]);
    bar_disp(ROW_STATUS, bottom[pick]);
    return 1;
}

/* DOS 의 "list of lists" (INT 21h AH=52h, ES:BX) 에는 드라이브 글자의
   수 (LASTDRIVE) 와 현재 디렉토리 표 (CDS) 의 far 포인터가 있다. 그
   자리는 DOS 판마다 다르다: 3.30 부터와 3.0-3.2x. */
#define LASTDRIVE_NEW 0x21
#define CDS_NEW 0x16
#define LASTDRIVE_OLD 0x1B
#define CDS_OLD 0x17
#define CDS_FLAGS 0x43 /* 표 한 칸 안의 플래그 워드 */

/* driveTable (26 칸) 을 채우고 드라이브 글자의 수를 돌려준다. 표를
   읽을 수 없거나 DOS 가 3.0 보다 오래되었으면 0. */
int maxiDrive(DRIVE *driveTable)
{
    union REGS r, v;
    struct SREGS s;
    unsigned list_seg, list_off, count_at, table_at, cds_seg, cds_off;
    unsigned entry, at;
    int major, minor, count, i;

    memset(&s, 0, sizeof s);
    r.h.ah = 0x52;
    intdosx(&r, &r, &s);
    list_seg = s.es;
    list_off = r.x.bx;
    if (list_off == 0)
        return 0;

    v.h.ah = 0x30; /* DOS 판: AL 주 번호, AH 부 번호 */
    intdos(&v, &v);
    major = v.h.al;
    minor = v.h.ah;
    if (major > 3 || (major == 3 && minor >= 30)) {
        count_at = LASTDRIVE_NEW;
        table_at = CDS_NEW;
    } else if (major == 3) {
        count_at = LASTDRIVE_OLD;
        table_at = CDS_OLD;
    } else {
        return 0;
    }
    count = (unsigned char)peekb(list_seg, list_off + count_at);
    cds_off = (unsigned short)peek(list_seg, list_off + table_at);
    cds_seg = (unsigned short)peek(list_seg, list_off + table_at + 2);
    entry = major >= 4 ? 88 : 81; /* DOS 4 에서 표 한 칸이 커졌다 */

    /* 첫 칸은 수를 보기 전에 채운다. 배열은 26 칸이라 그보다 큰 수
       (그런 DOS 는 없다) 는 거기서 멈춘다. */
    i = 0;
    do {
        at = (cds_off + i * entry) & 0xFFFF;
        driveTable[i].drive = i;
        driveTable[i].attrib =
            (unsigned short)peek(cds_seg, at + CDS_FLAGS);
        driveTable[i].curDir = MK_FP(cds_seg, at);
        i++;
    } while (i < count && i < MAX_DRIVE);
    return count < MAX_DRIVE ? count : MAX_DRIVE;
}
