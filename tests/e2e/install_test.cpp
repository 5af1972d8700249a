// The first start: "a:\setup" copies the package disk to C:\SETUP and runs
// the installer there, which moves the package into C:\MIRTEL, extends the
// PATH line of C:\AUTOEXEC.BAT and types "auto.bat" and "q.exe" for the
// prompt, so the run ends in the file manager over C:\MIRTEL.
#include "host/lesson_files.h"
#include "host/package.h"
#include "host/programs.h"
#include "libs/menu_runtime/dbf.h"
#include "libs/menu_runtime/memo.h"
#include "pc/dev/faultfs.h"
#include "pc/dos/dos.h"
#include "tests/e2e/harness.h"
#include "tests/support/host_tree.h"
#include "tests/support/lesson_sources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

namespace {

using testing_support::Tree;

const std::string first_bat = "@ECHO OFF\r\nPATH C:\\\r\n";
const std::string once = "@ECHO OFF\r\nPATH C:\\;c:\\MIRTEL\r\n";

struct Install : ::testing::Test {
    Tree a, c;
    Install() {
        const std::string err = host::write_package_disk(
            a.root(), std::filesystem::path(MIRTEL_SOURCE_DIR) / "package", host::builtin_programs());
        EXPECT_EQ(err, "");
    }
    e2e::Run boot(const std::string& first, const std::string& keys = "", char current = 'C',
                  std::function<void(pc::Machine&)> setup = {}) {
        e2e::Boot b;
        b.drives.mounts.push_back({'A', a.root(), "\\"});
        b.drives.mounts.push_back({'C', c.root(), "\\"});
        b.drives.current = current;
        b.first = first;
        b.keys = keys;
        b.setup = std::move(setup);
        return e2e::boot(b);
    }
    static std::string screen(e2e::Run& r) {
        std::string s;
        for (const auto& l : r.lines()) s += l + "\n";
        return s;
    }
    std::set<std::string> names(const std::string& dir) const {
        std::set<std::string> n;
        for (const auto& e : std::filesystem::directory_iterator(c.path(dir))) n.insert(e.path().filename());
        return n;
    }
};

TEST_F(Install, FromThePackageDiskToTheFileManager) {
    c.file("autoexec.bat", first_bat);
    // quor starts in C:\MIRTEL with its title box; a key closes it, then up to the root.
    auto r = boot("a:\\setup", "<Esc><Backspace>");
    const std::string s = screen(r);
    EXPECT_EQ(r.text(1, 0, 12), "PATH C:\\*.* ") << s;
    for (const char* row : {" MIRTEL       [Dir]", " AUTOEXEC BAT     31", " AUTOEXEC QQQ     21"})
        EXPECT_NE(s.find(row), std::string::npos) << row << "\n" << s;

    EXPECT_EQ(c.read("autoexec.bat"), once);
    EXPECT_EQ(c.read("autoexec.qqq"), first_bat);
    EXPECT_FALSE(c.exists("autoexec.dir"));
    EXPECT_EQ(c.read("mirtel/auto.bat"), "PATH C:\\;c:\\MIRTEL\r\n");
    EXPECT_EQ(c.read("quor.cfg"), a.read("quor.cfg"));
    EXPECT_EQ(c.read("pemo.exp"), a.read("pemo.exp"));
    for (const auto& p : host::packed_programs) {
        std::string exe(p.file);
        exe.back() = 'e';
        EXPECT_EQ(c.read("mirtel/" + exe), a.read(std::string(p.file))) << exe;
        EXPECT_FALSE(c.exists("mirtel/" + std::string(p.file))) << p.file;
    }
    for (const char* f : {"mirtel/install.exe", "mirtel/submenu.dbf", "mirtel/q001.ttt", "mirtel/q052.ccc",
                          "mirtel/source/q000.c", "mirtel/source/q052.c", "mirtel/hanja.fnt",
                          "mirtel/graphic.fnt"})
        EXPECT_TRUE(c.exists(f)) << f;
    // Every lesson's .c and the course's lesson.c and lesson.h beside
    // them, with the listings' listing.c and listing.h; *.c leaves the
    // *.ccc alone.
    const auto sources = names("mirtel/source");
    EXPECT_EQ(sources.size(), 21u);
    for (const auto& f : sources)
        EXPECT_TRUE(f.ends_with(".c") || f == "lesson.h" || f == "listing.h") << f;
    for (const char* f : {"lesson.h", "lesson.c", "listing.h", "listing.c"})
        EXPECT_EQ(c.read(std::string("mirtel/source/") + f), a.read(f)) << f;
    // The package files have left the directory the installer ran in, and
    // the setup batch has removed it.
    EXPECT_FALSE(c.exists("setup"));
}

// The menu shell's files: the lesson table and, for every lesson, its
// program text and explanation in C:\MIRTEL and its source in SOURCE.
TEST_F(Install, TheLessonTableAndEveryLessonFileReachMirtel) {
    c.file("autoexec.bat", first_bat);
    auto r = boot("a:\\setup");
    const std::string table = c.read("mirtel/submenu.dbf");
    EXPECT_EQ(table, a.read("submenu.dbf"));
    EXPECT_GT(table.size(), 32u * 8);
    const std::filesystem::path utf8_dir = std::filesystem::path(MIRTEL_SOURCE_DIR) / "package/lessons";
    for (const host::Lesson& l : host::lessons) {
        const std::string name(l.program);
        EXPECT_EQ(c.read("mirtel/" + name + ".ccc"), a.read(name + ".ccc")) << name;
        EXPECT_EQ(c.read("mirtel/source/" + name + ".c"), a.read(name + ".c")) << name;
        const host::Text back = host::from_johab(c.read("mirtel/" + name + ".ttt"));
        EXPECT_EQ(back.error, "") << name;
        std::string text;
        for (char ch : back.bytes)
            if (ch != '\r') text += ch;
        EXPECT_EQ(text, Tree::from((utf8_dir / (name + ".ttt")).string())) << name;
    }
    // What the learner finds installed, read back from Johab, is the very
    // source the build compiled: each lesson's .ccc and .c, and the
    // course's shared files (lesson.h/.c, listing.h/.c) beside them.
    auto text_of = [](const std::string& johab) {
        const host::Text back = host::from_johab(johab);
        std::string out;
        for (char ch : back.bytes)
            if (ch != '\r') out += ch;
        return back.error.empty() ? out : "not Johab: " + back.error;
    };
    for (const std::string& path : testing_support::lesson_sources()) {
        const std::string name = testing_support::disk_name(path);
        const std::string compiled = Tree::from(std::string(MIRTEL_SOURCE_DIR) + "/" + path);
        ASSERT_FALSE(compiled.empty()) << path;
        EXPECT_EQ(text_of(c.read("mirtel/source/" + name)), compiled) << name;
        if (name.starts_with("q")) {
            const std::string ccc = name.substr(0, name.size() - 2) + ".ccc";
            EXPECT_EQ(text_of(c.read("mirtel/" + ccc)), compiled) << ccc;
        }
    }
    std::size_t ccc = 0, ttt = 0;
    for (const auto& f : names("mirtel")) {
        ccc += f.ends_with(".ccc");
        ttt += f.ends_with(".ttt");
    }
    EXPECT_EQ(ccc, host::lessons.size());
    EXPECT_EQ(ttt, host::lessons.size());

    // The installed table opens through the machine's DOS, as the shell
    // will open it.
    struct Probe final : pc::crt::runtime {
        using runtime::runtime;
        int main(int, char**) override { return 0; }
    } dos(*r.machine);
    rt::dbf::Table t(dos);
    ASSERT_EQ(t.use("C:\\MIRTEL\\SUBMENU.DBF"), rt::dbf::Status::ok);
    EXPECT_EQ(t.reccount(), host::lessons.size());
    EXPECT_EQ(*t.field("PROGRAM").str(), "Q001    ");
    // So do the panes' texts, line for line.
    const rt::Memo q001 = rt::memoread(dos, "C:\\MIRTEL\\Q001.TTT");
    EXPECT_EQ(q001.error, 0);
    const std::string utf8 = Tree::from((utf8_dir / "q001.ttt").string());
    EXPECT_EQ(rt::memo_lines(q001.text).size(), std::size_t(std::count(utf8.begin(), utf8.end(), '\n')));
}

TEST_F(Install, TheNewPathHoldsAndASecondInstallChangesNothingOfTheUsers) {
    c.file("autoexec.bat", first_bat);
    auto first = boot("a:\\setup", "<Esc><Esc>path<Enter>"); // title box, then quor ends
    EXPECT_NE(screen(first).find("PATH=C:\\;C:\\MIRTEL\n"), std::string::npos) << screen(first);
    c.file("mirtel/q001.exe", "my own build");

    boot("a:\\setup");
    // AUTOEXEC.QQQ stands, so AUTOEXEC.BAT keeps its one extension and the
    // work file stays beside it; the executables keep their files.
    EXPECT_EQ(c.read("autoexec.bat"), once);
    EXPECT_EQ(c.read("autoexec.qqq"), first_bat);
    EXPECT_EQ(c.read("autoexec.dir"), "@ECHO OFF\r\nPATH C:\\;c:\\MIRTEL;c:\\MIRTEL\r\n");
    EXPECT_EQ(c.read("mirtel/q001.exe"), "my own build");
    EXPECT_EQ(c.read("mirtel/q001.ex_"), a.read("q001.ex_"));
}

TEST_F(Install, APathLineWithAnEqualsSignIsExtendedAndHolds) {
    c.file("autoexec.bat", "path=c:\\bin\r\n");
    auto r = boot("a:\\setup", "<Esc><Esc>path<Enter>");
    EXPECT_EQ(c.read("autoexec.bat"), "path=c:\\bin;c:\\MIRTEL\r\n");
    EXPECT_NE(screen(r).find("\nPATH=C:\\BIN;C:\\MIRTEL\n"), std::string::npos) << screen(r);
}

// A C: of the user's without a start-up file gets one with the PATH line,
// so that the next start finds the file manager as well.
TEST_F(Install, WithoutAStartUpFileOneIsMadeWithThePath) {
    auto r = boot("a:\\setup");
    EXPECT_EQ(r.text(1, 0, 19), "PATH C:\\MIRTEL\\*.* ") << screen(r);
    EXPECT_EQ(c.read("autoexec.bat"), "PATH c:\\MIRTEL\r\n");
    EXPECT_FALSE(c.exists("autoexec.qqq"));
    EXPECT_FALSE(c.exists("autoexec.dir"));
    EXPECT_EQ(c.read("mirtel/auto.bat"), "PATH c:\\MIRTEL\r\n");
    EXPECT_TRUE(c.exists("mirtel/q.exe"));
    auto again = boot("q");
    EXPECT_EQ(again.text(1, 0, 12), "PATH C:\\*.* ") << screen(again);
}

// One that is there but cannot be read is the user's: nothing takes its place.
TEST_F(Install, AStartUpFileThatCannotBeReadStaysAsItIs) {
    c.file("autoexec.bat", first_bat);
    auto fs = std::make_shared<pc::dos::FaultFs>();
    fs->fail(pc::dos::FaultFs::Op::open, EACCES, "autoexec.bat");
    e2e::Boot b;
    b.drives.mounts.push_back({'A', a.root(), "\\"});
    b.drives.mounts.push_back({'C', c.root(), "\\"});
    b.drives.fs = fs;
    b.first = "a:\\setup";
    auto r = e2e::boot(b);
    EXPECT_EQ(r.text(1, 0, 19), "PATH C:\\MIRTEL\\*.* ") << screen(r);
    EXPECT_EQ(c.read("autoexec.bat"), first_bat);
    EXPECT_FALSE(c.exists("autoexec.qqq"));
    EXPECT_FALSE(c.exists("autoexec.dir"));
}

TEST_F(Install, AFailedCopyKeepsItsSourceFiles) {
    c.file("autoexec.bat", first_bat);
    c.file("mirtel/q001.ttt", "read-only lesson text");
    std::filesystem::permissions(c.path("mirtel/q001.ttt"), std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::remove);
    boot("a:\\setup");
    EXPECT_EQ(c.read("mirtel/q001.ttt"), "read-only lesson text");
    EXPECT_TRUE(c.exists("mirtel/q002.ttt"));
    EXPECT_EQ(c.read("setup/q001.ttt"), a.read("q001.ttt")) << "the *.ttt stay in C:\\SETUP";
    EXPECT_TRUE(c.exists("setup/q052.ttt"));
    EXPECT_FALSE(c.exists("setup/q001.ccc"));
}

TEST_F(Install, AFullDiskLeavesTheStartUpFileAndThePackageWhole) {
    c.file("autoexec.bat", first_bat);
    const auto before = std::filesystem::directory_iterator(a.root());
    const std::size_t files = std::distance(before, {});
    // Started from A: with no room on C:.
    boot("install", "", 'A', [](pc::Machine& m) { m.dos().set_quota(2, 0); });
    EXPECT_EQ(c.read("autoexec.bat"), first_bat);
    EXPECT_FALSE(c.exists("autoexec.dir"));
    EXPECT_FALSE(c.exists("autoexec.qqq"));
    // No package file found room, so none has moved: they all stay on A:,
    // and auto.bat beside them.
    EXPECT_FALSE(c.exists("mirtel/submenu.dbf"));
    EXPECT_TRUE(a.exists("submenu.dbf"));
    EXPECT_EQ(std::size_t(std::distance(std::filesystem::directory_iterator(a.root()), {})), files + 1);
    EXPECT_TRUE(a.exists("q.ex_"));
    EXPECT_EQ(a.read("auto.bat"), "PATH C:\\;c:\\MIRTEL\r\n");
}

TEST_F(Install, AFileNamedMirtelStopsItBeforeAnythingChanges) {
    c.file("autoexec.bat", first_bat).file("mirtel", "my notes");
    auto r = boot("a:\\setup");
    EXPECT_NE(screen(r).find("C:\\MIRTEL is a file, not a folder: nothing has been installed.\n"),
              std::string::npos)
        << screen(r);
    EXPECT_EQ(c.read("mirtel"), "my notes");
    EXPECT_EQ(c.read("autoexec.bat"), first_bat);
    EXPECT_FALSE(c.exists("autoexec.qqq"));
    EXPECT_FALSE(c.exists("autoexec.dir"));
    EXPECT_FALSE(c.exists("setup/auto.bat"));
    EXPECT_TRUE(c.exists("setup/install.exe"));
    EXPECT_TRUE(c.exists("setup/submenu.dbf"));
    EXPECT_TRUE(c.exists("setup/q.ex_"));
    EXPECT_TRUE(c.exists("setup/quor.cfg")) << "nothing is installed at all";
    EXPECT_FALSE(c.exists("quor.cfg"));
}

TEST_F(Install, AFileNamedSourceInMirtelStopsItToo) {
    c.file("autoexec.bat", first_bat).file("mirtel/source", "my sources");
    auto r = boot("a:\\setup");
    EXPECT_NE(screen(r).find("C:\\MIRTEL\\SOURCE is a file, not a folder: nothing has been "
                             "installed.\n"),
              std::string::npos)
        << screen(r);
    EXPECT_EQ(c.read("mirtel/source"), "my sources");
    EXPECT_EQ(c.read("autoexec.bat"), first_bat);
    EXPECT_FALSE(c.exists("mirtel/q.ex_"));
}

TEST_F(Install, AgainTheUsersOwnFilesStayAndThePackagesGoBeside) {
    c.file("autoexec.bat", first_bat);
    boot("a:\\setup", "<Esc><Esc>");
    c.file("quor.cfg", "my configuration").file("pemo.exp", "*my help");
    c.file("setup/auto.bat", "my batch");
    // The file manager gives the DOS screen back at its end (a key typed
    // during its exit show goes on to the prompt).
    auto r = boot("a:\\setup", "<Esc><Esc>rem<Enter>");
    const std::string s = screen(r);
    for (const char* line : {"Kept your C:\\SETUP\\AUTO.BAT; the path batch is "
                             "C:\\MIRTEL\\AUTO.BAT.\n",
                             "Kept your C:\\QUOR.CFG; the package's copy is C:\\QUOR.NEW.\n",
                             "Kept your C:\\PEMO.EXP; the package's copy is C:\\PEMO.NEW.\n"})
        EXPECT_NE(s.find(line), std::string::npos) << line << s;
    EXPECT_EQ(c.read("quor.cfg"), "my configuration");
    EXPECT_EQ(c.read("quor.new"), a.read("quor.cfg"));
    EXPECT_EQ(c.read("pemo.exp"), "*my help");
    EXPECT_EQ(c.read("pemo.new"), a.read("pemo.exp"));
    EXPECT_EQ(c.read("setup/auto.bat"), "my batch");
    EXPECT_EQ(c.read("mirtel/auto.bat"), "PATH C:\\;c:\\MIRTEL;c:\\MIRTEL\r\n");
    EXPECT_FALSE(c.exists("setup/quor.cfg")); // moved, as the other package files
    EXPECT_FALSE(c.exists("setup/pemo.exp"));

    // A third time: the package's copies beside are the same bytes, so
    // they are simply renewed.
    auto again = boot("a:\\setup", "<Esc><Esc>");
    EXPECT_EQ(c.read("quor.cfg"), "my configuration");
    EXPECT_EQ(c.read("quor.new"), a.read("quor.cfg"));
    EXPECT_FALSE(c.exists("quor.n01"));
}

TEST_F(Install, AnEmptyHelpFileIsTheFileManagersAndIsReplaced) {
    c.file("autoexec.bat", first_bat).file("pemo.exp", "");
    boot("a:\\setup");
    EXPECT_EQ(c.read("pemo.exp"), a.read("pemo.exp"));
    EXPECT_FALSE(c.exists("pemo.new"));
}

TEST_F(Install, StartedInItsTargetItDeletesNothing) {
    c.file("autoexec.bat", first_bat);
    boot("a:\\setup", "<Esc><Esc>install<Enter>"); // again, from C:\MIRTEL
    for (const char* f : {"mirtel/q001.ttt", "mirtel/q001.ccc", "mirtel/install.exe", "mirtel/auto.bat",
                          "mirtel/submenu.dbf", "mirtel/source/q001.c"})
        EXPECT_TRUE(c.exists(f)) << f;
}

// Run again from another name of C:\MIRTEL (a host link), every COPY meets
// its source itself: nothing is copied, and nothing is deleted.
TEST_F(Install, StartedInALinkToItsTargetItDeletesNothing) {
    c.file("autoexec.bat", first_bat);
    boot("a:\\setup", "<Esc><Esc>");
    auto contents = [&] {
        std::map<std::string, std::string> m;
        for (const auto& e : std::filesystem::recursive_directory_iterator(c.path("mirtel")))
            if (e.is_regular_file() && e.path().filename() != "auto.bat") // written anew
                m[e.path().string()] = c.read(e.path().lexically_relative(c.root()));
        return m;
    };
    const auto before = contents();
    ASSERT_GT(before.size(), 50u);
    std::filesystem::create_directory_symlink("mirtel", c.path("alias"));
    auto r = boot("cd \\alias", "install<Enter><Esc><Esc>");
    EXPECT_EQ(contents(), before) << screen(r);
}

} // namespace
