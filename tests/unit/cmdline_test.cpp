#include "pc/command/batch_reader.h"
#include "pc/command/cmdline.h"
#include "pc/command/environment.h"
#include "pc/command/paths.h"

#include <gtest/gtest.h>

namespace {

using namespace pc::command;
using V = std::vector<std::string>;

TEST(CommandLine, NameAndTail) {
    struct Row {
        const char* line;
        const char* name;
        const char* tail;
    } rows[] = {
        {"r.exe 1", "r.exe", " 1"},
        {"  dir/w", "dir", "/w"},
        {"c:\\_ulfa_.bat", "c:\\_ulfa_.bat", ""},
        {"cd..", "cd..", ""},
        {"del  *.ttt", "del", "  *.ttt"},
        {"set a=b", "set", " a=b"},
        {"A:", "A:", ""},
        {"", "", ""},
    };
    for (auto& r : rows) {
        const auto c = split_command(r.line);
        EXPECT_EQ(c.name, r.name) << r.line;
        EXPECT_EQ(c.tail, r.tail) << r.line;
    }
}

TEST(CommandLine, BatchParamsAndProgramArgs) {
    EXPECT_EQ(batch_params(" a,b;c=d\te"), (V{"a", "b", "c", "d", "e"}));
    EXPECT_EQ(batch_params("   "), V{});
    EXPECT_EQ(program_args(" *.* C:\\WORK 019041007"), (V{"*.*", "C:\\WORK", "019041007"}));
    EXPECT_EQ(program_args(" \"a b\" c,d"), (V{"a b", "c,d"}));
    EXPECT_EQ(program_args(""), V{});
}

TEST(CommandLine, WordsAndSwitchesOfInternalCommands) {
    struct Row {
        const char* tail;
        V args, switches;
        const char* bad; // with W and -Y allowed; "" for none
    } rows[] = {
        {" a.txt sub/x.txt", {"a.txt", "sub"}, {"X.TXT"}, "/X"},
        {"/w", {}, {"W"}, ""},
        {" a b/-y /W/z", {"a", "b"}, {"-Y", "W", "Z"}, "/Z"},
        {" a,b;c=d", {"a", "b", "c", "d"}, {}, ""},
        {" a /", {"a"}, {""}, "/"},
        {" a+b c", {"a+b", "c"}, {}, ""},
    };
    const std::string_view allowed[] = {"W", "-Y"};
    for (const auto& r : rows) {
        const Words w = words(r.tail);
        EXPECT_EQ(w.args, r.args) << r.tail;
        EXPECT_EQ(w.switches, r.switches) << r.tail;
        EXPECT_EQ(bad_switch(w, allowed).value_or(""), r.bad) << r.tail;
    }
    EXPECT_EQ(command_text("=C:\\BIN"), "C:\\BIN");
    EXPECT_EQ(command_text(" = ,c:\\bin;x"), "c:\\bin;x");
    EXPECT_EQ(command_text(" ;"), ";");
}

TEST(CommandLine, RedirectionAndPipesOutsideQuotes) {
    struct Row {
        const char* line;
        bool redirects;
    } rows[] = {
        {"echo hi > out.txt", true}, {"echo hi>>a.txt", true},  {"sort<a.txt", true},
        {"dir|more", true},          {"echo \"a > b\"", false}, {"echo \"a\" > b", true},
        {"echo \"a | b", false},     {"echo a=b, c;d", false},  {"", false},
    };
    for (const auto& r : rows)
        EXPECT_EQ(redirects(r.line), r.redirects) << r.line;
}

TEST(CommandLine, BatchExpansion) {
    const V params{"TEST.BAT", "one", "two"};
    const EnvLookup env = [](std::string_view n) -> std::optional<std::string> {
        if (n == "PATH") return std::string("C:\\DOS");
        return std::nullopt;
    };
    struct Row {
        const char* in;
        const char* out;
    } rows[] = {
        {"echo %1 %2 %3.", "echo one two ."},
        {"%0", "TEST.BAT"},
        {"echo 100%%", "echo 100%"},
        {"path %path%;c:\\x", "path C:\\DOS;c:\\x"},
        {"echo %Path%", "echo C:\\DOS"},
        {"echo [%nothing%]", "echo []"},
        {"echo 50% off", "echo 50 off"},
        {"echo end%", "echo end"},
    };
    for (auto& r : rows) EXPECT_EQ(expand_batch(r.in, params, env), r.out) << r.in;
}

TEST(CommandLine, ExpansionStaysWithinALine) {
    const V params{"X", std::string(100, 'p')};
    const auto out = expand_batch("%1%1%1%1 tail", params, {});
    EXPECT_EQ(out, std::string(max_line, 'p'));
}

TEST(CommandLine, WildcardTargets) {
    struct Row {
        const char* name;
        const char* pattern;
        const char* out;
    } rows[] = {
        {"NOTE.TXT", "*.BAK", "NOTE.BAK"},
        {"NOTE.TXT", "*.*", "NOTE.TXT"},
        {"NOTE.TXT", "X?????.*", "XOTE.TXT"},
        {"Q001.EX_", "*.EXE", "Q001.EXE"},
        {"README", "*.OLD", "README.OLD"},
        {"A.B", "LONGERNAMES.EXTRA", "LONGERNA.EXT"},
        {"NOTE.TXT", "*", "NOTE"},
    };
    for (auto& r : rows) EXPECT_EQ(apply_pattern(r.name, r.pattern), r.out) << r.name << " " << r.pattern;
}

TEST(Environment, SetReplaceRemoveAndFull) {
    Environment e(32);
    EXPECT_TRUE(e.set("path", "C:\\DOS"));
    EXPECT_TRUE(e.set("A", "1"));
    EXPECT_TRUE(e.set("Path", "C:\\"));
    EXPECT_EQ(e.strings(), (V{"PATH=C:\\", "A=1"}));
    EXPECT_EQ(e.get("pAtH"), "C:\\");
    EXPECT_FALSE(e.set("LONG", std::string(30, 'x')));
    EXPECT_EQ(e.strings().size(), 2u);
    EXPECT_TRUE(e.set("A", ""));
    EXPECT_FALSE(e.get("A"));
    EXPECT_FALSE(e.get("PAT"));
}

} // namespace

namespace {

TEST(Paths, MadeWhole) {
    const pc::command::DriveDir cwd = [](char d) -> std::optional<std::string> {
        if (d == 'C') return std::string("C:\\A\\B");
        if (d == 'D') return std::string("D:\\");
        return std::nullopt;
    };
    struct Row {
        const char* in;
        const char* out; // nullptr: no such drive
    } rows[] = {
        {"..\\x", "C:\\A\\X"},         {"x.txt", "C:\\A\\B\\X.TXT"}, {"\\", "C:\\"},
        {"D:tools", "D:\\TOOLS"},       {"d:..\\..", "D:\\"},          {"C:\\..\\..\\etc", "C:\\ETC"},
        {".", "C:\\A\\B"},              {"c:/a//b/./c\\", "C:\\A\\B\\C"}, {"E:x", nullptr},
        {"1:x", nullptr},
    };
    for (auto& r : rows) {
        const auto got = pc::command::full_path(r.in, 'C', cwd);
        if (r.out) EXPECT_EQ(got, std::optional<std::string>(r.out)) << r.in;
        else EXPECT_FALSE(got) << r.in;
    }
    EXPECT_EQ(pc::command::split_dir("C:\\A\\*.TXT"),
              (std::pair<std::string, std::string>{"C:\\A\\", "*.TXT"}));
    EXPECT_EQ(pc::command::split_dir("X:NAME"),
              (std::pair<std::string, std::string>{"X:", "NAME"}));
    EXPECT_EQ(pc::command::join("C:\\", "B"), "C:\\B");
    EXPECT_EQ(pc::command::join("C:", "B"), "C:B");
}

} // namespace
