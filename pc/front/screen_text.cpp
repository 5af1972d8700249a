#include "pc/front/screen_text.h"

#include "pc/front/cp437.h"

namespace pc::front {

std::string screen_text(const Video& v) {
    std::string out;
    for (int r = 0; r < Video::rows; ++r) {
        std::string line;
        int keep = 0; // bytes up to the last non-blank cell
        for (int c = 0; c < Video::columns; ++c) {
            const u8 ch = v.cell(r, c).ch;
            append_utf8(line, ch);
            if (ch != ' ' && ch != 0 && ch != 0xFF) keep = int(line.size());
        }
        line.resize(std::size_t(keep));
        out += line;
        out += '\n';
    }
    return out;
}

} // namespace pc::front
