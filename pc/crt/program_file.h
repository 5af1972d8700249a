// Program images: what stands on a drive where a DOS executable would. An
// image is a short text file whose first line names one of the built-in
// programs:
//
//   MIRTEL PROGRAM q005<CR><LF>
//   lesson 0.0.5: a title row and a key row<CR><LF>      (for TYPE; ignored)
//   <Ctrl-Z>
//
// Only the content counts, so a copied or renamed image still runs. A file
// starting with "MZ" (or "ZM") is a real DOS executable, which this machine
// cannot run; anything else names nothing.
#pragma once
#include "pc/base/types.h"

#include <span>
#include <string>
#include <string_view>

namespace pc::image {

// Enough of the file to tell what it is.
constexpr std::size_t head_size = 64;

std::string make(std::string_view program, std::string_view summary);

struct Kind {
    enum class Type { program, dos_executable, nothing };
    Type type = Type::nothing;
    std::string program; // lower case; set for Type::program
};

Kind identify(std::span<const u8> head);

} // namespace pc::image
