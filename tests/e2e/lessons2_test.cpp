// The directory listings of chapter 2 over fixture trees: every field of a
// line as it reaches the screen, the counts, and the directory the lesson
// leaves behind.
#include "pc/dos/dos.h"
#include "pc/dos/stamp.h"
#include "tests/e2e/harness.h"
#include "tests/support/host_tree.h"
#include "tests/support/setup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace {

using e2e::run_program;
using testing_support::drives;
using testing_support::set_mtime;
using testing_support::Tree;

// DOS attributes on a fixture file: read-only through the host's write bits,
// the rest in the extended attribute.
void set_attr(Tree& t, const std::string& rel, unsigned a) {
    char v[8];
    std::snprintf(v, sizeof v, "0x%x", a);
    t.dosattrib(rel, v);
    if (a & 0x01)
        std::filesystem::permissions(t.path(rel),
                                     std::filesystem::perms::owner_write |
                                         std::filesystem::perms::group_write |
                                         std::filesystem::perms::others_write,
                                     std::filesystem::perm_options::remove);
}

// The modification time a DOS stamp stands for (seconds 0).
void set_stamp(Tree& t, const std::string& rel, int y, int mo, int d, int h, int mi) {
    const pc::dos::Stamp s{std::uint16_t((y - 1980) << 9 | mo << 5 | d),
                           std::uint16_t(h << 11 | mi << 5)};
    const time_t secs = time_t(pc::dos::host_from_stamp(s));
    ASSERT_TRUE(set_mtime(t.path(rel), secs)) << rel;
}

// The screen line that ends with `name` and a blank, as lines() gives it
// (trailing blanks cut).
std::string line_of(e2e::Run& r, const std::string& name) {
    for (const auto& l : r.lines())
        if (l.size() >= name.size() && l.compare(l.size() - name.size(), name.size(), name) == 0 &&
            (l.size() == name.size() || l[l.size() - name.size() - 1] == ' '))
            return l;
    return "(no line for " + name + ")";
}

std::string cwd_c(e2e::Run& r) { return "C:\\" + *r.machine->dos().current_dir(2); }

TEST(Lesson21, RawFieldsWithTheAttributeByteAsACharacter) {
    Tree c;
    c.file("a.txt", "hello").file("b.txt", "x").file("c.txt").file("d.txt").file("e.txt");
    c.dir("sub");
    set_attr(c, "a.txt", 0x20);
    set_attr(c, "b.txt", 0x21);
    set_attr(c, "c.txt", 0x01);
    set_attr(c, "d.txt", 0x06);
    set_attr(c, "e.txt", 0x07);
    set_stamp(c, "a.txt", 1997, 12, 25, 9, 5);
    // An extended key is two characters and lets two lines go by.
    auto r = run_program("q021", "<F1>xxx<Esc>", drives(c, "\\"));
    ASSERT_TRUE(r.ended);
    EXPECT_EQ(r.text(0, 0, 61), "    attr        time        date        size       file name ");
    EXPECT_EQ(r.lines()[1], std::string("      ") + " " + "   " + "     18592" + "  " +
                                "      9113" + "  " + "         5" + "       " + "A.TXT");
    // 20h is a blank, 21h '!', 01h and 06h the console's glyphs; 07h rings
    // the bell and leaves its cell alone.
    const struct {
        int row;
        char shown;
    } cells[] = {{1, ' '}, {2, '!'}, {3, '\x01'}, {4, '\x06'}, {5, ' '}};
    for (const auto& k : cells) EXPECT_EQ(r.text(k.row, 6, 1), std::string(1, k.shown)) << k.row;
    EXPECT_EQ(r.front->beeps(), 1);
    // No directory is listed, and the count says so.
    EXPECT_EQ(r.lines().back(), "C:\\   is  5  file  contain");
    EXPECT_EQ(r.lines().size(), 7u);
}

// One file of a formatted listing: its attributes and stamp, and the mask,
// time and date the line must show.
struct Entry {
    const char* name;
    unsigned attr;
    int y, mo, d, h, mi;
    const char* mask;
    const char* time;
    const char* date;
};
constexpr Entry entries[] = {
    {"A.TXT", 0x20, 1997, 12, 25, 9, 5, "A...", "09:05", "97-12-25"},
    {"AR.TXT", 0x21, 1999, 1, 31, 0, 0, "A...", "00:00", "99-01-31"},
    {"S.SYS", 0x04, 2000, 2, 29, 12, 0, ".S..", "12:00", "00-02-29"},
    {"HS.SYS", 0x26, 2001, 10, 3, 23, 59, "A...", "23:59", "01-10-03"},
    {"HSR.SYS", 0x07, 2009, 6, 1, 13, 7, ".S..", "13:07", "09-06-01"},
    {"H.TXT", 0x02, 2010, 11, 9, 1, 30, "..H.", "01:30", "10-11-09"},
    {"R.TXT", 0x01, 2079, 7, 4, 18, 45, "...R", "18:45", "79-07-04"},
    {"N.TXT", 0x00, 1980, 1, 1, 0, 1, "....", "00:01", "80-01-01"},
};

// C:\WORK with the files above, the subdirectory SUB and stamps on the
// directories too, so that "." and ".." show known times.
void listing_tree(Tree& c, const std::string& dir) {
    c.dir(dir + "/sub");
    for (const auto& e : entries) {
        std::string n = e.name;
        std::transform(n.begin(), n.end(), n.begin(), ::tolower);
        c.file(dir + "/" + n, "four");
        set_attr(c, dir + "/" + n, e.attr);
        set_stamp(c, dir + "/" + n, e.y, e.mo, e.d, e.h, e.mi);
    }
    set_stamp(c, dir + "/sub", 2002, 3, 4, 5, 6);
    set_stamp(c, dir, 2003, 4, 5, 6, 7);
    set_stamp(c, dir + "/..", 2004, 5, 6, 7, 8);
}

const std::string enough_keys = std::string(16, 'x') + "<Esc>";

TEST(Lesson22, FormatsMasksTimesDatesAndSizes) {
    Tree c;
    listing_tree(c, "work");
    auto r = run_program("q022", enough_keys, drives(c, "\\WORK"));
    ASSERT_TRUE(r.ended);
    EXPECT_EQ(r.lines().front(), "    attr        time        date          size       file name");
    for (const auto& e : entries)
        EXPECT_EQ(line_of(r, e.name), std::string("    ") + e.mask + "       " + e.time + "       " +
                                          e.date + "         4 Bytes   " + e.name);
    // Directories, "." and ".." among them, have a word and no size.
    EXPECT_EQ(line_of(r, "SUB"), "   directory   05:06       02-03-04                   SUB");
    EXPECT_EQ(line_of(r, "."), "   directory   06:07       03-04-05                   .");
    EXPECT_EQ(line_of(r, ".."), "   directory   07:08       04-05-06                   ..");
    EXPECT_EQ(r.lines().back(), "C:\\WORK   is    8   file   contain   3   diretory   contain");
}

TEST(Lesson23, ListsTheFirstSubdirectoryWithDirectorySizes) {
    Tree c;
    c.dir("work/alpha").dir("work/beta");
    listing_tree(c, "work/alpha");
    auto r = run_program("q023", enough_keys, drives(c, "\\WORK"));
    ASSERT_TRUE(r.ended);
    for (const auto& e : entries)
        EXPECT_EQ(line_of(r, e.name), std::string("    ") + e.mask + "       " + e.time + "       " +
                                          e.date + "         4 Bytes   " + e.name);
    EXPECT_EQ(line_of(r, "SUB"), "   Directory   05:06       02-03-04         0 Bytes   SUB");
    EXPECT_EQ(line_of(r, ".."), "   Directory   07:08       04-05-06         0 Bytes   ..");
    EXPECT_EQ(r.lines().back(),
              "C:\\WORK\\ALPHA   is    8    file    contain    3    diretory    contain");
    EXPECT_EQ(cwd_c(r), "C:\\WORK");
}

TEST(Lesson23, AtTheRootThePathHasTwoBackslashes) {
    Tree c;
    c.file("top.txt", "1").file("sub/inner.txt", "22");
    auto r = run_program("q023", enough_keys, drives(c, "\\"));
    ASSERT_TRUE(r.ended);
    // DOS takes the doubled backslash, so the listing is SUB's.
    EXPECT_EQ(line_of(r, "INNER.TXT").substr(0, 8), "    A...");
    EXPECT_EQ(line_of(r, "TOP.TXT"), "(no line for TOP.TXT)");
    EXPECT_EQ(r.lines().back(), "C:\\\\SUB   is    1    file    contain    2    diretory    contain");
    EXPECT_EQ(cwd_c(r), "C:\\");
}

TEST(Lesson23, WithoutASubdirectoryThePathEndsInABackslash) {
    Tree c;
    c.file("work/only.txt", "1");
    auto r = run_program("q023", enough_keys, drives(c, "\\WORK"));
    ASSERT_TRUE(r.ended);
    // The change to "C:\WORK\" stays where it is: WORK is listed.
    EXPECT_EQ(line_of(r, "ONLY.TXT").substr(0, 8), "    A...");
    EXPECT_EQ(r.lines().back(), "C:\\WORK\\   is    1    file    contain    2    diretory    contain");
    EXPECT_EQ(cwd_c(r), "C:\\WORK");
}

} // namespace
