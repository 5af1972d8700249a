#include "pc/front/term_render.h"

#include "pc/front/cp437.h"

#include <algorithm>
#include <array>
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
constexpr int fg_code(int c) { return c < 8 ? 30 + ansi[c] : 90 + ansi[c - 8]; }
constexpr int bg_code(int c) { return c < 8 ? 40 + ansi[c] : 100 + ansi[c - 8]; }

// A few bytes of output kept ready, copied four at a time.
struct Piece {
    char b[4];
    u8 n;
};
char* put(char* p, const Piece& s) {
    std::memcpy(p, s.b, sizeof s.b);
    return p + s.n;
}
constexpr Piece decimal(int n) {
    Piece s{};
    if (n >= 100) s.b[s.n++] = char('0' + n / 100);
    if (n >= 10) s.b[s.n++] = char('0' + n / 10 % 10);
    s.b[s.n++] = char('0' + n % 10);
    return s;
}
template <int (*code)(int)> constexpr std::array<Piece, 16> colour_pieces() {
    std::array<Piece, 16> t{};
    for (int c = 0; c < 16; ++c) t[std::size_t(c)] = decimal(code(c));
    return t;
}
constexpr auto fg_pieces = colour_pieces<fg_code>();
constexpr auto bg_pieces = colour_pieces<bg_code>();
constexpr Piece reset_piece = decimal(0), blink_piece = decimal(5), steady_piece = decimal(25);

// Each character byte's glyph in UTF-8.
const std::array<Piece, 256> glyph_pieces = [] {
    std::array<Piece, 256> t{};
    for (int c = 0; c < 256; ++c) {
        const std::string_view g = cp437_utf8(u8(c));
        std::memcpy(t[std::size_t(c)].b, g.data(), g.size());
        t[std::size_t(c)].n = u8(g.size());
    }
    return t;
}();

// Select graphic rendition: only the parts that change; from unknown
// colours, a reset first. Written at p (at most 16 bytes); returns the end.
char* put_sgr(char* p, int from, int to) {
    const int fg = to & 0x0F, bg = (to >> 4) & 0x0F;
    const bool blink = to & sgr_blink;
    *p++ = '\x1b';
    *p++ = '[';
    bool first = true;
    auto part = [&](const Piece& s) {
        if (!first) *p++ = ';';
        first = false;
        p = put(p, s);
    };
    if (from < 0) {
        part(reset_piece);
        if (blink) part(blink_piece);
        part(fg_pieces[std::size_t(fg)]);
        part(bg_pieces[std::size_t(bg)]);
    } else {
        if (blink != bool(from & sgr_blink)) part(blink ? blink_piece : steady_piece);
        if (fg != (from & 0x0F)) part(fg_pieces[std::size_t(fg)]);
        if (bg != ((from >> 4) & 0x0F)) part(bg_pieces[std::size_t(bg)]);
    }
    *p++ = 'm';
    return p;
}

// CSI n <final>, with n left out when it is 1 (the default).
std::string csi_n(int n, char final) {
    std::string s = "\x1b[";
    if (n != 1) append_num(s, n);
    s += final;
    return s;
}

// Cells and moves are written into a buffer of its own and go to `out` in
// pieces of a few kilobytes: appending to the string byte by byte would cost
// more than working the bytes out.
class Painter {
  public:
    Painter(std::string& out, Shown& st, const Frame& next) : out_(out), st_(st), next_(next) {}
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;
    ~Painter() { flush(); }

    void flush() {
        out_.append(buf_, std::size_t(pos_ - buf_));
        pos_ = buf_;
    }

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
        if (std::size_t(buf_ + sizeof buf_ - pos_) < best.size()) flush();
        pos_ = std::copy(best.begin(), best.end(), pos_);
        st_.row = r;
        st_.col = c;
    }

    void cell(int r, int c) {
        if (buf_ + sizeof buf_ - pos_ < per_cell) flush();
        if (r != st_.row || c != st_.col) move(r, c);
        const std::size_t i = std::size_t(r * columns + c) * 2;
        const int sgr = sgr_of(next_.page[i + 1], next_.blink);
        if (sgr != st_.sgr) {
            pos_ = put_sgr(pos_, st_.sgr, sgr);
            st_.sgr = sgr;
        }
        pos_ = put(pos_, glyph_pieces[next_.page[i]]);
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

    // The most one cell writes: a move, the colours, the glyph.
    static constexpr std::ptrdiff_t per_cell = 64;
    std::string& out_;
    Shown& st_;
    const Frame& next_;
    char buf_[4096];
    char* pos_ = buf_;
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

void render(std::optional<Shown>& shown, const Frame& next, std::string& out) {
    // Nothing known: every cell is drawn, and the cursor hidden first.
    const bool known = shown.has_value();
    if (!known) {
        shown.emplace();
        shown->cursor_on = true;
    }
    Shown& st = *shown;
    const Frame& before = st.frame; // meaningful only when known
    // A change of the blink switch recolours every cell with bit 7 set.
    const bool full = !known || before.blink != next.blink;
    constexpr std::size_t row_bytes = columns * 2;
    auto same_row = [&](int r) {
        const std::size_t start = std::size_t(r) * row_bytes;
        return std::memcmp(&before.page[start], &next.page[start], row_bytes) == 0;
    };
    int first = 0; // the first row to draw
    if (!full)
        while (first < rows && same_row(first)) ++first;
    const bool changed = first < rows;

    if (changed) {
        // The cursor is hidden while cells are drawn. When it stays where it
        // is, DEC save/restore cursor brings it (and the colours) back in 4
        // bytes.
        const bool stays = known && st.cursor_on && next.cursor_visible &&
                           st.row == next.cursor_row && st.col == next.cursor_col;
        const int saved_row = st.row, saved_col = st.col, saved_sgr = st.sgr;
        if (st.cursor_on) {
            out += hide_cursor;
            st.cursor_on = false;
        }
        if (stays) out += save_cursor;
        out.reserve(out.size() + (full ? 12000 : 64));
        Painter p(out, st, next);
        for (int r = first; r < rows; ++r) {
            if (!full && r > first && same_row(r)) continue;
            const std::size_t start = std::size_t(r) * row_bytes;
            for (int c = 0; c < columns; ++c) {
                const std::size_t i = start + std::size_t(c) * 2;
                if (full || before.page[i] != next.page[i] || before.page[i + 1] != next.page[i + 1])
                    p.cell(r, c);
            }
        }
        p.flush();
        if (stays) {
            out += restore_cursor;
            st.row = saved_row;
            st.col = saved_col;
            st.sgr = saved_sgr;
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
}

Rendered render(const Shown* before, const Frame& next) {
    std::optional<Shown> shown;
    if (before) shown = *before;
    Rendered result;
    render(shown, next, result.bytes);
    result.shown = std::move(*shown);
    return result;
}

} // namespace pc::front
