// The window's picture: a 4:3 box in any window shape, the largest whole
// size that fits the display, and the VGA's blink rates in the frames drawn.
#include "pc/base/memory.h"
#include "pc/dev/video.h"
#include "pc/front/text_picture.h"
#include "pc/front/window_fit.h"

#include <gtest/gtest.h>

#include <array>
#include <utility>
#include <vector>

namespace {

using pc::front::Box;

TEST(WindowFit, FourToThreeLetterboxedInAnyShape) {
    struct Row {
        int w, h;
        Box box;
    } rows[] = {
        {640, 480, {0, 0, 640, 480}},
        {1280, 800, {107, 0, 1066, 800}}, // wide: bars left and right
        {640, 1000, {0, 260, 640, 480}},  // tall: bars above and below
        {1920, 1080, {240, 0, 1440, 1080}},
        {1, 1, {0, 0, 1, 0}},
    };
    for (const auto& r : rows) {
        const Box b = pc::front::letterbox(r.w, r.h);
        EXPECT_EQ((std::array{b.x, b.y, b.w, b.h}), (std::array{r.box.x, r.box.y, r.box.w, r.box.h}))
            << r.w << "x" << r.h;
    }
    // The screen the window ran off: 1400x1100 less a title bar holds 2x.
    EXPECT_EQ(pc::front::fit_scale(1400, 1100 - 40), 2);
    EXPECT_EQ(pc::front::fit_scale(1024, 700), 1);
    EXPECT_EQ(pc::front::fit_scale(100000, 100000), 8);
}

// What a blink or a clock tick sends: the boxes round the changed pixels,
// one a run of changed lines.
TEST(WindowFit, ChangedBoxesHoldEveryChangeAndNoMore) {
    const pc::front::Image before(16, 10, 0x000000);
    struct Row {
        std::vector<std::pair<int, int>> changed; // pixels (x, y)
        std::vector<Box> boxes;
    } rows[] = {
        {{}, {}},
        {{{3, 4}}, {{3, 4, 1, 1}}},
        {{{0, 0}, {15, 9}}, {{0, 0, 1, 1}, {15, 9, 1, 1}}},
        {{{2, 5}, {9, 6}, {4, 7}}, {{2, 5, 8, 3}}},    // adjacent lines: one box
        {{{1, 1}, {1, 3}}, {{1, 1, 1, 1}, {1, 3, 1, 1}}}, // a line between: two
        {{{0, 2}, {15, 2}}, {{0, 2, 16, 1}}},
    };
    for (const auto& r : rows) {
        pc::front::Image after = before;
        for (auto [x, y] : r.changed) after.at(x, y) = 0xFFFFFF;
        EXPECT_EQ(pc::front::changed_boxes(before, after), r.boxes) << r.changed.size();
    }
}

// The window pixels of a box are exactly those whose nearest picture pixel
// lies in it, for the shapes the window takes (text 640x400 and graphics
// 640x480 in a box of another size, shrunk too).
TEST(WindowFit, ABoxCoversExactlyTheWindowPixelsShowingIt) {
    struct Row {
        int w, h;
        Box box;
    } rows[] = {{64, 40, {0, 0, 128, 96}}, {64, 48, {13, 0, 100, 75}}, {72, 35, {5, 7, 40, 30}}};
    for (const auto& r : rows) {
        const Box in{9, 11, 7, 5};
        const Box d = pc::front::shown_in(in, r.w, r.h, r.box);
        for (int y = r.box.y; y < r.box.y + r.box.h; ++y)
            for (int x = r.box.x; x < r.box.x + r.box.w; ++x) {
                const int px = (x - r.box.x) * r.w / r.box.w, py = (y - r.box.y) * r.h / r.box.h;
                const bool shows = px >= in.x && px < in.x + in.w && py >= in.y && py < in.y + in.h;
                const bool covered = x >= d.x && x < d.x + d.w && y >= d.y && y < d.y + d.h;
                ASSERT_EQ(covered, shows) << r.w << "x" << r.h << " at " << x << "," << y;
            }
    }
}

TEST(WindowFit, CursorAndBlinkingTextTurnAtVgaRates) {
    // 70 frames a second: the cursor turns every 16 frames, text every 32.
    const std::int64_t frame = 1'000'000'000 / 70;
    struct Row {
        std::int64_t frame;
        bool cursor, text;
    } rows[] = {{0, true, true}, {15, true, true}, {16, false, true}, {31, false, true},
                {32, true, false}, {48, false, false}, {64, true, true}};
    for (const auto& r : rows) {
        const auto p = pc::front::blink_phase(r.frame * frame);
        EXPECT_EQ(p.cursor, r.cursor) << r.frame;
        EXPECT_EQ(p.text, r.text) << r.frame;
    }
    EXPECT_EQ(pc::front::next_blink_change(0), 16 * frame);
    EXPECT_EQ(pc::front::next_blink_change(20 * frame), 12 * frame);

    // In the frames: a blinking 'A' shows and hides; with blinking off (bright
    // backgrounds) it stays; the cursor underline comes and goes.
    pc::Memory mem;
    pc::Video v(mem);
    v.set_mode(3);
    v.put(0, 0, {'A', 0x8F}); // blinking white on black
    v.set_cursor(5, 5);
    auto ink = [&](const pc::front::Image& img, int x0, int y0, int y1) {
        int n = 0;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x < x0 + 8; ++x) n += img.at(x, y) == 0xFFFFFFu || img.at(x, y) == 0xAAAAAAu;
        return n;
    };
    const auto seen = pc::front::render_text(v, {true, true});
    const auto hidden = pc::front::render_text(v, {false, false});
    EXPECT_GT(ink(seen, 0, 0, 15), 0);
    EXPECT_EQ(ink(hidden, 0, 0, 15), 0);
    EXPECT_GT(ink(seen, 40, 80 + 13, 80 + 14), 0);
    EXPECT_EQ(ink(hidden, 40, 80 + 13, 80 + 14), 0);
    v.set_blink(false);
    EXPECT_GT(ink(pc::front::render_text(v, {false, false}), 0, 0, 15), 0);
    // Snapshots take the visible phase.
    EXPECT_GT(ink(pc::front::render_text(v), 40, 80 + 13, 80 + 14), 0);
}

// A picture kept up to date cell by cell is the picture drawn afresh: cells
// rewritten, the cursor moved off a cell and onto another, blinks turned.
TEST(WindowFit, RedrawnCellsGiveTheFreshPicture) {
    pc::Memory mem;
    pc::Video v(mem);
    v.set_mode(3);
    v.put(2, 3, {'x', 0x1E});
    v.put(0, 79, {'B', 0x8C}); // blinking
    v.set_cursor(2, 3);
    pc::front::Image img = pc::front::render_text(v, {true, true});
    std::vector<bool> cells(pc::Video::rows * pc::Video::columns);
    auto mark = [&](int r, int c) { cells[std::size_t(r * pc::Video::columns + c)] = true; };
    v.put(24, 0, {'q', 0x4F});
    mark(24, 0);
    mark(2, 3); // the cursor leaves it
    v.set_cursor(10, 40);
    mark(10, 40);
    mark(0, 79); // its blink turns
    pc::front::redraw_cells(img, v, {true, false}, cells);
    EXPECT_TRUE(img.rgb == pc::front::render_text(v, {true, false}).rgb);
    // The boxes round those cells: one a run of rows.
    std::vector<bool> two(cells.size());
    two[0] = two[pc::Video::columns + 5] = two[3 * pc::Video::columns + 1] = true;
    EXPECT_EQ(pc::front::cell_boxes(two, pc::Video::columns),
              (std::vector<Box>{{0, 0, 48, 32}, {8, 48, 8, 16}}));
    EXPECT_TRUE(pc::front::cell_boxes(std::vector<bool>(cells.size()), pc::Video::columns).empty());
}

} // namespace
