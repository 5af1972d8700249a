// Copying and moving files through the kernel, so that no failure loses or
// damages a file: the copy is written into a file of the target directory
// that has no name (where the host filesystem has them), or else one under
// a work name (~MIRnnnn.$$$, so that one left by a crash is plainly not the
// target, held while it is written); it gets a work name when complete,
// and takes the target's place only once it is complete, closed and as
// long as the source; an existing target is replaced in one step under the
// host name its DOS name resolved to. A run killed midway leaves nothing
// where the file was unnamed; a named work file it left is removed by the
// next copy into that directory. The bytes move inside the host kernel
// where it can copy between the two files, else by read and write. Any failure removes the
// temporary file again and leaves the source and an existing target as
// they were. A file met with itself (through another name, a link or a
// second drive letter) is never copied onto or removed. A move across
// drives removes its source only after such a copy. A character device as
// the target (PRN, CON, NUL) gets the bytes straight. For the command
// interpreter's COPY, the file manager and any program that copies by name
// (through the run time's copyfile and movefile).
#pragma once
#include "pc/dos/result.h"
#include "pc/dos/dos.h"

#include <functional>
#include <optional>

namespace pc::dos {

struct CopyOptions {
    bool replace = false; // an existing target is replaced (never a read-only one)
    std::size_t block = 32 * 1024; // bytes per step (a read and a write)
    // Told the bytes of each step: read and not yet written, or copied by
    // the host kernel in a call of several steps; the step that ends the
    // file delivers fewer than a block (0 when the size is a multiple of it).
    std::function<void(std::size_t)> progress{};
    std::optional<Stamp> stamp{}; // the copy's date and time instead of the source's
    std::optional<u8> attrib{};   // its attributes instead of the source's
};

Result<> copy_file(Dos& dos, std::string_view from, std::string_view to, CopyOptions o = {});
// Within a drive a rename (no data moves; with `replace` the source takes
// the existing target's place in one step); across drives a copy and then
// the removal of the source. A source that cannot be removed (read-only)
// stays, and the error says so; the complete copy stays too.
Result<> move_file(Dos& dos, std::string_view from, std::string_view to, CopyOptions o = {});

} // namespace pc::dos
