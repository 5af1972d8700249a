#include "pc/crt/programs.h"

#include <cctype>

namespace pc {

const ProgramInfo* find_program(std::span<const ProgramInfo> table, std::string_view name) {
    for (const auto& p : table) {
        if (p.name.size() != name.size()) continue;
        bool same = true;
        for (std::size_t i = 0; i < name.size() && same; ++i)
            same = std::tolower(static_cast<unsigned char>(name[i])) == p.name[i];
        if (same) return &p;
    }
    return nullptr;
}

} // namespace pc
