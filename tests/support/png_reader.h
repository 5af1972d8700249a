// A reader of the PNG files our writer makes (8-bit RGB, unfiltered rows),
// from their bytes: for tests and benchmarks that look at the pictures
// mirtel sends or saves.
#pragma once
#include "pc/front/image.h"

#include <zlib.h>

#include <string>
#include <vector>

namespace testing_support {

using pc::u32;
using pc::u8;
using pc::front::Image;

// Empty when `bytes` is no such PNG.
inline Image decode_png(const std::string& bytes) {
    const auto be32 = [&](std::size_t p) {
        return u32(u8(bytes[p])) << 24 | u32(u8(bytes[p + 1])) << 16 | u32(u8(bytes[p + 2])) << 8 |
               u8(bytes[p + 3]);
    };
    if (bytes.size() < 8 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n", 8) != 0) return {};
    int w = 0, h = 0;
    std::string idat;
    for (std::size_t p = 8; p + 12 <= bytes.size();) {
        const u32 len = be32(p);
        if (p + 12 + len > bytes.size()) return {};
        const std::string type = bytes.substr(p + 4, 4);
        if (type == "IHDR") {
            w = int(be32(p + 8));
            h = int(be32(p + 12));
        } else if (type == "IDAT") {
            idat += bytes.substr(p + 8, len);
        }
        p += 12 + len;
    }
    if (w <= 0 || h <= 0) return {};
    const std::size_t line = 1 + 3 * std::size_t(w);
    std::vector<u8> raw(line * std::size_t(h));
    uLongf n = uLongf(raw.size());
    if (uncompress(raw.data(), &n, reinterpret_cast<const Bytef*>(idat.data()),
                   uLong(idat.size())) != Z_OK ||
        n != raw.size())
        return {};
    Image img(w, h);
    for (int y = 0; y < h; ++y) {
        const u8* s = &raw[line * std::size_t(y)];
        if (s[0] != 0) return {}; // our writer leaves rows unfiltered
        for (int x = 0; x < w; ++x)
            img.at(x, y) = u32(s[1 + 3 * x]) << 16 | u32(s[2 + 3 * x]) << 8 | s[3 + 3 * x];
    }
    return img;
}

} // namespace testing_support
