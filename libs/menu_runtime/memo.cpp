#include "libs/menu_runtime/memo.h"

#include <algorithm>

namespace rt {
namespace {

constexpr char ctrl_z = 0x1A;
constexpr std::size_t chunk = 4096;

bool lead_byte(char c) {
    return static_cast<unsigned char>(c) >= 0x80;
}

} // namespace

Memo memoread(pc::crt::runtime& dos, const char* path, std::size_t limit) {
    Memo m;
    const int h = dos._open(path, 0);
    if (h < 0) {
        m.error = dos._doserrno;
        return m;
    }
    char buf[chunk];
    while (m.text.size() < limit) {
        const std::size_t want = std::min(chunk, limit - m.text.size());
        const int n = dos._read(h, buf, unsigned(want));
        if (n < 0) {
            m.error = dos._doserrno;
            m.text.clear();
            break;
        }
        if (n == 0) break;
        m.text.append(buf, std::size_t(n));
    }
    dos._close(h);
    return m;
}

std::vector<std::string> memo_lines(std::string_view text, std::size_t width, std::size_t tab) {
    if (width == 0) width = 1;
    if (tab == 0) tab = 1;
    std::vector<std::string> lines;
    std::string line;
    bool open = false; // a line has begun that no line end has closed
    auto end_line = [&] {
        lines.push_back(std::move(line));
        line.clear();
        open = false;
    };
    for (std::size_t i = 0; i < text.size() && text[i] != ctrl_z; ++i) {
        const char c = text[i];
        if (c == '\n') {
            end_line();
            continue;
        }
        if (c == '\r') continue;
        open = true;
        if (c == '\t') {
            // To the next tab stop; a stop past the width starts the next
            // line, filled from its first column.
            std::size_t to = (line.size() / tab + 1) * tab;
            if (to > width) {
                end_line();
                open = true;
                to = std::min(tab, width);
            }
            line.append(to - line.size(), ' ');
            continue;
        }
        // A two-byte code goes whole to the next line when it does not fit.
        const std::size_t need = lead_byte(c) && i + 1 < text.size() ? 2 : 1;
        if (line.size() + need > width && !line.empty()) {
            end_line();
            open = true;
        }
        line += c;
        if (need == 2) line += text[++i];
    }
    if (open) end_line();
    return lines;
}

} // namespace rt
