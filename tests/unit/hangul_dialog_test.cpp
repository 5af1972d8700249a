// Message windows and button dialogs, driven by scripted keys and mouse
// events as a person would give them.
#include "hangul_pixels.h"
#include "libs/hangul/dialog.h"
#include "libs/hangul/effects.h"
#include "libs/hangul/video.h"
#include "pc/base/stop.h"
#include "pc/front/headless.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace hangul;
using rt::Item;
using rt::Param;

using testlib::V;
Item texts(std::initializer_list<const char*> v) {
    rt::Array a;
    for (const char* s : v)
        a.emplace_back(s);
    return Item::array(std::move(a));
}
Item zeros(int n) {
    return Item::array(rt::Array(std::size_t(n), Item(0)));
}

struct Dialog {
    testlib::Library l;
    testlib::Screen screen{l};
    std::unique_ptr<pc::front::Headless> front;
    bool vga;

    explicit Dialog(pc::Adapter a) : l(a), vga(a == pc::Adapter::vga) {
        l.start();
        l.call("F_ENGBIG");
    }
    ~Dialog() { l.m.attach(nullptr); }
    void script(const char* s) {
        auto p = pc::front::parse_script(s);
        ASSERT_EQ(p.error, "");
        front = std::make_unique<pc::front::Headless>(std::move(p.events));
        l.m.attach(front.get());
    }
    // The call's result; nullopt when it still waited after the script.
    std::optional<Item> run(const char* name, std::vector<Param> params) {
        try {
            return l.r.call(name, std::move(params)).value;
        } catch (const pc::stop_run&) {
            return std::nullopt;
        }
    }
    // The two-button dialog the tests click on, its answer as a number
    // (-1 when the script ran out first).
    long buttons(const char* keys, bool save = false, Item labels = texts({"Yes", "No"})) {
        script(keys);
        const Item lines = texts({"Save the file?"});
        const auto r = run("_H_BUTTON", save ? std::vector<Param>{V(lines), V(labels), V(Item(true))}
                                             : std::vector<Param>{V(lines), V(labels)});
        return r && r->num() ? long(*r->num()) : -1;
    }
    // That dialog stands at (247, by - 46)-(391, by + 40); its buttons in
    // the row from by: "Yes" 274-308, "No" 334-360, 21 rows high.
    int by() const { return vga ? 242 : 202; }
};

class Buttons : public ::testing::TestWithParam<pc::Adapter> {};

TEST_P(Buttons, KeysMoveTheSelectionAndChoose) {
    const struct {
        const char* keys;
        long want;
    } cases[] = {
        {"<Enter>", 1},       {"<Right><Enter>", 2},  {"<Right><Right><Enter>", 1},
        {"<Left><Enter>", 2}, {"<Tab><Enter>", 2},    {"<Right><Esc>", 0},
        {"<Esc>", 0},         {"x<Down> <Enter>", 1},
    };
    for (const auto& c : cases) {
        Dialog d(GetParam());
        EXPECT_EQ(d.buttons(c.keys), c.want) << c.keys;
        EXPECT_TRUE(d.front->finished()) << c.keys;
    }
}

TEST_P(Buttons, WithoutSaveTheChosenButtonStaysPressed) {
    Dialog d(GetParam());
    EXPECT_EQ(d.buttons("<Right><Enter>"), 2);
    const int by = d.by();
    // Pressed: black top and left ring; "Yes" at rest keeps its white one.
    EXPECT_EQ(d.screen.pixel(334, by + 10), 0);
    EXPECT_EQ(d.screen.pixel(340, by), 0);
    EXPECT_EQ(d.screen.pixel(274, by + 10), 15);
    EXPECT_EQ(d.screen.pixel(280, by), 15);
    // The selection frame is gone: the panel's grey (white on Hercules
    // lines of a grey fill vary, so VGA only).
    if (d.vga) {
        EXPECT_EQ(d.screen.pixel(329, by - 5), 7);
        EXPECT_EQ(d.screen.pixel(247, by - 46), 15); // the panel's raised ring
        EXPECT_EQ(d.screen.pixel(260, by - 16), 8);  // the etched line
        EXPECT_EQ(d.screen.pixel(260, by - 15), 15);
    }
}

TEST_P(Buttons, SaveLeavesTheScreenAsItWas) {
    Dialog d(GetParam());
    d.screen.scramble();
    const auto before = d.screen.bytes();
    EXPECT_EQ(d.buttons("<Tab><Tab><Tab><Enter>", true), 2);
    EXPECT_TRUE(testlib::same_bytes(d.screen.bytes(), before));
    Dialog e(GetParam());
    e.screen.scramble();
    EXPECT_EQ(e.buttons("<Esc>", true), 0);
    EXPECT_TRUE(testlib::same_bytes(e.screen.bytes(), before));
}

TEST_P(Buttons, ClicksChooseAtOnceInsideTheHitBand) {
    // The pointer's hot spot is 5 right of and 3 below where it is put.
    const struct {
        const char* what;
        int x, y_from_row; // hot spot
        const char* then;
        long want;
    } cases[] = {
        {"on No", 347, 8, "", 2},
        {"on Yes", 290, 8, "", 1},
        {"4 above the row", 347, -4, "", 2},
        {"5 above the row", 347, -5, "<Esc>", 0},
        {"on the bottom six rows", 347, 15, "<Esc>", 0},
        {"on the left edge", 334, 8, "<Enter>", 1},
        {"between the buttons", 320, 8, "<Right><Enter>", 2},
    };
    for (const auto& c : cases) {
        Dialog d(GetParam());
        d.l.call("M_INIT");
        const std::string keys = "<mouse " + std::to_string(c.x - 5) + " " +
                                 std::to_string(d.by() + c.y_from_row - 3) + "><click left>" +
                                 c.then;
        EXPECT_EQ(d.buttons(keys.c_str()), c.want) << c.what;
        EXPECT_TRUE(d.front->finished()) << c.what;
    }
    // Right and middle clicks on a button do nothing.
    Dialog d(GetParam());
    d.l.call("M_INIT");
    const std::string keys =
        "<mouse 342 " + std::to_string(d.by() + 5) + "><click right><click middle><Enter>";
    EXPECT_EQ(d.buttons(keys.c_str()), 1);
}

TEST_P(Buttons, AClickLeavesTheFrameOnItsButtonAndSaveStillRestores) {
    Dialog d(GetParam());
    d.l.call("M_INIT");
    const std::string click = "<mouse 342 " + std::to_string(d.by() + 5) + "><click left>";
    EXPECT_EQ(d.buttons(click.c_str()), 2);
    // The frame around "No": 5 to the left of and 5 above it, sunken.
    EXPECT_EQ(d.screen.pixel(329, d.by()), d.vga ? 8 : 0);
    EXPECT_EQ(d.screen.pixel(365, d.by()), 15);

    Dialog s(GetParam());
    s.l.call("M_INIT");
    s.l.call("M_OFF");
    const auto before = s.screen.bytes();
    s.l.call("M_ON");
    EXPECT_EQ(s.buttons(click.c_str(), true), 2);
    s.l.call("M_OFF");
    EXPECT_TRUE(testlib::same_bytes(s.screen.bytes(), before));
}

TEST_P(Buttons, NoButtonsOrMoreThanTheRowHolds) {
    Dialog none(GetParam());
    EXPECT_EQ(none.buttons("<Tab>x<Enter>", false, Item::array()), 0);
    EXPECT_TRUE(none.front->finished());
    if (none.vga) {
        EXPECT_EQ(none.screen.pixel(300, 220), 7); // the panel is there
    }
    Dialog many(GetParam());
    Item labels =
        texts({"1", "2", "3", "4", "5", "6", "7", "8", "9", "A", "B", "C", "D", "E", "F", "G"});
    EXPECT_EQ(many.buttons("<Left><Enter>", false, labels), 14);
    Dialog round(GetParam());
    std::string tabs;
    for (int i = 0; i < 14; ++i)
        tabs += "<Tab>";
    EXPECT_EQ(round.buttons((tabs + "<Enter>").c_str(), false, labels), 1);
}

// Without lines the dialog is -8 pixels wide in its lines' rule:
// (307, by - 30)-(331, by + 40), its one button "OK" from x 307, 26 wide.
TEST_P(Buttons, WithoutLinesTheDialogFollowsItsWidthRule) {
    Dialog d(GetParam());
    d.l.call("M_INIT");
    const int by = d.vga ? 234 : 194;
    const std::string click =
        "<mouse " + std::to_string(332 - 5) + " " + std::to_string(by + 8 - 3) + "><click left>";
    d.script(click.c_str());
    const auto r = d.run("_H_BUTTON", {V(Item::array()), V(texts({"OK"}))});
    ASSERT_TRUE(r && r->num());
    EXPECT_EQ(*r->num(), 1);
    if (d.vga) {
        d.l.call("M_OFF");
        EXPECT_EQ(d.screen.pixel(306, by - 20), 0);  // left of the panel
        EXPECT_EQ(d.screen.pixel(307, by - 20), 15); // its light ring
        EXPECT_EQ(d.screen.pixel(331, by - 20), 8);  // its dark ring
        EXPECT_EQ(d.screen.pixel(332, by - 20), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Adapters, Buttons,
                         ::testing::Values(pc::Adapter::vga, pc::Adapter::hercules));

class Messages : public ::testing::TestWithParam<pc::Adapter> {};

std::vector<long> winsize(Dialog& d, Item lines, int slots = 4) {
    Item rect = zeros(slots);
    d.run("H_WINSIZE", {V(std::move(lines)), Param::by_ref(rect)});
    std::vector<long> out;
    for (const Item& i : *rect.elements())
        out.push_back(long(*i.num()));
    return out;
}

TEST_P(Messages, SizeFollowsLinesAndScale) {
    Dialog d(GetParam());
    const long dy = d.vga ? 0 : -40; // the Hercules screen is 80 rows lower
    EXPECT_EQ(winsize(d, texts({"ABCD"})), (std::vector<long>{287, 214 + dy, 351, 284 + dy}));
    rt::Array many;
    for (int i = 0; i < 30; ++i)
        many.emplace_back("0123456789");
    rt::Array first24(many.begin(), many.begin() + 24);
    const std::vector<long> tall{263, 30 + dy, 375, 468 + dy};
    EXPECT_EQ(winsize(d, Item::array(first24)), tall);
    EXPECT_EQ(winsize(d, Item::array(many)), tall); // lines past 24 are left out
    // No lines: -8·fw wide, so 8·fw narrower than a line of no bytes would
    // be; at the widest glyphs that would leave no pixel between the sides,
    // and the list counts as 0 bytes instead.
    EXPECT_EQ(winsize(d, Item::array()), (std::vector<long>{307, 222 + dy, 331, 276 + dy}));
    f_set_scale_w(d.l.h, 2);
    EXPECT_EQ(winsize(d, Item::array()), (std::vector<long>{311, 222 + dy, 327, 276 + dy}));
    f_set_scale_w(d.l.h, 3);
    EXPECT_EQ(winsize(d, Item::array()), (std::vector<long>{303, 222 + dy, 335, 276 + dy}));
    f_set_scale_w(d.l.h, 1);
    EXPECT_EQ(winsize(d, texts({"ABCD"}), 2), (std::vector<long>{287, 214 + dy}));
    // An empty line ends the list.
    EXPECT_EQ(winsize(d, texts({"ABCD", "", "0123456789"})),
              (std::vector<long>{287, 214 + dy, 351, 284 + dy}));

    // 1-24 lines of ten bytes at every factor: a byte is 8·2^(w-1) wide,
    // a line 16·h high, around the centre (319, sy2/2 + 10).
    for (i16 w = 1; w <= 3; ++w)
        for (i16 hf = 1; hf <= 4; ++hf) {
            f_set_scale_w(d.l.h, w);
            f_set_scale_h(d.l.h, hf);
            for (int n = 1; n <= 24; ++n) {
                rt::Array a(many.begin(), many.begin() + n);
                const long hw = (80 * (1 << (w - 1)) + 33) / 2, hh = (16 * n * hf + 55) / 2;
                const long cy = (h_scr_y2(d.l.h) + 20) / 2;
                ASSERT_EQ(winsize(d, Item::array(a)),
                          (std::vector<long>{319 - hw, cy - hh, 319 + hw, cy + hh}))
                    << n << " lines at " << w << "x" << hf;
            }
        }
    f_set_scale_w(d.l.h, 2);
    f_set_scale_h(d.l.h, 1);
    EXPECT_EQ(winsize(d, texts({"ABCD"})), (std::vector<long>{271, 214 + dy, 367, 284 + dy}));
}

TEST_P(Messages, WaitsForAKeyOrATitleBoxAndStays) {
    const char* waits[] = {
        "<mouse 10 10><click left><click right>x", // clicks outside the boxes: wait on
        "<Esc>",
        "<mouse 294 ROW><click left>", // title box 1
        "<mouse 334 ROW><click left>", // title box 2
    };
    for (const char* w : waits) {
        Dialog d(GetParam());
        d.l.call("M_INIT");
        d.l.call("H_MARKINIT");
        std::string keys = w;
        if (const auto at = keys.find("ROW"); at != std::string::npos)
            keys.replace(at, 3, std::to_string((d.vga ? 232 : 192) - 3));
        d.script(keys.c_str());
        const u8 fg = h_text_fg(d.l.h), bg = h_text_bg(d.l.h);
        const auto r = d.run("H_WINSAY", {V(Item("Note")), V(texts({"Hello"}))});
        ASSERT_TRUE(r.has_value()) << w;
        EXPECT_TRUE(r->is_nil());
        EXPECT_TRUE(d.front->finished()) << w;
        EXPECT_EQ(h_text_fg(d.l.h), fg);
        EXPECT_EQ(h_text_bg(d.l.h), bg);
        EXPECT_TRUE(*d.l.call("M_CURSOR")->flag()) << w;
        // The window (283, y1)-(355, y1 + 70) stays, its marks at rest.
        const int y1 = d.vga ? 214 : 174;
        EXPECT_EQ(h_win_x1(d.l.h), 283);
        EXPECT_EQ(h_win_y1(d.l.h), y1);
        EXPECT_EQ(d.screen.pixel(291, y1 + 8), 15);
        EXPECT_EQ(d.screen.pixel(291 + 15, y1 + 8), 0);
    }
    // Without a key the window waits on.
    Dialog d(GetParam());
    d.script("<mouse 10 10>");
    EXPECT_FALSE(d.run("H_WINSAY", {V(Item("Note")), V(texts({"Hello"}))}).has_value());
}

INSTANTIATE_TEST_SUITE_P(Adapters, Messages,
                         ::testing::Values(pc::Adapter::vga, pc::Adapter::hercules));

} // namespace
