// The configuration: function-key bars and commands, extension colours and
// programs, background and saver delay, from C:\QUOR.CFG.
#include "programs/quor/quor.h"

#include <cstring>

namespace filemgr {

namespace {
constexpr int max_assoc = 100;
constexpr int entry_len = 50; // bytes of a stored command, terminator included
constexpr int line_read = 80; // fgets count: 79 characters and the terminator
constexpr int label_len = 8;
constexpr u8 blue_ground = 0x10;

constexpr char key_names[8][3] = {"F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9"};
} // namespace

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

    FILE* f = fopen("c:\\quor.cfg", "rb");
    if (!f) return;
    // "rb": a CR before the LF stays in the line. A line of more than 79
    // characters comes in pieces, each judged by its own first character;
    // a last line without a line end sets the end-of-file flag and is not
    // used.
    char line[82];
    while (!feof(f)) {
        std::memset(line, 0, sizeof line);
        fgets(line, line_read, f);
        if (feof(f)) break;
        cfg_line(line);
    }
    func_top[80] = alt_top[80] = ctr_top[80] = 0;
    fclose(f);
}

// One line by its first character. Columns are fixed; the buffer is zeroed
// before each read, so the columns past a short line read as 0.
void quor::cfg_line(const char* mtemp) {
    switch (mtemp[0]) {
    case '!':
    case '@':
    case '#': {
        for (int k = 0; k < 8; ++k)
            if (!std::strncmp(mtemp + 1, key_names[k], 2)) {
                const int base = mtemp[0] == '!' ? 0 : mtemp[0] == '@' ? 8 : 16;
                move_f(mtemp, base + k);
                return;
            }
        return;
    }
    case '+': {
        // The table holds 100 associations; further lines are not used.
        if (cmp_num >= max_assoc - 1) return;
        const int n = ++cmp_num;
        std::memcpy(cmp_exe[n], mtemp + 1, 3);
        cmp_color[n] = (mtemp[5] - '0') * 10 + (mtemp[6] - '0');
        // The command runs to the first blank or line feed; its last
        // character (the CR of a CR LF line) gives way to a blank, and the
        // '*' that stands for the file name follows.
        int m = 0;
        while (mtemp[8 + m] != ' ' && mtemp[8 + m] != '\n' && mtemp[8 + m] != 0)
            ++m;
        // A colour-only line ending in CR LF has only its CR there: it
        // stays colour-only rather than run the file itself. A command that
        // would not leave room for " *" and the terminator in its entry is
        // not run at all rather than run cut short: the entry then only
        // colours.
        if (m == 0 || (m == 1 && mtemp[8] == '\r') || m > entry_len - 2) {
            std::strcpy(act_exe[n], "*");
            return;
        }
        std::memcpy(act_exe[n], mtemp + 8, std::size_t(m));
        act_exe[n][m - 1] = ' ';
        act_exe[n][m] = '*';
        act_exe[n][m + 1] = 0;
        return;
    }
    case '$':
        back_ground = !std::strncmp(mtemp + 2, "BLUE", 4) ? blue_ground : 0;
        return;
    case '`':
        if (!std::strncmp(mtemp + 2, "TIME", 4))
            delay_time = u8((mtemp[6] - '0') * 10 + (mtemp[7] - '0'));
        return;
    default:
        return;
    }
}

// The label from column 5 up to ']', CR, ';' or the line's end (at most 8,
// padded with blanks); the command from the character after the stop up to
// the first ';' or the line's end, with '/' turned into '\'. Without a ';'
// the line end is part of the command.
void quor::move_f(const char* mtemp, int mode) {
    char label[label_len];
    std::memset(label, ' ', label_len);
    int i = 1;
    for (; i <= label_len; ++i) {
        const char c = mtemp[4 + i];
        if (c == ']' || c == '\r' || c == ';' || c == 0) break;
        label[i - 1] = c;
    }
    char* cmd = func_file[mode];
    cmd[0] = 0;
    // A label cut by the line's end leaves no command after it.
    const bool ended = i <= label_len && mtemp[4 + i] == 0;
    if (mtemp[4] != ';' && !ended) {
        const char* s = mtemp + 5 + i;
        int n = 0;
        while (s[n] != ';' && s[n] != 0)
            ++n;
        // A command longer than its 49-byte entry is not kept: the key
        // then runs an empty command rather than a cut one.
        if (n < entry_len) {
            for (int k = 0; k < n; ++k)
                cmd[k] = s[k] == '/' ? '\\' : s[k];
            cmd[n] = 0;
        }
    }
    const int k = mode % 8;
    char* bar = mode < 8 ? func_top : mode < 16 ? alt_top : ctr_top;
    std::memcpy(bar + 10 * k + 2, label, label_len);
}

} // namespace filemgr
