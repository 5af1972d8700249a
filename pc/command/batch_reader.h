// Reading a batch file one line at a time, as the interpreter does: the file
// is opened again for every line and read from the byte offset where the
// previous line ended. A batch that a program it ran has rewritten therefore
// goes on at the same byte position, and GOTO is a search from offset 0.
//
//   line end          CR LF, LF, or a CR alone
//   Ctrl-Z (1Ah)      ends the file; what stands before it is the last line
//   end of file       a line without a line end is the last line
//   NUL bytes         dropped
//   long lines        kept to max_line characters, the rest skipped, so a
//                     line of any length costs a bounded buffer
#pragma once
#include "pc/base/types.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace pc::command {

// The longest command line DOS keeps: 127 characters before the CR.
constexpr std::size_t max_line = 127;

struct BatchLine {
    std::string text;  // without the line end
    u32 next = 0;      // offset of the following line
    bool last = false; // ended by end of file or Ctrl-Z: nothing follows
    bool cut = false;  // the line was longer than max_line
};

// Reads up to `n` bytes at `offset` into `buf`; returns how many (0 at the
// end of the file). A source that fails reads as the end of the file.
using ByteSource = std::function<std::size_t(u32 offset, char* buf, std::size_t n)>;

// The line that starts at `offset`; nullopt when the file ends there.
std::optional<BatchLine> read_batch_line(const ByteSource& src, u32 offset);

// The offset of the line after the label `name` (compared case-blind on its
// first eight characters, as DOS does), or nullopt.
std::optional<u32> find_label(const ByteSource& src, std::string_view name);

} // namespace pc::command
