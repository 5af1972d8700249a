// Every built-in program of the package.
#pragma once
#include "pc/crt/programs.h"

#include <span>

namespace host {

std::span<const pc::ProgramInfo> builtin_programs();

} // namespace host
