#include "pc/crt/program_file.h"

#include <cctype>

namespace pc::image {

namespace {
constexpr std::string_view magic = "MIRTEL PROGRAM ";
constexpr std::size_t max_name = 12;
constexpr char ctrl_z = 0x1A;

bool name_char(u8 c) { return std::isalnum(c) || c == '_' || c == '-'; }
} // namespace

std::string make(std::string_view program, std::string_view summary) {
    std::string s(magic);
    for (char c : program) s += char(std::tolower(static_cast<unsigned char>(c)));
    s += "\r\n";
    if (!summary.empty()) {
        s += summary;
        s += "\r\n";
    }
    s += ctrl_z;
    return s;
}

Kind identify(std::span<const u8> head) {
    Kind k;
    if (head.size() >= 2 && ((head[0] == 'M' && head[1] == 'Z') || (head[0] == 'Z' && head[1] == 'M'))) {
        k.type = Kind::Type::dos_executable;
        return k;
    }
    if (head.size() < magic.size()) return k;
    for (std::size_t i = 0; i < magic.size(); ++i)
        if (head[i] != u8(magic[i])) return k;
    std::string name;
    std::size_t i = magic.size();
    for (; i < head.size() && name_char(head[i]); ++i) {
        if (name.size() == max_name) return k;
        name += char(std::tolower(head[i]));
    }
    const bool ends = i == head.size() || head[i] == '\r' || head[i] == '\n' || head[i] == u8(ctrl_z);
    if (name.empty() || !ends) return k;
    k.type = Kind::Type::program;
    k.program = std::move(name);
    return k;
}

} // namespace pc::image
