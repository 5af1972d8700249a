// The static panel, the grid with its cursor bar, the path row and the clock.
#include "programs/quor/quor.h"

#include "programs/common/blink.h"

#include <cstring>

namespace filemgr {

namespace {
constexpr char frame_h = char(205);   // ═
constexpr char frame_top = char(209); // ╤
constexpr char frame_bot = char(207); // ╧

constexpr u8 path_at = 0x70, disk_at = 0x70, value_at = 0x7F, frame_at = 0x03;

} // namespace

// Row 0: the key names and separators of a 10-cell-per-key label bar.
void quor::top_row(const char* chars) {
    for (int c = 0; c < 80; ++c) {
        put_ch(0, c, chars[c]);
        u8 a = label_at;
        if (c < 2 || c % 10 == 1)
            a = key_at;
        else if (c % 10 == 0)
            a = sep_at;
        put_at(0, c, a);
    }
}

// Row 24 columns 30 to 54, the clock's part of the bottom bar, empty.
void quor::bottom_clock_field() {
    for (int c = 30; c <= 54; ++c) {
        const bool s = c == 40 || c == 43;
        put_ch(24, c, s ? sep_ch : ' ');
        put_at(24, c, s ? sep_at : label_at);
    }
}

void quor::iinit() {
    for (int r = 0; r < 25; ++r)
        for (int c = 0; c < 80; ++c) {
            put_ch(r, c, ' ');
            put_at(r, c, back_ground);
        }
    top_row(func_top);

    for (int c = 0; c < 80; ++c) {
        put_ch(24, c, ' ');
        put_at(24, c, label_at);
    }
    put_text(24, 56, "F1=Help", 7);
    put_text(24, 64, "F10=Rlx", 7);
    put_text(24, 72, "F12=Menu", 8);
    for (int c : {56, 57, 64, 65, 66})
        put_at(24, c, key_at);
    for (int c : {9, 18, 24, 29, 40, 43, 55, 63, 71}) {
        put_ch(24, c, sep_ch);
        put_at(24, c, sep_at);
    }

    for (int c = 0; c < 80; ++c)
        put_at(1, c, path_at);
    put_text(1, 0, "PATH", 4);
    put_text(1, 71, "Volume[]", 8);

    put_text(23, 6, "File", 4);
    put_text(23, 16, "Dir", 3);
    put_text(23, 33, "Byte", 4);
    put_ch(23, 52, '(');
    put_ch(23, 57, '%');
    put_text(23, 58, ")byte free  (", 13);
    put_ch(23, 74, 'M');
    put_ch(23, 75, ')');
    for (int c = 0; c < 80; ++c) {
        const bool value = c <= 5 || (c >= 10 && c <= 15) || (c >= 19 && c <= 32) ||
                           (c >= 37 && c <= 51) || (c >= 53 && c <= 57) || (c >= 71 && c <= 74);
        put_at(23, c, value ? value_at : disk_at);
    }

    for (int c = 0; c < 80; ++c) {
        const bool joint = c == 20 || c == 40 || c == 60;
        put_ch(2, c, joint ? frame_top : frame_h);
        put_ch(22, c, joint ? frame_bot : frame_h);
        put_at(2, c, frame_at);
        put_at(22, c, frame_at);
    }
    for (int r = grid_top; r <= grid_bottom; ++r)
        for (int c : {20, 40, 60}) {
            put_ch(r, c, sep_ch);
            put_at(r, c, frame_at);
        }
    common::iblink(*this);
}

void quor::idisp() {
    dnum = page_entries;
    const int last = (dstart + page_entries < mtot ? dstart + page_entries : mtot) - 1;
    int k = 0;
    for (int i = dstart; i <= last; ++i, ++k) {
        const int col = col_first + k / grid_rows * col_step, row = grid_top + k % grid_rows;
        char ch[cell_width];
        u8 at[cell_width];
        std::memset(ch, ' ', sizeof ch);
        std::memset(at, plain_at, sizeof at);

        if (chang_path == 1 && up_chang == 1 && std::strcmp(mname[i], up_dir) == 0) {
            pos_x = o_pos_x = col;
            pos_y = o_pos_y = row;
            up_chang = 0;
        }
        for (int n = 0; n < 12 && mname[i][n]; ++n)
            ch[n] = mname[i][n];

        const u8 a = mattrib[i];
        const bool dir = a & at_direc, drive = a == at_drive;
        if (dir) {
            std::memcpy(ch + 13, "[Dir]", 5);
            std::memset(at + 13, dir_at, 5);
        } else if (!drive) {
            const u32 s = u32(mfsize[i]);
            if (s < 1'000'000) {
                int p = 18;
                u32 v = s;
                do {
                    ch[p--] = char('0' + v % 10);
                    v /= 10;
                } while (v);
            } else {
                // Tenths of 1,024,000 bytes: 1,500,000 bytes show 1.4M. From
                // 102,400,000 bytes on there is no room for the tenth, and
                // whole units are shown up to the field's five cells.
                u32 t = s / 102'400;
                if (t >= 1000) {
                    u32 m = t / 10;
                    int p = 17;
                    do {
                        ch[p--] = char('0' + m % 10);
                        m /= 10;
                    } while (m);
                } else {
                    if (t >= 100) {
                        ch[14] = char('0' + t / 100);
                        t %= 100;
                    }
                    ch[15] = char('0' + t / 10);
                    ch[16] = '.';
                    ch[17] = char('0' + t % 10);
                }
                ch[18] = 'M';
            }
        }

        int name_at = dir || drive ? dir_at : plain_at;
        for (int e = 0; e <= cmp_num; ++e)
            if (std::memcmp(cmp_exe[e], ch + 9, 3) == 0) name_at = cmp_color[e];
        std::memset(at, u8(name_at), 12);
        if (a & at_hidden) std::memset(at + 13, hidden_at, 6);

        // Position 8 is the mark between name and extension. Only files are
        // marked; a directory name such as SOURCE.OLD keeps its character.
        const bool marked = mcho[i] == '1';
        if (!dir && !drive) ch[8] = marked ? mark_ch : ' ';
        for (int n = 0; n < cell_width; ++n) {
            put_ch(row, col + n, ch[n]);
            put_at(row, col + n, u8(at[n] + back_ground));
        }
        if (marked && !dir && !drive) put_at(row, col + 8, u8(mark_at + back_ground));
    }
    for (; k < page_entries; ++k) {
        const int col = col_first + k / grid_rows * col_step, row = grid_top + k % grid_rows;
        for (int n = 0; n < cell_width; ++n) {
            put_ch(row, col + n, ' ');
            put_at(row, col + n, back_ground);
        }
    }
    draw_bar(pos_x, pos_y);
}

void quor::path_disp(const char* m_path, const char* mfind_file) {
    for (int c = 5; c <= 64; ++c)
        put_ch(1, c, ' ');
    // A path and filter longer than the row are cut at its last column.
    int c = 5;
    auto put = [&](char x) {
        if (c < 80) put_ch(1, c++, x);
    };
    const std::size_t n = std::strlen(m_path);
    for (std::size_t k = 0; k < n; ++k)
        put(m_path[k]);
    if (n == 0 || m_path[n - 1] != '\\') put('\\');
    for (const char* f = mfind_file; *f; ++f)
        put(*f);
}

void quor::pre_time_date() {
    static const char* const week[] = {"SU", "MO", "TU", "WE", "TH", "FR", "SA"};
    dosdate_t d;
    time t;
    _dos_getdate(&d);
    gettime(&t);
    auto two = [&](int col, int v) {
        put_ch(24, col, char('0' + v / 10 % 10));
        put_ch(24, col + 1, char('0' + v % 10));
    };
    two(30, int(d.year) / 100);
    two(32, int(d.year) % 100);
    put_ch(24, 34, '-');
    two(35, d.month);
    put_ch(24, 37, '-');
    two(38, d.day);
    put_text(24, 41, week[d.dayofweek % 7], 2);
    int h = t.ti_hour;
    const bool pm = h > 12;
    if (pm) h -= 12;
    two(44, h);
    put_ch(24, 46, ':');
    two(47, t.ti_min);
    put_ch(24, 49, ':');
    two(50, t.ti_sec);
    put_text(24, 52, pm ? "pm" : "am", 2);
}

} // namespace filemgr
