// Low-level helpers of the panel: stores into the text page and the
// right-aligned number forms the status rows share.
#include "programs/quor/quor.h"

namespace filemgr {

void quor::put_text(int row, int col, const char* s, int n) {
    for (int k = 0; k < n; ++k)
        put_ch(row, col + k, s[k]);
}

// The decimal digits of `value`, the last one in `last_col`, with a ',' before
// every further group of three when `commas` is set.
void quor::put_number(int row, int last_col, u32 value, bool commas) {
    int col = last_col, digits = 0;
    do {
        if (commas && digits > 0 && digits % 3 == 0) put_ch(row, col--, ',');
        put_ch(row, col--, char('0' + value % 10));
        value /= 10;
        ++digits;
    } while (value);
}

// A whole row from 80 characters and 80 attribute bytes.
void quor::bar_row(int row, const char* chars, const char* attrs) {
    for (int c = 0; c < 80; ++c) {
        put_ch(row, c, chars[c]);
        put_at(row, c, u8(attrs[c]));
    }
}

} // namespace filemgr
