// Copying and moving files through the kernel, so that no failure loses or
// damages a file: the copy is written under a temporary name in the target
// directory and takes the target's name only once it is complete, closed
// and as long as the source; any failure removes it again and leaves the
// source and an existing target as they were. A move across drives removes
// its source only after such a copy. For the command interpreter's COPY
// and MOVE and any program that copies by name.
#pragma once
#include "pc/dos/result.h"
#include "pc/dos/dos.h"

namespace pc::dos {

struct CopyOptions {
    bool replace = false; // an existing target is replaced (never a read-only one)
};

Result<> copy_file(Dos& dos, std::string_view from, std::string_view to, CopyOptions o = {});
// Within a drive a rename (no data moves); across drives a copy and then the
// removal of the source. A source that cannot be removed (read-only) stays,
// and the error says so; the complete copy stays too.
Result<> move_file(Dos& dos, std::string_view from, std::string_view to, CopyOptions o = {});

} // namespace pc::dos
