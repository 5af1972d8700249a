#include "pc/command/batch_reader.h"
#include "pc/command/cmdline.h"
#include "pc/command/environment.h"
#include "pc/command/paths.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace pc::command;
using V = std::vector<std::string>;
using Pair = std::pair<std::string, std::string>;

// The one checking helper of the tables below: `f` of each row gives the
// row's `out`.
template <class Row, std::size_t N, class F> void expect_rows(const Row (&rows)[N], F f) {
    for (std::size_t i = 0; i < N; ++i)
        EXPECT_EQ(f(rows[i]), rows[i].out) << "row " << i << ": " << rows[i].in;
}

TEST(CommandLine, NameAndTail) {
    struct Row {
        const char* in;
        Pair out; // the name, the tail
    } rows[] = {
        {"r.exe 1", {"r.exe", " 1"}},
        {"  dir/w", {"dir", "/w"}},
        {"c:\\_ulfa_.bat", {"c:\\_ulfa_.bat", ""}},
        {"cd..", {"cd..", ""}},
        {"del  *.ttt", {"del", "  *.ttt"}},
        {"set a=b", {"set", " a=b"}},
        {"A:", {"A:", ""}},
        {"", {"", ""}},
    };
    expect_rows(rows, [](const Row& r) {
        const auto c = split_command(r.in);
        return Pair(c.name, c.tail);
    });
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
    expect_rows(rows, [&](const Row& r) { return expand_batch(r.in, params, env); });
}

TEST(CommandLine, ExpansionStaysWithinALine) {
    const V params{"X", std::string(100, 'p')};
    const auto out = expand_batch("%1%1%1%1 tail", params, {});
    EXPECT_EQ(out, std::string(max_line, 'p'));
}

TEST(CommandLine, WildcardTargets) {
    struct Row {
        const char* in;
        const char* pattern;
        std::string out;
    } rows[] = {
        {"NOTE.TXT", "*.BAK", "NOTE.BAK"},
        {"NOTE.TXT", "*.*", "NOTE.TXT"},
        {"NOTE.TXT", "X?????.*", "XOTE.TXT"},
        {"Q001.EX_", "*.EXE", "Q001.EXE"},
        {"README", "*.OLD", "README.OLD"},
        {"A.B", "LONGERNAMES.EXTRA", "LONGERNA.EXT"},
        {"NOTE.TXT", "*", "NOTE"},
    };
    expect_rows(rows, [](const Row& r) { return apply_pattern(r.in, r.pattern); });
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

TEST(Paths, MadeWhole) {
    const pc::command::DriveDir cwd = [](char d) -> std::optional<std::string> {
        if (d == 'C') return std::string("C:\\A\\B");
        if (d == 'D') return std::string("D:\\");
        return std::nullopt;
    };
    struct Row {
        const char* in;
        std::optional<std::string> out; // nullopt: no such drive
    } rows[] = {
        {"..\\x", "C:\\A\\X"},         {"x.txt", "C:\\A\\B\\X.TXT"}, {"\\", "C:\\"},
        {"D:tools", "D:\\TOOLS"},       {"d:..\\..", "D:\\"},          {"C:\\..\\..\\etc", "C:\\ETC"},
        {".", "C:\\A\\B"},              {"c:/a//b/./c\\", "C:\\A\\B\\C"}, {"E:x", std::nullopt},
        {"1:x", std::nullopt},
    };
    expect_rows(rows, [&](const Row& r) { return pc::command::full_path(r.in, 'C', cwd); });
    EXPECT_EQ(pc::command::split_dir("C:\\A\\*.TXT"),
              (std::pair<std::string, std::string>{"C:\\A\\", "*.TXT"}));
    EXPECT_EQ(pc::command::split_dir("X:NAME"),
              (std::pair<std::string, std::string>{"X:", "NAME"}));
    EXPECT_EQ(pc::command::join("C:\\", "B"), "C:\\B");
    EXPECT_EQ(pc::command::join("C:", "B"), "C:B");
}

} // namespace
