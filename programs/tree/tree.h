// The directory-tree program r.exe, which the file manager runs to choose a
// directory (F10, and "r.exe 1" for the target of a copy or move).
#pragma once
#include "pc/crt/programs.h"

namespace tree {

extern const pc::ProgramInfo r;

} // namespace tree
