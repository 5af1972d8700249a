// Lines of the file manager's configuration, one table: what each kind of
// line sets in the key bars, the key commands, the association table, the
// background and the saver delay.
#include "programs/quor/quor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Config : ::testing::Test {
    pc::Machine m{pc::MachineSettings{pc::Clock::Pace::instant}};
    filemgr::quor q{m};
    Config() { q.i_cfg(); } // the built-in bars (no C:\QUOR.CFG here)
    // One line as the reader hands it over: in its 82-byte buffer, zero
    // past the line.
    static void feed(filemgr::quor& to, const std::string& line) {
        char buf[82] = {};
        line.copy(buf, 79);
        to.cfg_line(buf);
    }
    void lines(const std::vector<std::string>& ls) {
        for (const auto& l : ls)
            feed(q, l);
    }
    // The 8 label cells of key k (F2 = 0) in a bar.
    static std::string label(const char* bar, int k) { return std::string(bar + 10 * k + 2, 8); }
};

TEST_F(Config, BuiltInBarsHaveOnlyF9Labelled) {
    const std::string bar(q.func_top, 80);
    EXPECT_EQ(bar.substr(0, 12), "F2        \xB3"
                                 "3");
    EXPECT_EQ(label(q.func_top, 7), "KW      ");
    for (int k = 0; k < 7; ++k)
        EXPECT_EQ(label(q.alt_top, k), "        ") << k;
    EXPECT_EQ(q.func_top[80], 0);
    EXPECT_EQ(q.cmp_num, -1);
    EXPECT_EQ(q.delay_time, 1);
    for (const auto& f : q.func_file)
        EXPECT_STREQ(f, "");
}

TEST_F(Config, FunctionKeyLines) {
    const struct {
        std::string line;
        int mode; // the command's index: F2 0, Alt-F2 8, Ctrl-F2 16
        const char* command;
        const char* label;
    } cases[] = {
        {"!F2 [EDIT]EDIT *;open in the editor\r\n", 0, "EDIT *", "EDIT    "},
        {"!F9 [        ]DIR;\r\n", 7, "DIR", "        "}, // a blank label clears KW
        {"@F3 [Zip]PKZIP C:/ARC/PACK.ZIP *;\r\n", 9, "PKZIP C:\\ARC\\PACK.ZIP *", "Zip     "},
        {"#F5 [Chkdsk]CHKDSK ?;\r\n", 19, "CHKDSK ?", "Chkdsk  "},
        {"!F2 ;\r\n", 0, "", "        "},
        // No ';': the line end is part of the command.
        {"!F4 [Dir]DIR /W\r\n", 2, "DIR \\W\r\n", "Dir     "},
        // Eight label characters without ']': the command starts at column 14.
        {"!F6 [ABCDEFGHXQ;\r\n", 4, "Q", "ABCDEFGH"},
        // The label stops at CR or ';' too, and the command starts after it.
        {"!F7 [Mem;\r\n", 5, "\r\n", "Mem     "},
        {"!F8 [Cut", 6, "", "Cut     "}, // the line ends inside the label
    };
    for (const auto& c : cases) {
        filemgr::quor fresh{m};
        fresh.i_cfg();
        feed(fresh, c.line);
        EXPECT_STREQ(fresh.func_file[c.mode], c.command) << c.line;
        const char* bar = c.mode < 8 ? fresh.func_top : c.mode < 16 ? fresh.alt_top : fresh.ctr_top;
        EXPECT_EQ(label(bar, c.mode % 8), c.label) << c.line;
    }
}

TEST_F(Config, IgnoredLinesChangeNothing) {
    const std::string before_bar(q.func_top, 81);
    lines({"!F1 [Help]HELP;\r\n", "!FA [x]X;\r\n", "; a comment\r\n", "` SPEED 05\r\n", "\r\n",
           "*F2 [x]x;\r\n"});
    EXPECT_EQ(std::string(q.func_top, 81), before_bar);
    EXPECT_EQ(q.delay_time, 1);
    EXPECT_EQ(q.cmp_num, -1);
}

TEST_F(Config, LaterLineForTheSameKeyReplacesTheEarlier) {
    lines({"!F3 [Old]OLD;\r\n", "!F3 [New]NEW;\r\n"});
    EXPECT_STREQ(q.func_file[1], "NEW");
    EXPECT_EQ(label(q.func_top, 1), "New     ");
}

TEST_F(Config, AssociationLines) {
    const struct {
        std::string line;
        const char* ext;
        int colour;
        std::string command;
    } cases[] = {
        {"+TXT 14 EDIT.EXE\r\n", "TXT", 14, "EDIT.EXE *"}, // the CR gives way to the blank
        {"+TXT 14 EDIT.EXE\n", "TXT", 14, "EDIT.EX *"},    // no CR: the last letter does
        {"+DOC 11 VIEW.EXE the viewer\r\n", "DOC", 11, "VIEW.EX *"},
        {"+BAK 08 \r\n", "BAK", 8, "*"},
        {"+BAK 08\r\n", "BAK", 8, "*"}, // only the CR after the colour: colour only
        {"+C   03\n", "C  ", 3, "*"},
        {"+EXP 1x\r\n", "EXP", 10 + ('x' - '0'), "*"}, // no check of the digits
        // 47 characters and the CR fill the 50-byte entry exactly.
        {"+LNG 07 " + std::string(47, 'a') + "\r\n", "LNG", 7, std::string(47, 'a') + " *"},
        // One more would overrun it: the entry then only colours.
        {"+LNG 07 " + std::string(48, 'a') + "\r\n", "LNG", 7, "*"},
    };
    for (const auto& c : cases) {
        filemgr::quor fresh{m};
        fresh.i_cfg();
        feed(fresh, c.line);
        ASSERT_EQ(fresh.cmp_num, 0) << c.line;
        EXPECT_EQ(std::string(fresh.cmp_exe[0], 3), c.ext) << c.line;
        EXPECT_EQ(fresh.cmp_color[0], c.colour) << c.line;
        EXPECT_EQ(fresh.act_exe[0], c.command) << c.line;
    }
}

TEST_F(Config, ExtensionListedTwiceHasTwoEntries) {
    lines({"+TXT 14 \r\n", "+TXT 14 EDIT.EXE\r\n"});
    ASSERT_EQ(q.cmp_num, 1);
    EXPECT_STREQ(q.act_exe[0], "*");
    EXPECT_STREQ(q.act_exe[1], "EDIT.EXE *");
}

TEST_F(Config, AssociationTableStopsAtAHundred) {
    std::vector<std::string> ls;
    for (int i = 0; i < 105; ++i)
        ls.push_back("+X" + std::to_string(100 + i).substr(1) + " 05 P.EXE\r\n");
    lines(ls);
    EXPECT_EQ(q.cmp_num, 99);
    EXPECT_EQ(std::string(q.cmp_exe[99], 3), "X99");
}

TEST_F(Config, FunctionKeyCommandLongerThanItsEntryIsNotKept) {
    lines({"!F2 [Long]" + std::string(49, 'b') + ";\r\n",
           "!F3 [Long]" + std::string(50, 'c') + ";\r\n"});
    EXPECT_EQ(std::string(q.func_file[0]), std::string(49, 'b'));
    EXPECT_STREQ(q.func_file[1], "");
    EXPECT_EQ(label(q.func_top, 1), "Long    ");
}

TEST_F(Config, BackgroundAndSaverDelay) {
    const struct {
        std::string line;
        int back_ground, delay;
    } cases[] = {
        {"$ BLUE\r\n", 0x10, 1}, {"$ RED\r\n", 0, 1},    {"$BLUE\r\n", 0, 1},
        {"` TIME00\r\n", 0, 0},  {"` TIME05\r\n", 0, 5}, {"` TIME12\r\n", 0, 12},
        {"` time05\r\n", 0, 1},
    };
    for (const auto& c : cases) {
        q.back_ground = 0x30;
        q.delay_time = 1;
        feed(q, c.line);
        if (c.line[0] == '$') {
            EXPECT_EQ(q.back_ground, c.back_ground) << c.line;
        }
        EXPECT_EQ(q.delay_time, c.delay) << c.line;
    }
}

} // namespace
