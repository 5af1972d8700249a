// The file manager's boxes and editors on a bare machine, typed at by a
// front end that keeps the page at each wait, so a test sees the box as the
// user did and then the page after.
#include "programs/quor/quor.h"
#include "tests/support/typist.h"

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace testing_support;

struct Dialogs : ::testing::Test {
    pc::Machine m{pc::MachineSettings{pc::Clock::Pace::instant}};
    Typist t;
    filemgr::quor q{m};

    Dialogs() {
        m.attach(&t);
        distinct_page(m);
    }
    void keys(std::initializer_list<pc::u16> w) { t.words.insert(t.words.end(), w); }
    void text(std::string_view s) {
        for (char c : s)
            t.words.push_back(ch(c));
    }
    std::string snapshot() { return Typist::page_of(m); }
    // Row r, columns c to c+n-1 of a page copy: characters, or attributes.
    static std::string chars(const std::string& p, int r, int c, int n) {
        std::string s;
        for (int k = 0; k < n; ++k)
            s += p[std::size_t(r * 160 + (c + k) * 2)];
        return s;
    }
    static std::vector<int> attrs(const std::string& p, int r, int c, int n) {
        std::vector<int> v;
        for (int k = 0; k < n; ++k)
            v.push_back(pc::u8(p[std::size_t(r * 160 + (c + k) * 2 + 1)]));
        return v;
    }
    std::string now(int r, int c, int n) { return chars(snapshot(), r, c, n); }
    std::vector<int> now_attrs(int r, int c, int n) { return attrs(snapshot(), r, c, n); }
};

// --- drawing ---

TEST_F(Dialogs, StrDispWritesTheTerminatorCellAndMasksOnlyTheForeground) {
    for (int c = 5; c < 10; ++c)
        m.memory().write8(page + 2 * 160 + c * 2 + 1, 0x4A);
    q.str_disp(5, 2, "abc", "1 11", 14);
    EXPECT_EQ(now(2, 5, 4), std::string("abc") + '\0');
    EXPECT_EQ(now_attrs(2, 5, 5), (std::vector<int>{0x4E, 0x4A, 0x4E, 0x4E, 0x4A}));
}

TEST_F(Dialogs, StrDispReadsAMaskShorterThanItsTextOnlyToTheMaskEnd) {
    // A heap copy of exactly the mask: reading past it is caught.
    const std::string mask = "11";
    const std::string before = snapshot();
    q.str_disp(0, 3, "abcdef", mask.c_str(), 15);
    const std::string after = snapshot();
    EXPECT_EQ(attrs(after, 3, 0, 3)[2], attrs(before, 3, 0, 3)[2]);
    EXPECT_EQ(attrs(after, 3, 0, 1)[0], (attrs(before, 3, 0, 1)[0] & 0xF0) | 15);
}

TEST_F(Dialogs, BoxHasFrameTitleRowAndShadowAndCutsALongTitle) {
    const std::string before = snapshot();
    q.box_disp(2, 10, 7, 20, "0123456789ABC", 0x6F, 0xF0);
    const std::string p = snapshot();
    // Rows 2 to 6, columns 10 to 19.
    EXPECT_EQ(chars(p, 2, 10, 10), "\xDA\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xBF");
    EXPECT_EQ(chars(p, 3, 10, 10), "\xB3"
                                   "01234567\xB3");
    EXPECT_EQ(chars(p, 4, 10, 10), "\xB3        \xB3");
    EXPECT_EQ(chars(p, 6, 10, 10), "\xC0\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xD9");
    EXPECT_EQ(attrs(p, 3, 10, 10),
              (std::vector<int>{0x6F, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0x6F}));
    EXPECT_EQ(attrs(p, 2, 10, 1)[0], 0x6F);
    // The shadow: column 20 from row 3, row 7 from column 11; characters kept.
    for (int r = 3; r <= 7; ++r)
        EXPECT_EQ(attrs(p, r, 20, 1)[0], 0x08) << r;
    for (int c = 11; c <= 20; ++c)
        EXPECT_EQ(attrs(p, 7, c, 1)[0], 0x08) << c;
    EXPECT_EQ(chars(p, 7, 11, 10), chars(before, 7, 11, 10));
    EXPECT_EQ(chars(p, 3, 20, 5), chars(before, 3, 20, 5));
    EXPECT_EQ(attrs(p, 2, 20, 1), attrs(before, 2, 20, 1)); // no shadow beside the top row
    EXPECT_EQ(attrs(p, 7, 10, 1), attrs(before, 7, 10, 1)); // nor under the left column
}

TEST_F(Dialogs, ShortTitleLeavesTheRestOfItsRowBlankInTheTitleColour) {
    q.box_disp(2, 10, 7, 20, "ab", 0x6F, 0xF0);
    EXPECT_EQ(now(3, 11, 8), std::string("ab") + '\0' + "     ");
    EXPECT_EQ(now_attrs(3, 18, 1)[0], 0xF0);
}

TEST_F(Dialogs, DissolveStepCopiesOneSavedCellToItsScreenCell) {
    // A saved 3x2 rectangle of distinct cells, put back at columns 5-7 of
    // rows 1-2 (1-based), one cell a call, column drawn before row.
    std::string saved;
    for (int k = 0; k < 6; ++k)
        saved += {char('0' + k), char(0x30 + k)};
    filemgr::quor probe{m};
    for (int n = 0; n < 40; ++n) {
        const int x = int(long(probe.rand()) * 3 / 32768), y = int(long(probe.rand()) * 2 / 32768);
        q.box_rest(saved.data(), 5, 1, 7, 2);
        EXPECT_EQ(now(y, 4 + x, 1)[0], char('0' + y * 3 + x));
        EXPECT_EQ(now_attrs(y, 4 + x, 1)[0], 0x30 + y * 3 + x);
    }
}

// --- every box puts back exactly what it covered ---

TEST_F(Dialogs, EveryBoxLeavesThePageAsItFoundIt) {
    char resu[81];
    char date[] = "1997-12-25";
    char time[] = "10:00:00";
    const struct {
        const char* name;
        std::vector<pc::u16> keys;
        std::function<void()> run;
    } boxes[] = {
        {"ask_yn", {ext(s_up), enter}, [&] { q.ask_yn(" Delete? "); }},
        {"message", {ch('x')}, [&] { q.message("Disk full"); }},
        {"file_edit",
         {ch('a'), ext(s_end), bksp, enter},
         [&] { q.file_edit(resu, "X.TXT", " New "); }},
        {"date", {ch('2'), esc}, [&] { q.date_time_edit(date, 1); }},
        {"time", {ch('2'), enter}, [&] { q.date_time_edit(time, 2); }},
        {"exe_edit",
         {ch('d'), ch('i'), ch('r'), esc},
         [&] { q.exe_edit("C:\\WORK", "*.*", 0, 1, 3); }},
    };
    for (const auto& b : boxes) {
        t.words.assign(b.keys.begin(), b.keys.end());
        t.poll_key_at = t.polls + 1; // the message closes on the first poll
        t.seen.clear();
        const std::string before = snapshot();
        b.run();
        EXPECT_EQ(snapshot(), before) << b.name;
        EXPECT_TRUE(t.words.empty()) << b.name;
    }
}

// --- Yes/No ---

TEST_F(Dialogs, YesNoAnswersByArrowsLettersAndEsc) {
    const struct {
        std::vector<pc::u16> keys;
        int answer;
    } cases[] = {
        {{enter}, 0}, // the No button looks chosen, but nothing was chosen
        {{ext(s_up), enter}, 1},
        {{ext(s_left), enter}, 1},
        {{ch('H'), enter}, 1}, // the letter of Up's scan code
        {{ch('y'), enter}, 1},
        {{ch('Y'), enter}, 1},
        {{ext(s_right), enter}, 2},
        {{ext(s_down), enter}, 2},
        {{ch('n'), enter}, 2},
        {{ch('y'), ch('P'), enter}, 2},
        {{ch('y'), esc}, 0},
        {{ch('q'), ch('1'), enter}, 0},
    };
    for (const auto& c : cases) {
        t.words.assign(c.keys.begin(), c.keys.end());
        EXPECT_EQ(q.ask_yn(" Sure? "), c.answer) << c.keys.size() << " keys, first " << c.keys[0];
    }
}

TEST_F(Dialogs, YesNoShowsTheChosenButton) {
    keys({ch('y'), ch('n'), enter});
    q.ask_yn(" Sure? ");
    ASSERT_EQ(t.seen.size(), 3u);
    const auto& first = t.seen[0];
    EXPECT_EQ(chars(first, 11, 31, 7), "  Yes  ");
    EXPECT_EQ(attrs(first, 11, 33, 1)[0], 0x6E); // hot Y, yellow on brown
    EXPECT_EQ(attrs(first, 11, 41, 9), std::vector<int>(9, 0x07));
    const auto& yes = t.seen[1];
    EXPECT_EQ(attrs(yes, 11, 30, 9), std::vector<int>(9, 0x07));
    EXPECT_EQ(attrs(yes, 11, 44, 1)[0], 0x6E);
    EXPECT_EQ(attrs(yes, 11, 41, 1)[0], 0x6F);
    const auto& no = t.seen[2];
    EXPECT_EQ(attrs(no, 11, 33, 1)[0], 0x6E);
    EXPECT_EQ(attrs(no, 11, 41, 9), std::vector<int>(9, 0x07));
}

// --- the error message ---

TEST_F(Dialogs, MessageWithoutAKeyDissolvesThenClosesReadingNothing) {
    const std::string before = snapshot();
    q.message("Disk full");
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(t.polls, 52'002); // 50,000 watching, 2,001 dissolving, the last
    EXPECT_TRUE(t.seen.empty());
    // 2,001 dissolve steps drew two numbers each.
    filemgr::quor fresh{m};
    for (int n = 0; n < 2 * 2001; ++n)
        fresh.rand();
    EXPECT_EQ(q.rand(), fresh.rand());
}

TEST_F(Dialogs, MessageKeyDuringTheDissolveIsConsumed) {
    keys({ch('x')});
    t.poll_key_at = 50'500;
    q.message("Disk full");
    EXPECT_EQ(t.polls, 50'500);
    EXPECT_TRUE(m.keyboard().empty());
    EXPECT_FALSE(q.kbhit());
}

TEST_F(Dialogs, MessageShowsItsTextInWhiteOnRed) {
    keys({ch('x')});
    t.poll_key_at = 1;
    q.message("Disk full");
    ASSERT_EQ(t.seen.size(), 1u);
    const auto& p = t.seen[0];
    EXPECT_EQ(chars(p, 9, 21, 30), "         Error   Message      ");
    EXPECT_EQ(chars(p, 11, 25, 10), std::string("Disk full") + '\0');
    EXPECT_EQ(attrs(p, 11, 24, 11),
              (std::vector<int>{0x4F, 0x4F, 0x4F, 0x4F, 0x4F, 0x4F, 0x4F, 0x4F, 0x4F, 0x4F, 0x4F}));
    EXPECT_EQ(attrs(p, 13, 21, 1)[0], 0x08);
}

// --- the file-name editor ---

TEST_F(Dialogs, FileEditKeys) {
    const struct {
        const char* initial;
        std::vector<pc::u16> keys;
        const char* result;
        int ret;
    } cases[] = {
        {"README.TXT", {enter}, "README.TXT", 1},
        {"", {ch('a'), ch('b'), ch('{'), ch('~'), enter}, "AB[^", 1},
        {"AB", {ext(s_end), ch('c'), enter}, "ABC", 1},
        // A full field: End goes to the last position; Backspace there takes
        // the character before it; typing there replaces the last one.
        {"ABCDEFGHIJKL", {ext(s_end), bksp, enter}, "ABCDEFGHIJL", 1},
        {"ABCDEFGHIJKL", {ext(s_end), ch('x'), enter}, "ABCDEFGHIJKX", 1},
        {"ABCDEFGHIJKL", {ch('x'), enter}, "XABCDEFGHIJK", 1},
        {"ABC", {ext(s_right), ext(s_del), enter}, "AC", 1},
        {"ABC", {ext(s_right), ch(' '), enter}, "A BC", 1},
        {"ABC", {ext(s_end), ext(s_home), ch('x'), enter}, "XABC", 1},
        {"ABC", {ext(s_left), bksp, enter}, "ABC", 1},
        {"ABC", {ch('M'), enter}, "MABC", 1}, // a letter, not Right
        {"   ", {ext(s_end), ch('q'), enter}, "Q", 1},
        {"AB", {ch('x'), esc}, "XAB", -1},
        {"TOOLONGNAME.TXT", {enter}, "TOOLONGNAME.", 1},
    };
    for (const auto& c : cases) {
        char resu[13];
        t.words.assign(c.keys.begin(), c.keys.end());
        EXPECT_EQ(q.file_edit(resu, c.initial, " Name "), c.ret) << c.initial;
        EXPECT_STREQ(resu, c.result) << c.initial;
    }
}

TEST_F(Dialogs, FileEditInTheDemonstrationTakesEveryKeyAsExtended) {
    q.old_ran = 5;
    keys({ch('x'), ch('M'), bksp, enter});
    char resu[13];
    EXPECT_EQ(q.file_edit(resu, "AB", " Name "), 1);
    EXPECT_STREQ(resu, "B");
}

TEST_F(Dialogs, DemonstrationKeysArePacedAndTakenAsExtended) {
    // Each key in the demonstration is followed by a busy count of
    // 2,000,000 (a second of this machine's time): three keys, three counts.
    q.old_ran = 4;
    keys({ch('y'), ch('M'), enter});
    const auto t0 = m.clock().now_centis();
    EXPECT_EQ(q.ask_yn(" Sure? "), 2); // M is Right
    EXPECT_GE(m.clock().now_centis() - t0, 300);
    // The date field: the letter M moves right and types nothing.
    char d[] = "1997-12-25";
    keys({ch('M'), ch('1'), ch('M'), ch('2'), enter});
    EXPECT_EQ(q.date_time_edit(d, 1), 1);
    EXPECT_STREQ(d, "1997-12-25");
    // Without the demonstration, no pause.
    q.old_ran = 3;
    keys({ch('y'), enter});
    const auto t1 = m.clock().now_centis();
    q.ask_yn(" Sure? ");
    EXPECT_LT(m.clock().now_centis() - t1, 10);
}

TEST_F(Dialogs, FileEditDrawsTheFieldAndItsCursorCell) {
    keys({ext(s_right), enter});
    char resu[13];
    q.file_edit(resu, "A.B", "  Title");
    ASSERT_EQ(t.seen.size(), 2u);
    EXPECT_EQ(chars(t.seen[0], 9, 31, 8), std::string("  Title") + '\0');
    EXPECT_EQ(chars(t.seen[1], 11, 34, 12), "A.B         ");
    auto a = attrs(t.seen[1], 11, 34, 12);
    EXPECT_EQ(a[1], 0x8F);
    a[1] = 0x7F;
    EXPECT_EQ(a, std::vector<int>(12, 0x7F));
}

// --- the date and time editor ---

TEST_F(Dialogs, DateTimeEditOvertypesAndStepsOverSeparators) {
    const struct {
        const char* initial;
        int mode;
        std::vector<pc::u16> keys;
        const char* result;
        int ret;
    } cases[] = {
        {"1997-12-25",
         1,
         {ch('2'), ch('0'), ch('0'), ch('1'), ch('x'), ch('9'), enter},
         "2001-92-25",
         1},
        {"10:00:00", 2, {ext(s_right), ext(s_right), ch('5'), ch('5'), enter}, "10:50:00", 1},
        // K and M move like Left and Right and are then written.
        {"1997-12-25", 1, {ext(s_right), ext(s_right), ch('K'), enter}, "1K97-12-25", 1},
        {"10:00:00", 2, {ch('M'), enter}, "1M:00:00", 1},
        // The last position keeps taking the typed characters.
        {"10:00:00",
         2,
         {ext(s_right), ext(s_right), ext(s_right), ext(s_right), ext(s_right), ext(s_right),
          ext(s_right), ext(s_right), ch('1'), ch('2'), enter},
         "10:00:02",
         1},
        {"10:00:00", 2, {ext(s_left), ch('9'), esc}, "90:00:00", -1},
    };
    for (const auto& c : cases) {
        char resu[11];
        std::strcpy(resu, c.initial);
        t.words.assign(c.keys.begin(), c.keys.end());
        EXPECT_EQ(q.date_time_edit(resu, c.mode), c.ret) << c.initial;
        EXPECT_STREQ(resu, c.result) << c.initial;
    }
}

TEST_F(Dialogs, DateFieldStartsAtColumn35AndTimeFieldAt36) {
    char d[] = "1997-12-25", tm[] = "10:00:00";
    keys({enter});
    q.date_time_edit(d, 1);
    keys({enter});
    q.date_time_edit(tm, 2);
    ASSERT_EQ(t.seen.size(), 2u);
    EXPECT_EQ(chars(t.seen[0], 11, 35, 10), "1997-12-25");
    EXPECT_EQ(chars(t.seen[0], 9, 31, 17), "    New   Date   ");
    EXPECT_EQ(attrs(t.seen[0], 11, 35, 2), (std::vector<int>{0x8F, 0x7F}));
    EXPECT_EQ(chars(t.seen[1], 11, 36, 8), "10:00:00");
    EXPECT_EQ(chars(t.seen[1], 9, 31, 17), "    New   Time   ");
}

// --- the command line editor (what the row shows before the last key) ---

TEST_F(Dialogs, CommandLineEditorKeys) {
    const std::string blanks(80, ' ');
    const struct {
        std::vector<pc::u16> keys;
        const char* row; // columns 0 to 19 at the last key
        int pos;         // the cursor cell (8Fh) in overtype mode, -1 in insert mode
    } cases[] = {
        {{ch('d'), ch('I'), ch('r')}, "C:\\WORK>dIr         ", 11},
        {{ch('a'), ch('b'), ch('c'), ext(s_home), ch('x')}, "C:\\WORK>xbc         ", 9},
        {{ch('a'), ch('b'), ch('c'), ext(s_home), ext(s_ins), ch('x')},
         "C:\\WORK>xabc        ",
         -1},
        {{ch('a'), ch('b'), ch('c'), ext(s_left), ext(s_left), ext(s_del)},
         "C:\\WORK>ac          ",
         9},
        {{ch('a'), ch('b'), bksp}, "C:\\WORK>a           ", 9},
        {{bksp, ext(s_left)}, "C:\\WORK>            ", 8}, // nothing before the prompt
        {{ch('a'), ch(' '), ch('b'), ext(s_home), ext(s_end)}, "C:\\WORK>a b         ", 10},
        {{ch('a'), ext(s_home), ext(s_end)}, "C:\\WORK>a           ", 8},
    };
    for (const auto& c : cases) {
        t.words.assign(c.keys.begin(), c.keys.end());
        t.words.push_back(esc);
        t.seen.clear();
        EXPECT_EQ(q.exe_edit("C:\\WORK", "*.*", 0, 1, 3), 0);
        const std::string& last = t.seen.back();
        EXPECT_EQ(chars(last, 24, 0, 20), c.row) << c.row;
        EXPECT_EQ(chars(last, 24, 79, 1)[0], '\0');
        auto a = attrs(last, 24, 0, 80);
        if (c.pos >= 0) {
            EXPECT_EQ(a[std::size_t(c.pos)], 0x8F) << c.row;
            a[std::size_t(c.pos)] = 0x0F;
        }
        EXPECT_EQ(a, std::vector<int>(80, 0x0F)) << c.row;
    }
}

TEST_F(Dialogs, CommandLineEditorAtColumn78OverwritesAndInsertDropsColumn78) {
    // Fill to the end: the cursor stops at 78, which keeps being overwritten.
    t.words.clear();
    for (int k = 0; k < 75; ++k)
        t.words.push_back(ch(char('a' + k % 26)));
    text("XY");
    t.words.push_back(esc);
    t.seen.clear();
    q.exe_edit("C:\\", "*.*", 0, 1, 3);
    std::string last = t.seen.back();
    EXPECT_EQ(chars(last, 24, 77, 2), "vY");
    EXPECT_EQ(attrs(last, 24, 78, 1)[0], 0x8F);

    // Insert in the middle of a full row shifts the rest; column 78 is lost.
    t.words.clear();
    for (int k = 0; k < 75; ++k)
        t.words.push_back(ch(char('a' + k % 26)));
    keys({ext(s_home), ext(s_ins), ch('Z'), esc});
    t.seen.clear();
    q.exe_edit("C:\\", "*.*", 0, 1, 3);
    last = t.seen.back();
    EXPECT_EQ(chars(last, 24, 3, 4), ">Zab");
    EXPECT_EQ(chars(last, 24, 76, 3), "tuv"); // was "uvw": 'w' fell off
}

} // namespace
