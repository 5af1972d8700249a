// The DOS view of host names: canonical 8.3 names, find templates, aliases.
#include "pc/dos/names.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

namespace names = pc::dos::names;

// canonical() upper-cases a name and cuts it to eight characters plus three, or returns an empty
// optional when the name has no DOS form. "LongFileName.Text" becomes LONGFILE.TEX, while a second
// dot, a leading dot, a blank or a byte outside ASCII makes it refuse.
TEST(DosNames, CanonicalFormsAsDosMakesThem) {
    struct Case {
        const char* in;
        const char* out; // nullptr: not a DOS name
        // Second argument of canonical(): lets '*' and '?' through. "*.*" is listed twice because
        // it is refused without the flag and kept with it.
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
        // The fallback text makes an unexpected refusal a plain mismatch instead of a read of an
        // empty optional.
        if (c.out) EXPECT_EQ(r.value_or("<none>"), c.out) << c.in;
        else EXPECT_FALSE(r) << c.in << " gave " << *r;
    }
}

TEST(DosNames, TemplatesMatchLikeFcbSearches) {
    struct Case {
        const char* pattern;
        const char* name;
        bool match;
    };
    const Case cases[] = {
        {"*.*", "README", true},      {"*.*", "A.TXT", true},        {"*.*", "..", true},
        {"*", "README", true},        {"*", "A.TXT", false},          // no dot: no extension
        {"FIL*NAM.*", "FILE.TXT", true}, // text after '*' is dropped
        {"A?.B", "A.B", true},        {"A?.B", "AB.B", true},         {"A?.B", "ABC.B", false},
        {"*.T*", "X.TXT", true},      {"*.T*", "X.BAT", false},       {"README.TXT", "README.TXT", true},
        {"..", ".", false},           {".", ".", true},
    };
    // Pattern and name both go through fcb_form() first, so they compare as blank-padded fields.
    // That is why "A?.B" takes A.B, where '?' meets a blank, but not ABC.B, whose C meets a blank
    // in the pattern.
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
    // These all reduce to PHOT~, three more characters and .JPE, so map_directory() has to keep a
    // thousand names apart within those three.
    for (int i = 0; i < 1000; ++i) dir.push_back("photo from the trip " + std::to_string(i) + ".jpeg");
    // Plain names that an alias could also produce, and case-only twins.
    dir.push_back("phot~000.jpe");
    dir.push_back("README.TXT");
    dir.push_back("Readme.txt");
    dir.push_back("readme.txt");
    const auto map = names::map_directory(dir);
    // No entry may be dropped or merged, even when names clash.
    ASSERT_EQ(map.size(), dir.size());
    std::set<std::string> seen;
    for (std::size_t i = 0; i < map.size(); ++i) {
        const auto& e = map[i];
        EXPECT_TRUE(seen.insert(e.dos).second) << e.dos << " twice";
        EXPECT_TRUE(names::canonical(e.dos).has_value()) << e.dos;
        EXPECT_EQ(e.dos.find_first_of("*? "), std::string::npos) << e.dos;
        // The way back is checked for every 97th entry and for each name without '~', such as
        // README.TXT.
        if (i % 97 == 0 || e.dos.find('~') == std::string::npos) {
            EXPECT_EQ(names::host_name(dir, e.dos).value_or(""), e.host) << e.dos;
        }
    }
    // The upper-case spelling keeps the plain name; the others get aliases,
    // the same ones on every listing.
    EXPECT_EQ(names::host_name(dir, "README.TXT").value_or(""), "README.TXT");
    // The hosts must come back in the same positions from the reversed listing, so the order of
    // the result does not depend on the order of the input.
    std::reverse(dir.begin(), dir.end());
    const auto again = names::map_directory(dir);
    ASSERT_EQ(again.size(), map.size());
    for (std::size_t i = 0; i < map.size(); ++i) EXPECT_EQ(again[i].host, map[i].host);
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

TEST(DosNames, NewFilesGetLowerCaseHostNames) {
    EXPECT_EQ(names::new_host_name("README.TXT"), "readme.txt");
    // Only letters change; braces, '~' and digits stay as they are.
    EXPECT_EQ(names::new_host_name("{X}~1"), "{x}~1");
}

} // namespace
