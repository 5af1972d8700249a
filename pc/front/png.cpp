#include "pc/front/png.h"

#include "pc/front/text_picture.h"

#include <zlib.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <sys/stat.h>

namespace pc::front {

namespace {
constexpr unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr u8 bit_depth = 8, colour_type_rgb = 2;
constexpr u8 filter_none = 0;
// PNG caps width and height at 2^31 - 1; a far smaller cap keeps the
// scanline buffer's size in range of every integer type used here.
constexpr int max_side = 1 << 15;

void put32(std::vector<u8>& out, u32 v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(u8(v >> s));
}

// A chunk: length, type, data, and the CRC-32 of type and data.
void chunk(std::vector<u8>& out, const char (&type)[5], const std::vector<u8>& data) {
    put32(out, u32(data.size()));
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    const uLong crc = crc32(0L, out.data() + start, uInt(out.size() - start));
    put32(out, u32(crc));
}
} // namespace

std::vector<u8> png_bytes(int width, int height, const u32* pixels, std::size_t stride, int level) {
    if (width <= 0 || height <= 0 || width > max_side || height > max_side) return {};
    // Each scanline is a filter byte and then R, G, B per pixel.
    const std::size_t line = 1 + 3 * std::size_t(width);
    std::vector<u8> raw(line * std::size_t(height));
    for (int y = 0; y < height; ++y) {
        u8* p = &raw[line * std::size_t(y)];
        const u32* row = pixels + std::size_t(y) * stride;
        *p++ = filter_none;
        for (int x = 0; x < width; ++x) {
            const u32 c = row[x];
            *p++ = u8(c >> 16);
            *p++ = u8(c >> 8);
            *p++ = u8(c);
        }
    }
    uLongf packed_size = compressBound(uLong(raw.size()));
    std::vector<u8> packed(packed_size);
    if (compress2(packed.data(), &packed_size, raw.data(), uLong(raw.size()), level) != Z_OK) return {};
    packed.resize(packed_size);

    std::vector<u8> header;
    put32(header, u32(width));
    put32(header, u32(height));
    header.insert(header.end(), {bit_depth, colour_type_rgb, 0 /* deflate */, 0 /* adaptive filters */,
                                 0 /* not interlaced */});
    std::vector<u8> file(std::begin(signature), std::end(signature));
    chunk(file, "IHDR", header);
    chunk(file, "IDAT", packed);
    chunk(file, "IEND", {});
    return file;
}

std::string write_png_rgb(const std::string& path, int width, int height, const std::vector<u32>& pixels) {
    if (width <= 0 || height <= 0 || width > max_side || height > max_side)
        return "cannot write " + path + ": bad picture size " + std::to_string(width) + "x" + std::to_string(height);
    if (pixels.size() != std::size_t(width) * std::size_t(height))
        return "cannot write " + path + ": " + std::to_string(pixels.size()) + " pixels for a " +
               std::to_string(width) + "x" + std::to_string(height) + " picture";
    const std::vector<u8> file = png_bytes(width, height, pixels.data(), std::size_t(width), Z_BEST_COMPRESSION);
    if (file.empty()) return "cannot write " + path + ": out of memory compressing the picture";

    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return "cannot write " + path + ": " + std::strerror(errno);
    const bool wrote = std::fwrite(file.data(), 1, file.size(), f) == file.size();
    const int write_errno = errno;
    const bool closed = std::fclose(f) == 0;
    if (!wrote || !closed) {
        const std::string why = std::strerror(wrote ? errno : write_errno);
        // Only a half-written picture goes; a device such as /dev/full stays.
        struct stat st {};
        if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) std::remove(path.c_str());
        return "cannot write " + path + ": " + why;
    }
    return {};
}

std::string write_png(const Image& img, const std::string& path) {
    return write_png_rgb(path, img.width, img.height, img.rgb);
}

std::string write_png(const Video& v, const std::string& path) { return write_png(render_text(v), path); }

} // namespace pc::front
