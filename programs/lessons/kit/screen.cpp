#include "programs/lessons/kit/screen.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

namespace lessons::viewer {

namespace {

constexpr pc::u16 text_page = 0xB800;
constexpr int bios_keyboard = 0x16;
constexpr pc::u8 get_shift_flags = 0x02;

constexpr char line_v = char(179); // vertical line
constexpr char line_h2 = char(205);
constexpr char tee_down = char(209);
constexpr char tee_up = char(207);

constexpr char a_sep = char(0x90);  // separator on the bars: black on light blue
constexpr char a_hot = char(0x9E);  // key names and hot letters: yellow
constexpr char a_text = char(0x9F); // labels: bright white
constexpr char a_frame = 0x03;
constexpr char a_label = 0x70;
constexpr char a_value = 0x7F;

constexpr int row_path = 1, row_top = 2, row_bottom = 22, row_disk = 23, row_status = 24;
constexpr int list_first = 3, list_last = 21;
constexpr int column_lines[] = {20, 40, 60};

pc::far_ptr<char> page(pc::crt::runtime& rt) {
    return rt.MK_FP(text_page, 0);
}

void put_ch(pc::crt::runtime& rt, int row, int col, char c) {
    page(rt)[row * 160 + col * 2] = c;
}

void put_cell(pc::crt::runtime& rt, int row, int col, char c, char a) {
    auto vb = page(rt);
    vb[row * 160 + col * 2] = c;
    vb[row * 160 + col * 2 + 1] = a;
}

void two_digits(pc::crt::runtime& rt, int row, int col, int v) {
    put_ch(rt, row, col, char('0' + v / 10 % 10));
    put_ch(rt, row, col + 1, char('0' + v % 10));
}

// `text` into the bar from `col` in the label colour, the letters at the
// offsets of `hot` in the hot colour.
void words(bar& b, int col, const char* text, std::initializer_list<int> hot = {}) {
    const int n = int(std::strlen(text));
    for (int i = 0; i < n; ++i) {
        b.chars[col + i] = text[i];
        b.attrs[col + i] = a_text;
    }
    for (int h : hot)
        b.attrs[col + h] = a_hot;
}

void separators(bar& b, std::initializer_list<int> cols) {
    for (int c : cols) {
        b.chars[c] = line_v;
        b.attrs[c] = a_sep;
    }
}

bar blank_bar() {
    bar b;
    std::memset(b.chars, ' ', 80);
    std::memset(b.attrs, a_text, 80);
    return b;
}

// Eight slots of ten cells for F2 to F9: the key's name (slot 0 "F2", the
// others a separator and the digit) and an 8-cell label.
bar keys_bar(const char* const (&labels)[8]) {
    bar b = blank_bar();
    words(b, 0, "F2", {0, 1});
    for (int k = 0; k < 8; ++k) {
        if (k) {
            separators(b, {10 * k});
            b.chars[10 * k + 1] = char('2' + k);
            b.attrs[10 * k + 1] = a_hot;
        }
        const int n = std::min<int>(8, int(std::strlen(labels[k])));
        std::memcpy(b.chars + 10 * k + 2, labels[k], std::size_t(n));
    }
    return b;
}

} // namespace

bar key_row() {
    static const char* const labels[8] = {"Tree", "Drive", "Find", "View",
                                          "Edit", "Sort",  "Info", "KW"};
    return keys_bar(labels);
}

bar key_row_alt() {
    static const char* const labels[8] = {"Compress", "", "", "", "", "", "", ""};
    return keys_bar(labels);
}

bar key_row_ctrl() {
    static const char* const labels[8] = {"Setup", "", "", "", "", "", "", ""};
    return keys_bar(labels);
}

bar status_row() {
    bar b = blank_bar();
    separators(b, {9, 18, 24, 29, 40, 43, 55, 63, 71});
    words(b, 56, "F1=Help", {0, 1});
    words(b, 64, "F10=NXB", {0, 1, 2});
    words(b, 72, "F12=Menu", {0, 1, 2});
    return b;
}

bar alt_bar() {
    bar b = blank_bar();
    separators(b, {4, 9, 13, 20, 25, 31, 38, 45, 51, 58, 67, 73});
    words(b, 0, "Copy", {0});
    words(b, 5, "Move", {0});
    words(b, 10, "Del", {0});
    words(b, 14, "Rename", {0});
    words(b, 21, "View", {0});
    words(b, 26, "Print", {0});
    words(b, 32, "mKdir ", {1});
    words(b, 39, "Attrib", {0});
    words(b, 46, "Lower", {0});
    words(b, 52, "Filter", {0});
    words(b, 59, "Z-Hidden", {0});
    words(b, 68, "G-Exe", {0});
    words(b, 74, "U-Tag ", {0});
    return b;
}

bar ctrl_bar() {
    bar b = blank_bar();
    separators(b, {14, 32, 37, 51, 65, 75});
    words(b, 0, " Z-change attr", {1});
    words(b, 15, "Add(Move)/eXtract", {0, 4, 11});
    words(b, 33, "Park", {0});
    words(b, 38, "T-last screen", {0});
    words(b, 52, "L-Next search", {0});
    words(b, 66, "Enter-Run", {0, 1, 2, 3, 4});
    words(b, 76, "EGA ", {0});
    return b;
}

void bar_disp(pc::crt::runtime& rt, int row, const bar& b) {
    for (int i = 0; i < 80; ++i)
        put_cell(rt, row, i, b.chars[i], b.attrs[i]);
}

void path_row(pc::crt::runtime& rt) {
    for (int i = 0; i < 80; ++i)
        put_cell(rt, row_path, i, ' ', a_label);
    for (int i = 0; i < 4; ++i)
        put_ch(rt, row_path, i, "PATH"[i]);
    for (int i = 0; i < 8; ++i)
        put_ch(rt, row_path, 71 + i, "Volume[]"[i]);
}

void frame(pc::crt::runtime& rt) {
    for (int c = 0; c < 80; ++c) {
        put_cell(rt, row_top, c, line_h2, a_frame);
        put_cell(rt, row_bottom, c, line_h2, a_frame);
    }
    for (int c : column_lines) {
        put_ch(rt, row_top, c, tee_down);
        put_ch(rt, row_bottom, c, tee_up);
        for (int r = list_first; r <= list_last; ++r)
            put_cell(rt, r, c, line_v, a_frame);
    }
}

void disk_template(pc::crt::runtime& rt) {
    static const char text[] =
        "      File      Dir              Byte               (    %)byte free  (   M)    ";
    for (int c = 0; c < 80; ++c) {
        const bool value = c <= 5 || (c >= 10 && c <= 15) || (c >= 19 && c <= 32) ||
                           (c >= 37 && c <= 51) || (c >= 53 && c <= 57) || (c >= 71 && c <= 74);
        put_cell(rt, row_disk, c, text[c], value ? a_value : a_label);
    }
}

void screen_disp(pc::crt::runtime& rt) {
    for (int r = 0; r < 25; ++r)
        for (int c = 0; c < 80; ++c)
            put_cell(rt, r, c, ' ', 0);
    bar_disp(rt, row_status, status_row());
    bar_disp(rt, 0, key_row());
    path_row(rt);
    disk_template(rt);
    frame(rt);
}

void number_at(pc::crt::runtime& rt, int row, int last, unsigned long value, bool commas) {
    int col = last, digits = 0;
    do {
        if (commas && digits && digits % 3 == 0) {
            if (col < 0) return;
            put_ch(rt, row, col--, ',');
        }
        if (col < 0) return;
        put_ch(rt, row, col--, char('0' + value % 10));
        value /= 10;
        ++digits;
    } while (value);
}

// Drive C: whatever drive is current. A drive DOS cannot read (FFFFh sectors
// per cluster) or one without clusters leaves the value cells blank: there
// is no share of an empty total to show.
void mem_disp(pc::crt::runtime& rt) {
    pc::crt::dfree d{};
    rt.getdfree(3, &d);
    if (d.df_sclus == 0xFFFF) return;
    const unsigned long bmem = static_cast<unsigned long>(d.df_sclus) * d.df_bsec;
    const pc::u32 totmem = pc::u32(bmem * d.df_total);
    const pc::u32 avamem = pc::u32(bmem * d.df_avail);
    if (totmem == 0) return;
    const int persent = int(double(avamem) / double(totmem) * 1000.0);

    // The size before its unit from the decimal digits of the total. The
    // forms hold one digit before the point, so the thresholds stand where
    // the next form begins (10,000,000 and 1,000,000,000 bytes) and no
    // leading digit is lost.
    auto d_of = [&](int k) {
        pc::u32 v = totmem;
        while (k--)
            v /= 10;
        return char('0' + v % 10);
    };
    if (totmem >= 1'000'000'000u) {
        put_ch(rt, row_disk, 71, d_of(9));
        put_ch(rt, row_disk, 72, '.');
        put_ch(rt, row_disk, 73, d_of(8));
        put_ch(rt, row_disk, 74, 'G');
    } else if (totmem >= 10'000'000u) {
        put_ch(rt, row_disk, 71, d_of(8));
        put_ch(rt, row_disk, 72, d_of(7));
        put_ch(rt, row_disk, 73, d_of(6));
        put_ch(rt, row_disk, 74, 'M');
    } else {
        put_ch(rt, row_disk, 71, d_of(6));
        put_ch(rt, row_disk, 72, '.');
        put_ch(rt, row_disk, 73, d_of(5));
        put_ch(rt, row_disk, 74, 'M');
    }

    number_at(rt, row_disk, 51, avamem, true);

    // Tenths of a per cent before the '%': 635 reads 63.5. An empty disk
    // (1000) reads 100, whole per cents, as it has no room for its tenths.
    if (persent >= 1000) {
        number_at(rt, row_disk, 56, 100, false);
        return;
    }
    put_ch(rt, row_disk, 56, char('0' + persent % 10));
    if (persent >= 10) {
        put_ch(rt, row_disk, 55, '.');
        put_ch(rt, row_disk, 54, char('0' + persent / 10 % 10));
    }
    if (persent >= 100) put_ch(rt, row_disk, 53, char('0' + persent / 100 % 10));
}

void time_date_disp(pc::crt::runtime& rt) {
    static const char* const mon_str[7] = {"SU", "MO", "TU", "WE", "TH", "FR", "SA"};
    pc::crt::dosdate_t sdate{};
    rt._dos_getdate(&sdate);
    two_digits(rt, row_status, 31, int(sdate.year % 100));
    put_ch(rt, row_status, 33, '-');
    two_digits(rt, row_status, 34, sdate.month);
    put_ch(rt, row_status, 36, '-');
    two_digits(rt, row_status, 37, sdate.day);
    put_ch(rt, row_status, 41, mon_str[sdate.dayofweek % 7][0]);
    put_ch(rt, row_status, 42, mon_str[sdate.dayofweek % 7][1]);

    pc::crt::time stime{};
    rt.gettime(&stime);
    int hour = stime.ti_hour;
    if (hour > 12) {
        hour -= 12;
        put_ch(rt, row_status, 52, 'p');
    } else {
        put_ch(rt, row_status, 52, 'a');
    }
    put_ch(rt, row_status, 53, 'm');
    two_digits(rt, row_status, 44, hour);
    put_ch(rt, row_status, 46, ':');
    two_digits(rt, row_status, 47, stime.ti_min);
    put_ch(rt, row_status, 49, ':');
    two_digits(rt, row_status, 50, stime.ti_sec);
}

int key_state(pc::crt::runtime& rt) {
    pc::crt::REGS r{};
    r.h.ah = get_shift_flags;
    rt.int86(bios_keyboard, &r, &r);
    return r.h.al;
}

// A newly pressed Ctrl or Alt first brings the normal bars (the previous
// poll's flags differ), its own from the next poll on; both together keep
// the normal bars.
bool tb_chang(pc::crt::runtime& rt, int state, int old_state, const bar_set* top,
              const bar_set& bottom) {
    const int keys = ctrl_key | alt_key;
    if (!(state & keys) && !(old_state & keys)) return false;
    const bar* bar_set::*pick = &bar_set::normal;
    if ((state & ctrl_key) && state == old_state && !(old_state & alt_key))
        pick = &bar_set::ctrl;
    else if ((state & alt_key) && state == old_state && !(old_state & ctrl_key))
        pick = &bar_set::alt;
    if (top) bar_disp(rt, 0, *(top->*pick));
    bar_disp(rt, row_status, *(bottom.*pick));
    return true;
}

} // namespace lessons::viewer
