// `mirtel --call`: the library loaded on a fresh PC, its functions called by
// name from the call language, the screen read back as the display shows it.
#include "host/call_program.h"
#include "pc/front/headless.h"
#include "pc/front/screen.h"
#include "pc/front/script.h"
#include "pc/machine/machine.h"

#include <gtest/gtest.h>

namespace {

struct CallRun {
    pc::Machine m;
    std::string transcript;
    int code = -1;
    explicit CallRun(const char* calls, pc::Adapter a = pc::Adapter::vga, const char* keys = "")
        : m(settings(a)) {
        pc::front::Headless none(pc::front::parse_script(keys).events);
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

// The mouse keeps the BIOS mode byte at 74h while it runs and puts the old
// one back at its stop; the adapter checks see through it, and the stop does
// not undo a mode set in between, so the mode and mouse calls go in any order.
TEST(HangulCall, ModeAndMouseCallsInAnyOrder) {
    struct Row {
        const char* calls;
        pc::Adapter adapter;
        bool ends; // the library refuses the adapter and the run ends
    } rows[] = {
        {"H_GRPMODE(); M_INIT(); H_GRPMODE()", pc::Adapter::hercules, false},
        {"H_GRPMODE(); M_INIT(); H_TEXTMODE(); M_END(); H_GRPMODE()", pc::Adapter::hercules, false},
        {"H_GRPMODE(); H_GRPINIT(); M_INIT(); H_TEXTMODE(); M_END(); H_GRPMODE()", pc::Adapter::vga, false},
        {"H_GRPMODE(); M_INIT(); H_TEXTMODE(); H_GRPMODE(); M_END(); H_TEXTMODE(); H_GRPMODE()",
         pc::Adapter::vga, false},
        // On VGA graphics mode (12h) is no mode the library starts from.
        {"H_GRPMODE(); M_INIT(); H_GRPMODE()", pc::Adapter::vga, true},
        {"H_GRPMODE(); M_INIT(); M_END(); H_GRPMODE()", pc::Adapter::vga, true},
    };
    for (const auto& r : rows) {
        CallRun run(r.calls, r.adapter);
        EXPECT_EQ(run.transcript.find("(the run ended)") != std::string::npos, r.ends) << r.calls << "\n"
                                                                                      << run.transcript;
    }
}

// The key script goes on between calls, one step after each, so the mouse
// can be moved and pressed for the calls that read it (<wait 0> a step that
// changes nothing).
TEST(HangulCall, TheScriptRunsBetweenCalls) {
    CallRun r("H_GRPMODE(); H_GRPINIT(); M_INIT(); M_GETX(); M_GETY(); M_LEFT(); M_LEFT()",
              pc::Adapter::vga, "<wait 0><wait 0><mouse 100 120><press left><wait 0><release left>");
    // M_GETX and M_GETY count the arrow's hot spot (5, 3) in.
    EXPECT_NE(r.transcript.find("M_GETX() -> 105\nM_GETY() -> 123\nM_LEFT() -> .T.\nM_LEFT() -> .F.\n"),
              std::string::npos)
        << r.transcript;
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

namespace {

// Keys typed by a script reach the library's key reader: a Hangul syllable
// composed on the 2-set keyboard, Shift held with Space, and the run time's
// console output in graphics mode.
TEST(HangulCall, ScriptedKeysReachTheKeyReader) {
    CallRun r("H_GRPMODE(); H_GRPINIT(); H_OUTINIT(); F_HANGODIK(); H_ININIT(); H_INITCODE();"
              "H_HANON(); _H_GETKEY(@0, @0); H_SETGTXY(); MAXROW(); QQOUT(\"ok\")",
              pc::Adapter::hercules, "gks<Shift+ >");
    EXPECT_EQ(r.code, 0);
    EXPECT_NE(r.transcript.find("_H_GETKEY(@0, @0) -> 500  [1] 208  [2] 101\n"), std::string::npos)
        << r.transcript;
    EXPECT_NE(r.transcript.find("MAXROW() -> 25\n"), std::string::npos) << r.transcript;
}

} // namespace
