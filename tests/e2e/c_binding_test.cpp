// The C binding as a C program sees it: far pointers into the PC's
// memory, DOS calls with the records the headers declare, the console,
// exit(), and fresh globals at every run.
#include "pc/crt/c/program.h"
#include "pc/front/headless.h"
#include "tests/support/host_tree.h"
#include "tests/support/setup.h"

#include <gtest/gtest.h>

extern "C" int c_main_c_probe(void);

namespace {

using testing_support::Tree;

struct Probe {
    std::unique_ptr<pc::Machine> m;
    pc::front::Headless front{{}};
    int code = -1;

    std::string row(int r) {
        std::string s;
        for (int c = 0; c < 80; ++c) s += char(m->video().cell(r, c).ch);
        s.erase(s.find_last_not_of(' ') + 1);
        return s;
    }
};

Probe run_probe(const Tree& c) {
    Probe p;
    pc::MachineSettings s;
    s.pace = pc::Clock::Pace::instant;
    s.dos = testing_support::drives(c);
    s.dos.version = {3, 30};
    p.m = std::make_unique<pc::Machine>(s);
    p.m->attach(&p.front);
    p.code = pc::crt::c::make(*p.m, c_main_c_probe)->run({"C:\\PROBE.EXE"});
    return p;
}

TEST(CBinding, WhatACProgramGetsAndEveryRunFresh) {
    Tree c;
    c.file("a.txt", "hello");
    for (int run = 0; run < 2; ++run) {
        Probe p = run_probe(c);
        EXPECT_EQ(p.code, 3) << "exit(3)";
        EXPECT_EQ(p.row(0), "runs 1 counted 0") << "run " << run;
        // Normalised: the offset below 16; the program's own data has no
        // PC address.
        EXPECT_EQ(p.row(1), "fp B801:0002 0:0");
        EXPECT_EQ(p.row(2), "memory 34 12 56");
        EXPECT_EQ(p.row(3), "find A.TXT 5 20");
        EXPECT_EQ(p.row(4), "find end");
        EXPECT_EQ(p.row(5), "version 3.30");
        EXPECT_EQ(p.row(6), "itoa ff01 4");
        EXPECT_EQ(p.row(7), "cprintf ok");
        // A write through a far pointer is a cell of the text page.
        EXPECT_EQ(p.m->video().cell(20, 0).ch, 'Z');
        EXPECT_EQ(p.m->video().cell(20, 0).attr, 0x9F);
    }
}

} // namespace
