// Streams over DOS handles: text-mode line ends and Ctrl-Z, binary modes,
// the open modes, and standard C's end-of-file flag.
#include "tests/unit/dos_fixture.h"

#include <cstdio>

namespace {

using dos_test::DosTest;

class Streams : public DosTest {};

TEST_F(Streams, TextReadTurnsCrLfIntoLfAndFlagsTheEndOnlyWhenReached) {
    c.file("t.txt", "one\r\ntwo\r\nthree");
    boot();
    auto* f = rt->fopen("T.TXT", "r");
    ASSERT_NE(f, nullptr);
    char buf[64];
    ASSERT_NE(rt->fgets(buf, 64, f), nullptr);
    EXPECT_STREQ(buf, "one\n");
    EXPECT_EQ(rt->ftell(f), 5);
    EXPECT_FALSE(rt->feof(f));
    ASSERT_NE(rt->fgets(buf, 64, f), nullptr);
    EXPECT_STREQ(buf, "two\n");
    EXPECT_FALSE(rt->feof(f)); // the line end was the last byte read
    ASSERT_NE(rt->fgets(buf, 64, f), nullptr);
    EXPECT_STREQ(buf, "three"); // the last line, without its line end
    EXPECT_TRUE(rt->feof(f));
    EXPECT_EQ(rt->fgets(buf, 64, f), nullptr);
    EXPECT_EQ(rt->fclose(f), 0);
}

TEST_F(Streams, CtrlZEndsATextReadButNotABinaryOne) {
    c.file("z.txt", std::string("ab\x1A" "cd", 5));
    boot();
    auto* f = rt->fopen("Z.TXT", "r");
    EXPECT_EQ(rt->fgetc(f), 'a');
    EXPECT_EQ(rt->fgetc(f), 'b');
    EXPECT_EQ(rt->fgetc(f), EOF);
    EXPECT_TRUE(rt->feof(f));
    EXPECT_EQ(rt->fgetc(f), EOF);
    rt->fclose(f);
    f = rt->fopen("Z.TXT", "rb");
    char buf[16];
    EXPECT_EQ(rt->fread(buf, 1, 16, f), 5u);
    EXPECT_TRUE(rt->feof(f));
    rt->fclose(f);
}

TEST_F(Streams, LoneCrStaysAndCrLfAcrossTheBufferEdgeIsOneLineEnd) {
    c.file("cr.txt", "a\rb").file("edge.txt", std::string(511, 'x') + "\r\ny");
    boot();
    auto* f = rt->fopen("CR.TXT", "rt");
    EXPECT_EQ(rt->fgetc(f), 'a');
    EXPECT_EQ(rt->fgetc(f), '\r');
    EXPECT_EQ(rt->fgetc(f), 'b');
    rt->fclose(f);
    f = rt->fopen("EDGE.TXT", "r");
    std::string got;
    for (int ch; (ch = rt->fgetc(f)) != EOF;) got += char(ch);
    EXPECT_EQ(got, std::string(511, 'x') + "\ny");
    rt->fclose(f);
}

TEST_F(Streams, TextWritesLfAsCrLfAndBinaryWritesBytes) {
    boot();
    auto* f = rt->fopen("C:\\OUT.TXT", "w");
    ASSERT_NE(f, nullptr);
    rt->fputs("l1\nl2\n", f);
    rt->fputc('x', f);
    rt->fclose(f);
    EXPECT_EQ(c.read("out.txt"), "l1\r\nl2\r\nx");
    f = rt->fopen("C:\\OUT.BIN", "wb");
    const char data[] = "a\nb";
    EXPECT_EQ(rt->fwrite(data, 1, 3, f), 3u);
    rt->fclose(f);
    EXPECT_EQ(c.read("out.bin"), "a\nb");
}

TEST_F(Streams, OpenModes) {
    c.file("a.txt", "start").file("w.txt", "old contents").file("rw.txt", "abcdef");
    ::chmod(c.path("w.txt").c_str(), 0444);
    boot();
    EXPECT_EQ(rt->fopen("NONE.TXT", "r"), nullptr);
    EXPECT_EQ(rt->fopen("W.TXT", "w"), nullptr); // read-only: not emptied
    EXPECT_EQ(c.read("w.txt"), "old contents");

    auto* f = rt->fopen("A.TXT", "a");
    rt->fputs("+one", f);
    rt->fseek(f, 0, SEEK_SET); // appending writes go to the end all the same
    rt->fputs("+two", f);
    rt->fclose(f);
    EXPECT_EQ(c.read("a.txt"), "start+one+two");
    f = rt->fopen("NEW.TXT", "ab");
    rt->fputs("n", f);
    rt->fclose(f);
    EXPECT_EQ(c.read("new.txt"), "n");

    f = rt->fopen("RW.TXT", "r+b");
    EXPECT_EQ(rt->fgetc(f), 'a');
    EXPECT_EQ(rt->fgetc(f), 'b');
    rt->fseek(f, 0, SEEK_CUR);
    rt->fputc('X', f);
    rt->fseek(f, 0, SEEK_SET);
    char buf[8] = {};
    EXPECT_EQ(rt->fread(buf, 1, 7, f), 6u);
    EXPECT_STREQ(buf, "abXdef");
    rt->fclose(f);

    f = rt->fopen("RW.TXT", "w+");
    rt->fputs("q\n", f);
    rt->fseek(f, 0, SEEK_SET);
    EXPECT_EQ(rt->fgetc(f), 'q');
    EXPECT_EQ(rt->fgetc(f), '\n');
    rt->fclose(f);
    EXPECT_EQ(c.read("rw.txt"), "q\r\n");
}

TEST_F(Streams, BlockReadsFlagTheEndOnTheReadThatFindsIt) {
    c.file("exact.bin", std::string(40960, 'e')).file("more.bin", std::string(20481, 'm'));
    boot();
    std::vector<char> buf(20480);
    auto* f = rt->fopen("EXACT.BIN", "rb");
    EXPECT_EQ(rt->fread(buf.data(), 2048, 10, f), 10u);
    EXPECT_EQ(rt->fread(buf.data(), 2048, 10, f), 10u);
    EXPECT_FALSE(rt->feof(f)); // only a further read finds the end
    EXPECT_EQ(rt->fread(buf.data(), 2048, 10, f), 0u);
    EXPECT_TRUE(rt->feof(f));
    rt->fclose(f);
    f = rt->fopen("MORE.BIN", "rb");
    EXPECT_EQ(rt->fread(buf.data(), 1, 20480, f), 20480u);
    EXPECT_FALSE(rt->feof(f));
    EXPECT_EQ(rt->fread(buf.data(), 1, 20480, f), 1u);
    EXPECT_TRUE(rt->feof(f));
    rt->fclose(f);
}

TEST_F(Streams, AFullDiskShowsInTheResultsOfWriteFlushAndClose) {
    boot();
    dos().set_quota(2, 100);
    auto* f = rt->fopen("BIG.TXT", "wb");
    const std::string data(1000, 'd'); // more than the buffer: written at once
    EXPECT_LT(rt->fwrite(data.data(), 1, data.size(), f), data.size());
    rt->fputc('x', f); // buffered: the error shows when the buffer goes out
    EXPECT_EQ(rt->fclose(f), EOF);
    EXPECT_EQ(c.read("big.txt").size(), 100u);
}

TEST_F(Streams, TheConsoleIsADeviceInEveryDirectory) {
    c.dir("sub");
    boot();
    auto* f = rt->fopen("C:\\SUB\\CON.TXT", "w");
    ASSERT_NE(f, nullptr);
    rt->fputs("hi", f);
    rt->fclose(f);
    EXPECT_EQ(m->video().cell(0, 0).ch, 'h');
    EXPECT_EQ(m->video().cell(0, 1).ch, 'i');
    EXPECT_FALSE(c.exists("sub/con.txt"));
    rt->printf("!"); // standard output is handle 1, the console
    EXPECT_EQ(m->video().cell(0, 2).ch, '!');
}

} // namespace
