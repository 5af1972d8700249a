// The command interpreter end to end: stuffed keystrokes, batch files, the
// file commands over fixture trees, program lookup, system() and r.exe.
#include "pc/crt/program_file.h"
#include "pc/dos/dos.h"
#include "programs/common/kbuffer.h"
#include "tests/e2e/harness.h"
#include "tests/support/host_tree.h"
#include "tests/support/setup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace {

using e2e::Boot;
using testing_support::drives;
using testing_support::Tree;

// --- programs the tests run beside the built-in ones ---

// Shows its argv[0] in brackets and its arguments joined by '|'; its exit
// code is the number of arguments.
class args_program final : public pc::crt::runtime {
  public:
    using runtime::runtime;

  protected:
    // The exit code makes the argument count visible to IF ERRORLEVEL and to system(): "args *.*
    // C:\WORK 019041007" arrives with argc 4 and ends with 3, so "errorlevel 3" holds and
    // "errorlevel 4" does not.
    int main(int argc, char** argv) override {
        printf("[%s]", argv[0]);
        // The bar goes in front of every argument but the first, so "a b" shows as "a|b" and a run
        // without arguments shows the brackets alone. An argument split in two or joined to its
        // neighbour is therefore visible on the screen.
        for (int i = 1; i < argc; ++i)
            printf("%s%s", i > 1 ? "|" : "", argv[i]);
        printf("\n");
        return argc - 1;
    }
};

// Runs its arguments through system() and shows the result, whether the
// BIOS keyboard buffer is empty afterwards, and the current directory.
class sys_program final : public pc::crt::runtime {
  public:
    using runtime::runtime;

  protected:
    // The whole result goes out on a single row, so that one search of the screen checks the exit
    // code, the buffer and the directory together.
    int main(int argc, char** argv) override {
        std::string line;
        // argv[0] is skipped and the rest is joined again with single blanks: "sys r.exe 1" hands
        // "r.exe 1" to system().
        for (int i = 1; i < argc; ++i)
            line += std::string(i > 1 ? " " : "") + argv[i];
        const int r = system(line.c_str());
        // The BIOS data area keeps the head of the keyboard ring at 0040:001A and its tail at
        // 0040:001C; equal pointers mean no key is waiting. Comparing them takes no key out, so a
        // keystroke left by the child is still there afterwards.
        const bool empty = peek(0x40, 0x1A) == peek(0x40, 0x1C);
        char cwd[100];
        // Asked only after system() has returned, so it shows whether a directory change made by
        // the child outlives it. The r.exe cases depend on that.
        getcwd(cwd, sizeof cwd);
        printf("RET=%d BUF=%s CWD=%s\n", r, empty ? "empty" : "full", cwd);
        return 0;
    }
};

// What the file manager does when it launches: rewrites the batch file it
// was started from (longer than before) and stuffs its name and Enter.
class rewrite_program final : public pc::crt::runtime {
  public:
    using runtime::runtime;
    // Run from the old batch, whose last line ends at offset 28, the line
    // starting there must never run; from the start, GOTO skips it.
    static constexpr const char* batch = "@echo off\r\ngoto go\r\nrem xx\r\necho FRAGMENT\r\n"
                                         ":go\r\necho second\r\nargs again";

  protected:
    // Runs while the interpreter is still in the middle of the same batch file. The file is closed
    // before the keystrokes are stuffed, so the new text is complete by the time the interpreter
    // reads the name and starts it.
    int main(int, char**) override {
        // Binary mode keeps each "\r\n" of the text as two bytes. The offset of 28 that this case
        // turns on is counted in such bytes.
        FILE* f = fopen("c:\\_ulfa_.bat", "wb");
        fputs(batch, f);
        fclose(f);
        common::clsbuffer(*this);
        // Fourteen keystrokes, thirteen for the name and one for Enter, so they fit the fifteen
        // the BIOS ring can hold. The ring is emptied first, since a key left in front would
        // become part of the typed name.
        for (const char* p = "c:\\_ulfa_.bat\r"; *p; ++p)
            common::PBuffer(*this, (unsigned char)*p, 0);
        return 0;
    }
};

// Asks system() to echo 300 characters.
class long_program final : public pc::crt::runtime {
  public:
    using runtime::runtime;

  protected:
    // "echo " and 300 letters make 305 characters, well over the 127 a command line may have. The
    // temporary string lives until the end of the full expression, so the pointer stays valid
    // while system() runs.
    int main(int, char**) override { return system(("echo " + std::string(300, 'z')).c_str()); }
};

// What the installer does at its end, in small (under a name of its own,
// beside the real one): the program into C:\MIRTEL, the path batch beside
// it, C:\MIRTEL current on C:, and the fifteen keystrokes "auto.bat",
// Enter, "q.exe", Enter.
class install_program final : public pc::crt::runtime {
  public:
    using runtime::runtime;

  protected:
    // The order matters: the folder must exist before the copy, and the copy names args.exe
    // without a folder, so it has to run before chdir moves the current directory away from that
    // file.
    int main(int, char**) override {
        mkdir("c:\\mirtel");
        system("copy args.exe c:\\mirtel\\q.exe");
        FILE* f = fopen("c:\\mirtel\\auto.bat", "w");
        fputs("PATH C:\\;c:\\MIRTEL\n", f);
        fclose(f);
        chdir("c:\\mirtel");
        // The fifteen keystrokes fill the BIOS ring exactly, since one of its sixteen places stays
        // free to tell full from empty. A single key left over would leave no room for the last
        // Enter, hence the emptying first.
        common::clsbuffer(*this);
        for (const char* p = "auto.bat\rq.exe\r"; *p; ++p)
            common::PBuffer(*this, (unsigned char)*p, 0);
        return 0;
    }
};

// A program that breaks down.
class boom_program final : public pc::crt::runtime {
  public:
    using runtime::runtime;

  protected:
    // The exception leaves main() uncaught. The interpreter is expected to report it as "stopped:
    // boom" and to show its prompt again.
    int main(int, char**) override { throw std::runtime_error("boom"); }
};

// Reads one key through the BIOS and shows its word.
class key_program final : public pc::crt::runtime {
  public:
    using runtime::runtime;

  protected:
    // bioskey(0) waits for a key and takes it out. The word has the scan code in the high byte and
    // the character in the low one: Ctrl-C shows as 2E03, and Ctrl-Break as 0000.
    int main(int, char**) override {
        printf("key %04X\n", unsigned(bioskey(0)));
        return 0;
    }
};

// The first field is the name that image() writes into a program file, and it ties the file to its
// class here. The file's own name is free: the program "args" also runs as Q.EXE, P.COM and
// COPIED.COM.
const std::vector<pc::ProgramInfo> test_programs = {
    {"key", "", pc::make_program<key_program>},
    {"boom", "", pc::make_program<boom_program>},
    {"mini_install", "", pc::make_program<install_program>},
    {"long", "", pc::make_program<long_program>},
    {"args", "", pc::make_program<args_program>},
    {"sys", "", pc::make_program<sys_program>},
    {"rewrite", "", pc::make_program<rewrite_program>},
};

// --- helpers ---

Boot boot_on(const Tree& c, std::string first, std::string keys = "") {
    // The common start of these cases: the tree as the drives, one first command, the keys typed
    // after it, and the programs above. A case that needs more, such as a second drive or a setup
    // step, changes the returned Boot before passing it to e2e::boot.
    Boot b;
    b.drives = drives(c);
    b.first = std::move(first);
    b.keys = std::move(keys);
    b.extra = test_programs;
    return b;
}

// The rows come without the blank ones, so two texts that look adjacent in an expected string may
// have had an empty row between them on the screen.
std::vector<std::string> lines(e2e::Run& r) {
    return r.lines();
}

// Each row gets a newline of its own, the last one too. An expected text can thus pin the end of a
// row with a trailing "\n", pin its start with a leading one, and run across several rows.
std::string screen(e2e::Run& r) {
    std::string s;
    for (const auto& l : lines(r))
        s += l + "\n";
    return s;
}

// A plain substring search over the screen as it stands at the end of the run; text that has
// scrolled off or been cleared is not found. An empty text is always found, so tables that use ""
// for "nothing to look for" test for it before they call this.
bool shows(e2e::Run& r, const std::string& text) {
    return screen(r).find(text) != std::string::npos;
}

// Puts characters straight into the BIOS ring with scan code 0, as a program does that leaves
// commands for the interpreter. The cast through unsigned char keeps a character above 7Fh from
// being sign-extended into the scan code byte.
void stuff(pc::Machine& m, std::string_view keys) {
    for (char c : keys)
        m.keyboard().store(pc::u16(static_cast<unsigned char>(c)));
}

// The bytes of a program file that stands for the program of this name. The name need not be
// known: image("opral2") makes a file that the interpreter finds but cannot run.
std::string image(std::string_view program) {
    return pc::image::make(program, "");
}

// --- the file manager's road ---

TEST(Interpreter, StuffedBatchNameRunsTheHiddenBatchAndItsLastLine) {
    // Follows a launch by the file manager: the batch name is already in the keyboard ring when
    // the interpreter starts. The batch has the attributes hidden and archive (22h), so the lookup
    // has to find hidden files, which COPY and DEL pass over.
    Tree c;
    c.file("args.exe", image("args"))
        .file("_ulfa_.bat", "@echo off\r\ncls\r\necho launched\r\npause\r\n"
                            "args *.* C:\\WORK 019041007")
        .dosattrib("_ulfa_.bat", "0x22");
    // The "x" is for the PAUSE inside the batch. The two IF lines follow at the prompt and check
    // the exit code that the program on the last batch line left behind.
    Boot b = boot_on(c, "",
                     "x"
                     "if errorlevel 3 echo three<Enter>if errorlevel 4 echo four<Enter>");
    b.setup = [](pc::Machine& m) { stuff(m, "c:\\_ulfa_.bat\r"); };
    auto r = e2e::boot(b);
    EXPECT_FALSE(r.ended);
    EXPECT_EQ(lines(r)[0], "launched"); // "cls" cleared what came before
    // The wildcard arrives as typed, since the interpreter does not expand it, and the digits keep
    // their leading zero.
    EXPECT_TRUE(shows(r, "[C:\\ARGS.EXE]*.*|C:\\WORK|019041007\n"));
    EXPECT_TRUE(shows(r, "three\n"));
    // The leading newline is essential: the typed command itself ends in "echo four", so only a
    // row that holds "four" alone would prove that the condition held.
    EXPECT_FALSE(shows(r, "\nfour\n"));
    EXPECT_TRUE(r.machine->keyboard().empty());
}

TEST(Interpreter, SetupFromThePackageDiskEndsWithTheStuffedCommands) {
    Tree c, a;
    a.file("setup.bat", Tree::from(MIRTEL_SOURCE_DIR "/package/setup.bat"))
        .file("install.exe", image("mini_install"))
        .file("args.exe", image("args"));
    Boot b = boot_on(c, "a:\\setup");
    b.drives.mounts.push_back({'A', a.root(), "\\"});
    auto r = e2e::boot(b);
    EXPECT_TRUE(c.exists("setup/install.exe"));
    // AUTO.BAT does not switch ECHO off, so its PATH line appears behind a prompt. The prompt
    // C:\MIRTEL> shows that the directory the installer chose is still current after it and the
    // setup batch have ended.
    EXPECT_TRUE(shows(r, "C:\\MIRTEL>auto.bat\nC:\\MIRTEL>PATH C:\\;c:\\MIRTEL\nC:\\MIRTEL>q.exe\n"
                         "[C:\\MIRTEL\\Q.EXE]\n"))
        << screen(r);
    EXPECT_TRUE(r.machine->keyboard().empty());
}

TEST(Interpreter, AProgramOnTheLastLineMayRewriteItsBatch) {
    Tree c;
    c.file("args.exe", image("args")).file("rewrite.exe", image("rewrite"));
    // The last line has no line end, so the file is 11 + 10 + 7 = 28 bytes long, and 28 is where
    // the interpreter stands in it while "rewrite" runs.
    c.file("_ulfa_.bat", "@echo off\r\nrem 0123\r\nrewrite");
    // Ties the two texts together: in the new batch 11 + 9 + 8 = 28 bytes come before "echo
    // FRAGMENT". If either text is edited, both counts must stay equal, or the case no longer
    // checks reading on at the old position.
    ASSERT_EQ(std::string(rewrite_program::batch).find("echo FRAGMENT"), 28u);
    auto r = e2e::boot(boot_on(c, "c:\\_ulfa_.bat"));
    // This output comes from the second start, through the stuffed name: the new batch is read
    // from its beginning and GOTO jumps over the fragment.
    EXPECT_TRUE(shows(r, "second\n[C:\\ARGS.EXE]again\n"));
    EXPECT_FALSE(shows(r, "FRAGMENT"));
}

TEST(Interpreter, PauseTakesOneKeystroke) {
    Tree c;
    c.file("t.bat", "@pause\r\n@echo after\r\n");
    Boot b = boot_on(c, "");
    b.setup = [](pc::Machine& m) { stuff(m, "t\rxy"); };
    auto r = e2e::boot(b);
    const auto l = lines(r);
    // An ASSERT, because the check of the last row below must not call back() on an empty list.
    ASSERT_GE(l.size(), 2u);
    EXPECT_TRUE(shows(r, "after\n"));
    EXPECT_EQ(l.back(), "C:\\>y"); // x went to PAUSE, y is typed at the prompt
}

TEST(Interpreter, UnknownCommandSaysSoAndWaitsForNothing) {
    Tree c;
    Boot b = boot_on(c, "");
    // "ver" serves as the probe: if the message waited for a key it would swallow the "v", and the
    // next prompt would not show the whole word.
    b.setup = [](pc::Machine& m) { stuff(m, "nosuch\rver\r"); };
    auto r = e2e::boot(b);
    EXPECT_TRUE(shows(r, "C:\\>nosuch\nUnknown command or program name\nC:\\>ver\n"));
    EXPECT_TRUE(r.machine->keyboard().empty());
}

TEST(Interpreter, ExitEndsTheInterpreterAfterAutoexec) {
    Tree c;
    // AUTOEXEC.BAT runs before the first command, so the variable it sets is in the list that
    // "set" prints. The name is stored in capitals and the value as written.
    c.file("autoexec.bat", "@echo off\r\nset where=boot\r\n");
    auto r = e2e::boot(boot_on(c, "set", "exit<Enter>"));
    EXPECT_TRUE(r.ended);
    EXPECT_TRUE(shows(r, "WHERE=boot\n"));
}

// --- system() and the directory-tree program ---

TEST(Interpreter, SystemReturnsTheExitCodeAndLeavesTheKeysAlone) {
    Tree c;
    c.file("args.exe", image("args")).file("sys.exe", image("sys"));
    // Two arguments give exit code 2. An unknown command gives the message and 0, so the result of
    // system() alone does not tell it from a program that ended with 0.
    auto r = e2e::boot(boot_on(c, "sys args a b"));
    EXPECT_TRUE(shows(r, "[C:\\ARGS.EXE]a|b\nRET=2 BUF=empty CWD=C:\\\n"));
    auto u = e2e::boot(boot_on(c, "sys nosuch 1"));
    EXPECT_TRUE(shows(u, "Unknown command or program name\nRET=0 BUF=empty CWD=C:\\\n"));
}

TEST(Interpreter, TreeProgramAcceptsWithAnEmptyBufferAndCancelsWithAKeyLeft) {
    Tree c;
    // In display order r.exe lists C:\, ALPHA, BETA and BETA\DEEP, at 0 to 3, and the bar starts
    // on the current directory, the root. "b" thus jumps to 2 and Right goes on to 3, while End
    // followed by Left twice climbs from 3 over 2 to 0.
    c.file("sys.exe", image("sys")).file("r.exe", image("r")).dir("alpha").dir("beta/deep");
    struct Row {
        const char* keys;
        const char* result;
    } rows[] = {
        {"<Down><Enter>", "RET=0 BUF=empty CWD=C:\\ALPHA"},
        {"<End><Enter>", "RET=0 BUF=empty CWD=C:\\BETA\\DEEP"},
        {"<Down><Down><Esc>", "RET=1 BUF=full CWD=C:\\"},
        {"b<Right><Enter>", "RET=0 BUF=empty CWD=C:\\BETA\\DEEP"},
        {"<End><Left><Left><Enter>", "RET=0 BUF=empty CWD=C:\\"},
    };
    for (const auto& row : rows) {
        // Each row boots a machine of its own, so the directory chosen in one row is not current
        // in the next. The tree can be shared because r.exe changes no files.
        auto r = e2e::boot(boot_on(c, "sys r.exe 1", row.keys));
        EXPECT_TRUE(shows(r, std::string(row.result) + "\n")) << row.keys << "\n" << screen(r);
    }
}

TEST(Interpreter, TreeProgramWithoutArgumentLeavesNoKeyAfterCancel) {
    Tree c;
    c.file("sys.exe", image("sys")).file("r.exe", image("r")).dir("alpha");
    // The exit code is still 1, but without the argument "1" no Esc is put into the emptied ring,
    // so here only the code tells a cancel from a choice.
    auto r = e2e::boot(boot_on(c, "sys r.exe", "<Esc>"));
    EXPECT_TRUE(shows(r, "RET=1 BUF=empty CWD=C:\\\n"));
}

// --- program lookup ---

TEST(Interpreter, LookupTakesComThenExeThenBatInTheCurrentDirectoryThenPath) {
    // Each row lists the files that exist, the line typed and the program that must answer. The
    // current directory is tried with all three extensions before the path: P.BAT there wins over
    // BIN\P.COM. A typed extension is taken as it is, so "p.exe" runs even with P.COM beside it.
    struct Row {
        std::vector<const char*> files;
        const char* line;
        const char* shown;
    } rows[] = {
        {{"p.com", "p.exe", "p.bat"}, "p", "[C:\\P.COM]"},
        {{"p.exe", "p.bat"}, "p", "[C:\\P.EXE]"},
        {{"p.exe", "p.com"}, "p.exe", "[C:\\P.EXE]"},
        {{"bin/p.com", "p.bat"}, "p", "[C:\\P.BAT]"},
        {{"bin/p.com"}, "p", "[C:\\BIN\\P.COM]"},
        {{"bin/p.com", "tools/p.com"}, "p", "[C:\\BIN\\P.COM]"},
        {{"tools/p.com"}, "p", "[C:\\TOOLS\\P.COM]"},
        {{"p.txt"}, "p.txt", "Unknown command or program name"},
        {{"bin/p.com"}, "bin\\p", "[C:\\BIN\\P.COM]"},
    };
    for (const auto& row : rows) {
        Tree c;
        // A batch file cannot show its own name through args, so it calls ARGS.EXE instead. All
        // the others get a program image, P.TXT too: it is refused for its extension, not for its
        // contents.
        for (const char* f : row.files)
            c.file(f, std::strstr(f, ".bat") ? "@args\r\n" : image("args"));
        c.file("args.exe", image("args"));
        auto r = e2e::boot(boot_on(c, "path c:\\bin;c:\\tools", std::string(row.line) + "<Enter>"));
        // For P.BAT the expected text serves only as a mark; what appears on the screen is the
        // name of the program the batch starts.
        if (std::strstr(row.shown, "P.BAT")) {
            EXPECT_TRUE(shows(r, "[C:\\ARGS.EXE]")) << row.line;
        } else {
            EXPECT_TRUE(shows(r, row.shown)) << row.line << "\n" << screen(r);
        }
    }
}

TEST(Interpreter, ImagesRunByContentAndOthersGetAMessage) {
    Tree c;
    // COPIED.COM holds an ordinary image and runs under its new name. REAL.EXE starts with the
    // "MZ" signature of DOS programs; its bytes contain zeros, so the length 8 is given
    // explicitly, or the string would end at the first of them.
    c.file("copied.com", image("args"))
        .file("real.exe", std::string("MZ\x90\0\3\0\0\0", 8))
        .file("text.exe", "hello\r\n")
        .file("later.exe", image("opral2"))
        .file("boom.exe", image("boom"));
    struct Row {
        const char* line;
        const char* shown;
    } rows[] = {
        {"copied x", "[C:\\COPIED.COM]x"},
        {"real", "C:\\REAL.EXE is a real DOS program; this PC runs only its own"},
        {"text", "C:\\TEXT.EXE is not a program"},
        {"later", "C:\\LATER.EXE: the program opral2 is not part of this build"},
        {"boom", "C:\\BOOM.EXE stopped: boom\nC:\\>"},
    };
    for (const auto& row : rows) {
        auto r = e2e::boot(boot_on(c, row.line));
        EXPECT_TRUE(shows(r, row.shown)) << row.line << "\n" << screen(r);
    }
}

// --- the file commands ---

struct FileCase {
    // One command line typed in the root of a fresh fixture tree.
    const char* line;
    // Typed after the command, mostly as answers to its question.
    const char* keys;
    // May be "", for commands that succeed without a message; the search is then skipped.
    const char* shown; // on the screen
    // Looks at the host files after the run. It may be empty, and then only the screen is checked.
    std::function<void(Tree&)> check;
};

void fixture(Tree& t) {
    t.file("a.txt", "alpha").file("b.txt", "beta").file("one.ttt", "1").file("two.ttt", "2");
    // 22h is hidden plus archive. This file matches *.ttt, so it shows that COPY and DEL with
    // wildcards leave hidden files alone.
    t.file("hid.ttt", "h").dosattrib("hid.ttt", "0x22");
    t.file("ro.txt", "old");
    // Without the owner's write permission on the host the file is read-only to DOS, and both COPY
    // onto it and DEL must answer "Access refused".
    std::filesystem::permissions(t.path("ro.txt"), std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::remove);
    t.file("q001.ex_", "q").file("q002.ex_", "qq").dir("mirtel").dir("sub");
    // The byte 1Ah is the DOS end-of-text mark, so TYPE stops in front of "hidden". The tab after
    // "a" runs to the next multiple of eight columns, which makes seven blanks before "b".
    t.file("tab.txt", "a\tb\r\n\x1Ahidden");
}

TEST(Interpreter, CopyDelRenOverAFixtureTree) {
    const FileCase cases[] = {
        {"copy *.ttt c:\\mirtel", "", "ONE.TTT\nTWO.TTT\n        2 file(s) copied",
         [](Tree& t) {
             EXPECT_EQ(t.read("mirtel/one.ttt"), "1");
             EXPECT_FALSE(t.exists("mirtel/hid.ttt")); // hidden files are not copied
         }},
        {"copy a.txt sub", "", "        1 file(s) copied",
         [](Tree& t) { EXPECT_EQ(t.read("sub/a.txt"), "alpha"); }},
        {"copy a.txt c:\\", "", "A file cannot be copied onto itself\n        0 file(s) copied",
         [](Tree& t) { EXPECT_EQ(t.read("a.txt"), "alpha"); }},
        {"copy *.zzz c:\\mirtel", "", "No such file\n        0 file(s) copied", {}},
        {"copy a.txt new.txt", "", "1 file(s) copied",
         [](Tree& t) { EXPECT_EQ(t.read("new.txt"), "alpha"); }},
        {"copy a.txt b.txt", "", "1 file(s) copied",
         [](Tree& t) {
             EXPECT_EQ(t.read("b.txt"), "alpha");
             // No work file is left beside the eleven files and COMMAND.COM.
             EXPECT_EQ(std::distance(std::filesystem::directory_iterator(t.root()), {}), 12);
         }},
        {"copy a.txt ro.txt", "", "Access refused\n        0 file(s) copied",
         [](Tree& t) { EXPECT_EQ(t.read("ro.txt"), "old"); }},
        {"copy *.txt both.txt", "",
         "Concatenation (+, or wildcards into one file) is not supported",
         [](Tree& t) { EXPECT_FALSE(t.exists("both.txt")); }},
        {"copy ..\\..\\..\\a.txt sub", "", "        1 file(s) copied",
         [](Tree& t) { EXPECT_EQ(t.read("sub/a.txt"), "alpha"); }},
        {"del *.ttt", "", "",
         [](Tree& t) {
             EXPECT_FALSE(t.exists("one.ttt"));
             EXPECT_TRUE(t.exists("hid.ttt"));
         }},
        {"del ro.txt", "", "RO.TXT: Access refused",
         [](Tree& t) { EXPECT_TRUE(t.exists("ro.txt")); }},
        {"del nothing.txt", "", "No such file", {}},
        {"del *.*", "n<Enter>", "All files in directory will be deleted! Are you sure (Y/N)? n",
         [](Tree& t) { EXPECT_TRUE(t.exists("a.txt")); }},
        {"del .", "y<Enter>", "Are you sure (Y/N)? y",
         [](Tree& t) {
             // "del ." means every file of the directory. Read-only and hidden files and the
             // folders stay even after Y.
             EXPECT_FALSE(t.exists("a.txt"));
             EXPECT_TRUE(t.exists("ro.txt"));
             EXPECT_TRUE(t.exists("hid.ttt"));
             EXPECT_TRUE(t.exists("sub"));
         }},
        {"ren a.txt c.txt", "", "",
         [](Tree& t) {
             EXPECT_EQ(t.read("c.txt"), "alpha");
             EXPECT_FALSE(t.exists("a.txt"));
         }},
        {"ren *.ex_ *.exe", "", "",
         [](Tree& t) {
             // The '*' of the new name takes over the stem of each file found, so two files are
             // renamed by one pattern without colliding.
             EXPECT_EQ(t.read("q001.exe"), "q");
             EXPECT_EQ(t.read("q002.exe"), "qq");
         }},
        {"ren a.txt b.txt", "", "Name already taken or file missing",
         [](Tree& t) { EXPECT_EQ(t.read("b.txt"), "beta"); }},
        {"ren a.txt sub\\a.txt", "", "Bad parameter",
         [](Tree& t) { EXPECT_TRUE(t.exists("a.txt")); }},
        {"type tab.txt", "", "C:\\>type tab.txt\na       b\nC:\\>", {}},
        {"type *.txt", "", "Bad parameter", {}},
        {"copy a.txt c.txt > nul", "",
         "C:\\>copy a.txt c.txt > nul\n"
         "Redirection and pipes are not supported\nC:\\>",
         [](Tree& t) { EXPECT_FALSE(t.exists("c.txt")); }},
    };
    for (const auto& fc : cases) {
        // A fresh tree for each case, since the commands change it and the count of entries above
        // relies on the fixture alone.
        Tree t;
        fixture(t);
        auto r = e2e::boot(boot_on(t, fc.line, fc.keys));
        if (*fc.shown) {
            EXPECT_TRUE(shows(r, fc.shown)) << fc.line << "\n" << screen(r);
        }
        if (fc.check) {
            // The checks are lambdas in the table, so a failure would point only at the table
            // row's code; the trace adds the command line that was run.
            SCOPED_TRACE(fc.line);
            fc.check(t);
        }
    }
}

// Batch lines over a small folder C:\W (the batch file itself lies in C:\),
// each checked by the whole host tree it leaves: names, sizes, contents.
std::string host_tree(const Tree& t, const std::string& dir) {
    // Turns a folder into text that can be compared whole: "name/" for a directory, "name size
    // contents" for a file, with '/' between the parts of a path on every host. An unexpected
    // extra file is caught as surely as a missing one.
    std::vector<std::string> rows;
    const std::filesystem::path root = t.path(dir);
    for (const auto& e : std::filesystem::recursive_directory_iterator(root)) {
        const std::string rel = std::filesystem::relative(e.path(), root).generic_string();
        if (e.is_directory()) {
            rows.push_back(rel + "/");
            continue;
        }
        // Binary mode, so that the size counts the bytes on the disk with no line ends translated.
        std::ifstream f(e.path(), std::ios::binary);
        const std::string content(std::istreambuf_iterator<char>(f), {});
        rows.push_back(rel + " " + std::to_string(content.size()) + " " + content);
    }
    // The order in which a directory iterator visits entries is unspecified; sorting makes the
    // text the same on every host.
    std::sort(rows.begin(), rows.end());
    std::string out;
    for (const auto& r : rows)
        out += r + "\n";
    return out;
}

TEST(Interpreter, BatchLinesLeaveTheseHostTrees) {
    const std::string fixture = "a.txt 1 a\nabc.doc 3 abc\naxc.tot 4 axct\nb.txt 2 bb\ns2 2 s2\n"
                                "sub/\nsub/s1.txt 3 s11\nsub/s3 4 s333\n";
    // The fixture with some rows taken out and some put in.
    auto with = [&](std::vector<std::string> gone, std::vector<std::string> added) {
        // "gone" lists names alone and "added" whole rows. with({"s2"}, none) drops the row "s2 2
        // s2", because only the part before the first blank is compared; {"b.new 1 a"} adds a file
        // of one byte.
        std::vector<std::string> rows;
        std::istringstream in(fixture);
        for (std::string l; std::getline(in, l);)
            if (std::find(gone.begin(), gone.end(), l.substr(0, l.find(' '))) == gone.end())
                rows.push_back(l);
        rows.insert(rows.end(), added.begin(), added.end());
        // The added rows went to the end, so the list is sorted again the way host_tree() sorts;
        // otherwise equal trees would differ as text.
        std::sort(rows.begin(), rows.end());
        std::string out;
        for (const auto& r : rows)
            out += r + "\n";
        return out;
    };
    const std::vector<std::string> none;
    // The files directly in C:\W. The folder SUB and what is in it are left out, since DEL does
    // not descend into folders.
    const std::vector<std::string> all_files = {"a.txt", "abc.doc", "axc.tot", "b.txt", "s2"};
    struct Row {
        // Answers for the questions some commands ask; they are read while the batch is running.
        const char* line;
        const char* keys;
        const char* shown; // on the screen ("" for nothing to look for)
        // The complete tree expected afterwards. Commands that are refused name the unchanged
        // fixture here, which proves that nothing was done before the refusal.
        std::string tree;
    } rows[] = {
        // A slash is a switch, never part of a name.
        {"copy a.txt sub/x.txt", "", "Invalid switch - /X\n", fixture},
        {"copy a.txt b.new /z", "", "Invalid switch - /Z\n", fixture},
        {"copy a.txt b.new/v", "", "1 file(s) copied", with(none, {"b.new 1 a"})},
        {"del a.txt /q", "", "Invalid switch - /Q\n", fixture},
        {"ren a.txt c.txt /x", "", "Invalid switch - /X\n", fixture},
        {"md new/s", "", "Invalid switch - /S\n", fixture},
        {"md new,x", "", "Bad parameter\n", fixture},
        {"dir /o", "", "Invalid switch - /O\n", fixture},
        // Every place a wildcard in both parts: the question first.
        {"del *.???", "n<Enter>", "All files in directory will be deleted! Are you sure (Y/N)? n",
         fixture},
        {"del *.???", "y<Enter>", "Are you sure (Y/N)? y", with(all_files, none)},
        {"del ????????.???", "y<Enter>", "Are you sure (Y/N)? y", with(all_files, none)},
        {"del sub\\????????.???", "y<Enter>", "Are you sure (Y/N)? y",
         with({"sub/s1.txt", "sub/s3"}, none)},
        {"del sub\\*.*", "n<Enter>", "Are you sure (Y/N)? n", fixture},
        {"del sub", "y<Enter>", "Are you sure (Y/N)? y", with({"sub/s1.txt", "sub/s3"}, none)},
        // '*' without a dot matches names without an extension only: no
        // question, and only those go.
        {"del sub\\*", "", "", with({"sub/s3"}, none)},
        {"del *.", "", "", with({"s2"}, none)},
        {"del sub\\*.* /p", "y<Enter>y<Enter>", "C:\\W\\SUB\\S1.TXT,    Delete (Y/N)? y",
         with({"sub/s1.txt", "sub/s3"}, none)},
        // Concatenation is refused whole.
        {"copy a.txt+b.txt c.txt", "",
         "Concatenation (+, or wildcards into one file) is not supported", fixture},
        {"copy a.txt + b.txt", "", "is not supported", fixture},
        {"copy *.txt all.doc", "", "is not supported", fixture},
        {"copy sub all.doc", "", "is not supported", fixture},
        // The patterns DOS compares in FCB form.
        {"copy *. sub", "", "1 file(s) copied", with(none, {"sub/s2 2 s2"})},
        {"copy ?.txt sub", "", "2 file(s) copied", with(none, {"sub/a.txt 1 a", "sub/b.txt 2 bb"})},
        {"del a*.*", "", "", with({"a.txt", "abc.doc", "axc.tot"}, none)},
        {"del *a.txt", "", "", with({"a.txt", "b.txt"}, none)}, // nothing counts after '*'
        {"del a?c.*", "", "", with({"abc.doc", "axc.tot"}, none)},
        {"del *.t?t", "", "", with({"a.txt", "b.txt", "axc.tot"}, none)},
        {"ren *.txt *.bak", "", "", with({"a.txt", "b.txt"}, {"a.bak 1 a", "b.bak 2 bb"})},
        {"copy *.txt *.new", "", "2 file(s) copied", with(none, {"a.new 1 a", "b.new 2 bb"})},
        {"copy abc.doc longername.text", "", "1 file(s) copied",
         with(none, {"longerna.tex 3 abc"})},
        {"copy a.txt sub\\", "", "1 file(s) copied", with(none, {"sub/a.txt 1 a"})},
        {"copy a.txt,sub", "", "1 file(s) copied", with(none, {"sub/a.txt 1 a"})},
        // A device target is not one file: each file is read and goes to it.
        {"copy *.txt nul", "", ">c:\\t\nA.TXT\nB.TXT\n        2 file(s) copied\ndone\n", fixture},
        {"copy sub nul", "", "2 file(s) copied", fixture},
        // A device name is in every folder that exists, and in no other.
        {"if exist nul echo yes", "", ">c:\\t\nyes\ndone\n", fixture},
        {"if exist sub\\nul echo yes", "", ">c:\\t\nyes\ndone\n", fixture},
        {"if exist SUB\\NUL.EXT echo yes", "", ">c:\\t\nyes\ndone\n", fixture},
        {"if exist c:\\nul echo yes", "", ">c:\\t\nyes\ndone\n", fixture},
        {"if exist sub\\con echo yes", "", ">c:\\t\nyes\ndone\n", fixture},
        {"if exist none\\nul echo yes", "", ">c:\\t\ndone\n", fixture},
        {"if exist a.txt\\nul echo yes", "", ">c:\\t\ndone\n", fixture},
        {"if exist q:\\nul echo yes", "", ">c:\\t\ndone\n", fixture},
        {"if not exist none\\nul md none", "", ">c:\\t\ndone\n", with(none, {"none/"})},
        {"if not exist sub\\nul md sub", "", ">c:\\t\ndone\n", fixture},
        // No redirection and no pipes: the message alone, nothing done.
        {"echo hi > out.txt", "", ">c:\\t\nRedirection and pipes are not supported\ndone\n",
         fixture},
        {"echo hi>>a.txt", "", ">c:\\t\nRedirection and pipes are not supported\ndone\n", fixture},
        {"type a.txt > out.txt", "", ">c:\\t\nRedirection and pipes are not supported\ndone\n",
         fixture},
        {"dir > nul", "", ">c:\\t\nRedirection and pipes are not supported\ndone\n", fixture},
        {"ver > nul", "", ">c:\\t\nRedirection and pipes are not supported\ndone\n", fixture},
        {"copy a.txt c.txt>nul", "", ">c:\\t\nRedirection and pipes are not supported\ndone\n",
         fixture},
        {"more < a.txt", "", ">c:\\t\nRedirection and pipes are not supported\ndone\n", fixture},
        {"dir | more", "", ">c:\\t\nRedirection and pipes are not supported\ndone\n", fixture},
        {"del a.txt|echo", "", ">c:\\t\nRedirection and pipes are not supported\ndone\n", fixture},
        {"if exist a.txt del b.txt > nul", "",
         ">c:\\t\nRedirection and pipes are not supported\ndone\n", fixture},
        {"echo \"a > b | c\"", "", ">c:\\t\n\"a > b | c\"\ndone\n", fixture},
        {"for %%f in (*.txt) do del %%f", "", ">c:\\t\nFOR is not supported\ndone\n", fixture},
    };
    for (const auto& row : rows) {
        Tree t;
        t.file("w/a.txt", "a")
            .file("w/b.txt", "bb")
            .file("w/abc.doc", "abc")
            .file("w/axc.tot", "axct");
        t.file("w/s2", "s2").file("w/sub/s1.txt", "s11").file("w/sub/s3", "s333");
        // The batch lies outside W and so never appears in the compared tree. ECHO is off, so an
        // expected text that runs from ">c:\t" to "done" covers all that the command printed, and
        // "done" itself shows that the batch went on after it.
        t.file("t.bat", std::string("@echo off\r\n") + row.line + "\r\necho done\r\n");
        Boot b = boot_on(t, "c:\\t", row.keys);
        // Replaces the drives set by boot_on() so that C:\W is the current directory. This is why
        // the batch is started by its full path.
        b.drives = drives(t, "\\W");
        auto r = e2e::boot(b);
        EXPECT_TRUE(shows(r, "done\n")) << row.line << "\n" << screen(r);
        if (*row.shown) {
            EXPECT_TRUE(shows(r, row.shown)) << row.line << "\n" << screen(r);
        }
        // Compared in every row, also where no message is expected, so a command that fails
        // silently is noticed.
        EXPECT_EQ(host_tree(t, "w"), row.tree) << row.line;
    }
}

TEST(Interpreter, CopyToAFullDiskKeepsTheOldTargetWhole) {
    Tree t;
    // 200000 bytes can never fit into a quota of 50000, so the copy has to fail, and the target it
    // would replace already exists.
    t.file("big.dat", std::string(200000, 'b')).file("sub/big.dat", "old contents");
    Boot b = boot_on(t, "copy big.dat sub");
    // Drives are counted from 0 for A:, so 2 is C:.
    b.setup = [](pc::Machine& m) { m.dos().set_quota(2, 50000); };
    auto r = e2e::boot(b);
    EXPECT_TRUE(shows(r, "Not enough room on the disk\n        0 file(s) copied"));
    EXPECT_EQ(t.read("sub/big.dat"), "old contents");
    // A single entry means that no partial copy or temporary file stays beside the old target.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(t.path("sub")), {}), 1);
}

// --- batch files ---

TEST(Interpreter, BatchParametersLabelsAndCalls) {
    Tree c;
    // One batch takes both ways through its labels. With arguments, GOTO END must skip the "none"
    // part; without them %1 is empty, the two quoted texts are equal and the jump goes to NONE.
    // "%%" stands for one percent sign, and the last line has no line end.
    c.file("main.bat", "@echo off\r\n"
                       "if \"%1\"==\"\" goto none\r\n"
                       "echo first=%1 second=%2 name=%0\r\n"
                       "shift\r\n"
                       "echo now=%1\r\n"
                       "call sub.bat inner\r\n"
                       "echo back\r\n"
                       "if exist a.txt echo has-a\r\n"
                       "if not exist zz.txt echo no-zz\r\n"
                       "goto end\r\n"
                       ":none\r\n"
                       "echo no arguments\r\n"
                       ":end\r\n"
                       "echo 100%% done")
        .file("sub.bat", "echo sub got %1\r\n")
        .file("a.txt", "");
    auto r = e2e::boot(boot_on(c, "main one,two"));
    // The comma separates arguments as a blank does. SHIFT moves "two" into %1, and the called
    // batch sees its own %1, "inner", before control returns to the line after CALL.
    EXPECT_TRUE(shows(r, "first=one second=two name=main\nnow=two\nsub got inner\nback\n"
                         "has-a\nno-zz\n100% done\n"))
        << screen(r);
    auto n = e2e::boot(boot_on(c, "main"));
    EXPECT_TRUE(shows(n, "no arguments\n100% done\n"));
}

TEST(Interpreter, EchoOnShowsEachLineWithThePromptAndAtHidesIt) {
    Tree c;
    c.file("e.bat", "echo one\r\n@echo two\r\necho off\r\necho three\r\necho.\r\necho\r\n");
    // "echo off" is itself shown, because ECHO is still on when that line is read. "echo." prints
    // an empty row and a bare "echo" reports the state, here off.
    auto r = e2e::boot(boot_on(c, "e"));
    // (lines() leaves out blank rows, such as the one before each echoed line)
    EXPECT_TRUE(shows(r, "C:\\>echo one\none\ntwo\nC:\\>echo off\nthree\nECHO is off\n"))
        << screen(r);
}

TEST(Interpreter, LinesAreBounded) {
    Tree c;
    // The line after the long one shows that the surplus is thrown away up to the line end and not
    // run as a further command.
    c.file("long.bat", "@echo off\r\necho " + std::string(100000, 'x') + "\r\necho done\r\n");
    c.file("sys.exe", image("sys"));
    auto r = e2e::boot(boot_on(c, "long", std::string(300, 'y') + "<Enter>"));
    // Eighty letters are one full screen row, so the cut line still fills at least that much.
    EXPECT_TRUE(shows(r, "Line too long, cut\n" + std::string(80, 'x')));
    EXPECT_TRUE(shows(r, "done\n"));
    // What is typed stops at 127 characters.
    EXPECT_TRUE(
        shows(r, "C:\\>" + std::string(76, 'y') + "\n" + std::string(51, 'y') + "\nUnknown"));
    // A /C line from system() is cut the same way.
    c.file("long.exe", image("long"));
    // LONG.EXE is created only now because EXE comes before BAT in the lookup: earlier it would
    // have run in place of LONG.BAT. Of the 127 characters "echo " takes 5, which leaves 122
    // letters, a row of 80 and one of 42.
    auto s = e2e::boot(boot_on(c, "long"));
    EXPECT_TRUE(shows(s, "C:\\>long\n" + std::string(80, 'z') + "\n" +
                             std::string(127 - 5 - 80, 'z') + "\nC:\\>"))
        << screen(s);
}

TEST(Interpreter, SetPathAndPrompt) {
    Tree c;
    auto r = e2e::boot(boot_on(c, "path ;",
                               "path<Enter>set x=a b<Enter>set<Enter>set x=<Enter>"
                               "set y<Enter>prompt [$n$g]<Enter>path c:\\bin<Enter>path<Enter>"));
    // "path ;" empties the search path, which is not the same as "path" alone: that only shows it.
    EXPECT_TRUE(shows(r, "C:\\>path\nNo search path\n"));
    // The two rows are adjacent, so nothing is listed between them. The name X is capitalised, and
    // the blank inside the value is kept.
    EXPECT_TRUE(shows(r, "COMSPEC=C:\\COMMAND.COM\nX=a b\n")) << screen(r);
    EXPECT_TRUE(shows(r, "C:\\>set y\nSyntax error\n"));
    // In the prompt $n is the drive letter and $g the character '>', so "[$n$g]" shows as "[C>]".
    EXPECT_TRUE(shows(r, "[C>]path\nPATH=C:\\BIN\n[C>]"));
}

// '=', ',', ';' and blanks after the name separate it from the path, in
// AUTOEXEC.BAT as at the prompt; the installer's line for a bare "PATH"
// ("PATH;c:\MIRTEL") is one of these.
TEST(Interpreter, PathFormsAgree) {
    // PATH stores the list in capitals and drops separators in front of it, while SET keeps the
    // text exactly as written, blanks included. The lookup has to cope with both: " c:\tools ;
    // c:\bin" must still lead to C:\BIN.
    struct Row {
        const char* line;
        const char* shown;
        bool finds; // P.COM in C:\BIN runs
    } rows[] = {
        {"PATH=C:\\BIN", "PATH=C:\\BIN\n", true},
        {"path=c:\\bin", "PATH=C:\\BIN\n", true},
        {"path = c:\\bin", "PATH=C:\\BIN\n", true},
        {"PATH;c:\\bin", "PATH=C:\\BIN\n", true},
        {"PATH ;;c:\\bin", "PATH=C:\\BIN\n", true},
        {"PATH,c:\\tools;c:\\bin", "PATH=C:\\TOOLS;C:\\BIN\n", true},
        {"SET PATH=c:\\bin", "PATH=c:\\bin\n", true},
        {"SET PATH= c:\\tools ; c:\\bin", "PATH= c:\\tools ; c:\\bin\n", true},
        {"PATH;", "No search path\n", false},
        {"PATH ;", "No search path\n", false},
    };
    for (const auto& row : rows) {
        Tree c;
        c.file("bin/p.com", image("args"));
        c.file("autoexec.bat", std::string("@echo off\r\n") + row.line + "\r\n");
        // The first command shows the path as stored, and the typed "p" then tries to use it.
        // P.COM lies only in BIN, so it cannot run by way of the current directory.
        auto r = e2e::boot(boot_on(c, "path", "p<Enter>"));
        EXPECT_TRUE(shows(r, std::string("C:\\>path\n") + row.shown)) << row.line << "\n"
                                                                      << screen(r);
        // Compared for equality, so the two rows that clear the path also prove that the program
        // is no longer found.
        EXPECT_EQ(shows(r, "[C:\\BIN\\P.COM]"), row.finds) << row.line;
    }
    Tree c;
    auto p = e2e::boot(boot_on(c, "prompt=[$n]", "ver<Enter>"));
    EXPECT_TRUE(shows(p, "[C]ver\n"));
}

TEST(Interpreter, DriveChangeCdMdRd) {
    Tree c, a;
    a.dir("pkg");
    // Each drive keeps a current directory of its own. "cd c:\new" typed on A: changes only that
    // of C:, "cd c:" shows it, and "c:" then arrives there.
    Boot b = boot_on(c, "a:",
                     "cd pkg<Enter>cd<Enter>md c:\\new<Enter>cd c:\\new<Enter>cd c:<Enter>"
                     "c:<Enter>rd new<Enter>cd ..\\..\\..<Enter>x:<Enter>cd nowhere<Enter>");
    b.drives.mounts.push_back({'A', a.root(), "\\"});
    auto r = e2e::boot(b);
    EXPECT_TRUE(shows(r, "A:\\PKG>cd\nA:\\PKG\n"));
    EXPECT_TRUE(shows(r, "A:\\PKG>cd c:\nC:\\NEW\n"));
    // Inside C:\NEW the name "new" means C:\NEW\NEW, which does not exist; the one message covers
    // all three reasons.
    EXPECT_TRUE(
        shows(r, "C:\\NEW>rd new\nCannot remove the directory (missing, current or not empty)\n"));
    // Going up past the root stops at the root without an error. After the unknown drive the
    // prompt is unchanged.
    EXPECT_TRUE(shows(
        r, "C:\\NEW>cd ..\\..\\..\nC:\\>x:\nNo such drive\nC:\\>cd nowhere\nNo such directory\n"))
        << screen(r);
}

TEST(Interpreter, CriticalErrorsAskAbortRetryFail) {
    Tree c, a;
    a.file("disk.txt", "");
    struct Row {
        // With 1, the first access fails and the Retry succeeds; with 100 the drive stays not
        // ready for the whole command.
        int tries; // accesses that fail before the drive is ready
        const char* keys;
        const char* shown;
    } rows[] = {
        {1, "r", "Drive A: not ready while reading\nAbort, Retry, Ignore, Fail?R\n"},
        {100, "f", "Abort, Retry, Ignore, Fail?F\n"},
        {100, "a", "Abort, Retry, Ignore, Fail?A\n"},
    };
    for (const auto& row : rows) {
        Boot b = boot_on(c, "dir a:\\", row.keys);
        b.drives.mounts.push_back({'A', a.root(), "\\"});
        // Captures the row by reference; it is run during e2e::boot() in the same pass of the
        // loop, while the row still exists.
        b.setup = [&](pc::Machine& m) {
            m.dos().set_drive_state(0, pc::dos::DriveState::not_ready, row.tries);
        };
        auto r = e2e::boot(b);
        EXPECT_TRUE(shows(r, row.shown)) << row.keys << "\n" << screen(r);
        // DIR pads the name to eight columns and adds a blank before the extension, hence five
        // blanks after DISK. The listing may appear only where Retry reached a ready drive.
        EXPECT_EQ(shows(r, "DISK     TXT"), row.tries == 1) << row.keys;
        EXPECT_FALSE(r.ended);
    }
}

// A command that makes many DOS calls on a drive that is not ready asks
// once; Retry asks again, and the next command asks anew.
TEST(Interpreter, OneCriticalErrorQuestionForOneCommand) {
    Tree c, d;
    c.file("a.txt", "abc");
    struct Row {
        // The answers to the first command. The same command is then typed again and answered with
        // "f".
        const char* keys;
        int questions;
    } rows[] = {{"f", 1}, {"i", 1}, {"rf", 2}};
    for (const auto& row : rows) {
        Boot b = boot_on(c, "copy a.txt d:\\", std::string(row.keys) + "copy a.txt d:\\<Enter>f");
        b.drives.mounts.push_back({'D', d.root(), "\\"});
        b.setup = [](pc::Machine& m) {
            m.dos().set_drive_state(3, pc::dos::DriveState::not_ready, 1000);
        };
        auto r = e2e::boot(b);
        const std::string s = screen(r);
        std::size_t n = 0;
        // Counts the questions on the screen by searching on from one place after the last hit.
        for (auto at = s.find("Abort, Retry"); at != std::string::npos;
             at = s.find("Abort, Retry", at + 1))
            ++n;
        EXPECT_EQ(n, std::size_t(row.questions + 1)) << row.keys << "\n" << s;
        EXPECT_TRUE(shows(r, "0 file(s) copied")) << s;
        EXPECT_FALSE(d.exists("a.txt"));
    }
}

// Ctrl-C and Ctrl-Break as DOS has them: a batch file that loops for ever
// is asked to stop between two lines, a line at the prompt is ended, and a
// program reading the BIOS gets Ctrl-Break as 0000h.
TEST(Interpreter, CtrlCAndCtrlBreakStopABatchFileOnYes) {
    Tree c;
    // This batch never ends by itself, so the run can only get past it if the break is noticed
    // between two lines.
    c.file("loop.bat", "@echo off\r\n:a\r\ngoto a\r\n");
    c.file("key.exe", image("key"));
    c.file("twice.bat", "@call loop\r\n@echo never\r\n");
    // Another key at the question, such as "x", only repeats it. After N the loop goes on, so that
    // row needs a second break and a Y to get out.
    struct Row {
        std::string first, keys, shown;
    } rows[] = {
        {"loop", "<Ctrl+c>yecho after<Enter>",
         "C:\\>loop\n^C\nTerminate batch job (Y/N)?Y\nC:\\>echo after\nafter\n"},
        {"loop", "<Ctrl+Break>xn<Ctrl+c>yecho after<Enter>",
         "^C\nTerminate batch job (Y/N)?\nTerminate batch job (Y/N)?N\n^C\nTerminate batch job "
         "(Y/N)?Y\n"},
        // Y ends the calling batch too.
        {"twice", "<Ctrl+Break>y", "Terminate batch job (Y/N)?Y\n"},
        {"", "dir<Ctrl+c>echo next<Enter>", "C:\\>dir^C\nC:\\>echo next\nnext\n"},
        {"", "key<Enter><Ctrl+Break>", "key 0000\n"},
        {"", "key<Enter><Ctrl+c>", "key 2E03\n"},
    };
    for (const auto& row : rows) {
        auto r = e2e::boot(boot_on(c, row.first, row.keys));
        EXPECT_TRUE(shows(r, row.shown)) << row.keys << "\n" << screen(r);
        // The word stands only in TWICE.BAT, behind the call of the endless loop; seeing it would
        // mean that Y had ended the inner batch alone.
        EXPECT_FALSE(shows(r, "never")) << row.keys;
    }
}

// A long listing or TYPE stops at a break; in a batch file the question
// comes, and N goes on with the next line.
TEST(Interpreter, CtrlCStopsDirAndType) {
    Tree c;
    // Many files make a listing long enough to be interrupted.
    for (int i = 0; i < 100; ++i)
        c.file(std::string("f").append(std::to_string(i)).append(".txt"));
    c.file("big.txt", std::string(100000, 'x'));
    c.file("b.bat", "@type big.txt\r\n@echo next\r\n");
    auto dir = e2e::boot(boot_on(c, "dir", "<Ctrl+c>"));
    EXPECT_TRUE(shows(dir, "^C\n")) << screen(dir);
    // "file(s)" belongs to the summary at the end of DIR, so its absence proves that the listing
    // was cut short.
    EXPECT_FALSE(shows(dir, "file(s)")) << screen(dir);
    // N continues with the line after TYPE; the interrupted output is not taken up again.
    auto type = e2e::boot(boot_on(c, "b", "<Ctrl+Break>n"));
    EXPECT_TRUE(shows(type, "^C\nTerminate batch job (Y/N)?N\nnext\n")) << screen(type);
}

TEST(Interpreter, CtrlCAtPauseInABatchAsksToo) {
    Tree c;
    // The '@' keeps the line itself off the screen, so "rest" can appear only if ECHO really ran.
    c.file("p.bat", "@pause\r\n@echo rest\r\n");
    auto no = e2e::boot(boot_on(c, "p", "<Ctrl+c>n"));
    EXPECT_TRUE(shows(no, "Terminate batch job (Y/N)?N\nrest\n")) << screen(no);
    auto yes = e2e::boot(boot_on(c, "p", "<Ctrl+c>y"));
    EXPECT_FALSE(shows(yes, "rest")) << screen(yes);
}

TEST(Interpreter, AbortAtThePromptKeepsTheInterpreter) {
    Tree c, a;
    // The "a" answers the critical error that the drive raises at the start; "c:" and Enter are
    // then typed at the prompt to leave it.
    Boot b = boot_on(c, "", "ac:<Enter>");
    b.drives.mounts.push_back({'A', a.root(), "\\"});
    b.drives.current = 'A';
    b.setup = [](pc::Machine& m) {
        // With 1000 failing accesses A: does not recover during the run, so the way out has to be
        // the change of drive.
        m.dos().set_drive_state(0, pc::dos::DriveState::not_ready, 1000);
    };
    auto r = e2e::boot(b);
    EXPECT_FALSE(r.ended);
    // The last row is a bare prompt of C:, so Abort ended neither the interpreter nor its reading
    // of keys.
    EXPECT_EQ(r.lines().back(), "C:\\>") << screen(r);
}

} // namespace
