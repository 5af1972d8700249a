// `mirtel --call`: the library loaded on a fresh PC, its functions called by
// name from the call language, the screen read back as the display shows it.
#include "host/call_program.h"
#include "pc/front/headless.h"
#include "pc/front/screen.h"
#include "pc/machine/machine.h"

#include <gtest/gtest.h>

namespace {

struct CallRun {
    pc::Machine m;
    std::string transcript;
    int code = -1;
    explicit CallRun(const char* calls, pc::Adapter a = pc::Adapter::vga) : m(settings(a)) {
        pc::front::Headless none({});
        m.attach(&none);
        auto parsed = rt::parse_calls(calls);
        EXPECT_EQ(parsed.error, "");
        host::call_program p(m, std::move(parsed.calls), false);
        code = p.run({"C:\\OPRAL.EXE"});
        transcript = p.transcript();
        m.attach(nullptr);
    }
    static pc::MachineSettings settings(pc::Adapter a) {
        pc::MachineSettings s;
        s.pace = pc::Clock::Pace::instant;
        s.adapter = a;
        return s;
    }
};

TEST(HangulCall, DrawsOnTheVgaAndReportsEachCall) {
    CallRun r("H_GRPMODE(); H_GRPINIT(); H_SETRGB(1, 63, 0, 0); h_fill_rect(10, 10, 20, 20, 1);"
              "h_get_pixel(15, 15); H_GETRGB(1, {0, 0, 0})");
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.transcript, "H_GRPMODE() -> NIL\n"
                            "H_GRPINIT() -> NIL\n"
                            "H_SETRGB(1, 63, 0, 0) -> NIL\n"
                            "h_fill_rect(10, 10, 20, 20, 1) -> NIL\n"
                            "h_get_pixel(15, 15) -> 1\n"
                            "H_GETRGB(1, {0, 0, 0}) -> NIL  [2] {63, 0, 0}\n");
    const pc::front::Image img = pc::front::render_screen(r.m);
    ASSERT_EQ(img.width, 640);
    ASSERT_EQ(img.height, 480);
    EXPECT_EQ(img.at(15, 15), 0xFF0000u);
    EXPECT_EQ(img.at(21, 15), 0x000000u);
}

TEST(HangulCall, TheFontFunctionsAreCallable) {
    CallRun r("H_GRPMODE(); H_GRPINIT(); H_OUTINIT(); F_HANGODIK(); F_ENGBIG()");
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.transcript, "H_GRPMODE() -> NIL\nH_GRPINIT() -> NIL\nH_OUTINIT() -> NIL\n"
                            "F_HANGODIK() -> NIL\nF_ENGBIG() -> NIL\n");
}

TEST(HangulCall, HerculesGraphicsAndTextModeOnTheScreen) {
    CallRun r("H_GRPMODE(); H_GRPINIT(); h_hline(0, 7, 1, 1)", pc::Adapter::hercules);
    pc::front::Image img = pc::front::render_screen(r.m);
    ASSERT_EQ(img.width, 640);
    ASSERT_EQ(img.height, 400);
    EXPECT_EQ(img.at(3, 1), 0xFFFFFFu);
    EXPECT_EQ(img.at(3, 0), 0x000000u);
    CallRun t("H_GRPMODE(); H_TEXTMODE()", pc::Adapter::hercules);
    img = pc::front::render_screen(t.m);
    EXPECT_EQ(img.width, 640); // the text page, 80x25 cells of 8x16
    EXPECT_EQ(img.height, 400);
    EXPECT_EQ(t.m.video().mode(), 7);
}

TEST(HangulCall, TheMouseCursorOnTheScreenAndGoneAtTheStop) {
    const char* start = "H_GRPMODE(); H_GRPINIT(); M_INIT(); M_GET(); M_GETX(); M_GETY(); M_CURSOR()";
    CallRun r(start);
    EXPECT_EQ(r.transcript, "H_GRPMODE() -> NIL\nH_GRPINIT() -> NIL\nM_INIT() -> NIL\n"
                            "M_GET() -> .T.\nM_GETX() -> 319\nM_GETY() -> 239\nM_CURSOR() -> .T.\n");
    // The arrow's body is white, its outline black, on the black screen.
    pc::front::Image img = pc::front::render_screen(r.m);
    EXPECT_EQ(img.at(319 - 5 + 4, 239 - 3 + 2), 0xFFFFFFu);
    CallRun s((std::string(start) + "; M_END(); M_CURSOR(); H_XORBOX(0, 0, 9, 9)").c_str());
    EXPECT_NE(s.transcript.find("M_END() -> NIL\nM_CURSOR() -> .F.\nH_XORBOX(0, 0, 9, 9) -> NIL\n"),
              std::string::npos);
    img = pc::front::render_screen(s.m);
    EXPECT_EQ(img.at(319 - 5 + 4, 239 - 3 + 2), 0x000000u);
    EXPECT_EQ(img.at(5, 0), 0xFFFFFFu);
    EXPECT_EQ(img.at(0, 0), 0x000000u); // a corner keeps its colour
}

TEST(HangulCall, TextPositionSizesAndBackgroundCells) {
    CallRun r("H_GRPMODE(); H_GRPINIT(); H_OUTINIT(); H_SETXY(20, 40); H_GETCOL(); H_GETROW();"
              "_H_SAY(2, 5, 'ab', 14, 4); H_GETX(); H_GETY(); H_ATTRINIT();"
              "_H_SAYPUTX(0, 0, '/S23/', 15); H_GETSIZE(@0, @0); H_HANGULCH('ab', 2)");
    EXPECT_EQ(r.code, 0);
    // The text position ends after the last character of the text.
    EXPECT_EQ(r.transcript, "H_GRPMODE() -> NIL\nH_GRPINIT() -> NIL\nH_OUTINIT() -> NIL\n"
                            "H_SETXY(20, 40) -> NIL\nH_GETCOL() -> 2\nH_GETROW() -> 2\n"
                            "_H_SAY(2, 5, \"ab\", 14, 4) -> NIL\nH_GETX() -> 56\nH_GETY() -> 32\n"
                            "H_ATTRINIT() -> NIL\n_H_SAYPUTX(0, 0, \"/S23/\", 15) -> NIL\n"
                            "H_GETSIZE(@0, @0) -> NIL  [1] 2  [2] 3\nH_HANGULCH(\"ab\", 2) -> 0\n");
    // Two background cells in colour 4 at row 2, column 5.
    const pc::front::Image img = pc::front::render_screen(r.m);
    EXPECT_NE(img.at(40, 32), 0x000000u);
    EXPECT_EQ(img.at(40, 32), img.at(55, 47));
    EXPECT_EQ(img.at(56, 32), 0x000000u);
    EXPECT_EQ(img.at(39, 32), 0x000000u);
}

TEST(HangulCall, AQuitEndsTheRunAfterWhatRanSoFar) {
    CallRun r("H_X2(); H_GRPMODE(); H_GRPMODE(); H_X2()");
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.transcript, "H_X2() -> 0\nH_GRPMODE() -> NIL\n(the run ended)\n");
}

} // namespace
