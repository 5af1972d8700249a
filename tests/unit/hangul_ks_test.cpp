// The KS C 5601 completion code to Johab converter: its generated tables,
// single codes both ways against glibc's iconv, and strings in place.
#include "hangul_fixture.h"
#include "libs/hangul/ks.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <algorithm>
#include <optional>
#include <string>

namespace {

using namespace hangul;

int initial_of(u16 j) { return j >> 10 & 31; }
int medial_of(u16 j) { return j >> 5 & 31; }
int final_of(u16 j) { return j & 31; }
bool valid_medial(int m) { return (m >= 3 && m <= 7) || (m >= 10 && m <= 15) || (m >= 18 && m <= 23) || m >= 26; }
bool valid_final(int f) { return f >= 1 && f <= 29 && f != 18; }

TEST(KsTables, SyllablesAreAscendingWholeJohabSyllables) {
    EXPECT_EQ(f_syllable_table[0], 0x8861);
    EXPECT_EQ(f_syllable_table[ks_syllables - 1], 0xD3B7);
    const u16* end = f_syllable_table + ks_syllables; // strictly ascending
    EXPECT_EQ(std::adjacent_find(f_syllable_table, end, [](u16 a, u16 b) { return a >= b; }), end);
    for (u16 j : f_syllable_table) {
        ASSERT_TRUE(j & 0x8000) << std::hex << j;
        EXPECT_TRUE(initial_of(j) >= 2 && initial_of(j) <= 20) << std::hex << j;
        EXPECT_TRUE(valid_medial(medial_of(j))) << std::hex << j;
        EXPECT_TRUE(valid_final(final_of(j))) << std::hex << j;
    }
}

TEST(KsTables, JamoAreThirtyConsonantsThenTwentyOneVowels) {
    EXPECT_EQ(f_jamo_table[0], 0x8841);
    EXPECT_EQ(f_jamo_table[1], 0x8C41);
    EXPECT_EQ(f_jamo_table[2], 0x8444);
    EXPECT_EQ(f_jamo_table[ks_jamo - 1], 0x87A1);
    for (int i = 0; i < ks_jamo; ++i) {
        const u16 j = f_jamo_table[i];
        if (i < 30) { // an initial or a final alone
            EXPECT_EQ(medial_of(j), 2) << i;
            EXPECT_TRUE((initial_of(j) == 1) != (final_of(j) == 1)) << i;
        } else {
            EXPECT_EQ(initial_of(j), 1) << i;
            EXPECT_EQ(final_of(j), 1) << i;
            EXPECT_TRUE(valid_medial(medial_of(j))) << i;
        }
        for (int k = 0; k < i; ++k) EXPECT_NE(f_jamo_table[k], j) << i;
    }
}

TEST(KsConvert, KnownCodesBothWays) {
    struct Case {
        u16 ks, johab;
    };
    const Case both[] = {
        {0xB0A1, 0x8861}, {0xC8FE, 0xD3B7}, {0xB1A8, 0x89F3}, {0xB4D3, 0x93AB}, {0xBDED, 0xB185},
        {0xA1A1, 0xD931}, {0xA1EF, 0xD991}, {0xA1E8, 0xD978}, {0xA2A1, 0xD9A1}, {0xA4A1, 0xDAA1},
        {0xADA1, 0xD480}, {0xADFE, 0xD4DD}, {0xAEA1, 0xD4DE}, {0xAEC1, 0xD4FE}, {0xCAA1, 0xE031},
        {0xFDFE, 0xF9FE},
    };
    for (const Case& c : both) {
        EXPECT_EQ(f_ks_to_johab(c.ks), c.johab) << std::hex << c.ks;
        EXPECT_EQ(f_johab_to_ks(c.johab), c.ks) << std::hex << c.johab;
        EXPECT_EQ(f_code_convert(ks_dir::to_johab, 0, c.ks), c.johab) << std::hex << c.ks;
        EXPECT_EQ(f_code_convert(ks_dir::to_ks, 0, c.johab), c.ks) << std::hex << c.johab;
    }
    // The Johab jamo go to row A4h as well as the symbol lead DAh does.
    EXPECT_EQ(f_johab_to_ks(0x8841), 0xA4A1);
    EXPECT_EQ(f_johab_to_ks(0x87A1), 0xA4D3);
    // Outside the code or the converter's rows: no code.
    const u16 none_ks[] = {0xAEC2, 0xAEFE, 0xAFA1, 0xC9A1, 0xFEA1, 0xFFFE, 0xB0A0,
                           0xB0FF, 0xB041, 0x8861, 0x0041, 0xA0A1};
    for (u16 k : none_ks) EXPECT_EQ(f_ks_to_johab(k), 0) << std::hex << k;
    const u16 none_johab[] = {0xE030, 0xE07F, 0xE090, 0xE0FF, 0xFA31, 0xD930, 0xD97F,
                              0xD47F, 0x8441, 0xD8A1, 0xDFA1, 0x0041};
    for (u16 j : none_johab) EXPECT_EQ(f_johab_to_ks(j), 0) << std::hex << j;
    // A Johab trail FFh after the user lead counts as the row AEh.
    EXPECT_EQ(f_johab_to_ks(0xD4FF), 0xAEC2);
}

// Every code of the converter's rows goes to Johab and back.
TEST(KsConvert, EveryRowRoundTrips) {
    int codes = 0;
    for (int row = 0xA1; row <= 0xFD; ++row) {
        if (row == 0xAF || row == 0xC9) continue;
        const int last = row == 0xAE ? 0xC1 : 0xFE;
        for (int col = 0xA1; col <= last; ++col) {
            const u16 ks = u16(row << 8 | col);
            const u16 j = f_ks_to_johab(ks);
            ASSERT_NE(j, 0) << std::hex << ks;
            ASSERT_EQ(f_johab_to_ks(j), ks) << std::hex << ks << " " << j;
            ++codes;
        }
    }
    EXPECT_EQ(codes, 12 * 94 + 127 + 2350 + 52 * 94);
}

// The symbols, syllables and Hanja agree with glibc's EUC-KR to JOHAB
// conversion, an implementation of the same published correspondence; row
// A4h's jamo go to the symbol lead here, and the user rows are the
// library's own.
TEST(KsConvert, AgreesWithIconv) {
    iconv_t cd = iconv_open("JOHAB", "EUC-KR");
    if (cd == iconv_t(-1)) GTEST_SKIP() << "glibc has no JOHAB converter here";
    auto iconv_code = [&](u16 ks) -> std::optional<u16> {
        char in[2] = {char(ks >> 8), char(ks)}, out[8];
        char *ip = in, *op = out;
        std::size_t il = 2, ol = sizeof out;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        if (iconv(cd, &ip, &il, &op, &ol) == std::size_t(-1) || op - out != 2) return std::nullopt;
        return u16(u8(out[0]) << 8 | u8(out[1]));
    };
    int compared = 0;
    for (int row = 0xA1; row <= 0xFD; ++row) {
        if (row == 0xAD || row == 0xAE) continue;
        for (int col = 0xA1; col <= 0xFE; ++col) {
            const u16 ks = u16(row << 8 | col);
            if (ks >= 0xA4A1 && ks <= 0xA4D3) continue;
            const auto j = iconv_code(ks);
            if (!j) continue; // a hole in the code
            EXPECT_EQ(f_ks_to_johab(ks), *j) << std::hex << ks;
            ++compared;
        }
    }
    iconv_close(cd);
    EXPECT_GT(compared, 2350 + 4888);
}

struct KsString : ::testing::Test {
    testlib::Library l;
    // Converts `bytes` (with the terminator after them and a guard byte
    // beyond) and returns what stands there, up to the guard.
    std::string convert(const std::string& bytes, int to_ks, u16* length = nullptr) {
        const far_ptr<char> s = l.r.far_copy(bytes + '\0' + '#');
        const u16 n = f_convert_string(s, to_ks);
        if (length) *length = n;
        std::string out;
        for (std::size_t i = 0; i < bytes.size() + 2; ++i) out += char(s[long(i)]);
        return out;
    }
};

TEST_F(KsString, ConvertsCodesAndLeavesSingleBytes) {
    struct Case {
        const char* in;
        int to_ks;
        const char* out;
    };
    const Case cases[] = {
        {"A\xB0\xA1" "B", 0, "A\x88\x61" "B"},
        {"\xB0\x41", 0, "  "},                      // a trail below A1h
        {"\x80\xA0\x9F", 0, "\x80\xA0\x9F"},          // bytes 80h-A0h are no leads in KS
        {"\xA1\xA1\xC8\xFE", 0, "\xD9\x31\xD3\xB7"},
        {"\xAF\xA1x", 0, "  x"},                    // a row without Johab codes
        {"\x88\x61\x88\x41x", 1, "\xB0\xA1\xA4\xA1x"}, // the trail 41h is no character
        {"\x84\x41", 1, "  "},                      // the empty syllable
        {"\xD9\x31" "a", 1, "\xA1\xA1" "a"},
        {"", 1, ""},
    };
    for (const Case& c : cases) {
        u16 n = 0;
        const std::string in = c.in, want = std::string(c.out) + '\0' + '#';
        EXPECT_EQ(convert(in, c.to_ks, &n), want) << c.in;
        EXPECT_EQ(n, in.size()) << c.in;
    }
    EXPECT_EQ(f_str_to_johab(l.r.far_copy(std::string("\xB0\xA1", 2) + '\0')), 2);
}

TEST_F(KsString, LeadByteBeforeTheTerminatorKeepsIt) {
    EXPECT_EQ(convert("ab\xB0", 0), std::string("ab \0#", 5));
    EXPECT_EQ(convert("\x88", 1), std::string(" \0#", 3));
}

// The string is converted whole however long it is, also where its offset
// wraps past FFFFh to the segment's start; each code as f_ks_to_johab has it.
TEST_F(KsString, LongStringsAndStringsAcrossTheOffsetWrapConvertWhole) {
    std::string text;
    for (int i = 0; text.size() < 1500; ++i) {
        text += char(0xB0 + i % 25);
        text += char(0xA1 + i * 7 % 94);
        if (i % 7 == 0) text += 'x';
    }
    std::string want;
    for (std::size_t i = 0; i < text.size();) {
        if (u8(text[i]) < 0xA1) {
            want += text[i++];
            continue;
        }
        const u16 j = f_ks_to_johab(u16(u8(text[i]) << 8 | u8(text[i + 1])));
        want += char(j >> 8);
        want += char(j);
        i += 2;
    }
    const far_ptr<char> copied = l.r.far_copy(text);
    const far_ptr<char> wrapping(copied.memory(), 0x6000, 0xFFF0);
    for (std::size_t i = 0; i <= text.size(); ++i)
        wrapping[long(i)] = i < text.size() ? text[i] : '\0';
    for (const far_ptr<char>& s : {copied, wrapping}) {
        EXPECT_EQ(f_str_to_johab(s), text.size());
        std::string got;
        for (std::size_t i = 0; i <= text.size(); ++i)
            got += char(s[long(i)]);
        EXPECT_EQ(got, want + '\0') << std::hex << s.seg() << ":" << s.off();
    }
}

TEST_F(KsString, StringRoundTripsThroughJohab) {
    const std::string before = "\xC7\xD1\xB1\xDB 1992 \xA1\xDA\xCA\xA1";
    const far_ptr<char> s = l.r.far_copy(before);
    EXPECT_EQ(f_str_to_johab(s), before.size());
    EXPECT_EQ(u8(s[0]), 0xD0); // 한
    EXPECT_EQ(f_str_to_ks(s), before.size());
    std::string after;
    for (std::size_t i = 0; i < before.size(); ++i) after += char(s[long(i)]);
    EXPECT_EQ(after, before);
}

} // namespace
