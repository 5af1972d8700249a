#include "pc/front/term_render.h"

#include "pc/front/cp437.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

using pc::front::Frame;
using pc::front::render;
using pc::front::Shown;

// A terminal that understands what the renderer may send (cursor moves,
// SGR colours, cursor show/hide and save/restore, UTF-8), so that tests
// check what a person would see rather than the bytes.
class MiniTerm {
  public:
    struct Cell {
        char32_t ch = U'?';
        int fg = -1, bg = -1;
        bool blink = false;
    };
    Cell cells[25][80];
    int row = 0, col = 0;
    bool cursor_on = true;

    void feed(std::string_view s) {
        for (std::size_t i = 0; i < s.size();) {
            const unsigned char b = static_cast<unsigned char>(s[i]);
            if (b == 0x1B) {
                i = escape(s, i);
            } else if (b == '\r') {
                col = 0, ++i;
            } else if (b == '\n') {
                if (row == 24) ADD_FAILURE() << "line feed on the last row scrolls";
                row = std::min(row + 1, 24), ++i;
            } else if (b < 0x20) {
                ADD_FAILURE() << "control byte " << int(b);
                ++i;
            } else {
                const int n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
                char32_t u = n == 1 ? b : b & (0x7F >> n);
                for (int k = 1; k < n; ++k) u = (u << 6) | (s[i + std::size_t(k)] & 0x3F);
                i += std::size_t(n);
                // No automatic wrap: the last column is written over.
                cells[row][col] = {u, fg_, bg_, blink_};
                col = std::min(col + 1, 79);
            }
        }
    }

  private:
    std::size_t escape(std::string_view s, std::size_t i) {
        if (s[i + 1] == '7') {
            saved_[0] = row, saved_[1] = col, saved_[2] = fg_, saved_[3] = bg_, saved_[4] = blink_;
            return i + 2;
        }
        if (s[i + 1] == '8') {
            row = saved_[0], col = saved_[1], fg_ = saved_[2], bg_ = saved_[3];
            blink_ = saved_[4];
            return i + 2;
        }
        EXPECT_EQ(s[i + 1], '[');
        std::size_t j = i + 2;
        const bool priv = s[j] == '?';
        if (priv) ++j;
        std::vector<int> p{-1};
        for (; s[j] >= '0' && s[j] <= ';'; ++j) {
            if (s[j] == ';') p.push_back(-1);
            else p.back() = (p.back() < 0 ? 0 : p.back() * 10) + (s[j] - '0');
        }
        const char f = s[j];
        const int n = p[0] < 0 ? 1 : p[0];
        if (priv) {
            EXPECT_EQ(p[0], 25);
            cursor_on = f == 'h';
        } else if (f == 'H') {
            row = n - 1;
            col = p.size() > 1 && p[1] > 0 ? p[1] - 1 : 0;
        } else if (f == 'G') {
            col = n - 1;
        } else if (f == 'C') {
            col = std::min(col + n, 79);
        } else if (f == 'D') {
            col = std::max(col - n, 0);
        } else if (f == 'A') {
            row = std::max(row - n, 0);
        } else if (f == 'B') {
            row = std::min(row + n, 24);
        } else if (f == 'm') {
            for (int v : p) sgr(v < 0 ? 0 : v);
        } else {
            ADD_FAILURE() << "sequence ending in " << f;
        }
        return j + 1;
    }

    void sgr(int v) {
        static constexpr int cga[8] = {0, 4, 2, 6, 1, 5, 3, 7}; // from ANSI order
        if (v == 0) fg_ = 7, bg_ = 0, blink_ = false;
        else if (v == 5) blink_ = true;
        else if (v == 25) blink_ = false;
        else if (v >= 30 && v <= 37) fg_ = cga[v - 30];
        else if (v >= 90 && v <= 97) fg_ = 8 + cga[v - 90];
        else if (v >= 40 && v <= 47) bg_ = cga[v - 40];
        else if (v >= 100 && v <= 107) bg_ = 8 + cga[v - 100];
        else ADD_FAILURE() << "SGR " << v;
    }

    int fg_ = -1, bg_ = -1;
    bool blink_ = false;
    int saved_[5] = {};
};

// The terminal shows `f` as the adapter would.
void expect_shows(const MiniTerm& t, const Frame& f, const std::string& where) {
    for (int r = 0; r < 25; ++r) {
        for (int c = 0; c < 80; ++c) {
            const auto& cell = t.cells[r][c];
            const pc::u8 ch = f.page[std::size_t(r * 80 + c) * 2];
            const pc::u8 a = f.page[std::size_t(r * 80 + c) * 2 + 1];
            const int bg = f.blink ? (a >> 4) & 7 : a >> 4;
            const bool blink = f.blink && (a & 0x80);
            ASSERT_EQ(cell.ch, pc::front::cp437_to_unicode(ch)) << where << " at " << r << "," << c;
            ASSERT_EQ(cell.fg, a & 15) << where << " at " << r << "," << c;
            ASSERT_EQ(cell.bg, bg) << where << " at " << r << "," << c;
            ASSERT_EQ(cell.blink, blink) << where << " at " << r << "," << c;
        }
    }
    ASSERT_EQ(t.cursor_on, f.cursor_visible) << where;
    if (f.cursor_visible) {
        ASSERT_EQ(t.row, f.cursor_row) << where;
        ASSERT_EQ(t.col, f.cursor_col) << where;
    }
}

Frame blank_page() {
    Frame f;
    for (std::size_t i = 0; i < f.page.size(); i += 2) f.page[i] = ' ', f.page[i + 1] = 0x07;
    return f;
}

TEST(TermRender, RandomChangesAlwaysShowThePage) {
    std::mt19937 rng(437);
    auto pick = [&](int n) { return int(rng() % unsigned(n)); };
    MiniTerm t;
    Frame f = blank_page();
    for (std::size_t i = 0; i < f.page.size(); ++i) f.page[i] = pc::u8(rng());
    auto r = render(nullptr, f);
    t.feed(r.bytes);
    expect_shows(t, f, "first picture");
    Shown shown = r.shown;
    static constexpr int sizes[] = {0, 1, 1, 1, 2, 3, 6, 40, 200, 2000};
    for (int step = 0; step < 400; ++step) {
        const int n = sizes[pick(10)];
        // Changes in runs, as programs write: a cell, then its neighbours.
        int at = pick(2000);
        for (int k = 0; k < n; ++k) {
            if (pick(3) == 0) at = pick(2000);
            const std::size_t i = std::size_t(at) * 2;
            if (pick(2)) f.page[i] = pc::u8(rng());
            else f.page[i + 1] = pc::u8(rng());
            at = (at + 1) % 2000;
        }
        if (pick(8) == 0) f.cursor_visible = !f.cursor_visible;
        if (pick(4) == 0) f.cursor_row = pick(25), f.cursor_col = pick(80);
        if (pick(40) == 0) f.blink = !f.blink;
        r = render(&shown, f);
        t.feed(r.bytes);
        expect_shows(t, f, "step " + std::to_string(step));
        shown = r.shown;
    }
}

TEST(TermRender, OneChangedCellCostsAtMost40Bytes) {
    // The dearest cases: far corners, every colour part and blinking changing
    // at once, the cursor shown elsewhere or hidden.
    struct Row {
        int row, col;
        pc::u8 attr_before, attr_after;
        bool blink, cursor;
    } rows[] = {
        {24, 79, 0x07, 0xF4, true, true},  {24, 79, 0x9F, 0x70, true, true},
        {12, 40, 0x07, 0xFE, false, true}, {0, 0, 0x1E, 0xE1, false, false},
        {24, 78, 0x00, 0xFF, true, false}, {10, 10, 0x8F, 0x71, true, true},
    };
    for (const auto& c : rows) {
        Frame f = blank_page();
        f.blink = c.blink;
        f.cursor_visible = c.cursor;
        f.cursor_row = 13, f.cursor_col = 17;
        for (std::size_t i = 1; i < f.page.size(); i += 2) f.page[i] = c.attr_before;
        auto first = render(nullptr, f);
        MiniTerm t;
        t.feed(first.bytes);
        // Leave the terminal's colours at those of another cell, as after
        // any earlier update.
        Frame g = f;
        g.page[1] = 0x5A;
        auto prev = render(&first.shown, g);
        t.feed(prev.bytes);
        Frame h = g;
        const std::size_t i = std::size_t(c.row * 80 + c.col) * 2;
        h.page[i] = 0xB3;
        h.page[i + 1] = c.attr_after;
        auto one = render(&prev.shown, h);
        t.feed(one.bytes);
        expect_shows(t, h, "cell " + std::to_string(c.row) + "," + std::to_string(c.col));
        EXPECT_LE(one.bytes.size(), 40u) << c.row << "," << c.col;
    }
}

TEST(TermRender, UnchangedPageSendsNothing) {
    for (bool cursor : {true, false}) {
        Frame f = blank_page();
        f.cursor_visible = cursor;
        f.page[200] = 'x';
        const auto first = render(nullptr, f);
        EXPECT_GT(first.bytes.size(), 2000u); // every cell, the first time
        EXPECT_EQ(render(&first.shown, f).bytes, "") << cursor;
    }
}

TEST(TermRender, BackgroundsWithAndWithoutBlinking) {
    // Attribute 9Fh: bright white on blue with bit 7 set.
    Frame f = blank_page();
    f.cursor_visible = false;
    for (std::size_t i = 1; i < f.page.size(); i += 2) f.page[i] = 0x9F;
    f.blink = false;
    const auto bright = render(nullptr, f).bytes;
    EXPECT_NE(bright.find("\x1b[0;97;104m"), std::string::npos); // bright blue background
    EXPECT_EQ(bright.find(";5;"), std::string::npos);
    f.blink = true;
    const auto blinking = render(nullptr, f).bytes;
    EXPECT_NE(blinking.find("\x1b[0;5;97;44m"), std::string::npos); // blue, blinking
    // Turning blinking off recolours every such cell.
    MiniTerm t;
    auto r = render(nullptr, f);
    t.feed(r.bytes);
    f.blink = false;
    t.feed(render(&r.shown, f).bytes);
    expect_shows(t, f, "blink off");
}

} // namespace
