// Graphics-mode pictures for the terminal: where they stand, what a change
// sends, and where a mouse report falls on the picture.
#include "pc/front/term_picture.h"

#include <gtest/gtest.h>

namespace {

using pc::front::fit_picture;
using pc::front::Image;
using pc::front::PictureFit;
using pc::front::PictureFormat;
using pc::front::TermPicture;
using pc::front::TermSize;

TEST(TermPicture, FitsAtFourToThreeAboveTheLastLine) {
    struct Row {
        PictureFormat f;
        TermSize t;
        int src_h;
        PictureFit want;
    } rows[] = {
        // 8x16 cells, 30 lines above the last one: VGA's 640x480 as it is.
        {PictureFormat::kitty, {80, 31, 640, 496}, 480, {0, 0, 80, 30, 640, 480, 8, 16}},
        // The Hercules page fills the same 4:3 box, taller pixels.
        {PictureFormat::kitty, {80, 31, 640, 496}, 400, {0, 0, 80, 30, 640, 480, 8, 16}},
        // Sixel ends a sixel row above the last line, its height in whole
        // sixel rows: 480 - 6 = 474 high, 632 wide.
        {PictureFormat::sixel, {80, 31, 640, 496}, 480, {0, 0, 79, 30, 632, 474, 8, 16}},
        // xterm's 6x13 font: 39 lines of 13 leave room for 600x450.
        {PictureFormat::sixel, {100, 40, 600, 520}, 480, {0, 2, 100, 35, 600, 450, 6, 13}},
        // A wide window: the height rules, centred across.
        {PictureFormat::kitty, {200, 41, 1600, 656}, 480, {46, 0, 107, 40, 853, 639, 8, 16}},
        // No pixel size told: 8x16 cells are taken.
        {PictureFormat::kitty, {80, 25, 0, 0}, 480, {8, 0, 64, 24, 512, 384, 8, 16}},
        // Symbols: whole cells, 4:3 with cells twice as tall as wide.
        {PictureFormat::symbols, {100, 40, 0, 0}, 480, {0, 0, 100, 38, 800, 608, 8, 16}},
        // A tiny terminal still gets a picture.
        {PictureFormat::symbols, {3, 2, 0, 0}, 480, {0, 0, 3, 1, 24, 16, 8, 16}},
    };
    for (const auto& r : rows) {
        const PictureFit f = fit_picture(r.f, r.t, 640, r.src_h);
        EXPECT_EQ(f, r.want) << r.t.cols << "x" << r.t.rows << " " << r.t.width << "x" << r.t.height
                             << ": " << f.col << "," << f.row << " " << f.cols << "x" << f.rows
                             << " " << f.width << "x" << f.height;
    }
}

// A picture like the menu shell's: a grey box on black with a bar in it.
Image menu(int bar_row) {
    Image img(640, 480, 0);
    for (int y = 40; y < 200; ++y)
        for (int x = 200; x < 430; ++x)
            img.at(x, y) = 0xAAAAAA;
    for (int y = bar_row; y < bar_row + 16; ++y)
        for (int x = 210; x < 420; ++x)
            img.at(x, y) = 0x000000;
    return img;
}

TEST(TermPicture, SendsNothingAgainAndOnlyTheChangedBands) {
    for (PictureFormat f : {PictureFormat::sixel, PictureFormat::kitty, PictureFormat::symbols}) {
        if (f != PictureFormat::kitty && !pc::front::open_picture_library().empty()) continue;
        TermPicture p(f, {100, 40, 800, 640});
        std::string full, again, moved;
        p.draw(menu(64), full);
        p.draw(menu(64), again);
        p.draw(menu(80), moved);
        EXPECT_FALSE(full.empty());
        EXPECT_EQ(again, "") << int(f);
        EXPECT_FALSE(moved.empty()) << int(f);
        EXPECT_LE(moved.size() * 3, full.size())
            << int(f) << ": " << moved.size() << " of " << full.size();
        // The change starts at the old bar's first line, not at the top:
        // row 64 of 480 is pixel 80 of 600, line 6 of 16-pixel lines.
        // And the text cursor is parked on the last line, where the cell
        // a terminal repaints as the cursor leaves it is no part of the
        // picture.
        if (f != PictureFormat::symbols) {
            EXPECT_TRUE(moved.starts_with("\x1b[6;1H")) << int(f);
            EXPECT_TRUE(moved.ends_with("\x1b[40;1H")) << int(f);
        }
        // After forget() everything is sent again.
        p.forget();
        std::string all;
        p.draw(menu(80), all);
        EXPECT_GT(all.size(), moved.size());
    }
}

TEST(TermPicture, MouseReportsFallOnThePicturesPixels) {
    TermPicture p(PictureFormat::kitty, {100, 40, 800, 640}); // 800x600 at the top left
    EXPECT_FALSE(p.pixel_at(1, 1, false)) << "before the first picture";
    std::string out;
    p.draw(Image(640, 480), out);
    struct Row {
        int x, y;
        bool pixels;
        int px, py;
    } rows[] = {
        {1, 1, true, 0, 0},           {801, 601, true, 639, 479}, {401, 301, true, 320, 240},
        {9999, 9999, true, 639, 479}, {1, 1, false, 3, 6},        {51, 20, false, 323, 249},
    };
    for (const auto& r : rows) {
        const auto at = p.pixel_at(r.x, r.y, r.pixels);
        ASSERT_TRUE(at);
        EXPECT_EQ(*at, std::pair(r.px, r.py)) << r.x << "," << r.y << (r.pixels ? " px" : " cells");
    }
}

} // namespace
