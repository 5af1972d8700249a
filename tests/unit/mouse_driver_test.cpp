// The mouse driver as a DOS program calls it (INT 33h through the run
// time's int86), with the pointer moved by the headless front end's script.
#include "pc/crt/runtime.h"
#include "pc/front/headless.h"
#include "pc/front/script.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using pc::crt::REGS;
using pc::crt::SREGS;

struct probe final : pc::crt::runtime {
    using runtime::runtime;
    int main(int, char**) override { return 0; }
};

struct Call {
    pc::u16 ax, bx, cx, dx;
};

struct Driver : ::testing::Test {
    pc::Machine m{settings(true)};
    probe dos{m};
    std::unique_ptr<pc::front::Headless> front;
    std::vector<Call> calls;

    static pc::MachineSettings settings(bool driver) {
        pc::MachineSettings s;
        s.pace = pc::Clock::Pace::instant;
        s.mouse_driver = driver;
        return s;
    }
    REGS int33(pc::u16 ax, pc::u16 bx = 0, pc::u16 cx = 0, pc::u16 dx = 0, SREGS* s = nullptr) {
        REGS r{};
        r.x.ax = ax;
        r.x.bx = bx;
        r.x.cx = cx;
        r.x.dx = dx;
        SREGS none{};
        dos.int86x(0x33, &r, &r, s ? s : &none);
        return r;
    }
    pc::far_addr routine() {
        return dos.far_entry([this](REGS& r) { calls.push_back({r.x.ax, r.x.bx, r.x.cx, r.x.dx}); });
    }
    void install(pc::far_addr a, pc::u16 mask) {
        SREGS s{};
        s.es = a.seg;
        int33(0x000C, 0, mask, a.off, &s);
    }
    void script(const char* text) {
        const auto parsed = pc::front::parse_script(text);
        ASSERT_EQ(parsed.error, "");
        front = std::make_unique<pc::front::Headless>(parsed.events);
        m.attach(front.get());
    }
    // The program polls until the script is used up.
    void run() {
        try {
            for (;;) dos.kbhit();
        } catch (const pc::stop_run&) {
        }
    }
};

TEST_F(Driver, ResetAnswersAndWithoutADriverAxComesBackZero) {
    const REGS r = int33(0x0000);
    EXPECT_EQ(r.x.ax, 0xFFFF);
    EXPECT_EQ(r.x.bx, 2);
    pc::Machine bare{settings(false)};
    probe p{bare};
    REGS z{};
    p.int86(0x33, &z, &z);
    EXPECT_EQ(z.x.ax, 0);
}

TEST_F(Driver, PositionStaysInsideTheRanges) {
    int33(0x0000);
    int33(0x0007, 0, 0, 640);
    int33(0x0008, 0, 479, 0); // either order
    const struct {
        int x, y, want_x, want_y;
    } cases[] = {{100, 200, 100, 200}, {-5, 500, 0, 479}, {700, -1, 640, 0}};
    for (auto c : cases) {
        int33(0x0004, 0, pc::u16(c.x), pc::u16(c.y));
        const REGS r = int33(0x0003);
        EXPECT_EQ(r.x.cx, c.want_x);
        EXPECT_EQ(r.x.dx, c.want_y);
    }
    // Narrower ranges pull the position in.
    int33(0x0007, 0, 10, 20);
    EXPECT_EQ(int33(0x0003).x.cx, 20);
}

TEST_F(Driver, SwapGivesBackThePreviousRoutineAndMask) {
    int33(0x0000);
    const pc::far_addr a = routine(), b = routine();
    install(a, 0x1F);
    SREGS s{};
    s.es = b.seg;
    const REGS r = int33(0x0014, 0, 0x07, b.off, &s);
    EXPECT_EQ(r.x.cx, 0x1F);
    EXPECT_EQ(s.es, a.seg);
    EXPECT_EQ(r.x.dx, a.off);
    EXPECT_EQ(m.mouse_driver()->mask(), 0x07);
    EXPECT_EQ(m.mouse_driver()->routine(), b);
}

TEST_F(Driver, TheRoutineHearsEachScriptedChangeAtPumpPoints) {
    int33(0x0000);
    int33(0x0007, 0, 0, 640);
    int33(0x0008, 0, 0, 480);
    install(routine(), 0x1F);
    script("<mouse 30 40><press left><press right><release left><release right><click middle>"
           "<mouse 900 10>");
    run();
    const std::vector<std::array<int, 4>> want = {
        {0x01, 0, 30, 40}, {0x02, 1, 30, 40}, {0x08, 3, 30, 40},
        {0x04, 2, 30, 40}, {0x10, 0, 30, 40}, {0x01, 0, 640, 10}, // middle: not in the mask
    };
    ASSERT_EQ(calls.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(calls[i].ax, want[i][0]) << i;
        EXPECT_EQ(calls[i].bx, want[i][1]) << i;
        EXPECT_EQ(calls[i].cx, want[i][2]) << i;
        EXPECT_EQ(calls[i].dx, want[i][3]) << i;
    }
}

TEST_F(Driver, NoCallWhileInterruptsAreOffOrAfterTheRoutineIsGone) {
    int33(0x0000);
    const pc::far_addr a = routine();
    install(a, 0x1F);
    m.mouse().report(5, 5, 0);
    dos.disable();
    m.pump();
    EXPECT_TRUE(calls.empty());
    dos.enable();
    m.pump(); // the event waited for the flag
    EXPECT_EQ(calls.size(), 1u);
    dos.far_release(a);
    m.mouse().report(6, 6, 0);
    m.pump();
    EXPECT_EQ(calls.size(), 1u);
    // A position set by the program holds until the pointer moves.
    int33(0x0004, 0, 100, 100);
    m.mouse().report(6, 6, pc::Mouse::left);
    m.pump();
    EXPECT_EQ(int33(0x0003).x.cx, 100);
}

TEST(MouseScript, TagsAndTheirErrors) {
    const auto ok = pc::front::parse_script("<mouse 3 4><click right>a");
    ASSERT_EQ(ok.error, "");
    ASSERT_EQ(ok.events.size(), 4u);
    EXPECT_EQ(ok.events[0].kind, pc::front::ScriptEvent::Kind::mouse_move);
    EXPECT_EQ(ok.events[0].x, 3);
    EXPECT_EQ(ok.events[0].y, 4);
    EXPECT_EQ(ok.events[1].kind, pc::front::ScriptEvent::Kind::button_down);
    EXPECT_EQ(ok.events[2].kind, pc::front::ScriptEvent::Kind::button_up);
    EXPECT_EQ(ok.events[2].button, pc::Mouse::right);
    for (const char* bad : {"<mouse 3>", "<mouse -1 2>", "<mouse a b>", "<click thumb>"})
        EXPECT_NE(pc::front::parse_script(bad).error, "") << bad;
}

} // namespace
