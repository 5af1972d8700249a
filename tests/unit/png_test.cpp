#include "pc/front/png.h"

#include "pc/dev/font8x16.h"
#include "pc/front/text_picture.h"
#include "pc/machine/machine.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace {

using pc::u32;
using pc::u8;
using pc::front::Image;

u32 be32(const u8* p) { return u32(p[0]) << 24 | u32(p[1]) << 16 | u32(p[2]) << 8 | p[3]; }

// A reader of the PNG files the writer makes (8-bit RGB, not interlaced):
// every chunk's CRC checked, IDAT inflated and unfiltered. Returns an empty
// picture and records a failure when the file is not sound.
Image read_png(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<u8> f{std::istreambuf_iterator<char>(in), {}};
    const u8 sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (f.size() < 8 || !std::equal(sig, sig + 8, f.begin())) {
        ADD_FAILURE() << path << ": no PNG signature";
        return {};
    }
    int w = 0, h = 0;
    std::vector<u8> idat;
    bool ended = false;
    for (std::size_t p = 8; p < f.size() && !ended;) {
        if (p + 12 > f.size()) break;
        const u32 len = be32(&f[p]);
        if (p + 12 + len > f.size()) break;
        const std::string type(f.begin() + long(p) + 4, f.begin() + long(p) + 8);
        const u8* data = &f[p + 8];
        const uLong crc = crc32(0L, &f[p + 4], uInt(len + 4));
        EXPECT_EQ(be32(data + len), u32(crc)) << type << " CRC";
        if (type == "IHDR") {
            w = int(be32(data));
            h = int(be32(data + 4));
            EXPECT_EQ(len, 13u);
            EXPECT_EQ(data[8], 8) << "bit depth";
            EXPECT_EQ(data[9], 2) << "colour type RGB";
            EXPECT_EQ(data[12], 0) << "interlace";
        } else if (type == "IDAT") {
            idat.insert(idat.end(), data, data + len);
        } else if (type == "IEND") {
            ended = true;
        }
        p += 12 + len;
    }
    if (!ended || w <= 0 || h <= 0) {
        ADD_FAILURE() << path << ": truncated or without a header";
        return {};
    }
    const std::size_t line = 1 + 3 * std::size_t(w);
    std::vector<u8> raw(line * std::size_t(h));
    uLongf raw_size = uLongf(raw.size());
    if (uncompress(raw.data(), &raw_size, idat.data(), uLong(idat.size())) != Z_OK || raw_size != raw.size()) {
        ADD_FAILURE() << path << ": IDAT does not inflate to " << raw.size() << " bytes";
        return {};
    }
    // Undo the five scanline filters (None, Sub, Up, Average, Paeth).
    std::vector<u8> prev(line - 1, 0), cur(line - 1);
    Image img(w, h);
    for (int y = 0; y < h; ++y) {
        const u8* s = &raw[line * std::size_t(y)];
        for (std::size_t i = 0; i < line - 1; ++i) {
            const int a = i >= 3 ? cur[i - 3] : 0, b = prev[i], c = i >= 3 ? prev[i - 3] : 0;
            int pred = 0;
            switch (s[0]) {
            case 0: pred = 0; break;
            case 1: pred = a; break;
            case 2: pred = b; break;
            case 3: pred = (a + b) / 2; break;
            case 4: {
                const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
                pred = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
                break;
            }
            default: ADD_FAILURE() << "row " << y << ": filter " << int(s[0]); return {};
            }
            cur[i] = u8(s[1 + i] + pred);
        }
        for (int x = 0; x < w; ++x)
            img.at(x, y) = u32(cur[3 * x]) << 16 | u32(cur[3 * x + 1]) << 8 | cur[3 * x + 2];
        prev = cur;
    }
    return img;
}

struct Png : ::testing::Test {
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("png_test_" + std::to_string(::getpid()) +
                                 "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    void SetUp() override { std::filesystem::create_directories(dir); }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string file(const char* name) const { return (dir / name).string(); }
};

TEST_F(Png, PixelsSurviveTheRoundTrip) {
    for (auto [w, h] : {std::pair{1, 1}, {3, 2}, {257, 5}}) {
        SCOPED_TRACE(testing::Message() << w << "x" << h);
        Image in(w, h);
        u32 seed = 12345;
        for (u32& px : in.rgb) px = (seed = seed * 1103515245 + 12345) >> 8;
        ASSERT_EQ(pc::front::write_png_rgb(file("p.png"), w, h, in.rgb), "");
        const Image out = read_png(file("p.png"));
        EXPECT_EQ(out.width, w);
        EXPECT_EQ(out.height, h);
        EXPECT_EQ(out.rgb, in.rgb);
    }
}

TEST_F(Png, BadRequestsAreRefusedAndLeaveNoFile) {
    const std::vector<u32> four(4, 0xFFFFFF);
    struct Case {
        std::string path;
        int w, h;
    };
    const Case cases[] = {
        {file("missing/p.png"), 2, 2}, // no such directory
        {file("p.png"), 3, 2},         // too few pixels
        {file("p.png"), 0, 4},         // no picture
        {file("p.png"), -2, -2},
    };
    for (const Case& c : cases) {
        const std::string err = pc::front::write_png_rgb(c.path, c.w, c.h, four);
        EXPECT_NE(err.find(c.path), std::string::npos) << err;
        EXPECT_FALSE(std::filesystem::exists(c.path)) << c.path;
    }
}

// The text page as the VGA shows it.
struct Snapshot : Png {
    pc::Machine m;
    pc::Video& v = m.video();
    Snapshot() {
        v.set_mode(3);
        v.put(0, 0, {0xDB, 0x1E});  // full block, yellow on blue
        v.put(1, 2, {0xC4, 0x07});  // horizontal line, grey on black
        v.put(2, 3, {'A', 0xC7});   // grey on red with bit 7 set
        v.put(24, 79, {0xDB, 0x0F}); // the last cell, white
        v.put(5, 10, {' ', 0x4F});  // where the cursor stands
        v.set_cursor(5, 10);
    }
    Image shot() {
        EXPECT_EQ(pc::front::write_png(v, file("s.png")), "");
        return read_png(file("s.png"));
    }
    // The colour of pixel (x, y) of the cell at row r, column c.
    static u32 at(const Image& img, int r, int c, int x, int y) { return img.at(c * 8 + x, r * 16 + y); }
};

TEST_F(Snapshot, CellsDrawTheirGlyphsInTheirColours) {
    v.set_blink(false);
    const Image img = shot();
    ASSERT_EQ(img.width, 640);
    ASSERT_EQ(img.height, 400);
    EXPECT_EQ(at(img, 0, 0, 0, 0), 0xFFFF55u);
    EXPECT_EQ(at(img, 0, 0, 7, 15), 0xFFFF55u);
    EXPECT_EQ(at(img, 0, 1, 0, 0), 0x000000u); // a blank cleared by the mode set
    EXPECT_EQ(at(img, 1, 2, 0, 7), 0xAAAAAAu);
    EXPECT_EQ(at(img, 1, 2, 7, 7), 0xAAAAAAu);
    EXPECT_EQ(at(img, 1, 2, 3, 6), 0x000000u);
    EXPECT_EQ(img.at(639, 399), 0xFFFFFFu);
    // Blink off: the background takes all four bits, 0Ch bright red.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 8; ++x)
            ASSERT_EQ(at(img, 2, 3, x, y), (pc::font8x16[u8('A')][y] & (0x80 >> x)) ? 0xAAAAAAu : 0xFF5555u)
                << x << "," << y;
}

TEST_F(Snapshot, BlinkOnDrawsTheVisiblePhaseOnADarkBackground) {
    const Image img = shot();
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 8; ++x)
            ASSERT_EQ(at(img, 2, 3, x, y), (pc::font8x16[u8('A')][y] & (0x80 >> x)) ? 0xAAAAAAu : 0xAA0000u)
                << x << "," << y;
}

TEST_F(Snapshot, CursorIsAnUnderlineUnlessHidden) {
    Image img = shot();
    EXPECT_EQ(at(img, 5, 10, 0, 12), 0xAA0000u);
    EXPECT_EQ(at(img, 5, 10, 0, 13), 0xFFFFFFu);
    EXPECT_EQ(at(img, 5, 10, 7, 14), 0xFFFFFFu);
    EXPECT_EQ(at(img, 5, 10, 0, 15), 0xAA0000u);
    v.set_cursor_shape(0x2000);
    img = shot();
    EXPECT_EQ(at(img, 5, 10, 0, 13), 0xAA0000u);
}

} // namespace
