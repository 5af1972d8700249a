// mirtel itself: options and settings, the package disk, and the boot with
// its data directory, drives and the command line given.
#include "host/boot.h"
#include "host/mirtel.h"
#include "host/options.h"
#include "host/package.h"
#include "host/programs.h"
#include "host/settings.h"
#include "pc/crt/program_file.h"
#include "tests/support/host_tree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <sys/wait.h>
#include <unistd.h>

namespace {

using testing_support::Tree;

TEST(Mirtel, OptionsTakeTheCommandLineAfterTheOptions) {
    struct Row {
        std::vector<std::string> args;
        std::string command, error;
        std::vector<std::string> settings;
    } rows[] = {
        {{"--display", "none", "a:\\setup"}, "a:\\setup", "", {}},
        {{"copy", "a:*.*", "--drive"}, "copy a:*.* --drive", "", {}},
        {{"--drive", "d=/tmp", "--set", "dos=3.20", "--", "--odd"}, "--odd", "", {"drive.d=/tmp", "dos=3.20"}},
        {{"--drive", "/tmp"}, "", "--drive needs LETTER=DIRECTORY, not '/tmp'", {}},
        {{"--frobnicate"}, "", "unknown option '--frobnicate'", {}},
        {{"--set"}, "", "--set needs a value", {}},
    };
    for (const auto& r : rows) {
        const auto p = host::parse_options(r.args);
        EXPECT_EQ(p.error, r.error) << r.args[0];
        if (r.error.empty()) {
            EXPECT_EQ(p.options.command, r.command);
            EXPECT_EQ(p.options.settings, r.settings);
        }
    }
    const auto run = host::parse_options({"--run", "q001", "x"});
    EXPECT_EQ(run.options.run, (std::vector<std::string>{"q001", "x"}));
}

// Input that once crashed mirtel or ate its memory is refused with a message
// (main then exits with status 2).
TEST(Mirtel, OptionsRefuseNamesAndScriptsTheHostCannotTake) {
    Tree t;
    t.dir("scripts");
    const std::string long_name = "/tmp/" + std::string(300, 'x');
    struct Row {
        std::vector<std::string> args;
        std::string error; // a part of the message
    } rows[] = {
        {{"--drive", "D=" + long_name}, "longer than 255 bytes"},
        {{"--package", long_name}, "--package /tmp/xxx"},
        {{"--data", long_name}, "longer than 255 bytes"},
        {{"--printer", "/tmp/" + std::string(5000, 'y')}, "longer than 4095 bytes"},
        {{"--screen-text", std::string("a\0b", 3)}, "NUL"},
        {{"--keys", "@" + t.path("scripts")}, "is a directory"},
        {{"--keys", "@" + t.path("missing")}, "cannot read key script"},
        {{"--keys", "@/dev/zero"}, "longer than 1048576 bytes"},
        {{"--keys", std::string(host::max_script_bytes + 1, 'a')}, "at most 1048576 bytes"},
        {{"--scale", "99999999999"}, "--scale takes 1 to 8"},
        {{"--scale", "2x"}, "--scale takes 1 to 8"},
    };
    for (const auto& r : rows) {
        const auto p = host::parse_options(r.args);
        EXPECT_NE(p.error.find(r.error), std::string::npos) << r.args[0] << ": " << p.error;
    }
    t.file("script", "dir<Enter>");
    EXPECT_EQ(host::parse_options({"--keys", "@" + t.path("script")}).options.keys, "dir<Enter>");
}

TEST(Mirtel, SettingsLines) {
    struct Row {
        const char* line;
        const char* error; // "" when accepted
    } rows[] = {
        {"dos=3.20", ""},
        {"dos=4.0", "unknown DOS version '4.0' (5.0, 3.30, 3.20 or 2.11)"},
        {"adapter=hercules", ""},
        {"adapter=cga", "unknown adapter 'cga' (vga or hercules)"},
        {"graphics=sixel", ""},
        {"graphics=iterm", "unknown graphics 'iterm' (auto, sixel, kitty, symbols or off)"},
        {"drive.e=/media/cd,ro", ""},
        {"drive.f=/media/cd,cdrom", ""},
        {"drive.g=/srv/share,net,ro", ""},
        {"drive.d = /srv/dos", ""},
        {"drive.1=/x", "unknown setting 'drive.1'"},
        {"state.a=tries:3", ""},
        {"state.a=full:-1", "unknown drive state 'full:-1'"},
        {"clock=-500", ""},
        {"printer.state=paperout", ""},
        {"colour=red", "unknown setting 'colour'"},
        {"state.b=tries:9300000000", "unknown drive state 'tries:9300000000'"},
        {"clock=99999999999999999999", "clock needs a number of centiseconds or host"},
        {"clock=9300000000000", "clock offset 9300000000000 is more than 300 years"},
        {"nothing", "setting 'nothing' has no '='"},
    };
    host::Settings s;
    for (const auto& r : rows) EXPECT_EQ(host::apply_setting(s, r.line), r.error) << r.line;
    const std::string long_drive = "drive.A=/tmp/" + std::string(300, 'x');
    EXPECT_EQ(host::apply_setting(s, long_drive), "drive A: a part of the name is longer than 255 bytes");
    EXPECT_EQ(s.dos_major * 100 + s.dos_minor, 320);
    EXPECT_EQ(s.drives.at('D').dir, "/srv/dos");
    EXPECT_TRUE(s.drives.at('E').read_only);
    EXPECT_EQ(s.drives.at('E').dir, "/media/cd");
    EXPECT_FALSE(s.drives.at('E').network);
    EXPECT_TRUE(s.drives.at('F').network && s.drives.at('F').read_only);
    EXPECT_EQ(s.drives.at('F').dir, "/media/cd");
    EXPECT_TRUE(s.drives.at('G').network && s.drives.at('G').read_only);
    EXPECT_EQ(s.drives.at('G').dir, "/srv/share");
    EXPECT_EQ(s.states.at('A').kind, host::DriveState::Kind::ready_after);
    EXPECT_EQ(s.states.at('A').count, 3);
    EXPECT_EQ(s.clock_offset, -500);
    EXPECT_EQ(s.graphics, host::Settings::Graphics::sixel);
}

TEST(Mirtel, TheClockOffsetIsSavedBesideTheOtherSettings) {
    Tree t;
    t.file("settings", "# mine\ndos=3.30\nclock=7\n");
    ASSERT_EQ(host::save_clock(t.path("settings"), 1234), "");
    EXPECT_EQ(t.read("settings"), "# mine\ndos=3.30\nclock=1234\n");
    host::Settings s;
    EXPECT_EQ(host::load_settings(s, t.path("settings")), "");
    EXPECT_EQ(s.clock_offset, 1234);
    t.file("bad", "dos=5.0\nwhat\n");
    EXPECT_NE(host::load_settings(s, t.path("bad")).find("bad:2:"), std::string::npos);
    // The file is replaced whole: nothing else is left beside it, and a
    // place it cannot go says so.
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(t.root())) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"bad", "settings"}));
    EXPECT_NE(host::save_clock(t.path("bad/settings"), 5).find("cannot write"), std::string::npos);
    EXPECT_NE(host::write_settings_template(t.path("bad/settings")), "");
    EXPECT_EQ(host::write_settings_template(t.path("settings")), ""); // there already: kept
    EXPECT_EQ(t.read("settings"), "# mine\ndos=3.30\nclock=1234\n");
}

TEST(Mirtel, PackageDiskHoldsTheInstallerAndTwentyPackedImages) {
    Tree files, disk;
    files.file("quor.cfg", "real configuration").file("README.md", "notes");
    ASSERT_EQ(host::write_package_disk(disk.root(), files.root(), host::builtin_programs()), "");
    auto program_of = [&](const std::string& f) {
        const std::string bytes = disk.read(f);
        return pc::image::identify({reinterpret_cast<const pc::u8*>(bytes.data()), bytes.size()}).program;
    };
    EXPECT_EQ(program_of("install.exe"), "install");
    ASSERT_EQ(host::packed_programs.size(), 20u);
    for (const auto& p : host::packed_programs) EXPECT_EQ(program_of(std::string(p.file)), p.program);
    EXPECT_EQ(program_of("q.ex_"), "quor");
    EXPECT_EQ(program_of("r.ex_"), "r");
    // Every packed program is built: its image has its summary.
    EXPECT_EQ(disk.read("opral.ex_").find("not built yet"), std::string::npos);
    EXPECT_EQ(disk.read("r.ex_").find("not built yet"), std::string::npos);
    for (const char* f : {"q000.ex_", "q041.ex_", "q042.ex_", "q051.ex_", "q052.ex_"})
        EXPECT_EQ(disk.read(f).find("not built yet"), std::string::npos) << f;
    EXPECT_EQ(disk.read("quor.cfg"), "real configuration");
    EXPECT_TRUE(disk.exists("pemo.exp"));
    EXPECT_FALSE(disk.exists("readme.md"));
    for (const char* f : {"q001.ttt", "q052.ccc", "q000.c"}) EXPECT_TRUE(disk.exists(f)) << f;
}

// One run of mirtel without a display; the screen as text.
struct Booted {
    int code;
    std::string screen, errors;
};
Booted mirtel(const Tree& data, const Tree& package, std::vector<std::string> args) {
    const std::string out_file = data.path("screen.txt");
    std::vector<std::string> all{"--data", data.root(), "--package", package.root(), "--display", "none",
                                 "--screen-text", out_file};
    all.insert(all.end(), args.begin(), args.end());
    const auto p = host::parse_options(all);
    std::ostringstream out, err;
    Booted b;
    b.code = host::run(p.options, "mirtel", out, err);
    b.screen = data.read("screen.txt");
    b.errors = err.str();
    return b;
}

TEST(Mirtel, FirstStartMakesDriveCAndEveryStartCopiesThePackageDisk) {
    Tree data, package, none;
    ASSERT_EQ(host::write_package_disk(package.root(), none.root(), host::builtin_programs()), "");
    // data/ is there but not its C: yet: this is the first start.
    auto first = mirtel(data, package, {"path"});
    EXPECT_EQ(first.errors, "");
    EXPECT_NE(first.screen.find("C:\\>path\nPATH=C:\\\n"), std::string::npos) << first.screen;
    EXPECT_EQ(data.read("c/autoexec.bat"), host::first_autoexec);
    EXPECT_TRUE(data.exists("c/command.com"));

    data.file("c/autoexec.bat", "@echo off\r\nset seen=mine\r\n");
    // A: is shared by every run on the data directory: nothing changes it.
    auto gone = mirtel(data, package, {"del a:\\q001.ex_"});
    EXPECT_NE(gone.screen.find("Access refused"), std::string::npos) << gone.screen;
    EXPECT_TRUE(package.exists("q001.ex_"));
    // The next start keeps C: as the user left it, and A: is whole.
    auto again = mirtel(data, package, {"dir a:\\*.ex_"});
    EXPECT_NE(again.screen.find("20 file(s)"), std::string::npos) << again.screen;
    auto set = mirtel(data, package, {"set"});
    EXPECT_NE(set.screen.find("SEEN=mine"), std::string::npos);
}

// The copies of the package disk in the data directory's own folder.
std::vector<std::string> copies(const Tree& data) {
    std::vector<std::string> out;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(data.path(std::string(host::copies_folder)), ec))
        if (e.is_directory()) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

TEST(Mirtel, APackageCopyIsKeptWhileThePackageIsUnchanged) {
    Tree data, package, none;
    ASSERT_EQ(host::write_package_disk(package.root(), none.root(), host::builtin_programs()), "");
    host::PackageCopy first;
    ASSERT_EQ(host::take_package_copy(package.root(), data.root(), first), "");
    EXPECT_TRUE(first.made());
    EXPECT_TRUE(data.exists(std::string(host::copies_folder) + "/" + std::string(host::own_mark)));
    const auto one = copies(data);
    ASSERT_EQ(one.size(), 1u);
    {
        host::PackageCopy same;
        ASSERT_EQ(host::take_package_copy(package.root(), data.root(), same), "");
        EXPECT_FALSE(same.made());
        EXPECT_EQ(same.dir(), first.dir());
    }
    // A changed file, even of the same size, reaches A: at the next start;
    // the copy `first` still holds stays, and goes once no run holds it.
    package.file("pemo.exp", "*changed help");
    host::PackageCopy changed;
    ASSERT_EQ(host::take_package_copy(package.root(), data.root(), changed), "");
    EXPECT_TRUE(changed.made());
    EXPECT_NE(changed.dir(), first.dir());
    EXPECT_EQ(copies(data).size(), 2u);
    EXPECT_EQ(Tree::from((changed.dir() / "pemo.exp").string()), "*changed help");
    first = host::PackageCopy{};
    package.file("pemo.exp", "*changed help again");
    host::PackageCopy third;
    ASSERT_EQ(host::take_package_copy(package.root(), data.root(), third), "");
    std::vector<std::string> held{changed.dir().filename().string(),
                                  third.dir().filename().string()};
    std::sort(held.begin(), held.end()); // the folders are named by content hash
    EXPECT_EQ(copies(data), held);
    // A copy damaged from outside is made again: beside it while a run
    // still holds it (that run's A: stays where it is), in its place after.
    std::filesystem::remove(third.dir() / "q001.ex_");
    host::PackageCopy mended;
    ASSERT_EQ(host::take_package_copy(package.root(), data.root(), mended), "");
    EXPECT_TRUE(mended.made());
    EXPECT_NE(mended.dir(), third.dir());
    EXPECT_TRUE(std::filesystem::exists(mended.dir() / "q001.ex_"));
    EXPECT_TRUE(std::filesystem::exists(third.dir() / "quor.cfg"));
    const auto damaged = third.dir();
    third = host::PackageCopy{};
    mended = host::PackageCopy{};
    changed = host::PackageCopy{};
    host::PackageCopy again;
    ASSERT_EQ(host::take_package_copy(package.root(), data.root(), again), "");
    EXPECT_EQ(again.dir(), damaged);
    EXPECT_TRUE(std::filesystem::exists(again.dir() / "q001.ex_"));
    EXPECT_EQ(copies(data), (std::vector<std::string>{again.dir().filename().string()}));
}

// A package left alone for a while is known again by what the host says of
// its files, without reading them; a file rewritten with its size and
// modification time kept is still seen as changed.
TEST(Mirtel, APackageKnownByItsFilesStillShowsAChange) {
    Tree data, package, none;
    ASSERT_EQ(host::write_package_disk(package.root(), none.root(), host::builtin_programs()), "");
    package.file("pemo.exp", "*help one");
    std::this_thread::sleep_for(std::chrono::milliseconds(2100)); // older than the host clock's steps
    host::PackageCopy first;
    ASSERT_EQ(host::take_package_copy(package.root(), data.root(), first), "");
    bool remembered = false;
    for (const auto& e : std::filesystem::directory_iterator(data.path(std::string(host::copies_folder))))
        remembered = remembered || e.path().filename().string().starts_with("seen-");
    EXPECT_TRUE(remembered);
    {
        host::PackageCopy same;
        ASSERT_EQ(host::take_package_copy(package.root(), data.root(), same), "");
        EXPECT_FALSE(same.made());
        EXPECT_EQ(same.dir(), first.dir());
    }
    const auto when = std::filesystem::last_write_time(package.path("pemo.exp"));
    package.file("pemo.exp", "*help two");
    std::filesystem::last_write_time(package.path("pemo.exp"), when);
    host::PackageCopy changed;
    ASSERT_EQ(host::take_package_copy(package.root(), data.root(), changed), "");
    EXPECT_TRUE(changed.made());
    EXPECT_EQ(Tree::from((changed.dir() / "pemo.exp").string()), "*help two");
}

TEST(Mirtel, TheDataDirectoryKeepsWhatMirtelDidNotMake) {
    Tree data, package, none;
    ASSERT_EQ(host::write_package_disk(package.root(), none.root(), host::builtin_programs()), "");
    data.file("a/letter.txt", "mine").file(std::string(host::copies_folder) + "/notes.txt", "mine too");
    // A hidden folder of that name with something more than the mark in it
    // is not what a killed run left: it stays too.
    const std::string unborn = "." + std::string(host::copies_folder) + ".1-1-1/";
    data.file(unborn + std::string(host::own_mark)).file(unborn + "mine.txt", "x");
    auto r = mirtel(data, package, {"dir a:\\"});
    EXPECT_NE(r.errors.find("is not mirtel's"), std::string::npos) << r.errors;
    EXPECT_NE(r.errors.find("drive A: stays empty"), std::string::npos);
    EXPECT_EQ(data.read("a/letter.txt"), "mine");
    EXPECT_EQ(data.read(std::string(host::copies_folder) + "/notes.txt"), "mine too");
    // A drive.A= setting mounts the user's folder, and no copy is made.
    Tree other;
    other.file("own.txt", "x");
    auto own = mirtel(other, package, {"--drive", "A=" + data.path("a"), "dir a:\\"});
    EXPECT_NE(own.screen.find("LETTER   TXT"), std::string::npos) << own.screen;
    EXPECT_FALSE(other.exists(std::string(host::copies_folder)));
    // What a run killed while making the copies folder left goes.
    Tree fresh;
    const std::string left = "." + std::string(host::copies_folder) + ".2-1-1/";
    fresh.file(left + std::string(host::own_mark));
    host::PackageCopy c;
    ASSERT_EQ(host::take_package_copy(package.root(), fresh.root(), c), "");
    EXPECT_FALSE(fresh.exists(left));
    std::filesystem::remove(data.path(std::string(host::copies_folder) + "/notes.txt"));
    std::filesystem::remove(data.path(std::string(host::copies_folder)));
    ASSERT_EQ(host::take_package_copy(package.root(), data.root(), c), "");
    EXPECT_EQ(data.read(unborn + "mine.txt"), "x");
}

// Two mirtel processes started together on one data directory, each
// reading A: over and over, while a third changes the package and starts.
TEST(Mirtel, TwoRunsOnOneDataDirectoryKeepTheirDriveA) {
    Tree data, package, none;
    ASSERT_EQ(host::write_package_disk(package.root(), none.root(), host::builtin_programs()), "");
    int gate[2];
    ASSERT_EQ(::pipe(gate), 0);
    std::string script;
    for (int i = 0; i < 30; ++i) script += "type a:\\pemo.exp<Enter>dir a:\\*.ex_<Enter>";
    std::vector<pid_t> kids;
    for (int k = 0; k < 3; ++k) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(gate[1]);
            char c;
            (void)::read(gate[0], &c, 1); // all start at once
            if (k == 2) std::ofstream(package.path("pemo.exp")) << "*new help\r\n";
            const std::string screen = data.path("screen" + std::to_string(k) + ".txt");
            const auto p = host::parse_options({"--data", data.root(), "--package", package.root(),
                                                "--display", "none", "--screen-text", screen, "--keys",
                                                script, "echo done"});
            std::ostringstream out, err;
            const int rc = host::run(p.options, "mirtel", out, err);
            std::ofstream(data.path("errors" + std::to_string(k) + ".txt")) << err.str();
            ::_exit(rc);
        }
        kids.push_back(pid);
    }
    ::close(gate[0]);
    ::close(gate[1]);
    for (int k = 0; k < 3; ++k) {
        int status = 0;
        ASSERT_EQ(::waitpid(kids[std::size_t(k)], &status, 0), kids[std::size_t(k)]);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << k;
        EXPECT_EQ(data.read("errors" + std::to_string(k) + ".txt"), "") << k;
        const std::string screen = data.read("screen" + std::to_string(k) + ".txt");
        EXPECT_NE(screen.find("20 file(s)"), std::string::npos) << screen;
        EXPECT_EQ(screen.find("No such file"), std::string::npos) << screen;
        EXPECT_EQ(screen.find("not ready"), std::string::npos) << screen;
    }
    // Both contents were copied at most once each, and the settings file is whole.
    EXPECT_LE(copies(data).size(), 2u);
    EXPECT_EQ(data.read("settings").substr(0, 17), "# mirtel's settin");
}

TEST(Mirtel, DrivesVersionAndDriveStatesFromTheOptions) {
    Tree data, package, d;
    d.file("here.txt", "x");
    const std::string mount = "D=" + d.root();
    auto dir = mirtel(data, package, {"--drive", mount, "--set", "dos=3.30", "dir d:\\"});
    EXPECT_NE(dir.screen.find("HERE     TXT"), std::string::npos) << dir.screen;
    auto ver = mirtel(data, package, {"--set", "dos=3.30", "ver"});
    EXPECT_NE(ver.screen.find("mirtel DOS 3.30"), std::string::npos);
    auto not_ready = mirtel(data, package, {"--drive", mount, "--set", "state.d=notready", "--keys", "f", "dir d:\\"});
    EXPECT_NE(not_ready.screen.find("Drive D: not ready while reading"), std::string::npos) << not_ready.screen;
    auto bad = mirtel(data, package, {"--drive", "D=" + d.path("missing"), "ver"});
    EXPECT_EQ(bad.code, 2);
    EXPECT_NE(bad.errors.find("is not a directory"), std::string::npos);
    // A folder the host cannot even look at (here behind a link loop, which
    // stops root too) is a message, not a crash.
    std::filesystem::create_symlink("loop", d.path("loop"));
    auto looped = mirtel(data, package, {"--drive", "D=" + d.path("loop/sub"), "ver"});
    EXPECT_EQ(looped.code, 2);
    EXPECT_NE(looped.errors.find("loop/sub: Too many levels of symbolic links"), std::string::npos)
        << looped.errors;
    // So is a settings file naming a drive the host cannot take.
    Tree bad_data;
    bad_data.file("settings", "drive.A=/" + std::string(300, 'x') + "\n");
    auto long_name = mirtel(bad_data, package, {"ver"});
    EXPECT_EQ(long_name.code, 2);
    EXPECT_NE(long_name.errors.find("settings:1: drive A: a part of the name is longer"), std::string::npos);
}

TEST(Mirtel, AnOutputThatCannotBeWrittenIsAFailure) {
    Tree data, package;
    const auto p = host::parse_options({"--data", data.root(), "--package", package.root(), "--display",
                                        "none", "--screen-text", "/dev/full", "ver"});
    std::ostringstream out, err;
    EXPECT_EQ(host::run(p.options, "mirtel", out, err), 1);
    EXPECT_EQ(err.str(), "mirtel: cannot write /dev/full\n");
}

TEST(Mirtel, FirstStartWithDriveCElsewhereMakesTheDataDirectory) {
    Tree data, package, c;
    const std::vector<std::string> args{"--data", data.path("new/mirtel"), "--package", package.root(),
                                        "--display", "none", "--drive", "C=" + c.root(), "ver"};
    std::ostringstream out, err;
    EXPECT_EQ(host::run(host::parse_options(args).options, "mirtel", out, err), 0) << err.str();
    EXPECT_TRUE(data.exists("new/mirtel/settings"));
    // The user's folder gets nothing it did not ask for; the interpreter
    // runs without its file (the installer's COPY lines go through it).
    EXPECT_FALSE(c.exists("command.com"));
    // `mirtel` alone does not install into it: it says how.
    Tree real;
    ASSERT_EQ(host::write_package_disk(real.root(), MIRTEL_SOURCE_DIR "/package", host::builtin_programs()), "");
    auto alone = args;
    alone.pop_back();
    alone[3] = real.root();
    alone.insert(alone.end(), {"--screen-text", data.path("s.txt")});
    std::ostringstream out1, err1;
    host::run(host::parse_options(alone).options, "mirtel", out1, err1);
    EXPECT_NE(data.read("s.txt").find(std::string(host::not_installed_greeting) + "\nC:\\>"), std::string::npos)
        << data.read("s.txt");
    EXPECT_FALSE(c.exists("mirtel"));
    std::ostringstream out2, err2;
    auto install = args;
    install.back() = "a:\\setup";
    install[3] = real.root();
    host::run(host::parse_options(install).options, "mirtel", out2, err2);
    EXPECT_TRUE(c.exists("mirtel/q.exe")) << err2.str();
    EXPECT_FALSE(c.exists("command.com"));
    // COMMAND at the prompt still starts one.
    auto typed = args;
    typed.back() = "command /c ver";
    typed.insert(typed.end() - 1, {"--screen-text", data.path("s.txt")});
    std::ostringstream out3, err3;
    host::run(host::parse_options(typed).options, "mirtel", out3, err3);
    EXPECT_NE(data.read("s.txt").find("C:\\>command /c ver\n\nmirtel DOS"), std::string::npos) << data.read("s.txt");
}

// `mirtel` alone: the first start installs the package and ends in the file
// manager; later starts open it at once, the user's files left alone, and
// Esc leaves it at a prompt that says what to do.
TEST(Mirtel, AloneItInstallsOnceAndOpensTheFileManager) {
    Tree data, package;
    ASSERT_EQ(host::write_package_disk(package.root(), MIRTEL_SOURCE_DIR "/package", host::builtin_programs()), "");
    auto first = mirtel(data, package, {});
    EXPECT_NE(first.screen.find("PATH C:\\MIRTEL\\*.*"), std::string::npos) << first.screen;
    EXPECT_TRUE(data.exists("c/mirtel/q.exe"));
    EXPECT_FALSE(data.exists("c/setup")); // the installer's copy is gone again

    data.file("c/quor.cfg", "mine");
    auto again = mirtel(data, package, {});
    EXPECT_NE(again.screen.find("PATH C:\\*.*"), std::string::npos) << again.screen;
    // The first Esc closes the title box, the second the file manager.
    auto out = mirtel(data, package, {"--keys", "<Esc><Esc>ver<Enter>"});
    EXPECT_NE(out.screen.find("C:\\>q\n" + std::string(host::greeting) + "\nC:\\>ver"), std::string::npos)
        << out.screen;
    EXPECT_EQ(data.read("c/quor.cfg"), "mine");
    EXPECT_EQ(first.code, 0);
}

// The Hercules machine's colour text card shows the text screens: the
// installed file manager and the prompt after it read back as on the VGA.
TEST(Mirtel, TheHerculesMachineShowsTheTextScreensAsTheVgaDoes) {
    Tree package;
    ASSERT_EQ(host::write_package_disk(package.root(), MIRTEL_SOURCE_DIR "/package", host::builtin_programs()), "");
    std::string screens[2];
    int i = 0;
    for (const char* adapter : {"vga", "hercules"}) {
        Tree data;
        mirtel(data, package, {"--adapter", adapter});
        screens[i++] = mirtel(data, package, {"--adapter", adapter, "--keys", "<Esc>"}).screen +
                       mirtel(data, package, {"--adapter", adapter, "--keys", "<Esc><Esc>ver<Enter>"}).screen;
    }
    EXPECT_NE(screens[0].find("PATH C:\\*.*"), std::string::npos) << screens[0];
    EXPECT_NE(screens[0].find("C:\\>ver"), std::string::npos) << screens[0];
    EXPECT_EQ(screens[1], screens[0]);
}

TEST(Mirtel, PrintingWithNoPrinterSetGoesToTheDataDirectory) {
    Tree data, package, d;
    d.file("q.exe", pc::image::make("quor", "")).file("a.txt", "one\r\n");
    const std::vector<std::string> args{"--drive", "D=" + d.root(), "--keys",
                                        "d:<Enter>q<Enter><Down><Down><Alt+p>y<Enter>", "ver"};
    mirtel(data, package, args);
    EXPECT_EQ(data.read(std::string(host::default_printer_file)), "one\n\r\f\r");
    mirtel(data, package, args); // a second job is appended
    EXPECT_EQ(data.read(std::string(host::default_printer_file)), "one\n\r\f\rone\n\r\f\r");
}

TEST(Mirtel, ACdRomDriveShowsAsOneInTheFileManager) {
    Tree data, package, d, e;
    d.file("q.exe", pc::image::make("quor", ""));
    auto status = [&](const std::string& e_mount) {
        auto r = mirtel(data, package, {"--drive", "D=" + d.root(), "--drive", "E=" + e.root() + e_mount,
                                        "--keys", "d:<Enter>q<Enter><Esc><Down><Down><Down><Down>", "ver"});
        const auto last = r.screen.rfind("Drive : E");
        return last == std::string::npos ? r.screen : r.screen.substr(last + 12, 8); // past the bar
    };
    EXPECT_EQ(status(",cdrom"), " CD-ROM ");
    EXPECT_EQ(status(",net"), " CD-ROM ");
    EXPECT_EQ(status(""), "        ");
}

TEST(Mirtel, ClockHostDropsTheKeptOffset) {
    Tree data, package;
    data.file("settings", "dos=3.30\nclock=360000\n");
    auto r = mirtel(data, package, {"--set", "clock=host", "ver"});
    EXPECT_EQ(r.code, 0) << r.errors;
    EXPECT_EQ(data.read("settings"), "dos=3.30\n");
}

TEST(Mirtel, BadCallsAndNoDataDirectoryExitNonZero) {
    Tree data, package;
    auto r = mirtel(data, package, {"--call", "H_NOSUCH()"});
    EXPECT_NE(r.code, 0);
    const char* home = std::getenv("HOME");
    const std::string saved_home = home ? home : "";
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const std::string saved_xdg = xdg ? xdg : "";
    unsetenv("HOME");
    unsetenv("XDG_DATA_HOME");
    std::ostringstream out, err;
    const int rc = host::run(host::parse_options({"--display", "none", "ver"}).options, "mirtel", out, err);
    if (home) setenv("HOME", saved_home.c_str(), 1);
    if (xdg) setenv("XDG_DATA_HOME", saved_xdg.c_str(), 1);
    EXPECT_EQ(rc, 2);
    EXPECT_NE(err.str().find("--data DIR"), std::string::npos) << err.str();
}

// The command line runs a batch file that loops for ever; the script's
// Ctrl-Break reaches the loop, not AUTOEXEC.BAT before it.
TEST(Mirtel, ACommandLineBatchThatLoopsIsStoppedByCtrlBreak) {
    Tree data, package;
    data.file("c/autoexec.bat", "@echo off\r\nset a=1\r\nset b=2\r\n");
    data.file("c/loop.bat", "@echo off\r\n:a\r\ngoto a\r\n");
    auto r = mirtel(data, package, {"--keys", "<Ctrl+Break>yecho back<Enter>", "loop"});
    EXPECT_EQ(r.code, 0);
    EXPECT_NE(r.screen.find("C:\\>loop\n^C\nTerminate batch job (Y/N)?Y\n"), std::string::npos) << r.screen;
    EXPECT_NE(r.screen.find("back\n"), std::string::npos);
}

TEST(Mirtel, ExitEndsTheRun) {
    Tree data, package;
    auto r = mirtel(data, package, {"--keys", "exit<Enter>echo never<Enter>", "ver"});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.screen.find("never\n"), std::string::npos);
}

} // namespace
