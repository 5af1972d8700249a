// Direct console I/O: keys without echo and the text screen by cells.
#include "pc/crt/runtime.h"

#include <cstdio>

namespace pc::crt {

int runtime::getch() {
    if (pending_scan_ >= 0) {
        const int s = pending_scan_;
        pending_scan_ = -1;
        return s;
    }
    m_.wait_key();
    const u16 w = *m_.keyboard().take();
    const u8 ascii = u8(w), scan = u8(w >> 8);
    // The gray cursor keys of enhanced keyboards report E0h; DOS hands them
    // on as extended keys like their keypad twins.
    if (ascii == 0 || (ascii == 0xE0 && scan != 0)) {
        pending_scan_ = scan;
        return 0;
    }
    return ascii;
}

int runtime::kbhit() {
    if (pending_scan_ >= 0) return 1;
    return m_.poll_key() ? 1 : 0;
}

int runtime::bioskey(int cmd) {
    Regs r;
    r.ah() = u8(cmd);
    m_.interrupt(0x16, r);
    if ((cmd & 0x0F) == 1) return (r.r.x.flags & 0x0040) ? 0 : r.ax();
    if ((cmd & 0x0F) == 2) return r.al();
    return r.ax();
}

namespace {
bool valid_rect(int l, int t, int r, int b) {
    return l >= 1 && t >= 1 && r <= Video::columns && b <= Video::rows && l <= r && t <= b;
}
} // namespace

int runtime::gettext(int left, int top, int right, int bottom, void* dest) {
    if (!valid_rect(left, top, right, bottom)) return 0;
    u8* out = static_cast<u8*>(dest);
    for (int row = top - 1; row < bottom; ++row)
        for (int col = left - 1; col < right; ++col) {
            const Cell c = m_.video().cell(row, col);
            *out++ = c.ch;
            *out++ = c.attr;
        }
    return 1;
}

int runtime::puttext(int left, int top, int right, int bottom, const void* src) {
    if (!valid_rect(left, top, right, bottom)) return 0;
    const u8* in = static_cast<const u8*>(src);
    for (int row = top - 1; row < bottom; ++row)
        for (int col = left - 1; col < right; ++col, in += 2) m_.video().put(row, col, {in[0], in[1]});
    m_.pump();
    return 1;
}

void runtime::gotoxy(int x, int y) {
    if (x < 1 || y < 1 || x > Video::columns || y > Video::rows) return;
    m_.video().set_cursor(y - 1, x - 1);
}

int runtime::wherex() { return m_.video().cursor_col() + 1; }
int runtime::wherey() { return m_.video().cursor_row() + 1; }

void runtime::clrscr() {
    m_.video().scroll_up(0, 0, Video::rows - 1, Video::columns - 1, 0, text_attr_);
    m_.video().set_cursor(0, 0);
    m_.pump();
}

// putch writes with the current text attribute. As in the DOS libraries, LF
// only moves down and CR returns; there is no LF to CR LF translation here.
void runtime::con_char(u8 c) {
    if (c == '\a')
        m_.beep();
    else
        m_.video().teletype(c, text_attr_);
}

int runtime::putch(int c) {
    con_char(u8(c));
    m_.pump();
    return u8(c);
}

int runtime::cputs(const char* s) {
    int last = 0;
    for (; *s; ++s) con_char(u8(last = *s));
    m_.pump();
    return last;
}

int runtime::cprintf(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    const int n = vprint(fmt, ap, true);
    va_end(ap);
    return n;
}

} // namespace pc::crt
