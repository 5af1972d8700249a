// `mirtel --call`: the library loaded on a fresh PC, its functions called by
// name from the call language, the screen read back as the display shows it.
#include "host/call_program.h"
#include "pc/base/stop.h"
#include "pc/front/headless.h"
#include "pc/front/png.h"
#include "pc/front/screen.h"
#include "pc/front/script.h"
#include "pc/machine/machine.h"
#include "tests/support/pictures.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

struct CallRun {
    pc::Machine m;
    std::string transcript;
    int code = -1;
    // `script`: the keys and mouse events a person gives while the calls run.
    explicit CallRun(const char* calls, pc::Adapter a = pc::Adapter::vga, const char* script = "")
        : m(settings(a)) {
        auto events = pc::front::parse_script(script);
        EXPECT_EQ(events.error, "");
        pc::front::Headless front(std::move(events.events));
        m.attach(&front);
        auto parsed = rt::parse_calls(calls);
        EXPECT_EQ(parsed.error, "");
        host::call_program p(m, std::move(parsed.calls), false);
        try {
            code = p.run({"C:\\OPRAL.EXE"});
        } catch (const pc::stop_run&) {
            transcript = "(still waiting at the end of the script)\n";
        }
        transcript = p.transcript() + transcript;
        finished = front.finished();
        m.attach(nullptr);
    }
    bool finished = false;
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

const char* const graphics = "H_GRPMODE(); H_GRPINIT(); H_OUTINIT(); F_ENGBIG(); ";

TEST(HangulCall, WindowsAndStylesByName) {
    CallRun r((std::string(graphics) +
               "H_NEWSTYLE(1, 15, 8, 3); H_BORDER(10, 10, 100, 60, 8, .F.); H_GETSTYLE(8, @0, @0, @0, @0);"
               "H_WINDOW(100, 100, 300, 200, \"AB\"); H_WINX2(); H_WINCLS(1); H_TCOLOR(14, 1); H_GETTCOLO(@0, @0)")
                  .c_str());
    EXPECT_EQ(r.code, 0);
    EXPECT_NE(r.transcript.find("H_NEWSTYLE(1, 15, 8, 3) -> 8\n"), std::string::npos) << r.transcript;
    EXPECT_NE(r.transcript.find("H_GETSTYLE(8, @0, @0, @0, @0) -> NIL  [2] 1  [3] 15  [4] 8  [5] 3\n"),
              std::string::npos)
        << r.transcript;
    EXPECT_NE(r.transcript.find("H_WINX2() -> 300\n"), std::string::npos);
    EXPECT_NE(r.transcript.find("H_GETTCOLO(@0, @0) -> NIL  [1] 14  [2] 1\n"), std::string::npos) << r.transcript;
    const pc::front::Image img = pc::front::render_screen(r.m);
    EXPECT_EQ(img.at(10, 30), 0xFFFFFFu); // the style's three light rings
    EXPECT_EQ(img.at(12, 30), 0xFFFFFFu);
    EXPECT_EQ(img.at(50, 30), 0x000000u); // not filled
    EXPECT_EQ(img.at(200, 150), 0x0000AAu); // the client cleared in blue
}

TEST(HangulCall, ButtonDialogAnswersClicksAndKeysAndPutsTheScreenBack) {
    const std::string dialog = std::string(graphics) +
                               "M_INIT(); _H_BUTTON({\"Save the file?\"}, {\"Yes\", \"No\"}, .T.)";
    // "No" stands at 334-360 in the row from y 242 (VGA) or 202 (Hercules).
    for (const auto& [a, row] : {std::pair{pc::Adapter::vga, 242}, std::pair{pc::Adapter::hercules, 202}}) {
        // The script takes a step after each call: five steps that change
        // nothing, so that the click comes while the dialog waits.
        const std::string click =
            "<wait 0><wait 0><wait 0><wait 0><wait 0><mouse 342 " + std::to_string(row + 5) + "><click left>";
        CallRun r(dialog.c_str(), a, click.c_str());
        EXPECT_EQ(r.code, 0);
        EXPECT_TRUE(r.finished);
        EXPECT_NE(r.transcript.find("{\"Yes\", \"No\"}, .T.) -> 2  "), std::string::npos) << r.transcript;
        const pc::front::Image img = pc::front::render_screen(r.m);
        for (auto [x, y] : {std::pair{250, row - 40}, {300, row}, {390, row + 30}})
            EXPECT_EQ(img.at(x, y), 0x000000u) << x << "," << y; // the dialog is gone
        CallRun k(dialog.c_str(), a, "<Right><Right><Left><Enter>");
        EXPECT_NE(k.transcript.find(".T.) -> 2  "), std::string::npos) << k.transcript;
        CallRun e(dialog.c_str(), a, "<Tab><Esc>");
        EXPECT_NE(e.transcript.find(".T.) -> 0  "), std::string::npos) << e.transcript;
    }
}

TEST(HangulCall, MessageWindowWaitsForAKey) {
    const std::string calls = std::string(graphics) +
                              "H_WINSIZE({\"ABCD\"}, {0, 0, 0, 0}); H_WINSAY(\"Note\", {\"ABCD\"}); H_WINX1()";
    CallRun r(calls.c_str(), pc::Adapter::hercules, "x");
    EXPECT_NE(r.transcript.find("-> NIL  [1] {\"ABCD\"}  [2] {287, 174, 351, 244}\n"), std::string::npos) << r.transcript;
    EXPECT_NE(r.transcript.find("H_WINSAY(\"Note\", {\"ABCD\"}) -> NIL  [2] {\"ABCD\"}\nH_WINX1() -> 287\n"),
              std::string::npos)
        << r.transcript;
    CallRun w(calls.c_str(), pc::Adapter::vga, "<mouse 10 10><click right>");
    EXPECT_NE(w.transcript.find("(still waiting at the end of the script)"), std::string::npos) << w.transcript;
}

// A window with a message window and a button dialog over it, on both
// adapters, as pictures in the build tree for people to look at.
TEST(HangulCall, PicturesOfAWindowAMessageAndADialog) {
    const std::string calls =
        std::string(graphics) +
        "H_MARKINIT(); H_TCOLOR(15, 1); H_WINDOW(20, 20, 619, 379, \"Mirtel course package\");"
        "H_WINCLS(15); H_WINSAY(\"Lesson 3\", {\"The next lesson copies files\", \"from drive A: to drive C:.\","
        "\"Press any key.\"});"
        "_H_BUTTON({\"Start the lesson now?\", \"It takes ten minutes.\"}, {\"Start\", \"Later\", \"Help\"})";
    for (const auto& [a, name] : {std::pair{pc::Adapter::vga, "dialogs_vga.png"},
                                  std::pair{pc::Adapter::hercules, "dialogs_herc.png"}}) {
        CallRun r(calls.c_str(), a, "x<Tab><Enter>");
        EXPECT_NE(r.transcript.find("\"Help\"}) -> 2  "), std::string::npos) << r.transcript;
        const std::string file = testing_support::picture_path(name);
        EXPECT_EQ(pc::front::write_png(pc::front::render_screen(r.m), file), "");
        EXPECT_TRUE(std::filesystem::exists(file));
    }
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

// The rules for an empty line list and for a keyboard chosen before the
// automaton's tables, as a person at mirtel --call meets them: the message
// window's rectangle and the button dialog stand 8 pixels narrower than for
// a line of no bytes, so a click 1 pixel inside the right end of the one
// button chooses it; g k s k composes 하 with the ㄴ taken as a final.
TEST(HangulCall, EmptyListsAndAnEarlyKeyboardFollowTheirRules) {
    CallRun r("H_GRPMODE(); H_GRPINIT(); H_OUTINIT(); F_HANGODIK(); M_INIT();"
              "H_WINSIZE({}, {0, 0, 0, 0}); _H_BUTTON({}, {\"OK\"}); M_OFF();"
              "H_KBD2SET(.T.); H_HANON(); _H_GETKEY(@0, @0)",
              pc::Adapter::vga,
              // One event between two calls: the pointer is put before the
              // dialog, the click comes while it waits.
              "<mouse 0 0><mouse 0 0><mouse 0 0><mouse 0 0><mouse 327 239><mouse 327 239>"
              "<click left>gksk");
    EXPECT_EQ(r.code, 0) << r.transcript;
    for (const char* line : {"H_WINSIZE({}, {0, 0, 0, 0}) -> NIL  [1] {}  [2] {307, 222, 331, 276}\n",
                             "_H_BUTTON({}, {\"OK\"}) -> 1  [1] {}  [2] {\"OK\"}\n",
                             "_H_GETKEY(@0, @0) -> -32665  [1] 208  [2] 97\n"})
        EXPECT_NE(r.transcript.find(line), std::string::npos) << line << r.transcript;
    const pc::front::Image img = pc::front::render_screen(r.m);
    EXPECT_EQ(pc::front::write_png(img, testing_support::picture_path("call_empty_button.png")), "");
    // The dialog (307, 204)-(331, 274): its light left ring, its dark right.
    EXPECT_EQ(img.at(306, 220), 0x000000u);
    EXPECT_EQ(img.at(307, 220), 0xFFFFFFu);
    EXPECT_EQ(img.at(331, 220), 0x555555u);
    EXPECT_EQ(img.at(332, 220), 0x000000u);
}

} // namespace
