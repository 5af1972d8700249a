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
    // INT 21h with AH = `ah`, DS at the buffer segment and the other
    // registers as `set` leaves them; the registers DOS returns.
    template <class Set = void (*)(Regs&)> Regs dos(u8 ah, Set set = [](Regs&) {}) {
        Regs r;
        r.ah() = ah;
        r.s.ds = buf_seg;
        set(r);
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
    Regs r = dos(0x30);
    EXPECT_EQ(r.al(), 3);
    EXPECT_EQ(r.ah(), 30);
}

TEST_F(Int21, HandlesThroughBuffersInMachineMemory) {
    boot();
    poke_string(0, "C:\\A.TXT");
    Regs o = dos(0x3D, [](Regs& r) { r.dx() = 0; });
    ASSERT_FALSE(o.r.x.cflag);
    Regs rd = dos(0x3F, [&](Regs& r) {
        r.bx() = o.ax();
        r.cx() = 100;
        r.dx() = 0x100;
    });
    ASSERT_FALSE(rd.r.x.cflag);
    EXPECT_EQ(rd.ax(), 5);
    EXPECT_EQ(peek_string(0x100, 5), "hello");
}

TEST_F(Int21, FindFirstFillsTheDiskTransferArea) {
    boot();
    dos(0x1A, [](Regs& r) { r.dx() = 0x200; });
    poke_string(0, "*.TXT");
    Regs r = dos(0x4E, [](Regs& r) { r.cx() = 0; r.dx() = 0; });
    ASSERT_FALSE(r.r.x.cflag);
    EXPECT_EQ(peek_string(0x200 + 0x1E, 6), std::string("A.TXT\0", 6));
    EXPECT_EQ(m->memory().read8(pc::Memory::linear(buf_seg, 0x200 + 0x1A)), 5); // size
}

// A failing call sets the carry flag and leaves the DOS error code in AX.
TEST_F(Int21, FailuresSetTheCarryAndTheErrorCode) {
    boot();
    dos(0x1A, [](Regs& r) { r.dx() = 0x200; });
    poke_string(0, "*.TXT"); // one match: A.TXT
    ASSERT_FALSE(dos(0x4E, [](Regs& r) { r.dx() = 0; }).r.x.cflag);
    struct Row {
        const char* what;
        u8 ah;
        const char* path; // at DS:0000, DS:DX pointing at it
        u16 bx;
        u8 dl;
        u16 error;
    } rows[] = {
        {"find next after the last match", 0x4F, nullptr, 0, 0, 0x12},
        {"open of a missing file", 0x3D, "C:\\MISSING.TXT", 0, 0, 0x02},
        {"open in a missing directory", 0x3D, "C:\\NONE\\A.TXT", 0, 0, 0x03},
        {"find first without a match", 0x4E, "*.XYZ", 0, 0, 0x12},
        {"current directory of a drive that is not there", 0x47, nullptr, 0, 10, 0x0F},
        {"close of a handle never opened", 0x3E, nullptr, 19, 0, 0x06},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        if (row.path) poke_string(0, row.path);
        Regs r = dos(row.ah, [&](Regs& r) {
            r.dx() = 0;
            r.si() = 0x300;
            r.bx() = row.bx;
            r.dl() = row.dl;
        });
        EXPECT_TRUE(r.r.x.cflag);
        EXPECT_EQ(r.ax(), row.error);
    }
}

TEST_F(Int21, DateAndTimeAreCheckedAsDosChecksThem) {
    boot();
    auto set_date = [&](int day) {
        return dos(0x2B, [&](Regs& r) {
            r.cx() = 1999;
            r.dh() = 2;
            r.dl() = u8(day);
        }).al();
    };
    EXPECT_EQ(set_date(30), 0xFF);
    EXPECT_EQ(set_date(28), 0);
    Regs g = dos(0x2A);
    EXPECT_EQ(g.cx(), 1999);
    EXPECT_EQ(g.dh(), 2);
    EXPECT_EQ(g.dl(), 28);
    EXPECT_EQ(g.al(), 0); // a Sunday
    auto set_time = [&](u8 hour, u8 minute) {
        return dos(0x2D, [&](Regs& r) {
            r.ch() = hour;
            r.cl() = minute;
        }).al();
    };
    EXPECT_EQ(set_time(24, 0), 0xFF);
    EXPECT_EQ(set_time(23, 59), 0);
}

TEST_F(Int21, CurrentDirectoryAndFreeSpaceByDriveNumber) {
    settings.dos.mounts[0].cwd = "\\WORK";
    boot();
    Regs r = dos(0x47, [](Regs& r) {
        r.dl() = 3; // C:
        r.si() = 0x300;
    });
    ASSERT_FALSE(r.r.x.cflag);
    EXPECT_EQ(peek_string(0x300, 5), std::string("WORK\0", 5));
    EXPECT_EQ(dos(0x36, [](Regs& r) { r.dl() = 10; }).ax(), 0xFFFF); // no drive J:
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
