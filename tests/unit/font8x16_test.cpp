#include "pc/dev/font8x16.h"
#include "pc/machine/machine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>

namespace {

using pc::font8x16;
using pc::u8;

bool blank(u8 c) {
    for (u8 row : font8x16[c])
        if (row) return false;
    return true;
}

TEST(Font8x16, BlanksAndFullBlock) {
    for (u8 c : {0x00, 0x20, 0xFF}) EXPECT_TRUE(blank(c)) << int(c);
    for (u8 row : font8x16[0xDB]) EXPECT_EQ(row, 0xFF);
}

// Bit 7 is the leftmost pixel and row 0 the top: the half blocks show which
// way round the table is.
TEST(Font8x16, HalfBlocksFaceTheirSides) {
    for (u8 row : font8x16[0xDD]) EXPECT_EQ(row & 0x81, 0x80); // left half
    for (u8 row : font8x16[0xDE]) EXPECT_EQ(row & 0x81, 0x01); // right half
    EXPECT_EQ(font8x16[0xDF][0], 0xFF);                        // upper half
    EXPECT_EQ(font8x16[0xDF][15], 0x00);
    EXPECT_EQ(font8x16[0xDC][0], 0x00); // lower half
    EXPECT_EQ(font8x16[0xDC][15], 0xFF);
}

TEST(Font8x16, LettersAreDrawnAndDistinct) {
    for (u8 c = 'A'; c <= 'Z'; ++c) {
        EXPECT_FALSE(blank(c)) << char(c);
        EXPECT_FALSE(blank(u8(c + 0x20))) << char(c + 0x20);
    }
}

// Every character has its own picture, except the three blanks.
TEST(Font8x16, GlyphsDifferWhereTheCharactersDo) {
    std::map<std::array<u8, pc::glyph_height>, int> seen;
    for (int c = 0; c < 256; ++c) {
        if (c == 0x00 || c == 0x20 || c == 0xFF) continue;
        std::array<u8, pc::glyph_height> g;
        std::copy_n(font8x16[c], pc::glyph_height, g.begin());
        const auto [it, fresh] = seen.emplace(g, c);
        EXPECT_TRUE(fresh) << std::hex << c << " looks like " << it->second;
    }
}

// Box-drawing characters meet their neighbours: a stroke that leaves the
// cell leaves it at the same row (horizontal) or columns (vertical) as the
// plain line of its kind, so frames join without gaps; a side without a
// stroke stays clear.
TEST(Font8x16, BoxDrawingStrokesReachTheEdgesTheyJoin) {
    struct Box {
        u8 ch;
        bool up, down, left, right;
        u8 horizontal, vertical; // the plain lines whose strokes it shares
    };
    const Box boxes[] = {
        // single lines: ─ │ ┌ ┐ └ ┘ ├ ┤ ┬ ┴ ┼
        {0xC4, 0, 0, 1, 1, 0xC4, 0xB3}, {0xB3, 1, 1, 0, 0, 0xC4, 0xB3}, {0xDA, 0, 1, 0, 1, 0xC4, 0xB3},
        {0xBF, 0, 1, 1, 0, 0xC4, 0xB3}, {0xC0, 1, 0, 0, 1, 0xC4, 0xB3}, {0xD9, 1, 0, 1, 0, 0xC4, 0xB3},
        {0xC3, 1, 1, 0, 1, 0xC4, 0xB3}, {0xB4, 1, 1, 1, 0, 0xC4, 0xB3}, {0xC2, 0, 1, 1, 1, 0xC4, 0xB3},
        {0xC1, 1, 0, 1, 1, 0xC4, 0xB3}, {0xC5, 1, 1, 1, 1, 0xC4, 0xB3},
        // double lines: ═ ║ ╔ ╗ ╚ ╝ ╠ ╣ ╦ ╩ ╬
        {0xCD, 0, 0, 1, 1, 0xCD, 0xBA}, {0xBA, 1, 1, 0, 0, 0xCD, 0xBA}, {0xC9, 0, 1, 0, 1, 0xCD, 0xBA},
        {0xBB, 0, 1, 1, 0, 0xCD, 0xBA}, {0xC8, 1, 0, 0, 1, 0xCD, 0xBA}, {0xBC, 1, 0, 1, 0, 0xCD, 0xBA},
        {0xCC, 1, 1, 0, 1, 0xCD, 0xBA}, {0xB9, 1, 1, 1, 0, 0xCD, 0xBA}, {0xCB, 0, 1, 1, 1, 0xCD, 0xBA},
        {0xCA, 1, 0, 1, 1, 0xCD, 0xBA}, {0xCE, 1, 1, 1, 1, 0xCD, 0xBA},
        // mixed: ╒ (double across, single down), ╓ (single across, double down)
        {0xD5, 0, 1, 0, 1, 0xCD, 0xB3}, {0xD6, 0, 1, 0, 1, 0xC4, 0xBA},
    };
    for (const Box& b : boxes) {
        SCOPED_TRACE(testing::Message() << "character " << std::hex << int(b.ch));
        const u8* g = font8x16[b.ch];
        const u8 columns = font8x16[b.vertical][0];
        ASSERT_NE(columns, 0);
        EXPECT_EQ(g[0], b.up ? columns : 0);
        EXPECT_EQ(g[pc::glyph_height - 1], b.down ? columns : 0);
        for (int y = 0; y < pc::glyph_height; ++y) {
            const bool stroke = font8x16[b.horizontal][y] == 0xFF;
            EXPECT_EQ((g[y] & 0x80) != 0, b.left && stroke) << "row " << y;
            EXPECT_EQ((g[y] & 0x01) != 0, b.right && stroke) << "row " << y;
        }
    }
}

} // namespace

namespace {

// INT 10h AX=1130h BH=06h hands programs the ROM set's address on either
// card; other character sets are not there, and the registers stay.
TEST(RomFont, BiosPointsProgramsAtTheSet) {
    for (auto a : {pc::Adapter::vga, pc::Adapter::hercules}) {
        pc::MachineSettings s;
        s.adapter = a;
        s.pace = pc::Clock::Pace::instant;
        pc::Machine m(s);
        pc::Regs r;
        r.ax() = 0x1130;
        r.bx() = 0x0600;
        m.interrupt(0x10, r);
        EXPECT_EQ(r.cx(), 16);
        for (int c = 0; c < 256; ++c)
            for (int y = 0; y < 16; ++y)
                ASSERT_EQ(m.memory().read8(pc::Memory::linear(r.s.es, pc::u16(r.bp + 16 * c + y))),
                          font8x16[c][y]);
        pc::Regs other;
        other.ax() = 0x1130;
        other.bx() = 0x0200; // the 8x14 set
        other.cx() = 0x1234;
        m.interrupt(0x10, other);
        EXPECT_EQ(other.cx(), 0x1234);
        EXPECT_EQ(other.bp, 0);
    }
}

} // namespace
