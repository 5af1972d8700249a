// Text files for the shell's panes: a file read whole through DOS, as the
// run time's MEMOREAD() does, and cut into the lines a pane shows.
#pragma once
#include "pc/crt/runtime.h"

#include <string>
#include <string_view>
#include <vector>

namespace rt {

struct Memo {
    std::string text;
    int error = 0; // the DOS error code; 0 when the file was read
};

// The longest string of the run time.
constexpr std::size_t max_string = 65535;

// The file's bytes through DOS, at most `limit` of them.
Memo memoread(pc::crt::runtime& dos, const char* path, std::size_t limit = max_string);

// The lines of a text: CR LF or LF ends a line (other CRs are dropped), a
// 1Ah ends the text, a tab moves to the next multiple of `tab` columns, and
// a line wider than `width` cells goes on in the next line, never between
// the two bytes of a Johab code (a byte from 80h on and the one after it).
std::vector<std::string> memo_lines(std::string_view text, std::size_t width = 254,
                                    std::size_t tab = 4);

} // namespace rt
