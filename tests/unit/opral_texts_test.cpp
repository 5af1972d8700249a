// The menu shell's generated Johab texts: every string in programs/opral/
// texts.h decodes (through glibc's iconv) to the UTF-8 of the comment above
// it, and the header holds no string this table does not check.
#include "programs/opral/texts.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <string_view>

namespace {

// Johab to UTF-8: ASCII bytes stand for themselves (glibc would read 5Ch as
// the won sign), a byte from 80h on leads a two-byte code.
std::string johab_to_utf8(std::string_view s) {
    iconv_t cd = iconv_open("UTF-8", "JOHAB");
    if (cd == iconv_t(-1)) return "(no JOHAB in this iconv)";
    std::string out;
    for (std::size_t i = 0; i < s.size();) {
        if (static_cast<unsigned char>(s[i]) < 0x80) {
            out += s[i++];
            continue;
        }
        char code[2] = {s[i], i + 1 < s.size() ? s[i + 1] : '\0'};
        char utf8[8];
        char* in = code;
        char* o = utf8;
        std::size_t in_left = 2, o_left = sizeof utf8;
        if (iconv(cd, &in, &in_left, &o, &o_left) == std::size_t(-1)) {
            out += "(bad code)";
            break;
        }
        out.append(utf8, sizeof utf8 - o_left);
        i += 2;
    }
    iconv_close(cd);
    return out;
}

// name -> the UTF-8 comment above `inline constexpr char name[]`.
std::map<std::string, std::string> comments_in(const std::string& path) {
    std::ifstream f(path);
    std::map<std::string, std::string> out;
    std::string line, comment;
    const std::string decl = "inline constexpr char ";
    while (std::getline(f, line)) {
        if (line.starts_with(decl)) {
            const std::size_t end = line.find('[');
            out[line.substr(decl.size(), end - decl.size())] = comment;
        }
        comment = line.starts_with("// ") ? line.substr(3) : "";
    }
    return out;
}

TEST(OpralTexts, EveryStringIsTheJohabOfItsComment) {
    using namespace opral::texts;
    const std::map<std::string, const char*> compiled = {
        {"chapters", chapters},
        {"lessons", lessons},
        {"source", source},
        {"explain", explain},
        {"menu_help", menu_help},
        {"pane_help", pane_help},
        {"no_table", no_table},
        {"error", error},
        {"table_nowhere", table_nowhere},
        {"table_unread", table_unread},
        {"table_not_dbf", table_not_dbf},
        {"table_bad_fields", table_bad_fields},
        {"table_cut", table_cut},
        {"table_no_field", table_no_field},
        {"table_empty", table_empty},
        {"key_to_end", key_to_end},
        {"key_to_go_on", key_to_go_on},
        {"no_program", no_program},
        {"program_nowhere", program_nowhere},
        {"no_program_name", no_program_name},
        {"file_missing", file_missing},
        {"file_unread", file_unread},
        {"no_file_name", no_file_name},
        {"cut_note", cut_note},
        {"cut_unit", cut_unit},
    };
    const auto comments = comments_in(std::string(MIRTEL_SOURCE_DIR) + "/programs/opral/texts.h");
    ASSERT_EQ(comments.size(), compiled.size()) << "a string of texts.h is missing from this test";
    for (const auto& [name, utf8] : comments) {
        SCOPED_TRACE(name);
        const auto it = compiled.find(name);
        ASSERT_NE(it, compiled.end());
        EXPECT_FALSE(utf8.empty());
        EXPECT_EQ(johab_to_utf8(it->second), utf8);
    }
}

} // namespace
