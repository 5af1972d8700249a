#include "pc/command/batch_reader.h"

#include "pc/command/cmdline.h"

#include <cctype>

namespace pc::command {

namespace {
constexpr char cr = '\r', lf = '\n', ctrl_z = 0x1A;
constexpr std::size_t chunk = 512;
constexpr std::size_t label_length = 8;

// The label a line defines (":name" after leading blanks), or "".
std::string label_of(const std::string& line) {
    std::size_t i = 0;
    while (i < line.size() && blank(line[i]))
        ++i;
    if (i == line.size() || line[i] != ':') return {};
    ++i;
    std::string name;
    while (i < line.size() && !blank(line[i]) && name.size() < label_length)
        name += char(std::toupper(static_cast<unsigned char>(line[i++])));
    return name;
}
} // namespace

std::optional<BatchLine> read_batch_line(const ByteSource& src, u32 offset) {
    BatchLine line;
    char buf[chunk];
    u32 pos = offset;
    bool any = false;
    for (;;) {
        const std::size_t n = src(pos, buf, sizeof buf);
        if (n == 0) {
            if (!any) return std::nullopt;
            line.last = true;
            line.next = pos;
            return line;
        }
        for (std::size_t i = 0; i < n; ++i, ++pos) {
            const char c = buf[i];
            if (c == ctrl_z) {
                if (!any) return std::nullopt;
                line.last = true;
                line.next = pos;
                return line;
            }
            any = true;
            if (c == lf || c == cr) {
                line.next = pos + 1;
                if (c == cr) {
                    // CR LF is one line end; the LF may lie in the next chunk.
                    char after = 0;
                    const bool more =
                        i + 1 < n ? (after = buf[i + 1], true) : src(pos + 1, &after, 1) == 1;
                    if (more && after == lf) line.next = pos + 2;
                }
                return line;
            }
            if (c == 0) continue;
            if (line.text.size() < max_line)
                line.text += c;
            else
                line.cut = true;
        }
    }
}

std::optional<u32> find_label(const ByteSource& src, std::string_view name) {
    std::string want;
    for (char c : name) {
        if (want.size() == label_length) break;
        want += char(std::toupper(static_cast<unsigned char>(c)));
    }
    if (want.empty()) return std::nullopt;
    u32 off = 0;
    while (auto line = read_batch_line(src, off)) {
        if (label_of(line->text) == want) return line->next;
        if (line->last) break;
        off = line->next;
    }
    return std::nullopt;
}

} // namespace pc::command
