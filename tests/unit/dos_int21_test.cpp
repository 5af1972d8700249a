// INT 21h at the register level, as programs that call int86 see it, and
// the handle tables of programs run one inside the other.
#include "tests/unit/dos_fixture.h"

#include "pc/dev/printer.h"

#include <string>

#include <unistd.h>

namespace {

using dos_test::DosTest;
using pc::Regs;
using pc::u16;
using pc::u8;

constexpr u16 buf_seg = 0x2000;

class Int21 : public DosTest {
  public:
    Int21() { c.file("a.txt", "hello").dir("work"); }
    Regs call(Regs r) {
        m->interrupt(0x21, r);
        return r;
    }
    void poke_string(u16 off, const std::string& s) {
        for (std::size_t i = 0; i <= s.size(); ++i)
            m->memory().write8(pc::Memory::linear(buf_seg, u16(off + i)),
                               i < s.size() ? u8(s[i]) : 0);
    }
    std::string peek_string(u16 off, std::size_t n) {
        std::string s;
        for (std::size_t i = 0; i < n; ++i)
            s += char(m->memory().read8(pc::Memory::linear(buf_seg, u16(off + i))));
        return s;
    }
};

TEST_F(Int21, VersionAsConfigured) {
    settings.dos.version = {3, 30};
    boot();
    Regs r;
    r.ah() = 0x30;
    r = call(r);
    EXPECT_EQ(r.al(), 3);
    EXPECT_EQ(r.ah(), 30);
}

TEST_F(Int21, HandlesThroughBuffersInMachineMemory) {
    boot();
    poke_string(0, "C:\\A.TXT");
    Regs r;
    r.ah() = 0x3D;
    r.al() = 0;
    r.s.ds = buf_seg;
    r.dx() = 0;
    r = call(r);
    ASSERT_FALSE(r.r.x.cflag);
    const u16 h = r.ax();
    Regs rd;
    rd.ah() = 0x3F;
    rd.bx() = h;
    rd.cx() = 100;
    rd.s.ds = buf_seg;
    rd.dx() = 0x100;
    rd = call(rd);
    ASSERT_FALSE(rd.r.x.cflag);
    EXPECT_EQ(rd.ax(), 5);
    EXPECT_EQ(peek_string(0x100, 5), "hello");

    poke_string(0, "C:\\MISSING.TXT");
    r.ah() = 0x3D;
    r.al() = 0;
    r = call(r);
    EXPECT_TRUE(r.r.x.cflag);
    EXPECT_EQ(r.ax(), 2);
}

TEST_F(Int21, FindFirstFillsTheDiskTransferArea) {
    boot();
    Regs r;
    r.ah() = 0x1A;
    r.s.ds = buf_seg;
    r.dx() = 0x200;
    call(r);
    poke_string(0, "*.TXT");
    r = {};
    r.ah() = 0x4E;
    r.cx() = 0;
    r.s.ds = buf_seg;
    r.dx() = 0;
    r = call(r);
    ASSERT_FALSE(r.r.x.cflag);
    EXPECT_EQ(peek_string(0x200 + 0x1E, 6), std::string("A.TXT\0", 6));
    EXPECT_EQ(m->memory().read8(pc::Memory::linear(buf_seg, 0x200 + 0x1A)), 5); // size
    r = {};
    r.ah() = 0x4F;
    r = call(r);
    EXPECT_TRUE(r.r.x.cflag);
    EXPECT_EQ(r.ax(), 0x12);
}

TEST_F(Int21, DateAndTimeAreCheckedAsDosChecksThem) {
    boot();
    Regs r;
    r.ah() = 0x2B;
    r.cx() = 1999;
    r.dh() = 2;
    r.dl() = 30;
    EXPECT_EQ(call(r).al(), 0xFF);
    r.dl() = 28;
    EXPECT_EQ(call(r).al(), 0);
    Regs g;
    g.ah() = 0x2A;
    g = call(g);
    EXPECT_EQ(g.cx(), 1999);
    EXPECT_EQ(g.dh(), 2);
    EXPECT_EQ(g.dl(), 28);
    EXPECT_EQ(g.al(), 0); // a Sunday
    Regs t;
    t.ah() = 0x2D;
    t.ch() = 24;
    EXPECT_EQ(call(t).al(), 0xFF);
    t.ch() = 23;
    t.cl() = 59;
    EXPECT_EQ(call(t).al(), 0);
}

TEST_F(Int21, CurrentDirectoryAndFreeSpaceByDriveNumber) {
    settings.dos.mounts[0].cwd = "\\WORK";
    boot();
    Regs r;
    r.ah() = 0x47;
    r.dl() = 3; // C:
    r.s.ds = buf_seg;
    r.si() = 0x300;
    r = call(r);
    ASSERT_FALSE(r.r.x.cflag);
    EXPECT_EQ(peek_string(0x300, 5), std::string("WORK\0", 5));
    r = {};
    r.ah() = 0x47;
    r.dl() = 10;
    r = call(r);
    EXPECT_TRUE(r.r.x.cflag);
    EXPECT_EQ(r.ax(), 0x0F);
    r = {};
    r.ah() = 0x36;
    r.dl() = 10;
    EXPECT_EQ(call(r).ax(), 0xFFFF);
}

TEST_F(Int21, ProgramsInheritHandlesAndLeaveNoneOpen) {
    struct child final : pc::crt::runtime {
        using runtime::runtime;
        int inherited = -1, opened = -1;
        int main(int, char**) override {
            char b = 0;
            inherited = _read(5, &b, 1) == 1 ? b : -1;
            opened = _open("C:\\A.TXT", 0); // left open on purpose
            return 0;
        }
    };
    boot();
    ASSERT_EQ(rt->_open("C:\\A.TXT", 0), 5);
    child p(*m);
    p.run({"CHILD.EXE"});
    EXPECT_EQ(p.inherited, 'h');
    EXPECT_EQ(p.opened, 6);
    EXPECT_EQ(rt->_open("C:\\A.TXT", 0), 6); // the child's handle was closed for it
    char b = 0;
    EXPECT_EQ(rt->_read(5, &b, 1), 1); // the shared file position moved on
    EXPECT_EQ(b, 'e');
}

TEST_F(Int21, TooManyOpenFiles) {
    boot();
    int last = 0;
    for (int i = 0; i < 15; ++i)
        last = rt->_open("C:\\A.TXT", 0);
    EXPECT_EQ(last, 19);
    EXPECT_EQ(rt->_open("C:\\A.TXT", 0), -1);
    EXPECT_EQ(rt->_doserrno, 4);
    EXPECT_EQ(rt->_close(19), 0);
    EXPECT_EQ(rt->_close(19), -1);
    EXPECT_EQ(rt->_doserrno, 6);
}

class Printing : public DosTest {};

TEST_F(Printing, Int17StatusAndOutputFile) {
    settings.printer.output = d.path("lpt1.txt");
    boot();
    EXPECT_EQ(rt->biosprint(2, 0, 0), 0x90);
    EXPECT_EQ(rt->biosprint(0, 'A', 0), 0x90);
    m->printer().set_state(pc::Printer::State::not_ready);
    const int st = rt->biosprint(2, 0, 0);
    EXPECT_NE(st & (0x01 | 0x08 | 0x20 | 0x40), 0);
    EXPECT_NE(rt->biosprint(0, 'B', 0) & 0x01, 0); // not printed: time-out
    m->printer().set_state(pc::Printer::State::paper_out);
    EXPECT_NE(rt->biosprint(1, 0, 0) & 0x20, 0);
    m->printer().set_state(pc::Printer::State::ready);
    auto* f = rt->fopen("PRN", "w"); // the printer device, in text mode
    rt->fputs("x\n", f);
    rt->fclose(f);
    EXPECT_EQ(d.read("lpt1.txt"), "Ax\r\n");
    EXPECT_EQ(rt->biosprint(2, 0, 1), 0x09); // there is no second printer
}

// A printer output that cannot be written is a printer in trouble until it
// is initialised again; a pipe (--printer >(lpr)) takes the bytes in turn.
TEST_F(Printing, AnOutputThatFailsAnswersWithAnErrorAndAPipeWorks) {
    settings.printer.output = "/dev/full";
    boot();
    EXPECT_EQ(rt->biosprint(1, 0, 0), 0x90); // opens
    EXPECT_NE(rt->biosprint(0, 'A', 0) & 0x09, 0);
    EXPECT_EQ(rt->biosprint(2, 0, 0) & 0x09, 0x09); // and stays so
    m->printer().set_output(d.path("missing/lpt1"));
    EXPECT_EQ(rt->biosprint(1, 0, 0) & 0x09, 0x09);
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    m->printer().set_output("/dev/fd/" + std::to_string(fds[1]));
    EXPECT_EQ(rt->biosprint(1, 0, 0), 0x90);
    for (char c : std::string("ok\n")) EXPECT_EQ(rt->biosprint(0, c, 0), 0x90);
    m->printer().set_output("");
    ::close(fds[1]);
    char got[8] = {};
    EXPECT_EQ(::read(fds[0], got, sizeof got), 3);
    EXPECT_STREQ(got, "ok\n");
    ::close(fds[0]);
}

} // namespace
