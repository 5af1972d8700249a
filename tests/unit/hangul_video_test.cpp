// The library's video state: detection, set-ups, mode switches, colours,
// the DAC and the callable functions around them.
#include "hangul_fixture.h"
#include "libs/hangul/vga.h"
#include "libs/hangul/video.h"

#include <gtest/gtest.h>

namespace {

using testlib::Library;
using rt::Item;
using rt::Param;

void bios_mode(pc::Machine& m, pc::u8 mode) {
    pc::Regs r;
    r.ax() = mode;
    m.interrupt(0x10, r);
}

TEST(HangulStart, VgaStartSetsTheScreenAndGraphicsMode) {
    Library l;
    l.start();
    EXPECT_EQ(l.m.video().mode(), 0x12);
    EXPECT_TRUE(l.m.vga()->graphics());
    EXPECT_EQ(l.h.herc_flag, 0);
    EXPECT_EQ(l.h.st.line_bytes, 80);
    EXPECT_EQ(l.h.st.color_count, 16);
    EXPECT_EQ(l.h.st.screen_mode, 1);
    EXPECT_EQ(*l.call("H_X2")->num(), 639);
    EXPECT_EQ(*l.call("H_Y2")->num(), 479);
    EXPECT_EQ(*l.call("H_WINY2")->num(), 479);
    EXPECT_EQ(*l.call("H_SETPAGE")->num(), 4);
    EXPECT_NE(l.h.st.fill_hook, nullptr);
    EXPECT_NE(l.h.st.cur_wide_out, nullptr);
    EXPECT_EQ(l.h.st.clear_hook, &hangul::h_vga_clear);
}

TEST(HangulStart, HerculesStartProgramsTheCardAt640x400) {
    Library l(pc::Adapter::hercules);
    EXPECT_EQ(*l.call("H_SETPAGE")->num(), 4); // before any set-up
    // Something on the page that the programming must clear.
    l.m.memory().write8(pc::Memory::linear(0xB000, 0x100), 0x5A);
    l.start();
    const pc::Hercules& c = *l.m.hercules();
    EXPECT_TRUE(c.graphics());
    const pc::u8 r[8] = {0x31, 0x28, 0x29, 0x08, 0x68, 0x02, 0x64, 0x65};
    for (pc::u8 i = 0; i < 8; ++i) EXPECT_EQ(c.crtc_reg(i), r[i]) << int(i);
    EXPECT_EQ(c.crtc_reg(9), 3);
    EXPECT_EQ(c.mode_reg(), 0x1E);
    EXPECT_EQ(c.config_reg(), 3);
    EXPECT_EQ(l.m.memory().read8(pc::Memory::linear(0xB000, 0x100)), 0);
    EXPECT_EQ(l.m.video().mode(), 7); // the BIOS mode stays 7
    EXPECT_EQ(*l.call("H_X2")->num(), 639);
    EXPECT_EQ(*l.call("H_Y2")->num(), 399);
    EXPECT_EQ(*l.call("H_SETPAGE")->num(), 1);
    EXPECT_EQ(l.h.st.color_count, 2);
    // A second start repeats the set-up and the programming.
    l.m.ports().out(pc::herc::port::mode, 0x28);
    EXPECT_TRUE(l.call("H_GRPMODE"));
    EXPECT_EQ(c.mode_reg(), 0x1E);
    // Text mode is BIOS mode 7 again.
    l.call("H_TEXTMODE");
    EXPECT_FALSE(c.graphics());
    EXPECT_EQ(l.h.st.screen_mode, 0);
    EXPECT_EQ(*l.call("H_SETPAGE")->num(), 1);
}

TEST(HangulStart, The720x348SettingHasItsOwnBoundsAndTimings) {
    Library l(pc::Adapter::hercules);
    hangul::h_herc_setup(l.h, hangul::setting::herc720);
    hangul::h_set_video_mode(l.h, 1);
    EXPECT_EQ(l.h.st.scr_x2, 719);
    EXPECT_EQ(l.h.st.scr_y2, 347);
    EXPECT_EQ(l.m.hercules()->crtc_reg(1), 0x2D);
    EXPECT_EQ(l.m.hercules()->mode_reg(), 0x0A);
    pc::Picture p;
    l.m.hercules()->render(p);
    EXPECT_EQ(p.width, 720);
    EXPECT_EQ(p.height, 348);
}

TEST(HangulStart, UnsupportedModesEndTheRunWithTheirMessage) {
    struct Case {
        const char* what;
        pc::Adapter adapter;
        std::function<void(Library&)> before;
        const char* message;
    };
    const Case cases[] = {
        {"BIOS mode 2 on a VGA", pc::Adapter::vga, [](Library& l) { bios_mode(l.m, 2); },
         "This Library doesn't support this video card."},
        {"BIOS mode 1 on a VGA", pc::Adapter::vga, [](Library& l) { bios_mode(l.m, 1); },
         "This Library doesn't support this video card."},
        {"a second start on VGA finds mode 12h", pc::Adapter::vga,
         [](Library& l) { l.call("H_GRPMODE"); }, "This Library doesn't support this video card."},
        {"mode 3 without a VGA display combination", pc::Adapter::hercules,
         [](Library& l) { l.m.memory().write8(pc::bda::linear(pc::bda::video_mode), 3); },
         "Error: incorrect video setting occured."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Library l(c.adapter);
        c.before(l);
        bool quit = false;
        l.r.at_quit([&] { quit = true; });
        EXPECT_FALSE(l.call("H_GRPMODE")); // the run ended
        EXPECT_TRUE(quit);
        bool found = false;
        for (int row = 0; row < 25; ++row) found |= l.screen_line(row) == c.message;
        EXPECT_TRUE(found);
    }
}

TEST(HangulStart, HerculesSetUpOutsideMode7AndModeZeroAreRefused) {
    Library l(pc::Adapter::hercules);
    l.m.memory().write8(pc::bda::linear(pc::bda::video_mode), 3);
    EXPECT_THROW(hangul::h_herc_setup(l.h, hangul::setting::herc640), pc::program_exit);
    EXPECT_THROW(hangul::h_bios_set_mode(l.h, 0), pc::program_exit);
    EXPECT_THROW(hangul::h_bios_set_mode(l.h, -1), pc::program_exit);
    EXPECT_EQ(l.screen_line(l.m.video().cursor_row() - 1), "Error: can't set video mode.");
}

TEST(HangulColours, GettersReturnTheOldColourAndSetOnlyWithOneParameter) {
    Library l;
    struct Step {
        const char* name;
        std::vector<Param> params;
        double result;
        pc::u8 hangul::hlib::*colour;
        pc::u8 after;
    };
    const Step steps[] = {
        {"H_F1COLOR", {}, 0, &hangul::hlib::text_fg, 0},
        {"H_F1COLOR", {{4}}, 0, &hangul::hlib::text_fg, 4},
        {"H_F1COLOR", {{4}, {5}}, 4, &hangul::hlib::text_fg, 4},
        {"H_F1COLOR", {{"x"}}, 4, &hangul::hlib::text_fg, 0}, // non-numeric reads 0
        {"H_B1COLOR", {}, 15, &hangul::hlib::text_bg, 15},
        {"H_F2COLOR", {{0x10C}}, 15, &hangul::hlib::con_fg, 0x0C}, // the low byte
        {"H_B2COLOR", {{200}}, 0, &hangul::hlib::con_bg, 200},
        {"H_B2COLOR", {}, -56, &hangul::hlib::con_bg, 200}, // the byte sign-extended
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        const auto got = l.call(s.name, s.params);
        ASSERT_TRUE(got && got->num());
        EXPECT_EQ(*got->num(), s.result);
        EXPECT_EQ(l.h.*s.colour, s.after);
    }
}

TEST(HangulColours, DacColoursGoThroughThePaletteIndex) {
    Library l;
    l.start();
    l.call("H_SETRGB", {{1}, {63}, {0}, {0}});
    Item rgb = Item::array({0, 0, 0, 99});
    l.call("H_GETRGB", {{1}, {rgb}});
    EXPECT_EQ(rt::to_text(rgb), "{63, 0, 0, 99}");
    l.call("H_SETRGB", {{6}, {1}, {2}, {3}});
    EXPECT_EQ(l.m.vga()->dac(0x14), (std::array<pc::u8, 3>{1, 2, 3}));
    l.call("H_SETRGB", {{8}, {4}, {5}, {6}});
    EXPECT_EQ(l.m.vga()->dac(0x38), (std::array<pc::u8, 3>{4, 5, 6}));
    // Colours without a DAC register change nothing and read nothing.
    const auto before = l.m.vga()->dac(0x10);
    l.call("H_SETRGB", {{16}, {9}, {9}, {9}});
    l.call("H_SETRGB", {{-1}, {9}, {9}, {9}});
    EXPECT_EQ(l.m.vga()->dac(0x10), before);
    Item untouched = Item::array({7, 7, 7});
    const auto held = l.r.fixed().held(); // the library's font data since H_OUTINIT
    l.call("H_GETRGB", {{16}, {untouched}});
    EXPECT_EQ(rt::to_text(untouched), "{7, 7, 7}");
    EXPECT_EQ(l.r.fixed().held(), held); // the call's temporary words are freed
}

TEST(HangulCalls, ImageSizeIsTheSameOnBothAdapters) {
    for (auto a : {pc::Adapter::vga, pc::Adapter::hercules}) {
        Library l(a);
        l.start();
        EXPECT_EQ(*l.call("H_IMGSIZE4", {{0}, {0}, {15}, {19}})->num(), 42);
        EXPECT_EQ(*l.call("H_IMGSIZE4", {{0}, {0}, {639}, {479}})->num(), 38402);
    }
}

TEST(HangulCalls, TextModeSwitchKeepsSlotsAndRestartsCleanly) {
    Library l;
    l.start();
    l.call("H_TEXTMODE");
    EXPECT_EQ(l.m.video().mode(), 3);
    EXPECT_FALSE(l.m.vga()->graphics());
    EXPECT_NE(l.h.st.fill_hook, nullptr);
    EXPECT_TRUE(l.call("H_GRPMODE"));
    EXPECT_EQ(l.m.video().mode(), 0x12);
}

TEST(HangulCalls, DrawingBeforeTheInstallersDoesNothing) {
    Library l;
    l.call("H_GRPMODE");
    hangul::h_fill_rect(l.h, 0, 0, 10, 10, 4);
    hangul::h_line(l.h, 0, 0, 10, 10, 4);
    EXPECT_EQ(hangul::h_get_pixel(l.h, 0, 0), 0);
    EXPECT_EQ(*l.call("H_IMGSIZE4", {{0}, {0}, {15}, {19}})->num(), 0);
    EXPECT_EQ(l.m.vga()->plane(2)[0], 0);
}

TEST(HangulCalls, BoundsFunctionsReadTheRecord) {
    Library l;
    hangul::h_set_scr_bounds(l.h, 1, 2, 3, 4);
    hangul::h_set_win_bounds(l.h, 5, 6, 7, 8);
    const char* names[] = {"H_X1", "H_Y1", "H_X2", "H_Y2", "H_WINX1", "H_WINY1", "H_WINX2", "H_WINY2"};
    for (int k = 0; k < 8; ++k) EXPECT_EQ(*l.call(names[k])->num(), k + 1) << names[k];
}

} // namespace
