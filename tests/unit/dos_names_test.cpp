// The DOS view of host names: canonical 8.3 names, find templates, aliases.
#include "pc/dos/names.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <map>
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
    // With the extension starting at index 8, exactly three characters follow "MYLO~". Their value
    // is left open here.
    EXPECT_EQ(a.substr(8), ".TEX");
    // Gives the DOS name that one host name gets within a listing, or an empty string if the host
    // name is not in the result.
    auto dos_of = [](std::vector<std::string> dir, const std::string& host) {
        for (const auto& e : names::map_directory(std::move(dir)))
            if (e.host == host) return e.dos;
        return std::string();
    };
    const std::string alone = dos_of({"My Long Document.text"}, "My Long Document.text");
    // With no rival in the directory, map_directory() hands out alias()'s result unchanged. The
    // diary added below also starts with MYLO and ends in .TEX, so only the three characters after
    // '~' can tell the two apart.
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
        // Blanks are in this set too, but they are left out rather than replaced: "test [test]"
        // starts TEST~, not TEST_.
        EXPECT_EQ(a.find_first_of("*?[]; +=\x80\xC3"), std::string::npos) << host << " -> " << a;
    }
    EXPECT_EQ(names::alias("test [test]").substr(0, 5), "TEST~");
    // The leading dot is skipped and does not start an extension.
    EXPECT_EQ(names::alias(".profile").substr(0, 5), "PROF~");
    EXPECT_EQ(names::alias("a*b?c.t*t").substr(0, 4), "A_B_");
    // The extension gets the same replacement as the base, and the base still fills eight
    // characters: A_B_, '~' and three more.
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
// it may try); then those left without, in byte order, each taking its
// first second alias not yet given (none left, it is not shown). Without
// `second`, the map as it was before there were second aliases.
std::vector<names::Entry> mapped_one_by_one(std::vector<std::string> dir, bool second = true) {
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
    std::vector<std::string> left;
    for (const std::string& h : others) {
        left.push_back(h);
        for (unsigned salt = 0; salt < names::alias_salts; ++salt)
            if (std::string a = names::alias(h, salt); used.insert(a).second) {
                out.push_back({h, a});
                left.pop_back();
                break;
            }
    }
    for (const std::string& h : second ? left : std::vector<std::string>())
        for (unsigned salt = 0; salt < names::second_salts; ++salt)
            if (std::string a = names::second_alias(h, salt); used.insert(a).second) {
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
        // More names of one family than it has aliases: the last take
        // second aliases.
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
        EXPECT_EQ(got.size(), dir.size());
    }
}

// A camera's folder holds more names of one family than it has aliases.
// Every name is shown; those that had an alias before keep it, the others
// take second aliases, which stay where they are when other files come and
// go.
TEST(DosNames, AnOverfullFamilyShowsEveryName) {
    std::mt19937 rng(31);
    std::set<std::string> set;
    while (set.size() < 48'000)
        set.insert("IMG_20240101_" + std::to_string(100'000 + rng() % 900'000) + ".jpg");
    std::vector<std::string> dir(set.begin(), set.end());
    std::shuffle(dir.begin(), dir.end(), rng);
    const auto map = names::map_directory(dir);
    ASSERT_EQ(map.size(), dir.size());
    std::map<std::string, std::string> dos_of;
    std::set<std::string> given;
    for (const auto& e : map) {
        dos_of[e.host] = e.dos;
        EXPECT_TRUE(given.insert(e.dos).second) << e.dos << " twice";
    }
    const auto before = mapped_one_by_one(dir, false);
    ASSERT_LT(before.size(), dir.size());
    for (const auto& e : before)
        EXPECT_EQ(dos_of[e.host], e.dos) << e.host;
    // The second aliases: their shape, and their names' hashes.
    std::vector<std::string> seconds;
    for (const auto& e : map)
        if (e.dos.find("IMG_~") != 0) {
            EXPECT_EQ(e.dos.size(), 12u) << e.dos;
            EXPECT_EQ(e.dos.substr(0, 3), "IM~");
            EXPECT_EQ(e.dos.substr(8), ".JPG");
            EXPECT_EQ(names::canonical(e.dos).value_or(""), e.dos);
            unsigned salt = 0;
            while (salt < names::second_salts && names::second_alias(e.host, salt) != e.dos)
                ++salt;
            EXPECT_LT(salt, names::second_salts) << e.host << " " << e.dos;
            seconds.push_back(e.host);
        }
    EXPECT_EQ(seconds.size(), dir.size() - before.size());

    // Unrelated files come, some of the names with second aliases go, in
    // another order of listing: the rest keep theirs, and every alias.
    std::vector<std::string> other = {"notes.txt", "A long letter.doc", "IMG_x.png", "im~00000.jpg",
                                      "IMG_20240101 copy.jpeg"};
    std::set<std::string> gone(seconds.begin(), seconds.begin() + 20);
    for (const std::string& h : dir)
        if (!gone.count(h)) other.push_back(h);
    std::shuffle(other.begin(), other.end(), rng);
    const auto again = names::map_directory(other);
    ASSERT_EQ(again.size(), other.size());
    for (const auto& e : again)
        if (dos_of.count(e.host)) {
            EXPECT_EQ(e.dos, dos_of[e.host]) << e.host;
        }
}

// A name whose every alias a file that fits already has takes its second
// alias, or the next one where a file that fits has that too.
TEST(DosNames, SecondAliasesGiveWayToNamesThatFit) {
    const std::string host = "IMG_20240101_000001.jpg";
    std::vector<std::string> dir = {host};
    for (unsigned salt = 0; salt < names::alias_salts; ++salt)
        dir.push_back(names::new_host_name(names::alias(host, salt)));
    const auto dos_of_host = [&] {
        for (const auto& e : names::map_directory(dir))
            if (e.host == host) return e.dos;
        return std::string("<not shown>");
    };
    EXPECT_EQ(dos_of_host(), names::second_alias(host, 0));
    dir.push_back(names::new_host_name(names::second_alias(host, 0)));
    EXPECT_EQ(dos_of_host(), names::second_alias(host, 1));
    EXPECT_EQ(names::host_name(dir, names::second_alias(host, 1)).value_or(""), host);
    EXPECT_EQ(names::host_name(dir, names::second_alias(host, 0)).value_or(""), dir.back());
}

// Second aliases are what users see on their drives too: the hash and the
// salts must not move.
TEST(DosNames, SecondAliasesKeepTheirSpelling) {
    struct Case {
        const char* host;
        unsigned salt;
        const char* alias;
    };
    const Case cases[] = {
        {"IMG_20240101_000001.jpg", 0, "IM~SRW9G.JPG"},
        {"IMG_20240101_000001.jpg", 1, "IM~PV6C0.JPG"},
        {".profile", 0, "PR~TVBHH"},
        {"x", 0, "X~2PP7L"},
        {"test [test].text", 0, "TE~B6I0H.TEX"},
        {"~$report.docx", 0, "~$~ULRGM.DOC"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(names::second_alias(c.host, c.salt), c.alias) << c.host << " salt " << c.salt;
}

TEST(DosNames, NewFilesGetLowerCaseHostNames) {
    EXPECT_EQ(names::new_host_name("README.TXT"), "readme.txt");
    // Only letters change; braces, '~' and digits stay as they are.
    EXPECT_EQ(names::new_host_name("{X}~1"), "{x}~1");
}

} // namespace
