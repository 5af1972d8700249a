// The library's fonts and syllable composition: the glyph sets each jamo is
// drawn from, the built-in jamo font against GNU Unifont's own syllables,
// the English font from the BIOS, the font files, and the glyph routines
// with fonts missing.
#include "hangul_fixture.h"
#include "hangul_pixels.h"
#include "libs/hangul/font.h"
#include "libs/hangul/ks.h"
#include "pc/dev/font8x16.h"
#include "tests/support/host_tree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using hangul::far_ptr;
using hangul::hlib;
using hangul::i16;
using hangul::u16;
using hangul::u8;
using V = rt::Item;
using glyph32 = std::array<u8, 32>;
const glyph32 blank{};

// What the last glyph writer call was given.
struct Written {
    int calls = 0;
    i16 x = 0, y = 0;
    u8 colour = 0;
    std::array<u8, 32> glyph{};
    int bytes = 0;
};
Written written;

template <int N> void capture(hlib&, i16 x, i16 y, far_ptr<u8> g, u8 colour) {
    ++written.calls;
    written.x = x;
    written.y = y;
    written.colour = colour;
    written.bytes = N;
    written.glyph.fill(0);
    for (int k = 0; k < N; ++k)
        written.glyph[std::size_t(k)] = g[k];
}

struct Fonts : ::testing::Test {
    testing_support::Tree tree;
    testlib::Library l{settings()};
    pc::MachineSettings settings() {
        auto s = testlib::Library::settings(pc::Adapter::vga);
        s.dos.mounts.push_back({'C', tree.root()});
        return s;
    }
    Fonts() {
        written = {};
        hangul::f_init_jamo_idx(l.h);
        l.h.st.cur_wide_out = capture<32>;
        l.h.st.cur_narrow_out = capture<16>;
    }
    far_ptr<char> str(std::string_view s) { return l.r.far_copy(std::string(s) + '\0'); }
    // Draws the Johab code and returns the glyph written.
    glyph32 hangul_glyph(u16 code) {
        pair[0] = char(code >> 8);
        pair[1] = char(code & 0xFF);
        hangul::f_draw_hangul(l.h, pair, 0);
        return written.glyph;
    }
    far_ptr<char> pair = str("  ");
};

// A font of type t whose glyph (set s, index k) of each block names
// itself: the initial block writes s + 1 and k into bytes 0 and 1, the
// medial block into bytes 4 and 5, the final block into bytes 8 and 9, so
// that the composed glyph shows which three glyphs went into it. Glyph 0
// of every set stays blank.
std::string self_naming_font(int type) {
    const auto& t = hangul::f_font_type[type];
    const int per_set[3] = {hangul::initial_per_set, hangul::medial_per_set, hangul::final_per_set};
    std::string file;
    for (int b = 0; b < 3; ++b)
        for (int s = 0; s < t.sets[b]; ++s)
            for (int k = 0; k < per_set[b]; ++k) {
                std::string g(32, '\0');
                if (k) {
                    g[std::size_t(4 * b)] = char(s + 1);
                    g[std::size_t(4 * b + 1)] = char(k);
                }
                file += g;
            }
    return file;
}

struct Drawn {
    int initial_set = -1, initial = 0, medial_set = -1, medial = 0, final_set = -1, final = 0;
    bool operator==(const Drawn&) const = default;
};
std::ostream& operator<<(std::ostream& o, const Drawn& d) {
    return o << "initial " << d.initial_set << "/" << d.initial << " medial " << d.medial_set << "/"
             << d.medial << " final " << d.final_set << "/" << d.final;
}

Drawn decode(const std::array<u8, 32>& g) {
    Drawn d;
    if (g[1]) d = {g[0] - 1, g[1]};
    if (g[5]) d.medial_set = g[4] - 1, d.medial = g[5];
    if (g[9]) d.final_set = g[8] - 1, d.final = g[9];
    return d;
}

// The vowels in Johab order, and the glyph sets of the type-0 font in the
// words that describe them: which vowels an initial stands before, which
// initials a vowel follows, which vowels a final follows.
const char* const vowels[] = {"a",  "ae", "ya", "yae", "eo", "e",  "yeo", "ye", "o",  "wa", "wae",
                              "oe", "yo", "u",  "weo", "we", "wi", "yu",  "eu", "ui", "i"};
bool among(int v, std::initializer_list<std::string_view> names) {
    return v && std::find(names.begin(), names.end(), vowels[v - 1]) != names.end();
}
bool vertical(int v) {
    return among(v, {"a", "ae", "ya", "yae", "eo", "e", "yeo", "ye", "i"});
}

int initial_set_0(int v, bool final) {
    if (!final) {
        if (v == 0 || vertical(v)) return 0;
        if (among(v, {"o", "yo", "eu"})) return 1;
        if (among(v, {"u", "yu"})) return 2;
        if (among(v, {"wa", "wae", "oe", "ui"})) return 3;
        return 4; // weo we wi
    }
    if (v == 0) return 0; // the table's entry for no vowel, with or without a final
    if (vertical(v)) return 5;
    if (among(v, {"o", "yo", "u", "yu", "eu"})) return 6;
    return 7;
}
int medial_set_0(int initial, bool final) {
    const bool g_or_k = initial == 1 || initial == 16; // the first and the sixteenth consonant
    return (g_or_k ? 0 : 1) + (final ? 2 : 0);
}
int final_set_0(int v) {
    if (v == 0 || among(v, {"a", "ya", "wa"})) return 0;
    if (among(v, {"eo", "yeo", "oe", "weo", "wi", "ui", "i"})) return 1;
    if (among(v, {"ae", "yae", "e", "ye", "wae", "we"})) return 2;
    return 3;
}

// Johab field values of the jamo indexes 1-19, 1-21 and 1-27.
int initial_code(int i) {
    return i + 1;
}
int medial_code(int m) {
    static constexpr int codes[] = {3,  4,  5,  6,  7,  10, 11, 12, 13, 14, 15,
                                    18, 19, 20, 21, 22, 23, 26, 27, 28, 29};
    return codes[m - 1];
}
int final_code(int f) {
    return f <= 16 ? f + 1 : f + 2;
}
u16 johab(int ic, int mc, int fc) {
    return u16(0x8000 | ic << 10 | mc << 5 | fc);
}

TEST_F(Fonts, EveryJamoCombinationTakesTheGlyphSetsOfItsNeighbours) {
    tree.file("SELF0.FNT", self_naming_font(0));
    hangul::f_alloc_jamo(l.h, 0);
    hangul::f_load_jamo(l.h, str("C:\\SELF0.FNT"), 0);
    for (int i = 1; i <= 19; ++i)
        for (int m = 1; m <= 21; ++m)
            for (int f = 0; f <= 27; ++f) {
                const u16 code = johab(initial_code(i), medial_code(m), f ? final_code(f) : 1);
                const Drawn want = {initial_set_0(m, f),     i, medial_set_0(i, f), m,
                                    f ? final_set_0(m) : -1, f};
                ASSERT_EQ(decode(hangul_glyph(code)), want) << std::hex << code;
                ASSERT_EQ(l.h.st.last_code[0], code >> 8);
                ASSERT_EQ(l.h.st.last_code[1], code & 0xFF);
            }
}

TEST_F(Fonts, AbsentJamoAreLeftOutOfTheGlyph) {
    tree.file("SELF0.FNT", self_naming_font(0));
    hangul::f_alloc_jamo(l.h, 0);
    hangul::f_load_jamo(l.h, str("C:\\SELF0.FNT"), 0);
    const struct {
        u16 code;
        Drawn want;
    } cases[] = {
        {0x8861, {0, 1, 0, 1}},          // G A
        {0x8862, {5, 1, 2, 1, 0, 1}},    // G A, final G
        {0x8461, {-1, 0, 1, 1}},         // the vowel A alone: copied in first
        {0x8841, {0, 1}},                // G alone, with the fill vowel and final
        {0x8902, {0, 1, -1, 0, 0, 1}},   // medial code 8: no vowel
        {0x8922, {0, 1, -1, 0, 0, 1}},   // medial code 9
        {0x8443, {-1, 0, -1, 0, 0, 2}},  // a final alone
        {0x8441, {}},                    // the empty syllable
        {0x0441 | 0x7C00 | 0x8000, {}},  // initial code 31 is no consonant
        {johab(2, 3, 18), {0, 1, 0, 1}}, // final code 18 is none
    };
    for (const auto& c : cases) {
        written.calls = 0;
        EXPECT_EQ(decode(hangul_glyph(c.code)), c.want) << std::hex << c.code;
        EXPECT_EQ(written.calls, 1) << "a blank cell is drawn all the same";
    }
}

TEST_F(Fonts, TypeOneSetTablesIgnoreTheInitialForTheVowel) {
    tree.file("SELF1.FNT", self_naming_font(1));
    hangul::f_alloc_jamo(l.h, 1);
    hangul::f_load_jamo(l.h, str("C:\\SELF1.FNT"), 1);
    EXPECT_EQ(l.h.st.initial_size, 3840);
    EXPECT_EQ(l.h.st.medial_size, 1408);
    EXPECT_EQ(l.h.st.final_size, 896);
    for (int i : {1, 3, 16})
        for (int m = 1; m <= 21; ++m)
            for (int f : {0, 1, 27}) {
                const Drawn d = decode(
                    hangul_glyph(johab(initial_code(i), medial_code(m), f ? final_code(f) : 1)));
                EXPECT_EQ(d.medial_set, f ? 1 : 0);
                if (f) {
                    EXPECT_EQ(d.final_set, 0);
                }
            }
}

// The built-in font: each KS C 5601 syllable the library composes, against
// GNU Unifont's precomposed glyph for it (tests/fixtures/ks_syllables.bin,
// written by tools/gen_jamo_font.py in KS order).
TEST_F(Fonts, BuiltInSyllablesStayCloseToUnifont) {
    std::ifstream in(std::string(MIRTEL_SOURCE_DIR) + "/tests/fixtures/ks_syllables.bin",
                     std::ios::binary);
    const std::vector<char> unifont{std::istreambuf_iterator<char>(in), {}};
    ASSERT_EQ(unifont.size(), std::size_t(hangul::ks_syllables) * 32);
    hangul::F_HANGODIK(l.h);
    std::vector<int> off;
    std::vector<int> far; // KS syllable numbers, row by row
    for (int n = 0; n < hangul::ks_syllables; ++n) {
        const auto g = hangul_glyph(hangul::f_syllable_table[n]);
        int d = 0;
        for (int k = 0; k < 32; ++k)
            d += __builtin_popcount(g[std::size_t(k)] ^ u8(unifont[std::size_t(32 * n + k)]));
        off.push_back(d);
        if (d > 40) far.push_back(n);
    }
    EXPECT_EQ(far, std::vector<int>{}) << "syllables more than 40 pixels off";
    std::sort(off.begin(), off.end());
    std::cout << "composed against Unifont, pixels off: median " << off[off.size() / 2]
              << ", 95th percentile " << off[off.size() * 95 / 100] << ", worst " << off.back()
              << "\n";
}

TEST_F(Fonts, BuiltInJamoSetsStartBlank) {
    hangul::F_HANGODIK(l.h);
    const struct {
        far_ptr<u8> block;
        int sets, per_set;
    } blocks[] = {
        {l.h.st.initial_font, 8, 20}, {l.h.st.medial_font, 4, 22}, {l.h.st.final_font, 4, 28}};
    for (const auto& b : blocks)
        for (int s = 0; s < b.sets; ++s) {
            int blank0 = 0, blank_rest = 0;
            for (int k = 0; k < b.per_set; ++k) {
                bool blank = true;
                for (int j = 0; j < 32; ++j)
                    blank = blank && b.block[(s * b.per_set + k) * 32 + j] == 0;
                (k ? blank_rest : blank0) += blank;
            }
            EXPECT_EQ(blank0, 1);
            EXPECT_EQ(blank_rest, 0) << "set " << s << ": every jamo has strokes";
        }
}

TEST_F(Fonts, EnglishGlyphsComeFromTheBiosCharacterSet) {
    hangul::F_ENGBIG(l.h);
    pc::Regs r;
    r.ax() = 0x1130;
    r.bx() = 0x0600;
    l.m.interrupt(0x10, r);
    EXPECT_EQ(l.h.st.eng_font.seg(), r.s.es);
    EXPECT_EQ(l.h.st.eng_font.off(), r.bp);
    l.h.text.text_x = 100;
    l.h.text.text_y = 20;
    l.h.text_fg = 9;
    for (int c : {0x41, 0xC4, 0xB3, 0x7F}) {
        const char s[2] = {'x', char(c)};
        hangul::f_draw_eng(l.h, str({s, 2}), 1);
        EXPECT_EQ(written.bytes, 16);
        EXPECT_TRUE(std::equal(pc::font8x16[c], pc::font8x16[c] + 16, written.glyph.begin())) << c;
    }
    EXPECT_EQ(written.x, 124);
    EXPECT_EQ(written.y, 20);
    EXPECT_EQ(written.colour, 9);
    EXPECT_EQ(l.h.text.text_x, 132);
    EXPECT_EQ(l.h.text.narrow_glyph, 1);
    hangul::f_draw_hangul(l.h, str("\x88\x61"), 0);
    EXPECT_EQ(l.h.text.text_x, 148);
    EXPECT_EQ(l.h.text.narrow_glyph, 0);
}

TEST_F(Fonts, UserCharactersByTrailByte) {
    std::string file(4096, '\0');
    for (int g = 0; g < 128; ++g)
        file[std::size_t(32 * g + 31)] = char(g + 1);
    tree.file("USER.FNT", file);
    hangul::f_alloc_user(l.h);
    hangul::f_load_user(l.h, str("C:\\USER.FNT"));
    for (int t : {0x80, 0xA5, 0xFF}) {
        const char s[2] = {char(0xD4), char(t)};
        hangul::f_draw_user(l.h, str({s, 2}), 0);
        EXPECT_EQ(written.glyph[31], t - 0x80 + 1);
    }
    hangul::f_draw_user(l.h, str("\xD4\x41"), 0); // no user character: blank
    EXPECT_EQ(written.glyph[31], 0);
    EXPECT_EQ(l.h.text.text_x, 64);
    hangul::f_free_user(l.h);
    EXPECT_FALSE(l.h.st.user_font);
}

TEST_F(Fonts, GlyphsBeforeAnyFontIsInPlaceAreBlank) {
    testlib::Library fresh; // no H_OUTINIT, no F_HANGODIK, no F_ENGBIG
    fresh.h.st.cur_wide_out = capture<32>;
    fresh.h.st.cur_narrow_out = capture<16>;
    const far_ptr<char> s = fresh.r.far_copy(std::string("\x88\x61\xD4\x81", 5));
    for (auto draw : {hangul::f_draw_hangul, hangul::f_draw_user, hangul::f_draw_eng}) {
        written.glyph.fill(0xEE);
        draw(fresh.h, s, 0);
        EXPECT_EQ(written.glyph, blank);
    }
    EXPECT_EQ(fresh.h.text.text_x, 40);
    // Jamo indexes without glyph-set tables, and the other way round.
    hangul::f_use_builtin_jamo(fresh.h);
    hangul::f_draw_hangul(fresh.h, s, 0);
    EXPECT_EQ(written.glyph, blank);
}

TEST_F(Fonts, FontFilesOfTheWrongSizeOrTypeChangeNothing) {
    std::string good = self_naming_font(0);
    tree.file("SHORT.FNT", good.substr(0, good.size() - 1));
    tree.file("GOOD.FNT", good);
    hangul::f_select_bul_type(l.h, 3);
    const far_ptr<u8> type3 = l.h.st.initial_sets;
    hangul::f_alloc_jamo(l.h, 0);
    const far_ptr<u8> block = l.h.st.initial_font;
    hangul::f_load_jamo(l.h, str("C:\\SHORT.FNT"), 0);
    hangul::f_load_jamo(l.h, str("C:\\NONE.FNT"), 0);
    hangul::f_load_jamo(l.h, str("C:\\GOOD.FNT"), 2); // not the blocks' type
    hangul::f_load_jamo(l.h, str("C:\\GOOD.FNT"), 7);
    EXPECT_EQ(l.h.st.initial_sets.linear(), type3.linear());
    EXPECT_EQ(l.h.st.initial_size, 0);
    for (int k = 0; k < 5120; ++k)
        ASSERT_EQ(block[k], 0);
    for (i16 bad : {-1, 4, 200}) {
        hangul::f_select_bul_type(l.h, bad);
        hangul::f_alloc_jamo(l.h, bad);
        hangul::f_alloc_eng(l.h, bad);
    }
    EXPECT_EQ(l.h.st.initial_sets.linear(), type3.linear());
    EXPECT_EQ(l.h.st.initial_font.linear(), block.linear());
    EXPECT_FALSE(l.h.st.eng_font);
    hangul::f_load_jamo(l.h, str("C:\\GOOD.FNT"), 0);
    EXPECT_EQ(l.h.st.initial_size, 5120);
    EXPECT_EQ(decode(hangul_glyph(0x8862)), (Drawn{5, 1, 2, 1, 0, 1}));
    // Type-3 tables on the type-0 blocks: the sets they name are there.
    hangul::f_select_bul_type(l.h, 3);
    EXPECT_EQ(decode(hangul_glyph(0x8862)), (Drawn{0, 1, 0, 1, 1, 1}));
    // Type-0 tables over type-3 blocks: a set past the blocks draws nothing.
    tree.file("SELF3.FNT", self_naming_font(3));
    hangul::f_alloc_jamo(l.h, 3);
    hangul::f_load_jamo(l.h, str("C:\\SELF3.FNT"), 3);
    hangul::f_select_bul_type(l.h, 0);
    // Initial set 5 of 2 and medial set 2 of 1 are left out.
    EXPECT_EQ(decode(hangul_glyph(0x8862)), (Drawn{-1, 0, -1, 0, 0, 1}));
}

TEST_F(Fonts, FreeingGivesBackOnlyWhatWasTaken) {
    hangul::F_HANGODIK(l.h);
    hangul::F_ENGBIG(l.h);
    const auto with_builtin = l.r.fixed().held();
    hangul::f_alloc_jamo(l.h, 2);
    hangul::f_alloc_jamo(l.h, 0); // the type-2 blocks go back first
    hangul::f_alloc_eng(l.h, 0);
    hangul::f_alloc_user(l.h);
    hangul::f_free_jamo(l.h);
    hangul::f_free_eng(l.h);
    hangul::f_free_user(l.h);
    EXPECT_EQ(l.r.fixed().held(), with_builtin);
    EXPECT_FALSE(l.h.st.initial_font);
    EXPECT_FALSE(l.h.st.eng_font);
    hangul::F_HANGODIK(l.h); // the built-in font is still whole
    hangul::f_free_jamo(l.h);
    hangul::F_HANGODIK(l.h);
    EXPECT_NE(hangul_glyph(0x8861), blank);
}

// The whole path on both cards: H_OUTINIT's writers, the shell's font
// functions and the text colour.
struct FontScreen : ::testing::TestWithParam<pc::Adapter> {};

TEST_P(FontScreen, SyllablesAndLettersReachTheScreen) {
    testlib::Library l{GetParam()};
    testlib::Screen screen{l};
    l.start();
    l.call("F_HANGODIK");
    l.call("F_ENGBIG");
    l.h.text_fg = 15;
    l.h.text.text_x = 24;
    l.h.text.text_y = 32;
    const far_ptr<char> s = l.r.far_copy(std::string("\x88\x61"
                                                     "A",
                                                     4));
    hangul::f_draw_hangul(l.h, s, 0);
    hangul::f_draw_eng(l.h, s, 2);
    const far_ptr<u8> g = l.r.rt_mem_alloc(32);
    hangul::f_compose(l.h, 0x8861, g);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x)
            ASSERT_EQ(screen.pixel(24 + x, 32 + y), (g[2 * y + x / 8] >> (7 - x % 8)) & 1 ? 15 : 0)
                << x << "," << y;
        for (int x = 0; x < 8; ++x)
            ASSERT_EQ(screen.pixel(40 + x, 32 + y), (pc::font8x16[u8('A')][y] >> (7 - x)) & 1 ? 15 : 0);
    }
}

INSTANTIATE_TEST_SUITE_P(BothCards, FontScreen,
                         ::testing::Values(pc::Adapter::vga, pc::Adapter::hercules));

} // namespace

namespace {

// The glyph files of the package disk, as tools/gen_glyph_files.py writes
// them.
std::vector<u8> package_file(const char* name) {
    std::ifstream in(std::string(MIRTEL_SOURCE_DIR) + "/package/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}
bool blank_record(const std::vector<u8>& f, std::size_t n) {
    return std::all_of(f.begin() + long(32 * n), f.begin() + long(32 * n + 32),
                       [](u8 b) { return b == 0; });
}

TEST(GlyphFileData, HanjaFileHoldsEveryKsHanjaInOrder) {
    const auto f = package_file("HANJA.FNT");
    ASSERT_EQ(f.size(), 4888u * 32);
    for (std::size_t n = 0; n < 4888; ++n)
        ASSERT_FALSE(blank_record(f, n)) << n;
    // Neighbouring Hanja are different characters.
    for (std::size_t n = 1; n < 4888; ++n)
        ASSERT_FALSE(std::equal(f.begin() + long(32 * n), f.begin() + long(32 * n + 32),
                                f.begin() + long(32 * n - 32)))
            << n;
}

TEST(GlyphFileData, SymbolFileFollowsTheLeadLayout) {
    const auto f = package_file("GRAPHIC.FNT");
    ASSERT_EQ(f.size(), 1177u * 32);
    EXPECT_TRUE(blank_record(f, 486)) << "KS A5ACh, drawn for codes without a record";
    // Record 0, the first of the library's own characters, is a horizontal
    // line; record 2 of them (U+2502) a vertical one.
    int full_rows = 0;
    for (int r = 0; r < 16; ++r)
        full_rows += f[std::size_t(2 * r)] == 0xFF && f[std::size_t(2 * r + 1)] == 0xFF;
    EXPECT_EQ(full_rows, 1);
    for (int r = 0; r < 16; ++r)
        EXPECT_NE(f[std::size_t(64 + 2 * r)] | f[std::size_t(64 + 2 * r + 1)], 0) << r;
    // The KS symbol rows: the first record of each lead is a symbol; the
    // full-width digits 0-9 (KS A3B0h-A3B9h, lead DAh p = 15-24) all differ.
    for (std::size_t first : {125u, 287u, 475u, 637u, 825u, 1002u})
        EXPECT_FALSE(blank_record(f, first)) << first;
    for (std::size_t n = 302; n < 311; ++n)
        EXPECT_FALSE(std::equal(f.begin() + long(32 * n), f.begin() + long(32 * n + 32),
                                f.begin() + long(32 * n + 32)));
}

} // namespace
