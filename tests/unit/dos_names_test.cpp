// The DOS view of host names: canonical 8.3 names, find templates, aliases.
#include "pc/dos/names.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <random>
#include <set>

namespace {

namespace names = pc::dos::names;

TEST(DosNames, CanonicalFormsAsDosMakesThem) {
    struct Case {
        const char* in;
        const char* out; // nullptr: not a DOS name
        bool wild;
    };
    const Case cases[] = {
        {"readme.txt", "README.TXT", false},
        {"LongFileName.Text", "LONGFILE.TEX", false}, // DOS cuts, it does not refuse
        {"NOEXT", "NOEXT", false},
        {"..", "..", false},
        {"a.b.c", nullptr, false},
        {".profile", nullptr, false},
        {"", nullptr, false},
        {"a+b.txt", nullptr, false},
        {"with space", nullptr, false},
        {"caf\xC3\xA9", nullptr, false},
        {"*.*", nullptr, false},
        {"*.*", "*.*", true},
        {"fil?.b*", "FIL?.B*", true},
        {"{x}~$!.@#", "{X}~$!.@#", false},
    };
    for (const Case& c : cases) {
        const auto r = names::canonical(c.in, c.wild);
        if (c.out)
            EXPECT_EQ(r.value_or("<none>"), c.out) << c.in;
        else
            EXPECT_FALSE(r) << c.in << " gave " << *r;
    }
}

TEST(DosNames, TemplatesMatchLikeFcbSearches) {
    struct Case {
        const char* pattern;
        const char* name;
        bool match;
    };
    const Case cases[] = {
        {"*.*", "README", true},
        {"*.*", "A.TXT", true},
        {"*.*", "..", true},
        {"*", "README", true},
        {"*", "A.TXT", false},           // no dot: no extension
        {"FIL*NAM.*", "FILE.TXT", true}, // text after '*' is dropped
        {"A?.B", "A.B", true},
        {"A?.B", "AB.B", true},
        {"A?.B", "ABC.B", false},
        {"*.T*", "X.TXT", true},
        {"*.T*", "X.BAT", false},
        {"README.TXT", "README.TXT", true},
        {"..", ".", false},
        {".", ".", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(names::fcb_match(names::fcb_form(c.pattern), names::fcb_form(c.name)), c.match)
            << c.pattern << " ~ " << c.name;
}

TEST(DosNames, AliasesAreStableWhateverElseTheDirectoryHolds) {
    const std::string a = names::alias("My Long Document.text");
    EXPECT_EQ(a.substr(0, 5), "MYLO~");
    EXPECT_EQ(a.substr(8), ".TEX");
    auto dos_of = [](std::vector<std::string> dir, const std::string& host) {
        for (const auto& e : names::map_directory(std::move(dir)))
            if (e.host == host) return e.dos;
        return std::string();
    };
    const std::string alone = dos_of({"My Long Document.text"}, "My Long Document.text");
    EXPECT_EQ(alone, a);
    // Other files, listed in any order, leave it where it was.
    EXPECT_EQ(dos_of({"zz.txt", "My Long Document.text", "My Long Diary.text", "b c d e f g h"},
                     "My Long Document.text"),
              alone);
    EXPECT_EQ(dos_of({"b c d e f g h", "My Long Diary.text", "My Long Document.text", "zz.txt"},
                     "My Long Document.text"),
              alone);
}

TEST(DosNames, NoTwoHostNamesShareADosNameAndEachMapsBack) {
    std::vector<std::string> dir;
    for (int i = 0; i < 1000; ++i)
        dir.push_back("photo from the trip " + std::to_string(i) + ".jpeg");
    // Plain names that an alias could also produce, and case-only twins.
    dir.push_back("phot~000.jpe");
    dir.push_back("README.TXT");
    dir.push_back("Readme.txt");
    dir.push_back("readme.txt");
    const auto map = names::map_directory(dir);
    ASSERT_EQ(map.size(), dir.size());
    std::set<std::string> seen;
    for (std::size_t i = 0; i < map.size(); ++i) {
        const auto& e = map[i];
        EXPECT_TRUE(seen.insert(e.dos).second) << e.dos << " twice";
        EXPECT_TRUE(names::canonical(e.dos).has_value()) << e.dos;
        EXPECT_EQ(e.dos.find_first_of("*? "), std::string::npos) << e.dos;
        if (i % 97 == 0 || e.dos.find('~') == std::string::npos) {
            EXPECT_EQ(names::host_name(dir, e.dos).value_or(""), e.host) << e.dos;
        }
    }
    // The upper-case spelling keeps the plain name; the others get aliases,
    // the same ones on every listing.
    EXPECT_EQ(names::host_name(dir, "README.TXT").value_or(""), "README.TXT");
    std::reverse(dir.begin(), dir.end());
    const auto again = names::map_directory(dir);
    ASSERT_EQ(again.size(), map.size());
    for (std::size_t i = 0; i < map.size(); ++i)
        EXPECT_EQ(again[i].host, map[i].host);
}

TEST(DosNames, CharactersDosCannotShowBecomeUnderscores) {
    for (const char* host : {"test [test]", "a*b?c.t*t", "caf\xC3\xA9.txt", "semi;colon+plus.x=y",
                             ".profile", "..."}) {
        const std::string a = names::alias(host);
        EXPECT_TRUE(names::canonical(a).has_value()) << host << " -> " << a;
        EXPECT_EQ(a.find_first_of("*?[]; +=\x80\xC3"), std::string::npos) << host << " -> " << a;
    }
    EXPECT_EQ(names::alias("test [test]").substr(0, 5), "TEST~");
    EXPECT_EQ(names::alias(".profile").substr(0, 5), "PROF~");
    EXPECT_EQ(names::alias("a*b?c.t*t").substr(0, 4), "A_B_");
    EXPECT_EQ(names::alias("a*b?c.t*t").substr(8), ".T_T");
}

// The aliases of these names are what users have seen on their drives
// since the first release: the hash and the salts must not move.
TEST(DosNames, AliasesKeepTheirSpelling) {
    struct Case {
        const char* host;
        unsigned salt;
        const char* alias;
    };
    const Case cases[] = {
        {"My Long Document.text", 0, "MYLO~WJW.TEX"},
        {"My Long Document.text", 2, "MYLO~2QI.TEX"},
        {".profile", 0, "PROF~SQF"},
        {"test [test]", 1, "TEST~TX9"},
        {"caf\xC3\xA9.txt", 0, "CAF_~0GD.TXT"},
        {"con", 0, "CON~948"},
        {"a.b.c.d", 0, "ABC~ZLL.D"},
        {"x", 1, "X~868"},
        {"...", 0, "_~XNE"},
        {"README.TXT.bak", 2, "READ~KT7.BAK"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(names::alias(c.host, c.salt), c.alias) << c.host << " salt " << c.salt;
}

// The rule of the map in its plainest form: every name sorted; those that
// fit keep their name, the smallest of a case group first; then the others
// in byte order, each taking its first alias not yet given (of as many as
// it may try; none left, it is not shown).
std::vector<names::Entry> mapped_one_by_one(std::vector<std::string> dir) {
    std::sort(dir.begin(), dir.end());
    std::set<std::string> used;
    std::vector<names::Entry> out;
    std::vector<std::string> others;
    for (const std::string& h : dir) {
        std::string d = h;
        for (char& c : d)
            c = char(std::toupper(static_cast<unsigned char>(c)));
        if (names::fits(h) && used.insert(d).second)
            out.push_back({h, d});
        else
            others.push_back(h);
    }
    for (const std::string& h : others)
        for (unsigned salt = 0; salt < names::alias_salts; ++salt)
            if (std::string a = names::alias(h, salt); used.insert(a).second) {
                out.push_back({h, a});
                break;
            }
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.dos < b.dos; });
    return out;
}

// Large directories map without sorting all their names: the result must
// still be that of the plain rule, also where aliases meet each other, a
// name that fits, or the alias another name moved on to.
TEST(DosNames, TheMapOfALargeDirectoryFollowsThePlainRule) {
    std::mt19937 rng(27);
    const auto pick = [&](std::size_t n) { return std::size_t(rng() % n); };
    struct Shape {
        const char* what;
        std::size_t names;
        std::function<std::string()> name;
    };
    const Shape shapes[] = {
        // 30,000 long names in 46,656 aliases of one prefix: thousands meet.
        {"long names of one prefix", 30'000,
         [&] { return "photo from the trip " + std::to_string(pick(200'000)) + ".jpeg"; }},
        // Names that fit and look like those aliases, with case twins.
        {"aliases, names like them and case twins", 20'000,
         [&] {
             static constexpr char b36[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
             switch (pick(4)) {
             case 0:
                 return std::string("phot~") + b36[pick(36)] + b36[pick(36)] + b36[pick(36)] +
                        ".jpe";
             case 1:
                 return std::string(pick(2) ? "Ab" : "aB") + char('a' + pick(26)) + ".t";
             default:
                 return "photo from the trip " + std::to_string(pick(60'000)) + ".jpeg";
             }
         }},
        {"a few names", 12, [&] { return "Long name " + std::to_string(pick(20)); }},
        // More names of one family than it has aliases: the last find none.
        {"a family of aliases overfull", 48'000,
         [&] { return "My Photo " + std::to_string(pick(1'000'000)) + ".jpeg"; }},
    };
    for (const Shape& sh : shapes) {
        SCOPED_TRACE(sh.what);
        std::set<std::string> set;
        while (set.size() < sh.names)
            set.insert(sh.name());
        std::vector<std::string> dir(set.begin(), set.end());
        std::shuffle(dir.begin(), dir.end(), rng);
        const auto want = mapped_one_by_one(dir), got = names::map_directory(dir);
        ASSERT_EQ(got.size(), want.size());
        std::size_t differ = 0;
        for (std::size_t i = 0; i < want.size(); ++i)
            differ += got[i].host != want[i].host || got[i].dos != want[i].dos;
        EXPECT_EQ(differ, 0u);
        EXPECT_EQ(got.size() < dir.size(), sh.names > 46'656);
    }
}

TEST(DosNames, NewFilesGetLowerCaseHostNames) {
    EXPECT_EQ(names::new_host_name("README.TXT"), "readme.txt");
    EXPECT_EQ(names::new_host_name("{X}~1"), "{x}~1");
}

} // namespace
