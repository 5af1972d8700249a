// The package's own configuration and help text, as the file manager shows
// them: every help line fits the box and its masks without stray line-end
// bytes, and the configuration labels the keys of the course's programs.
#include "pc/dos/dos.h"
#include "tests/e2e/harness.h"
#include "tests/support/host_tree.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

// A fresh start shows the title box until a key, which it takes.
const std::string close_title = "x";

using testing_support::Tree;

std::string package_file(const std::string& name) {
    std::ifstream f(std::filesystem::path(MIRTEL_SOURCE_DIR) / "package" / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

struct PackageFiles : ::testing::Test {
    Tree c;
    pc::dos::DosSettings d;
    PackageFiles() {
        c.file("QUOR.CFG", package_file("quor.cfg"));
        c.file("PEMO.EXP", package_file("pemo.exp"));
        c.file("LESSON.TTT", "x");
        d.mounts.push_back({'C', c.root(), "\\"});
    }
};

TEST_F(PackageFiles, HelpTextFillsTheBoxCleanly) {
    const std::string help = package_file("pemo.exp");
    int lines = 0;
    for (std::size_t at = 0; at < help.size(); ++lines) {
        const std::size_t end = help.find("\r\n", at);
        ASSERT_NE(end, std::string::npos) << "line " << lines << " has no CR LF";
        EXPECT_EQ(help[at], '*') << lines;
        EXPECT_TRUE(end - at == 60 || end - at == 61) << "line " << lines << ": " << end - at;
        at = end + 2;
    }
    EXPECT_LE(lines, 18);

    auto r = e2e::run_program("quor", close_title + "<F1>", d); // the box waits for a key
    for (int row = 4; row < 4 + lines; ++row) {
        const std::string t = r.text(row, 10, 59);
        for (char ch : t)
            EXPECT_GE(static_cast<unsigned char>(ch), 32u) << "row " << row;
        EXPECT_EQ(r.text(row, 10 + 59, 1)[0], '\0') << row;
    }
    // The masks fall on the key names: yellow on green.
    EXPECT_EQ(r.text(4, 12, 6), "Arrows");
    for (unsigned a : r.attrs(4, 12, 6))
        EXPECT_EQ(a, 0x2Eu);
    EXPECT_EQ(r.text(4, 38, 9), "PgUp PgDn");
    for (unsigned a : r.attrs(4, 38, 9))
        EXPECT_EQ(a, 0x2Eu);
    EXPECT_EQ(r.attrs(4, 20, 1)[0], 0x2Fu);
}

TEST_F(PackageFiles, ConfigurationLabelsTheKeysAndColoursTheLessonTexts) {
    auto r = e2e::run_program("quor", close_title + "", d);
    EXPECT_EQ(r.text(0, 0, 40), "F2Menu    \xB3"
                                "3Viewer  \xB3"
                                "4Type    \xB3"
                                "5Tree    ");
    EXPECT_EQ(r.text(0, 72, 8), "KW      ");
    // LESSON.TTT in yellow on the blue background, the first file after "..".
    bool found = false;
    for (int row = 3; row <= 21; ++row)
        if (r.text(row, 1, 6) == "LESSON") {
            found = true;
            EXPECT_EQ(r.attrs(row, 1, 1)[0], 0x1Eu);
        }
    EXPECT_TRUE(found);
}

} // namespace
