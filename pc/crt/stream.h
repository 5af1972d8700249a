// The run time's stream over a DOS handle: a buffer of raw file bytes and
// the flags of standard C (end of file, error). Text mode is done while
// reading and writing: CR LF reads as LF, a Ctrl-Z ends the text, and LF is
// written as CR LF.
#pragma once
#include "pc/base/types.h"

#include <array>
#include <cstddef>

namespace pc::crt {

class stream {
  public:
    static constexpr std::size_t size = 512; // BUFSIZ of the DOS compilers

    u16 handle = 0;
    bool reading = false, writing = false, append = false, text = true;
    bool eof = false, error = false;
    // Raw bytes read ahead [rpos, rend), or bytes waiting to be written [0, wlen).
    std::array<u8, size> buf{};
    std::size_t rpos = 0, rend = 0, wlen = 0;
};

} // namespace pc::crt
