#include "pc/front/term_render.h"

#include "pc/front/cp437.h"

#include <cstring>
#include <optional>

namespace pc::front {

namespace {

constexpr int columns = Video::columns, rows = Video::rows;

// The CGA colour order (black, blue, green, cyan, red, magenta, brown, grey)
// as ANSI colour numbers (black, red, green, yellow, blue, magenta, cyan, white).
constexpr int ansi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// The terminal's colours as one number: foreground 0-15, background 0-15
// shifted by 4, blinking at bit 8. With blinking on, attribute bit 7 blinks
// and the background has only the eight dark colours, as on the adapter.
constexpr int sgr_blink = 0x100;
int sgr_of(u8 attr, bool blink) {
    if (blink) return (attr & 0x7F) | ((attr & 0x80) ? sgr_blink : 0);
    return attr;
}

void append_num(std::string& out, int n) {
    char tmp[12];
    int len = 0;
    do {
        tmp[len++] = char('0' + n % 10);
        n /= 10;
    } while (n);
    while (len) out += tmp[--len];
}

// SGR 30-37 / 90-97 for the foreground, 40-47 / 100-107 for the background.
int fg_code(int c) { return c < 8 ? 30 + ansi[c] : 90 + ansi[c - 8]; }
int bg_code(int c) { return c < 8 ? 40 + ansi[c] : 100 + ansi[c - 8]; }

// Select graphic rendition: only the parts that change; from unknown
// colours, a reset first.
void set_sgr(std::string& out, int from, int to) {
    if (from == to) return;
    const int fg = to & 0x0F, bg = (to >> 4) & 0x0F;
    const bool blink = to & sgr_blink;
    out += "\x1b[";
    bool first = true;
    auto part = [&](int code) {
        if (!first) out += ';';
        first = false;
        append_num(out, code);
    };
    if (from < 0) {
        part(0);
        if (blink) part(5);
        part(fg_code(fg));
        part(bg_code(bg));
    } else {
        if (blink != bool(from & sgr_blink)) part(blink ? 5 : 25);
        if (fg != (from & 0x0F)) part(fg_code(fg));
        if (bg != ((from >> 4) & 0x0F)) part(bg_code(bg));
    }
    out += 'm';
}

// CSI n <final>, with n left out when it is 1 (the default).
std::string csi_n(int n, char final) {
    std::string s = "\x1b[";
    if (n != 1) append_num(s, n);
    s += final;
    return s;
}

class Painter {
  public:
    Painter(std::string& out, Shown& st, const Frame& next) : out_(out), st_(st), next_(next) {}

    // Moves the terminal's cursor to (r, c) the shortest way we know.
    void move(int r, int c) {
        const int r0 = st_.row, c0 = st_.col;
        if (r == r0 && c == c0) return;
        std::string best = "\x1b[";
        if (r || c) append_num(best, r + 1);
        if (c) {
            best += ';';
            append_num(best, c + 1);
        }
        best += 'H';
        auto consider = [&](std::optional<std::string> s) {
            if (s && s->size() < best.size()) best = std::move(*s);
        };
        if (r0 >= 0 && c0 >= 0) {
            const bool inside = c0 < columns; // relative moves are safe from here
            if (r == r0) {
                consider(c == 0 ? std::string("\r") : csi_n(c + 1, 'G'));
                if (inside && c > c0) {
                    consider(csi_n(c - c0, 'C'));
                    consider(rewrite(r, c0, c));
                }
                if (inside && c < c0) consider(csi_n(c0 - c, 'D'));
            } else if (c == 0 && r > r0 && r - r0 <= 4) {
                std::string s(1, '\r');
                s.append(std::size_t(r - r0), '\n');
                consider(std::move(s));
            } else if (inside && c == c0) {
                consider(r > r0 ? csi_n(r - r0, 'B') : csi_n(r0 - r, 'A'));
            }
        }
        out_ += best;
        st_.row = r;
        st_.col = c;
    }

    void cell(int r, int c) {
        move(r, c);
        const std::size_t i = std::size_t(r * columns + c) * 2;
        const int sgr = sgr_of(next_.page[i + 1], next_.blink);
        set_sgr(out_, st_.sgr, sgr);
        st_.sgr = sgr;
        append_utf8(out_, next_.page[i]);
        ++st_.col; // at the last column it stays past the end
    }

  private:
    // Writing the unchanged cells again moves right too; it is worth it
    // when they are few and in the colours already selected.
    std::optional<std::string> rewrite(int r, int from, int to) const {
        if (st_.sgr < 0 || to - from > 4) return std::nullopt;
        std::string s;
        for (int c = from; c < to; ++c) {
            const std::size_t i = std::size_t(r * columns + c) * 2;
            if (sgr_of(next_.page[i + 1], next_.blink) != st_.sgr) return std::nullopt;
            append_utf8(s, next_.page[i]);
        }
        return s;
    }

    std::string& out_;
    Shown& st_;
    const Frame& next_;
};

constexpr std::string_view hide_cursor = "\x1b[?25l", show_cursor = "\x1b[?25h";
constexpr std::string_view save_cursor = "\x1b" "7", restore_cursor = "\x1b" "8";

} // namespace

Frame capture(const Video& v) {
    Frame f;
    std::memcpy(f.page.data(), v.page(), f.page.size());
    f.blink = v.blink();
    f.cursor_row = v.cursor_row();
    f.cursor_col = v.cursor_col();
    // DOS programs also hide the cursor by moving it off the page.
    f.cursor_visible = v.cursor_visible() && f.cursor_row >= 0 && f.cursor_row < rows &&
                       f.cursor_col >= 0 && f.cursor_col < columns;
    return f;
}

Rendered render(const Shown* before, const Frame& next) {
    Rendered result;
    std::string& out = result.bytes;
    Shown& st = result.shown;
    if (before) {
        st = *before;
    } else {
        st.cursor_on = true; // unknown: hide it before drawing
    }
    // A change of the blink switch recolours every cell with bit 7 set.
    const bool full = !before || before->frame.blink != next.blink;
    const bool changed = full || before->frame.page != next.page;

    if (changed) {
        // The cursor is hidden while cells are drawn. When it stays where it
        // is, DEC save/restore cursor brings it (and the colours) back in 4
        // bytes.
        const bool stays = before && st.cursor_on && next.cursor_visible &&
                           st.row == next.cursor_row && st.col == next.cursor_col;
        const Shown saved = st;
        if (st.cursor_on) {
            out += hide_cursor;
            st.cursor_on = false;
        }
        if (stays) out += save_cursor;
        out.reserve(full ? 12000 : 64);
        Painter p(out, st, next);
        constexpr std::size_t row_bytes = columns * 2;
        for (int r = 0; r < rows; ++r) {
            const std::size_t start = std::size_t(r) * row_bytes;
            if (!full && std::memcmp(&before->frame.page[start], &next.page[start], row_bytes) == 0)
                continue;
            for (int c = 0; c < columns; ++c) {
                const std::size_t i = std::size_t(r * columns + c) * 2;
                if (full || before->frame.page[i] != next.page[i] ||
                    before->frame.page[i + 1] != next.page[i + 1])
                    p.cell(r, c);
            }
        }
        if (stays) {
            out += restore_cursor;
            st.row = saved.row;
            st.col = saved.col;
            st.sgr = saved.sgr;
        }
    }
    if (next.cursor_visible) {
        Painter(out, st, next).move(next.cursor_row, next.cursor_col);
        if (!st.cursor_on) out += show_cursor;
        st.cursor_on = true;
    } else if (st.cursor_on) {
        out += hide_cursor;
        st.cursor_on = false;
    }
    st.frame = next;
    return result;
}

} // namespace pc::front
