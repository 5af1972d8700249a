// Text files for the shell's panes: read whole through DOS and cut into the
// lines a pane shows.
#include "libs/menu_runtime/memo.h"
#include "tests/unit/dos_fixture.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace {

using Lines = std::vector<std::string>;

TEST(MemoLines, LineEndsTabsAndWidths) {
    const std::string han = "\xC7\x61\xB1\x69"; // two Johab syllables, four cells
    struct Row {
        std::string text;
        std::size_t width;
        Lines lines;
    } rows[] = {
        {"", 80, {}},
        {"one\r\ntwo\r\n", 80, {"one", "two"}},
        {"one\ntwo", 80, {"one", "two"}},
        {"\r\n\r\n", 80, {"", ""}},
        {"a\rb\r\n", 80, {"ab"}},
        {"shown\r\n\x1Anot shown\r\n", 80, {"shown"}},
        {"a\tb\t\tc", 80, {"a   b       c"}},
        {"abcdefgh", 3, {"abc", "def", "gh"}},
        {"abc\tx", 5, {"abc x"}},
        {"abcde\tx", 5, {"abcde", "    x"}},
        // A syllable that does not fit goes whole to the next line.
        {"a" + han, 4, {"a" + han.substr(0, 2), han.substr(2)}},
        {"ab" + han, 3, {"ab", han.substr(0, 2), han.substr(2)}},
        {"\x84", 80, {"\x84"}}, // a lead byte cut off by the end
    };
    for (const Row& r : rows)
        EXPECT_EQ(rt::memo_lines(r.text, r.width), r.lines) << r.text;
}

struct Memo : dos_test::DosTest {};

TEST_F(Memo, ReadsAFileWholeThroughDos) {
    std::string big(70000, 'x');
    c.file("lesson.ttt", "line\r\n").file("big.txt", big);
    boot();
    EXPECT_EQ(rt::memoread(*rt, "C:\\LESSON.TTT").text, "line\r\n");
    EXPECT_EQ(rt::memoread(*rt, "c:\\lesson.ttt").error, 0);
    EXPECT_EQ(rt::memoread(*rt, "C:\\BIG.TXT").text.size(), rt::max_string);
    EXPECT_EQ(rt::memoread(*rt, "C:\\BIG.TXT", 10).text, "xxxxxxxxxx");
    const rt::Memo none = rt::memoread(*rt, "C:\\NONE.TTT");
    EXPECT_EQ(none.error, int(pc::dos::DosError::file_not_found));
    EXPECT_EQ(none.text, "");
    fs->fail(pc::dos::FaultFs::Op::read, EIO, "lesson.ttt");
    const rt::Memo bad = rt::memoread(*rt, "C:\\LESSON.TTT");
    EXPECT_NE(bad.error, 0);
    EXPECT_EQ(bad.text, "");
}

} // namespace
