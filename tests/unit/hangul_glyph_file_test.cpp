// The Hanja and symbol glyph files: the record ring, the record of each
// code as the renderer draws it, and the files' opening and closing.
#include "hangul_text_fixture.h"
#include "libs/hangul/glyph_file.h"
#include "tests/support/host_tree.h"

#include <gtest/gtest.h>

namespace {

using namespace hangul;
using rt::Item;
using rt::Param;

using testlib::V;

// Records of 32 bytes whose first two bytes are the record number plus a mark.
std::string records(int n, int mark = 0) {
    std::string s;
    for (int r = 0; r < n; ++r) {
        std::string rec(32, '\0');
        rec[0] = char((r + mark) & 0xFF);
        rec[1] = char((r + mark) >> 8);
        rec[31] = 1; // never blank
        s += rec;
    }
    return s;
}

struct GlyphFiles : ::testing::Test {
    testing_support::Tree tree;
    testlib::TextRig t{settings()};

    pc::MachineSettings settings() {
        tree.file("HANJA.FNT", records(27 * 188)).file("GRAPHIC.FNT", records(1177));
        auto s = testlib::Library::settings(pc::Adapter::vga);
        s.dos.mounts.push_back({'C', tree.root()});
        return s;
    }
    void call(const char* name, std::vector<Param> p = {}) { t.l.call(name, std::move(p)); }
    // The record numbers drawn for a text, as the bitmaps show them.
    std::vector<int> drawn(const std::string& text) {
        std::vector<int> out;
        for (const auto& d : t.render(text))
            out.push_back(d.kind == 'B' ? d.at(0) | d.at(1) << 8 : -1);
        return out;
    }
    static int record_of(const far_ptr<u8>& p) { return p[0] | p[1] << 8; }
};

TEST_F(GlyphFiles, RingOfThreeBuffersKeepsTheTwoNewest) {
    f_cache_rec* c = f_cache_open(t.l.h, t.str("C:\\GRAPHIC.FNT"), 2, 16, 3);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(f_cache_count(c), 1177);
    for (u16 r : {5, 6, 7}) {
        f_cache_fetch(t.l.h, c, r);
        EXPECT_EQ(record_of(c->cur), r);
    }
    // From now on the file says otherwise: a hit shows the old bytes, a
    // record read again the new.
    tree.file("GRAPHIC.FNT", records(1177, 1000));
    f_cache_fetch(t.l.h, c, 6);
    EXPECT_EQ(record_of(c->cur), 6);
    f_cache_fetch(t.l.h, c, 7);
    EXPECT_EQ(record_of(c->cur), 7);
    f_cache_fetch(t.l.h, c, 5);
    EXPECT_EQ(record_of(c->cur), 1005);
    f_cache_close(t.l.h, c);
}

TEST_F(GlyphFiles, BufferCountsAreKeptWithinOneToFifty) {
    for (auto [asked, kept] : {std::pair{0, 1}, {-4, 1}, {1, 1}, {50, 50}, {51, 50}, {300, 50}}) {
        f_cache_rec* c = f_cache_open(t.l.h, t.str("C:\\GRAPHIC.FNT"), 2, 16, i16(asked));
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->nbufs, kept) << asked;
        // With one buffer every fetch reads the file and still shows the record.
        for (u16 r : {9, 3, 9}) {
            f_cache_fetch(t.l.h, c, r);
            EXPECT_EQ(record_of(c->cur), r);
        }
        f_cache_close(t.l.h, c);
    }
    // Fixed memory is given back in full.
    EXPECT_EQ(f_cache_open(t.l.h, t.str("C:\\NONE.FNT"), 2, 16, 5), nullptr);
}

TEST_F(GlyphFiles, RecordsPastTheEndAreBlank) {
    tree.file("SHORT.FNT", records(3) + "half a record");
    f_cache_rec* c = f_cache_open(t.l.h, t.str("C:\\SHORT.FNT"), 2, 16, 1);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(f_cache_count(c), 3);
    f_cache_fetch(t.l.h, c, 2);
    EXPECT_EQ(c->cur[31], 1);
    for (u16 r : {3, 4, 900}) {
        f_cache_fetch(t.l.h, c, r);
        for (int k = 0; k < 32; ++k)
            ASSERT_EQ(c->cur[k], 0) << r;
    }
    f_cache_close(t.l.h, c);
}

TEST_F(GlyphFiles, HanjaAndSymbolRecordsThroughTheRenderer) {
    call("F_HANJA", {V(Item("C:\\HANJA.FNT"))});
    call("F_GRAPH", {V(Item("C:\\GRAPHIC.FNT")), V(Item(4.0))});
    t.recording();
    struct Case {
        const char* code;
        int record;
    };
    const Case cases[] = {
        {"\xE0\x31", 0},   {"\xE0\xFE", 187},  {"\xE1\x31", 188}, {"\xF9\xFE", 26 * 188 - 1},
        {"\xD9\x31", 486}, {"\xD9\x7F", 486},  {"\xD9\x32", 125}, {"\xD9\x78", 195},
        {"\xD9\x91", 202}, {"\xDE\xF1", 1176}, {"\xDE\xF2", 486}, {"\xD9\xE5", 286},
        {"\xD9\xE6", 486}, {"\xDA\x31", 287},  {"\xD4\x81", 0},   {"\xD4\xFD", 124},
        {"\xD4\x80", 486}, {"\xD4\xFE", 486},  {"\xDB\x3C", 486},
    };
    for (const Case& c : cases)
        EXPECT_EQ(drawn(c.code), std::vector<int>{c.record}) << c.record;
    // Each advances the text position by 16.
    EXPECT_EQ(drawn("\xE0\x31\xD9\x32"
                    "A"),
              (std::vector<int>{0, 125, -1}));
    EXPECT_EQ(t.x(), 40);
    EXPECT_EQ(t.log[1].x, 16);
    // Hanja trails outside the ranges and other leads are syllables.
    EXPECT_EQ(drawn("\xE0\x7F\xE0\x90\xFB\x31\xD8\x31"), (std::vector<int>{-1, -1, -1, -1}));
}

TEST_F(GlyphFiles, GlyphFilesTakeTheWideAttribute) {
    call("F_HANJA", {V(Item("C:\\HANJA.FNT"))});
    t.recording();
    t.l.h.fx.attr_wide = 2; // REVERSE
    t.l.h.fx.attr_cache = 1;
    const auto& log = t.render("\xE0\x33");
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].at(0), 0xFD);
    EXPECT_EQ(log[0].at(31), 0xFE);
    EXPECT_EQ(t.l.h.fx.attr_cache, 1);
}

TEST_F(GlyphFiles, OpeningAndClosing) {
    t.recording();
    call("F_HANJAEND"); // nothing open: nothing happens
    EXPECT_EQ(t.render("\xE0\x31")[0].kind, 'W');
    call("F_HANJA", {V(Item("C:\\MISSING.FNT"))});
    EXPECT_EQ(t.l.h.text.hanja_font_on, 0);
    EXPECT_EQ(t.render("\xE0\x31")[0].kind, 'W');

    call("F_HANJA", {V(Item("C:\\HANJA.FNT"))});
    EXPECT_EQ(t.l.h.st.hanja_cache->nbufs, 50);
    call("F_GRAPH", {V(Item("C:\\GRAPHIC.FNT"))});
    EXPECT_EQ(t.l.h.st.symbol_cache->nbufs, 30);
    // Opening it again replaces the open file; a file that does not open
    // leaves the open one in place.
    tree.file("OTHER.FNT", records(1177, 7));
    call("F_GRAPH", {V(Item("C:\\OTHER.FNT")), V(Item(2.0))});
    EXPECT_EQ(t.l.h.st.symbol_cache->nbufs, 2);
    call("F_GRAPH", {V(Item("C:\\MISSING.FNT"))});
    EXPECT_EQ(drawn("\xD9\x32"), std::vector<int>{132});
    call("F_GRAPH", {V(Item(5.0))}); // no name at all
    EXPECT_EQ(drawn("\xD9\x32"), std::vector<int>{132});

    call("F_GRAPHEND");
    call("F_HANJAEND");
    EXPECT_EQ(t.l.h.st.symbol_cache, nullptr);
    EXPECT_EQ(t.render("\xE0\x31\xD9\x32")[1].kind, 'W');
    EXPECT_EQ(t.log[0].kind, 'W');
    call("F_GRAPHEND");
}

// The user font, when it is on, draws lead D4h before the symbol file.
TEST_F(GlyphFiles, UserFontWinsLeadD4) {
    call("F_GRAPH", {V(Item("C:\\GRAPHIC.FNT"))});
    t.recording();
    EXPECT_EQ(drawn("\xD4\x85"), std::vector<int>{4});
    t.l.h.text.user_font_on = 1;
    const auto& log = t.render("\xD4\x85\xD9\x32");
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].kind, 'W');
    EXPECT_EQ(log[0].at(3), 0x85);
    EXPECT_EQ(log[1].kind, 'B');
}

} // namespace
