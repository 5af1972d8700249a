// The built-in programs a machine can run, by name. The table is handed in
// from above (the host program fills it), so the machine knows no program.
#pragma once
#include "pc/crt/runtime.h"

#include <memory>
#include <span>
#include <string_view>

namespace pc {

struct ProgramInfo {
    std::string_view name; // lower case, as in "q001"
    std::string_view summary;
    std::unique_ptr<crt::runtime> (*make)(Machine&);
};

// Case-blind lookup; nullptr when there is no such program.
const ProgramInfo* find_program(std::span<const ProgramInfo> table, std::string_view name);

template <class P> std::unique_ptr<crt::runtime> make_program(Machine& m) {
    return std::make_unique<P>(m);
}

} // namespace pc
