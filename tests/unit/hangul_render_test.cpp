// The text renderer and the writer with background cells: where each kind
// of character lands, tabs and line feeds, the '/' escapes, a lead byte at
// the end of a text, the shell's say, position and scroll functions, and
// the two-byte position tests.
#include "hangul_pixels.h"
#include "hangul_text_fixture.h"
#include "libs/hangul/effects.h"
#include "libs/hangul/text_render.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using namespace hangul;
using rt::Item;
using rt::Param;

using testlib::V;

struct Render : ::testing::Test {
    testlib::TextRig t;
    Render() { t.recording(); }
    std::string render(const std::string& s, i16 x = 0, i16 y = 0) {
        return testlib::TextRig::glyphs(t.render(s, x, y));
    }
    std::string draw(const std::string& s, i16 x = 0, i16 y = 0) {
        return testlib::TextRig::glyphs(t.draw(s, x, y));
    }
    std::optional<Item> call(const char* name, std::vector<Param> p = {}) {
        return t.l.call(name, std::move(p));
    }
    i16 num(const char* name) {
        const auto r = call(name);
        return r && r->num() ? i16(*r->num()) : i16(-999);
    }
};

TEST_F(Render, EachKindOfCharacterMovesThePosition) {
    struct Case {
        std::string text;
        i16 x;
        std::string drawn;
        i16 after;
    };
    const Case cases[] = {
        {"AB", 0, "A@0 B@8", 16},
        {"A\tB", 0, "A@0 B@64", 72},
        {"\t", 64, "", 128},
        {"\t", 70, "", 134},
        {"\t", 63, "", 71},
        {"\t", 632, "", 640}, // to the right edge and past it
        {"\t", 640, "", 704},
        // Cells past an edge of the screen are not drawn; the position moves on.
        {"A\tB", 600, "A@600", 648},
        {"AB\x88\x61", 624, "A@624 B@632", 656},
        {"AB", -8, "B@0", 8},
        {"\t", -8, "", 0},
        {"\t", -70, "", -62},
        {"\x88\x61"
         "A",
         4, "W1@4 A@20", 28},
        {"\n\r\x01", 0, "\n@0 \r@8 \x01@16", 24}, // control characters are glyphs
        {"", 33, "", 33},
        // A lead byte just before the terminator ends the text.
        {"A\x88", 0, "A@0", 8},
        {"\x88", 0, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(render(c.text, c.x, 48), c.drawn);
        EXPECT_EQ(t.x(), c.after);
        EXPECT_EQ(t.l.h.text.text_y, 48);
    }
    // The text position after each kind: 8-wide or 16-wide.
    render("A");
    EXPECT_EQ(t.l.h.text.narrow_glyph, 1);
    render("\x88\x62");
    EXPECT_EQ(t.l.h.text.narrow_glyph, 0);
    EXPECT_EQ(t.log[0].at(2), 1); // final ㄱ
}

TEST_F(Render, BackgroundCellsNewlinesAndTabs) {
    t.l.h.text_fg = 3;
    t.l.h.text_bg = 9;
    const auto& log = t.draw("ab\nc", 16, 32);
    EXPECT_EQ(testlib::TextRig::glyphs(log), "#@16 a@16 #@24 b@24 #@0 c@0");
    for (std::size_t k = 0; k < log.size(); ++k) {
        EXPECT_EQ(log[k].colour, k % 2 ? 3 : 9);
        EXPECT_EQ(log[k].y, k < 4 ? 32 : 48);
    }
    EXPECT_EQ(draw("A\x88\x61\tB", 0, 0), "#@0 A@0 ##@8 W1@8 #@64 B@64");
    // A newline on the last row moves below the screen, whatever the
    // height; what stands there is not drawn.
    EXPECT_EQ(draw("a\nb", 600, 448), "#@600 a@600 #@0 b@0");
    EXPECT_EQ(draw("a\nb", 632, 464), "#@632 a@632");
    EXPECT_EQ(t.l.h.text.text_y, 480);
    f_set_scale_h(t.l.h, 2);
    EXPECT_EQ(draw("a\nb", 0, 448), "B@0 B@0");
    f_set_scale_h(t.l.h, 1);
    // Width factor 2: the cells are 16 wide; 3 makes them 32.
    f_set_scale_w(t.l.h, 2);
    EXPECT_EQ(draw("ab"), "B@0 B@0 B@16 B@16");
    // A cell alone takes the size of its kind, whatever was drawn before.
    t.render("\x88\x61");
    t.log.clear();
    h_bg_cell8(t.l.h, 0, 0, 1);
    h_bg_cell16(t.l.h, 16, 0, 1);
    ASSERT_EQ(t.log.size(), 2u);
    EXPECT_EQ(t.log[0].width, 2);
    EXPECT_EQ(t.log[1].width, 4);
    f_set_scale_w(t.l.h, 3);
    EXPECT_EQ(draw("ab\x88\x61"
                   "c"),
              "B@0 B@0 B@32 B@32 B@64 B@64 B@128 B@128");
    f_set_scale_w(t.l.h, 1);
    // A lead byte at the end is neither drawn nor stepped past.
    EXPECT_EQ(draw("a\xB0"), "#@0 a@0");
    EXPECT_EQ(h_text_draw(t.l.h, 0, 0, t.str("a\xB0")), 2);
}

TEST_F(Render, Escapes) {
    call("H_ATTRINIT");
    struct Case {
        std::string text, drawn;
    };
    const Case cases[] = {
        {"a//b", "a@0 /@8 b@16"},
        {"x/", "x@0"},
        {"/Q1/x", "/@0 Q@8 1@16 /@24 x@32"},
        // The closing slash of a failed escape starts the next one.
        {"/Abold/", "/@0 A@8 b@16 o@24 l@32 d@40"},
        {"/ABOLD", "/@0 A@8 B@16 O@24 L@32 D@40"},
        {"/CPINK/", "/@0 C@8 P@16 I@24 N@32 K@40"},
        {"/AUNDER/", ""},
        {"/ANORMAL/ab", "a@0 b@8"},
        {"/C/a", "/@0 C@8 /@16 a@24"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(render(c.text), c.drawn) << c.text;

    render("a/ABOLD/b");
    ASSERT_EQ(t.log.size(), 2u);
    EXPECT_EQ(t.log[0].at(0), 'a');
    EXPECT_EQ(t.log[1].at(0), 'b' | 'b' >> 1);
    EXPECT_EQ(t.l.h.fx.attr_narrow, attr::bold);
    EXPECT_EQ(t.l.h.fx.attr_wide, attr::bold);
    render("/Areverse/");
    EXPECT_EQ(t.l.h.fx.attr_wide, attr::bold); // lower case is not a name
    render("/aNORMAL/");
    EXPECT_EQ(t.l.h.fx.attr_wide, attr::normal);

    render("/CYELLOW/x/cRED/y");
    EXPECT_EQ(t.log[0].colour, 14);
    EXPECT_EQ(t.log[1].colour, 4);
    EXPECT_EQ(t.l.h.text_fg, 4);

    // Size escapes: two digits; values out of range are ignored one by one.
    const std::pair<std::string, std::pair<int, int>> sizes[] = {
        {"/S22/", {2, 2}},
        {"/s14/", {1, 4}},
        {"/S9/", {1, 4}},
        {"/S3/", {3, 4}},
        {"/S05/", {3, 4}},
        {"/S11/", {1, 1}},
        // 14 characters fit the name; a fifteenth makes the escape text.
        {"/S23xxxxxxxxxxxx/", {2, 3}},
        {"/S11xxxxxxxxxxxxx/", {2, 3}},
    };
    for (const auto& [text, wh] : sizes) {
        render(text);
        EXPECT_EQ(f_scale_w(t.l.h), wh.first) << text;
        EXPECT_EQ(f_scale_h(t.l.h), wh.second) << text;
    }
    EXPECT_EQ(t.log.size(), 17u); // all but the slash at the end
    f_set_scale_w(t.l.h, 1);
    f_set_scale_h(t.l.h, 1);

    call("H_ATTROFF");
    EXPECT_EQ(render("a/ABOLD/b"), "a@0 /@8 A@16 B@24 O@32 L@40 D@48 /@56 b@64");
    call("H_ATTRON");
    EXPECT_EQ(render("a//b"), "a@0 /@8 b@16");
}

TEST_F(Render, ColourEscapeOnHerculesGivesZero) {
    testlib::TextRig herc(pc::Adapter::hercules);
    herc.recording();
    herc.l.call("H_ATTRINIT");
    herc.l.h.text_fg = 1;
    herc.render("/CRED/x");
    EXPECT_EQ(herc.l.h.text_fg, 0);
}

TEST_F(Render, WithoutTheParserEverySlashIsDrawn) {
    EXPECT_EQ(render("a/ABOLD/b/"), "a@0 /@8 A@16 B@24 O@32 L@40 D@48 /@56 b@64 /@72");
}

TEST_F(Render, SayDrawsEveryCharacterOnItsOwn) {
    call("H_ATTRINIT");
    t.l.h.text_fg = 7;
    t.l.h.text_bg = 1;
    t.log.clear();
    call("_H_SAY", {V(Item(0.0)), V(Item(0.0)), V(Item("/ABOLD/x"))});
    EXPECT_EQ(testlib::TextRig::glyphs(t.log),
              "#@0 #@8 A@8 #@16 B@16 #@24 O@24 #@32 L@32 #@40 D@40 #@48 #@56 x@56");
    EXPECT_EQ(t.l.h.fx.attr_narrow, attr::normal);

    // Row 2, column 5 is pixel (40, 32); the colours are restored after.
    t.log.clear();
    call("_H_SAY", {V(Item(2.0)), V(Item(5.0)), V(Item("a")), V(Item(12.0)), V(Item(4.0))});
    ASSERT_EQ(t.log.size(), 2u);
    EXPECT_EQ(t.log[0].x, 40);
    EXPECT_EQ(t.log[0].y, 32);
    EXPECT_EQ(t.log[0].colour, 4);
    EXPECT_EQ(t.log[1].colour, 12);
    EXPECT_EQ(t.l.h.text_fg, 7);
    EXPECT_EQ(t.l.h.text_bg, 1);

    t.log.clear();
    call("_H_SAYPUTX", {V(Item(40.0)), V(Item(32.0)), V(Item("ab")), V(Item(13.0))});
    EXPECT_EQ(testlib::TextRig::glyphs(t.log), "a@40 b@48");
    EXPECT_EQ(t.log[0].y, 32);
    EXPECT_EQ(t.log[0].colour, 13);
    EXPECT_EQ(t.l.h.text_fg, 7);

    // Too few or too many parameters, or no text: nothing is drawn.
    t.log.clear();
    call("_H_SAY", {V(Item(0.0)), V(Item(0.0))});
    call("_H_SAY",
         {V(Item(0.0)), V(Item(0.0)), V(Item("a")), V(Item(1.0)), V(Item(1.0)), V(Item(1.0))});
    call("_H_SAY", {V(Item(0.0)), V(Item(0.0)), V(Item(5.0))});
    call("_H_SAYPUTX", {V(Item(0.0)), V(Item(0.0)), V(Item()), V(Item(1.0))});
    EXPECT_TRUE(t.log.empty());
}

TEST_F(Render, FormattedTextFitsItsBuffer) {
    t.log.clear();
    h_printf_at(t.l.h, 0, 0, "%s=%d", "n", 42);
    EXPECT_EQ(testlib::TextRig::glyphs(t.log), "#@0 n@0 #@8 =@8 #@16 4@16 #@24 2@24");
    t.log.clear();
    const std::string long_text(400, 'x');
    h_set_text_pos(t.l.h, 8, 16);
    h_printf(t.l.h, "%s", long_text.c_str());
    EXPECT_EQ(t.x(), 8 + 8 * 259);
    EXPECT_EQ(t.log.size(), 2u * 79); // those on the screen
    EXPECT_EQ(t.log[0].x, 8);
    EXPECT_EQ(t.log[0].y, 16);
}

TEST_F(Render, PositionFunctions) {
    call("H_SETXY", {V(Item(20.0)), V(Item(40.0))});
    EXPECT_EQ(num("H_GETX"), 20);
    EXPECT_EQ(num("H_GETY"), 40);
    EXPECT_EQ(num("H_GETCOL"), 2);
    EXPECT_EQ(num("H_GETROW"), 2);
    call("H_SETXY", {V(Item(-20.0)), V(Item(-40.0))});
    EXPECT_EQ(num("H_GETCOL"), -2);
    EXPECT_EQ(num("H_GETROW"), -2);
    call("H_SETPOS", {V(Item(2.0)), V(Item(5.0))});
    EXPECT_EQ(num("H_GETX"), 40);
    EXPECT_EQ(num("H_GETY"), 32);
    // Output at the cursor starts there.
    h_text_here(t.l.h, t.str("ab"));
    EXPECT_EQ(t.log[0].x, 40);
    EXPECT_EQ(t.log[0].y, 32);
    EXPECT_EQ(num("H_GETX"), 56);

    Item w(0.0), h(0.0);
    f_set_scale_w(t.l.h, 3);
    f_set_scale_h(t.l.h, 2);
    call("H_GETSIZE", {Param::by_ref(w), Param::by_ref(h)});
    EXPECT_EQ(*w.num(), 3);
    EXPECT_EQ(*h.num(), 2);
    call("H_SETSIZE", {V(Item(2.0)), V(Item(7.0))});
    EXPECT_EQ(f_scale_w(t.l.h), 2);
    EXPECT_EQ(f_scale_h(t.l.h), 2);
}

TEST_F(Render, HalvesOfTwoByteCharacters) {
    const auto half = [&](const char* fn, const std::string& s, int n) {
        const auto r = call(fn, {V(Item(s)), V(Item(double(n)))});
        return r && r->num() ? int(*r->num()) : -1;
    };
    const std::string johab = "A\x88\x61"
                              "B";
    for (auto [n, want] : {std::pair{0, 0}, {1, 0}, {2, 1}, {3, 2}, {4, 0}, {5, 0}, {-1, 0}})
        EXPECT_EQ(half("H_HANGULCH", johab, n), want) << n;
    // Johab trails below 80h: a walk from the start.
    EXPECT_EQ(half("H_HANGULCH", "\x88\x88\x88\x61", 3), 1);
    EXPECT_EQ(half("H_HANGULCH", "\x88\x88\x88\x61", 4), 2);
    EXPECT_EQ(half("H_HANGULCH", "a\x88", 2), 1); // a lead at the end
    const std::string ks = "\xB0\xA1\xB0\xA2";
    t.l.h.st.ks_mode = 1;
    EXPECT_EQ(half("H_HANGULCH", ks, 3), 1);
    EXPECT_EQ(half("H_HANGULCH", ks, 4), 2);
    EXPECT_EQ(half("H_HANGULCH", "ab", 2), 0);
    EXPECT_EQ(half("H_HANGULCH", ks, 9), 0);
    // The forward walk whatever the code mode.
    EXPECT_EQ(half("H_HANPOS", johab, 3), 2);
    EXPECT_EQ(half("H_HANPOS2", johab, 2), 1);
    EXPECT_EQ(half("H_HANGULCH", johab, 3), 0); // backward: 61h is a single byte
    t.l.h.st.ks_mode = 0;
    // A parameter that is not text is no string: nothing to be inside of.
    const auto r = call("H_HANGULCH", {V(Item(3.0)), V(Item(1.0))});
    ASSERT_TRUE(r && r->num());
    EXPECT_EQ(*r->num(), 0);
}

TEST_F(Render, KsTextIsConvertedAndGivenBack) {
    t.l.h.st.ks_mode = 1;
    const far_ptr<char> s = t.str("\xB0\xA1"
                                  "a");
    h_text_render(t.l.h, 0, 0, s);
    ASSERT_EQ(t.log.size(), 2u);
    EXPECT_EQ(t.log[0].kind, 'W');
    EXPECT_EQ(t.log[0].at(0), 1); // ㄱ
    EXPECT_EQ(t.log[0].at(1), 1); // ㅏ
    EXPECT_EQ(u8(s[0]), 0xB0);
    EXPECT_EQ(u8(s[1]), 0xA1);
}

// The real writers of both adapters: the text and its background cells on
// the screen, and the shell's scroll.
class OnScreen : public ::testing::TestWithParam<pc::Adapter> {};

TEST_P(OnScreen, TextCellsAndScroll) {
    testlib::TextRig t(GetParam());
    testlib::Screen screen{t.l};
    // Hercules: a white cell with the glyph cleared out of it.
    const bool vga = GetParam() == pc::Adapter::vga;
    const int fg = vga ? 14 : 0, bg = vga ? 1 : 15, fill = vga ? 2 : 0, con = vga ? 5 : 15;
    auto& st = t.l.h.st;
    for (int r = 0; r < 16; ++r)
        st.eng_font['I' * 16 + r] = 0x18; // columns 3-4
    for (int r = 0; r < 16; ++r)
        st.initial_font[1 * 32 + 2 * r + 1] = 0x01; // column 15
    t.l.h.text_fg = u8(fg);
    t.l.h.text_bg = u8(bg);
    h_fill_rect(t.l.h, 0, 0, 639, 399, u16(fill));
    t.l.call("_H_SAY", {V(Item(1.0)), V(Item(2.0)), V(Item("I\x88\x61"))});
    EXPECT_EQ(screen.pixel(16 + 3, 20), fg);
    EXPECT_EQ(screen.pixel(16 + 2, 20), bg);
    EXPECT_EQ(screen.pixel(24 + 15, 31), fg);
    EXPECT_EQ(screen.pixel(24 + 14, 31), bg);
    EXPECT_EQ(screen.pixel(40, 20), fill);
    EXPECT_EQ(screen.pixel(16, 15), fill);
    EXPECT_EQ(t.x(), 40);
    // Cells that would cross an edge would land on the far side of the
    // screen: they are left out.
    const auto before = screen.bytes();
    const i16 last = st.scr_y2;
    t.l.call("_H_SAY", {V(Item(0.0)), V(Item(79.0)), V(Item("\x88\x61"))});
    h_text_render(t.l.h, 630, 100, t.str("\x88\x61"));
    h_text_render(t.l.h, 300, i16(last - 14), t.str("II"));
    h_text_draw(t.l.h, 300, i16(last - 15), t.str("I\nI\tI"));
    h_text_render(t.l.h, 300, i16(last + 1), t.str("I"));
    h_text_render(t.l.h, -1, 0, t.str("I"));
    h_text_render(t.l.h, 8, -1, t.str("I"));
    const auto after = screen.bytes();
    // Only the one cell on the screen's last text row changed.
    std::set<std::size_t> cell;
    for (int y = last - 15; y <= last; ++y)
        for (int x : {300, 308}) {
            const std::size_t at =
                vga ? std::size_t(y * 80 + x / 8) : testlib::Screen::herc_at(x, y);
            for (std::size_t plane = 0; plane < (vga ? 4u : 1u); ++plane)
                cell.insert(plane * 0x10000 + at);
        }
    EXPECT_NE(after, before);
    for (std::size_t k = 0; k < after.size(); ++k) {
        if (after[k] != before[k]) {
            ASSERT_TRUE(cell.count(k)) << k;
        }
    }

    // Up one row: the text moves to row 0 and row 24 takes con_bg.
    t.l.h.con_bg = u8(con);
    t.l.call("H_SCROLL", {V(Item(0.0)), V(Item(0.0)), V(Item(24.0)), V(Item(79.0)), V(Item(1.0))});
    EXPECT_EQ(screen.pixel(16 + 3, 4), fg);
    EXPECT_EQ(screen.pixel(5, 390), con);
    EXPECT_EQ(screen.pixel(5, 383), fill);
    // Down one row inside columns 0-9 of rows 0-1, filling with colour 15.
    t.l.call("H_SCROLL", {V(Item(0.0)), V(Item(0.0)), V(Item(1.0)), V(Item(9.0)), V(Item(-1.0)),
                          V(Item(15.0))});
    EXPECT_EQ(screen.pixel(16 + 3, 20), fg);
    EXPECT_EQ(screen.pixel(16 + 3, 4), 15);
    EXPECT_EQ(screen.pixel(80, 4), fill);
    t.l.call("H_SCROLL", {V(Item(0.0)), V(Item(0.0)), V(Item(24.0)), V(Item(79.0)), V(Item(0.0))});
    EXPECT_EQ(screen.pixel(16 + 3, 20), con);
    EXPECT_EQ(screen.pixel(639, 399), con);
}

INSTANTIATE_TEST_SUITE_P(Adapters, OnScreen,
                         ::testing::Values(pc::Adapter::vga, pc::Adapter::hercules));

} // namespace
