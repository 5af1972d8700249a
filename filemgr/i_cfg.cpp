// The configuration: function-key bars and commands, extension colours and
// programs, background and saver delay.
#include "filemgr/quor.h"

#include <cstring>

namespace filemgr {

// The built-in bars: "F2" and its label, then for F3 to F9 a separator, the
// digit and an 8-cell label; every label blank but F9's "KW".
void quor::i_cfg() {
    cmp_num = -1;
    char bar[85];
    std::memset(bar, ' ', 80);
    bar[0] = 'F';
    bar[1] = '2';
    for (int k = 1; k < 8; ++k) {
        bar[k * 10] = sep_ch;
        bar[k * 10 + 1] = char('2' + k);
    }
    std::memcpy(bar + 72, "KW", 2);
    bar[80] = 0;
    std::memcpy(func_top, bar, 81);
    std::memcpy(alt_top, bar, 81);
    std::memcpy(ctr_top, bar, 81);
    // Reading C:\QUOR.CFG comes with the configuration reader; until then
    // the defaults stand, as they do when the file cannot be opened.
}

} // namespace filemgr
