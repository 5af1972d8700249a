// The installer's edit of the start-up batch file's PATH line.
#include "programs/install/autoexec.h"

#include <gtest/gtest.h>

namespace {

using installer::extend_path;

TEST(InstallPathLine, OnlyTheFirstPathLineIsExtended) {
    const std::string long_dirs(230, 'D');
    struct Row {
        const char* what;
        std::string file, batch, line;
    } rows[] = {
        {"CR LF", "@ECHO OFF\r\nPATH C:\\DOS\r\nPATH C:\\X\r\n",
         "@ECHO OFF\r\nPATH C:\\DOS;c:\\MIRTEL\r\nPATH C:\\X\r\n", "PATH C:\\DOS;c:\\MIRTEL\r\n"},
        {"lower case and =", "path=c:\\dos\r\n", "path=c:\\dos;c:\\MIRTEL\r\n", "path=c:\\dos;c:\\MIRTEL\r\n"},
        {"LF alone", "PATH C:\\DOS\nREM\n", "PATH C:\\DOS;c:\\MIRTEL\r\nREM\n", "PATH C:\\DOS;c:\\MIRTEL\r\n"},
        {"last line without line end", "REM\r\nPATH C:\\DOS", "REM\r\nPATH C:\\DOS;c:\\MIRTEL\r\n",
         "PATH C:\\DOS;c:\\MIRTEL\r\n"},
        {"trailing blanks", "PATH C:\\DOS  \r\n", "PATH C:\\DOS;c:\\MIRTEL\r\n", "PATH C:\\DOS;c:\\MIRTEL\r\n"},
        {"PATH alone", "PATH\r\n", "PATH;c:\\MIRTEL\r\n", "PATH;c:\\MIRTEL\r\n"},
        {"Ctrl-Z after the last line", "PATH C:\\DOS\x1A", "PATH C:\\DOS;c:\\MIRTEL\r\n\x1A",
         "PATH C:\\DOS;c:\\MIRTEL\r\n"},
        // One line however long: never split, the extension at its very end.
        {"long line", "PATH C:\\" + long_dirs + "\r\nREM\r\n", "PATH C:\\" + long_dirs + ";c:\\MIRTEL\r\nREM\r\n",
         "PATH C:\\" + long_dirs + ";c:\\MIRTEL\r\n"},
        {"path inside a long line", "REM " + long_dirs + "path x\r\n", "REM " + long_dirs + "path x\r\n", ""},
        {"no PATH line", "@ECHO OFF\r\nSET PATH=C:\\\r\n", "@ECHO OFF\r\nSET PATH=C:\\\r\n", ""},
        {"mixed case", "Path C:\\DOS\r\n", "Path C:\\DOS\r\n", ""},
        {"blank before", " PATH C:\\DOS\r\n", " PATH C:\\DOS\r\n", ""},
        {"a longer word", "PATHS.BAT\r\nPATH C:\\\r\n", "PATHS.BAT\r\nPATH C:\\;c:\\MIRTEL\r\n",
         "PATH C:\\;c:\\MIRTEL\r\n"},
        {"after Ctrl-Z", "REM\r\n\x1APATH C:\\\r\n", "REM\r\n\x1APATH C:\\\r\n", ""},
        {"empty file", "", "", ""},
    };
    for (const auto& r : rows) {
        const auto e = extend_path(r.file);
        EXPECT_EQ(e.batch, r.batch) << r.what;
        EXPECT_EQ(e.path_line, r.line) << r.what;
    }
}

} // namespace
