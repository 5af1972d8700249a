// The renderer walks the string once: a '/' goes to the escape hook, a tab
// moves the text position, a byte of 80h or above starts a two-byte
// character whose class picks its glyph routine, any other byte is an
// English glyph. Each glyph routine moves `text_x` by its own width.
#include "libs/hangul/text_render.h"

#include "libs/hangul/effects.h"
#include "libs/hangul/font.h"
#include "libs/hangul/ks.h"
#include "libs/hangul/video.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace hangul {

const char* const color_names[16] = {
    "ZERO",     "BLUE",         "GREEN",    "CYAN",      "RED",        "MAGENTA",
    "BROWN",    "LIGHTGRAY",    "DARKGRAY", "LIGHTBLUE", "LIGHTGREEN", "LIGHTCYAN",
    "LIGHTRED", "LIGHTMAGENTA", "YELLOW",   "WHITE",
};
const char* const attr_names[8] = {"NORMAL", "REVERSE", "DIM",   "SHADOW",
                                   "THREED", "OUTLINE", "UNDER", "BOLD"};

namespace {
constexpr u8 slash = '/', tab = 0x09, newline = 0x0A;
constexpr u8 lead_min = 0x80;
constexpr u16 name_max = 14;
constexpr u16 format_size = 260;
// The work block: a glyph, an all-ones glyph for background cells, and
// one character as a string.
constexpr u16 work_glyph = 0, work_ones = 32, work_char = 64, work_size = 68;

u8 at(far_ptr<char> s, long i) {
    return u8(s[i]);
}

far_ptr<u8> work(hlib& h) {
    if (!h.text.work) {
        h.text.work = h.rt.rt_mem_alloc(work_size);
        if (h.text.work)
            for (u16 k = 0; k < 32; ++k)
                h.text.work[work_ones + k] = 0xFF;
    }
    return h.text.work;
}

// The next tab stop: every 64 pixels, keeping the offset within the 8-pixel
// cell. Left of 0 the cells count down from -1, so a tab still stops at
// the next multiple of 64 instead of overshooting it.
i16 tab_from(i16 x) {
    const int cell = x >> 3; // rounds toward minus infinity
    const int stop = ((cell >> 3) + 1) << 3;
    return i16(x + 8 * (stop - cell));
}

// The writers do not clip: a cell past an edge of the screen would land on
// the far side of it (the next pixel row on the VGA, another bank on the
// Hercules card). A character whose cell does not lie wholly on the screen
// is therefore not drawn; the text position moves on as if it were.
bool on_screen(hlib& h, i16 x, i16 y, int width) {
    const int rows = 16 * h.fx.height_factor;
    return x >= h.st.scr_x1 && y >= h.st.scr_y1 && x + width - 1 <= h.st.scr_x2 &&
           y + rows - 1 <= h.st.scr_y2;
}

int scaled(hlib& h, int width) {
    return width << (h.fx.width_factor - 1);
}

bool named(const char* name, const char* const* table, int n, int& k) {
    for (k = 0; k < n; ++k)
        if (std::strcmp(name, table[k]) == 0) return true;
    return false;
}

void as_text(hlib& h, far_ptr<char> s, u16& i) {
    f_draw_eng(h, s, i);
    i = u16(i + 1);
}
} // namespace

far_ptr<u8> h_glyph_buf(hlib& h) {
    const far_ptr<u8> w = work(h);
    return w ? w + work_glyph : w;
}

void h_text_render(hlib& h, i16 x, i16 y, far_ptr<char> s) {
    h.text.text_x = x;
    h.text.text_y = y;
    // A parameter that is not text reaches here as no string at all.
    if (!s) return;
    if (h.st.ks_mode) f_str_to_johab(s);
    for (u16 i = 0; at(s, i) != 0;) {
        const u8 c = at(s, i);
        if (c == slash) {
            h.text.escape_hook(h, s, i);
        } else if (c == tab) {
            h.text.text_x = tab_from(h.text.text_x);
            ++i;
        } else if (c >= lead_min) {
            // A lead byte without its trail ends the text: nothing is read
            // past the terminator.
            if (at(s, i + 1) == 0) break;
            const int w = scaled(h, 16);
            if (!on_screen(h, h.text.text_x, y, w))
                h.text.text_x = i16(h.text.text_x + w);
            else if (h.text.user_font_on && f_is_user(s, i))
                f_draw_user(h, s, i);
            else if (h.text.symbol_font_on && f_is_symbol(s, i))
                h.text.symbol_hook(h, s, i);
            else if (h.text.hanja_font_on && f_is_hanja(s, i))
                h.text.hanja_hook(h, s, i);
            else
                f_draw_hangul(h, s, i);
            i = u16(i + 2);
        } else {
            const int w = scaled(h, 8);
            if (on_screen(h, h.text.text_x, y, w))
                f_draw_eng(h, s, i);
            else
                h.text.text_x = i16(h.text.text_x + w);
            ++i;
        }
    }
    if (h.st.ks_mode) f_str_to_ks(s);
}

void h_text_here(hlib& h, far_ptr<char> s) {
    h_text_render(h, h.text.text_x, h.text.text_y, s);
}

u16 h_text_draw(hlib& h, i16 x, i16 y, far_ptr<char> s) {
    if (!s) return 0;
    const u16 len = rt::MenuRuntime::rt_str_len(s);
    const far_ptr<u8> w = work(h);
    if (!w) return len;
    const far_ptr<char> one = h.crt.MK_FP(w.seg(), u16(w.off() + work_char));
    const u16 wf = h.fx.width_factor == 3 ? 4 : h.fx.width_factor;
    const u8 bg = h.text_bg;
    i16 px = x, py = y;
    for (u16 i = 0; i < len;) {
        const u8 c = at(s, i);
        if (c >= lead_min) {
            if (i + 1 >= len) break; // the trail byte is missing
            h.text.narrow_glyph = 0;
            h_bg_cell16(h, px, py, bg);
            one[0] = char(c);
            one[1] = s[i + 1];
            one[2] = 0;
            h_text_render(h, px, py, one);
            px = i16(px + 16 * wf);
            i = u16(i + 2);
        } else if (c == newline) {
            px = 0;
            py = i16(py + 16);
            ++i;
        } else if (c == tab) {
            px = tab_from(px);
            ++i;
        } else {
            h.text.narrow_glyph = 1;
            h_bg_cell8(h, px, py, bg);
            one[0] = char(c);
            one[1] = 0;
            h_text_render(h, px, py, one);
            px = i16(px + 8 * wf);
            ++i;
        }
    }
    return len;
}

void h_say_color(hlib& h, i16 x, i16 y, far_ptr<char> s, u16 colour) {
    const u8 fg = h.text_fg;
    h.text_fg = u8(colour);
    h_text_render(h, x, y, s);
    h.text_fg = fg;
}

void h_say_colors(hlib& h, i16 x, i16 y, far_ptr<char> s, u16 fg, u16 bg) {
    const u8 old_fg = h.text_fg, old_bg = h.text_bg;
    h.text_fg = u8(fg);
    h.text_bg = u8(bg);
    h_text_draw(h, x, y, s);
    h.text_fg = old_fg;
    h.text_bg = old_bg;
}

void h_say_on_bg(hlib& h, i16 x, i16 y, far_ptr<char> s, u16 bg) {
    h_say_colors(h, x, y, s, h.text_fg, bg);
}

void h_say_shadowed(hlib& h, i16 x, i16 y, far_ptr<char> s, u16 fg, u16 shadow, i16 d) {
    h_say_color(h, i16(x + d), i16(y + d), s, shadow);
    h_say_color(h, x, y, s, fg);
}

namespace {
void vprint_at(hlib& h, i16 x, i16 y, const char* format, va_list ap) {
    char text[format_size];
    // The buffer holds 259 characters and the terminator; longer output
    // is cut there rather than written past it.
    const int n = std::vsnprintf(text, sizeof text, format, ap);
    if (n < 0) return;
    const u16 len = u16(std::strlen(text));
    const far_ptr<u8> buf = h.rt.rt_mem_alloc(format_size);
    if (!buf) return;
    for (u16 k = 0; k <= len; ++k)
        buf[k] = u8(text[k]);
    h_text_draw(h, x, y, h.crt.MK_FP(buf.seg(), buf.off()));
    h.rt.rt_mem_free(buf);
}
} // namespace

void h_printf_at(hlib& h, i16 x, i16 y, const char* format, ...) {
    va_list ap;
    va_start(ap, format);
    vprint_at(h, x, y, format, ap);
    va_end(ap);
}

void h_printf(hlib& h, const char* format, ...) {
    va_list ap;
    va_start(ap, format);
    vprint_at(h, h.text.text_x, h.text.text_y, format, ap);
    va_end(ap);
}

// The cell says which kind it is, so the scaled writer sizes it right
// whoever calls.
void h_bg_cell16(hlib& h, i16 x, i16 y, u16 colour) {
    const far_ptr<u8> w = work(h);
    h.text.narrow_glyph = 0;
    if (w && on_screen(h, x, y, scaled(h, 16))) f_put_wide(h, x, y, w + work_ones, colour);
}
void h_bg_cell8(hlib& h, i16 x, i16 y, u16 colour) {
    const far_ptr<u8> w = work(h);
    h.text.narrow_glyph = 1;
    if (w && on_screen(h, x, y, scaled(h, 8))) f_put_narrow(h, x, y, w + work_ones, colour);
}

void h_escapes_install(hlib& h) {
    h.text.escape_hook = h_escape_parser;
    h.text.escapes_on = 1;
}

void h_escape_default(hlib& h, far_ptr<char> s, u16& i) {
    as_text(h, s, i);
}

void h_escape_parser(hlib& h, far_ptr<char> s, u16& i) {
    if (!h.text.escapes_on) return as_text(h, s, i);
    const u8 letter = at(s, i + 1);
    if (letter == 0) {
        i = u16(i + 1);
        return;
    }
    if (letter == slash) {
        f_draw_eng(h, s, i);
        i = u16(i + 2);
        return;
    }
    char name[name_max + 1] = {};
    u16 j = u16(i + 2), n = 0;
    while (at(s, j) != 0 && at(s, j) != slash && n < name_max)
        name[n++] = char(at(s, j++));
    if (at(s, j) != slash) return as_text(h, s, i);
    int k = 0;
    switch (letter) {
    case 'S':
    case 's':
        f_set_scale_w(h, i16(name[0] - '0'));
        f_set_scale_h(h, i16(name[1] - '0'));
        break;
    case 'A':
    case 'a':
        if (!named(name, attr_names, 8, k)) return as_text(h, s, i);
        h.fx.attr_narrow = h.fx.attr_wide = u8(1 << k);
        break;
    case 'C':
    case 'c':
        if (!named(name, color_names, 16, k)) return as_text(h, s, i);
        h.text_fg = h.herc_flag ? 0 : u8(k);
        break;
    default:
        return as_text(h, s, i);
    }
    i = u16(j + 1);
}

u16 f_draw_hangul_hook(hlib& h, far_ptr<char> s, u16 i) {
    const i16 x = h.text.text_x;
    f_draw_hangul(h, s, i);
    return u16(h.text.text_x - x);
}

u16 f_call_hanja(hlib& h, far_ptr<char> s, u16 i) {
    return h.text.hanja_hook(h, s, i);
}
u16 f_call_graph(hlib& h, far_ptr<char> s, u16 i) {
    return h.text.symbol_hook(h, s, i);
}
void h_call_escape(hlib& h, far_ptr<char> s, u16& i) {
    h.text.escape_hook(h, s, i);
}

u16 f_is_user(far_ptr<char> s, u16 i) {
    return at(s, i) == 0xD4 && at(s, i + 1) >= 0x80;
}

u16 f_is_symbol(far_ptr<char> s, u16 i) {
    static constexpr u8 pairs[7][2] = {{0xD4, 0x80}, {0xD9, 0x31}, {0xDA, 0x31}, {0xDB, 0x31},
                                       {0xDC, 0x31}, {0xDD, 0x31}, {0xDE, 0x31}};
    const u8 lead = at(s, i), trail = at(s, i + 1);
    for (const auto& p : pairs)
        if (lead == p[0] && trail >= p[1]) return 1;
    return 0;
}

u16 f_is_hanja(far_ptr<char> s, u16 i) {
    const u8 lead = at(s, i), trail = at(s, i + 1);
    return lead >= 0xE0 && lead <= 0xFA &&
           ((trail >= 0x31 && trail <= 0x7E) || (trail >= 0x91 && trail <= 0xFE));
}

u16 h_dbcs_half(hlib& h, far_ptr<char> s, i16 n) {
    return h.st.ks_mode ? h_half_back(s, n) : h_half_fwd(s, n);
}

// Positions past the terminator are not part of the string: they are
// neither read nor counted as halves of a character.
u16 h_half_fwd(far_ptr<char> s, i16 n) {
    if (!s || n <= 0 || int(n) > int(rt::MenuRuntime::rt_str_len(s))) return 0;
    u16 last = 0;
    for (i16 p = 1; p <= n;) {
        if (at(s, p - 1) & 0x80) {
            if (p + 1 == n) return 2;
            p = i16(p + 2);
            last = 1;
        } else {
            ++p;
            last = 0;
        }
    }
    return last;
}

u16 h_half_back(far_ptr<char> s, i16 n) {
    if (!s || n <= 0 || int(n) > int(rt::MenuRuntime::rt_str_len(s))) return 0;
    u16 count = 0;
    for (i16 p = n; p >= 1 && (at(s, p - 1) & 0x80); --p)
        ++count;
    return count == 0 ? 0 : count % 2 ? 1 : 2;
}

} // namespace hangul
