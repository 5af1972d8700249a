// The dialog toolkit: masked text, framed boxes with a title row and a
// shadow, the dissolve step, and the Yes/No, error, file-name and date/time
// boxes. Every box saves the rectangle it covers with gettext (1-based
// inclusive corners, two bytes a cell) and puts it back before it returns.
#include "programs/quor/quor.h"

#include <cctype>
#include <cstring>
#include <vector>

namespace filemgr {

namespace {
constexpr char ch_vert = char(179), ch_horiz = char(196);
constexpr char ch_ul = char(218), ch_ur = char(191), ch_ll = char(192), ch_lr = char(217);

constexpr int box_at = 0x6F, title_at = 0xF0, shadow_at = 0x08, button_at = 0x07, hot_at = 0x6E,
              field_at = 0x7F, field_cur_at = 0x8F, error_at = 0x4F;
constexpr int hot_colour = 14, message_colour = 15;

constexpr u32 demo_count = 2'000'000, dissolve_count = 10'000;
constexpr i32 watch_polls = 50'000, last_poll = 52'000;

constexpr int field_len = 12;

// A saved screen rectangle in gettext's layout.
std::vector<char> area(int left, int top, int right, int bottom) {
    return std::vector<char>(std::size_t((right - left + 1) * (bottom - top + 1) * 2));
}
} // namespace

void quor::demo_pause() {
    if (old_ran > 3) busy(demo_count);
}

int quor::dialog_key(bool& ext) {
    int c = getch();
    ext = c == 0;
    if (ext) c = getch();
    return c;
}

// The entry fields take every key as an extended one while the
// demonstration feeds them, so its cursor letters move and type nothing.
int quor::field_key(bool& ext) {
    const int c = dialog_key(ext);
    if (old_ran > 3) {
        demo_pause();
        ext = true;
    }
    return c;
}

// Index i from 0 to the text's length, its terminator included, so the cell
// after the text shows character 0. The mask is read only up to its own end:
// a text longer than its mask gets no highlight past it.
void quor::str_disp(int mx, int my, const char* mdisp, const char* matt, int rcolor) {
    const int n = int(std::strlen(mdisp));
    bool mask_left = true;
    for (int i = 0; i <= n; ++i) {
        put_ch(my, mx + i, mdisp[i]);
        if (mask_left && matt[i] == 0) mask_left = false;
        if (mask_left && matt[i] == '1') put_at(my, mx + i, (get_at(my, mx + i) & 0xF0) | rcolor);
    }
}

void quor::box_disp(int posx1, int posy1, int posx2, int posy2, const char* mtitle, int bc,
                    int tc) {
    for (int r = posx1; r < posx2; ++r)
        for (int c = posy1; c < posy2; ++c) {
            put_ch(r, c, ' ');
            put_at(r, c, bc);
        }
    for (int r = posx1 + 1; r <= posx2 - 2; ++r) {
        put_ch(r, posy1, ch_vert);
        put_ch(r, posy2 - 1, ch_vert);
    }
    const int tlen = int(std::strlen(mtitle));
    for (int c = posy1 + 1, k = 0; c <= posy2 - 2; ++c, ++k) {
        put_ch(posx1, c, ch_horiz);
        put_ch(posx2 - 1, c, ch_horiz);
        put_at(posx1 + 1, c, tc);
        if (k <= tlen) put_ch(posx1 + 1, c, mtitle[k]);
    }
    put_ch(posx1, posy1, ch_ul);
    put_ch(posx1, posy2 - 1, ch_ur);
    put_ch(posx2 - 1, posy1, ch_ll);
    put_ch(posx2 - 1, posy2 - 1, ch_lr);
    for (int r = posx1 + 1; r <= posx2 - 1; ++r)
        put_at(r, posy2, shadow_at);
    for (int c = posy1 + 1; c <= posy2; ++c)
        put_at(posx2, c, shadow_at);
}

// One random cell of the saved rectangle back onto the screen; the column is
// drawn before the row.
int quor::box_rest(const char* mem, int left, int top, int right, int bottom) {
    const i32 w = right - left + 1, h = bottom - top + 1;
    const i32 x = i32(rand()) * w / 32768;
    const i32 y = i32(rand()) * h / 32768;
    const char* cell = mem + (y * w + x) * 2;
    put_ch(top - 1 + y, left - 1 + x, cell[0]);
    put_at(top - 1 + y, left - 1 + x, u8(cell[1]));
    return 0;
}

// The Yes and No buttons of row 11 that the question boxes share: the
// chosen one in 07h, the other in the box colour with its hot letter. They
// are first drawn with No chosen.
void quor::yn_buttons(bool yes) {
    for (int c = 30; c <= 38; ++c)
        put_at(11, c, yes ? button_at : box_at);
    for (int c = 41; c <= 49; ++c)
        put_at(11, c, yes ? box_at : button_at);
    if (yes)
        put_at(11, 44, hot_at);
    else
        put_at(11, 33, hot_at);
}

void quor::yn_first() {
    str_disp(31, 11, "  Yes  ", "  1    ", hot_colour);
    str_disp(42, 11, "  No   ", "  1    ", hot_colour);
    for (int c = 41; c <= 49; ++c)
        put_at(11, c, button_at);
}

int quor::ask_yn(const char* title) {
    auto save = area(25, 8, 56, 14);
    gettext(25, 8, 56, 14, save.data());
    box_disp(8, 25, 13, 55, title, box_at, title_at);
    yn_first();
    auto buttons = [&](bool yes) { yn_buttons(yes); };

    int answer = 0;
    for (;;) {
        bool ext;
        const int key = dialog_key(ext);
        demo_pause();
        if (key == ascii::enter) break;
        if (key == ascii::esc) {
            answer = 0;
            break;
        }
        if (key == scan::up || key == scan::left || key == 'Y' || key == 'y') {
            buttons(true);
            answer = 1;
        } else if (key == scan::right || key == scan::down || key == 'N' || key == 'n') {
            buttons(false);
            answer = 2;
        }
    }
    puttext(25, 8, 56, 14, save.data());
    return answer;
}

// The box dissolves by itself unless a key comes first: polls 1 to 50,000
// only watch the keyboard, the next 2,001 each put back one cell, and the
// poll after that ends the wait.
void quor::message(const char* mess_str) {
    auto save = area(21, 9, 61, 14);
    gettext(21, 9, 61, 14, save.data());
    box_disp(8, 20, 13, 60, "         Error   Message      ", error_at, title_at);
    str_disp(25, 11, mess_str, "11111111111111111111111111111111111111", message_colour);
    bool key = false;
    for (i32 n = 0;;) {
        if (kbhit()) {
            key = true;
            break;
        }
        if (n > last_poll) break;
        ++n;
        if (n > watch_polls) {
            busy(dissolve_count);
            box_rest(save.data(), 21, 9, 61, 14);
        }
    }
    if (key) getch();
    puttext(21, 9, 61, 14, save.data());
}

bool one_name(const char* name) {
    // The punctuation DOS allows in names besides letters and digits.
    static constexpr char extra[] = "!#$%&'()-@^_`{}~";
    const char* dot = std::strchr(name, '.');
    const std::size_t base = dot ? std::size_t(dot - name) : std::strlen(name);
    const std::size_t ext = dot ? std::strlen(dot + 1) : 0;
    if (base < 1 || base > 8 || ext > 3) return false;
    for (const char* p = name; *p; ++p) {
        if (p == dot) continue;
        const u8 c = u8(*p);
        if (!std::isalnum(c) && !std::strchr(extra, c)) return false;
    }
    return true;
}

// A 12-character field, always inserting. `resu` takes 13 bytes.
int quor::file_edit(char* resu, const char* file_name, const char* title) {
    auto save = area(30, 8, 51, 15);
    gettext(30, 8, 51, 15, save.data());
    box_disp(8, 30, 14, 50, title, box_at, title_at);

    // The initial text is taken up to the field's length.
    int n = 0;
    while (n < field_len && file_name[n])
        ++n;
    std::memcpy(resu, file_name, std::size_t(n));
    std::memset(resu + n, ' ', std::size_t(field_len - n));
    resu[field_len] = 0;
    int pos = 0;

    auto draw = [&] {
        for (int k = 0; k < field_len; ++k) {
            put_ch(11, 34 + k, resu[k]);
            put_at(11, 34 + k, field_at);
        }
        put_at(11, 34 + pos, field_cur_at);
        gotoxy(34 + pos + 1, 12);
    };
    auto insert = [&](char c) {
        for (int k = field_len - 1; k > pos; --k)
            resu[k] = resu[k - 1];
        resu[pos] = c;
        if (pos < field_len - 1) ++pos;
    };
    auto remove_after = [&] {
        for (int k = pos; k < field_len - 1; ++k)
            resu[k] = resu[k + 1];
        resu[field_len - 1] = ' ';
    };

    draw();
    int key;
    for (;;) {
        bool ext;
        key = field_key(ext);
        if (key == ascii::enter || key == ascii::esc) break;
        if (key == ascii::backspace) {
            if (pos > 0) {
                --pos;
                remove_after();
            }
        } else if (key == ' ') {
            insert(' ');
        } else if (ext) {
            if (key == scan::home) pos = 0;
            if (key == scan::left && pos > 0) --pos;
            if (key == scan::right && pos < field_len - 1) ++pos;
            if (key == scan::end) {
                int last = field_len - 1;
                while (last >= 0 && resu[last] == ' ')
                    --last;
                pos = last + 1 > field_len - 1 ? field_len - 1 : last + 1;
            }
            if (key == scan::del) remove_after();
        } else if (key >= 33 && key <= 126) {
            insert(char(key >= 97 ? key - 32 : key));
        }
        draw();
    }
    gotoxy(1, 1);
    int end = field_len;
    while (end > 0 && resu[end - 1] == ' ')
        --end;
    resu[end] = 0;
    puttext(30, 8, 51, 15, save.data());
    return key == ascii::enter ? 1 : -1;
}

// Overtype over YYYY-MM-DD (mode 1) or hh:mm:ss; the separators stay.
int quor::date_time_edit(char* resu, int mode) {
    auto save = area(30, 8, 51, 15);
    gettext(30, 8, 51, 15, save.data());
    box_disp(8, 30, 14, 50, mode == 1 ? "    New   Date   " : "    New   Time   ", box_at,
             title_at);
    const int start = mode == 1 ? 35 : 36;
    const int last = mode == 1 ? 9 : 7;
    int pos = 0;

    auto draw = [&] {
        for (int k = 0; k <= last; ++k) {
            put_ch(11, start + k, resu[k]);
            put_at(11, start + k, field_at);
        }
        put_at(11, start + pos, field_cur_at);
    };

    draw();
    int key;
    for (;;) {
        bool ext;
        key = field_key(ext);
        if (key == ascii::enter || key == ascii::esc) break;
        // K and M move as Left and Right do, and as letters are then
        // written too.
        if (key == scan::left && pos > 0) --pos;
        if (key == scan::right && pos < last) ++pos;
        if (!ext && key >= 33 && key <= 126) {
            if (resu[pos] != '-' && resu[pos] != ':') resu[pos] = char(key);
            if (pos < last) ++pos;
        }
        draw();
    }
    puttext(30, 8, 51, 15, save.data());
    return key == ascii::enter ? 1 : -1;
}

} // namespace filemgr
