/*
 * Discards keys until Esc, and writes text straight into page memory.
 */
#include "programs/lessons/kit/lesson.h"
#include "pc/facts/scan.h"

#include <cstring>

namespace lessons {

void read_until_esc(pc::crt::runtime& rt) {
    while (rt.getch() != pc::ascii::esc) {
    }
}

void text_row(pc::far_ptr<char> vbuffer, int row, const char* text, char attr) {
    const int n = int(std::strlen(text));
    for (int i = 0; i < n; ++i) {
        // A row is 80 two-byte cells, so row 2, column 3 starts at 326.
        vbuffer[row * 160 + i * 2] = text[i];
        vbuffer[row * 160 + i * 2 + 1] = attr;
    }
}

} // namespace lessons
