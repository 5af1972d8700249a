// The Ctrl commands: the DOS screen of the start, and the attribute editor.
#include "programs/quor/quor.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace filemgr {

namespace {
constexpr int c_last_screen = ascii::ctrl_t, c_attributes = ascii::ctrl_z;
constexpr int check_col = 54, first_check_row = 11;
// The attribute bits in the order of the editor's rows.
constexpr u8 row_bit[4] = {at_arch, at_rdonly, at_hidden, at_system};
} // namespace

int quor::ctr_f(int ctr_key, const char*, unsigned mmattrib, i32, int file_no) {
    char old_path[100] = {};
    getcwd(old_path, sizeof old_path);
    if (ctr_key == c_last_screen) {
        std::vector<char> save(4000);
        gettext(1, 1, 80, 25, save.data());
        puttext(1, 1, 80, 25, last_screen.data());
        getch();
        puttext(1, 1, 80, 25, save.data());
        return 1;
    }
    if (ctr_key == c_attributes) return attr_f(old_path, int(mmattrib), file_no);
    return not_command;
}

int quor::attr_f(const char* old_path, int attr, int file_no) {
    if (refused(file_no, attr)) return -1;
    std::vector<char> save(std::size_t(38 * 12 * 2));
    gettext(22, 8, 59, 19, save.data());
    box_disp(8, 22, 18, 58, "          Change Attributes     ", 0x6F, 0xF0);
    static constexpr const char* line[4] = {" Archive    [ ]", " Readonly   [ ]", " Hidden     [ ]",
                                            " System     [ ]"};
    for (int k = 0; k < 4; ++k)
        str_disp(41, first_check_row + k, line[k], " 1             ", 14);
    char rule[31];
    rule[0] = ' ';
    std::memset(rule + 1, 196, 29);
    rule[30] = 0;
    str_disp(25, 15, rule, " 11111111111111111111111111111", 0);
    str_disp(25, 16, " Enter change   End all change", " 11111          111           ", 14);

    const int total = attr_cho_state(file_no);
    bool stop = false;
    int n = 0;
    for (int i = mdcnt; i < mtot - drive_cnt && !stop; ++i) {
        if (mcho[i] != '1') continue;
        ++n;
        char count[24];
        std::snprintf(count, sizeof count, "<%d/%d>", n, total);
        put_text(12, 25, count, int(std::strlen(count)));
        char name[13];
        conver_file(name, i);
        const int len = int(std::strlen(name));
        put_text(11, 25, name, len);
        for (int c = 25 + len; c <= 37; ++c)
            put_ch(11, c, ' ');
        auto checks = [&] {
            for (int k = 0; k < 4; ++k)
                put_ch(first_check_row + k, check_col, mattrib[i] & row_bit[k] ? 'O' : ' ');
        };
        checks();
        for (;;) {
            const int key = getch();
            const int up = key >= 'a' && key <= 'z' ? key - 32 : key;
            if (up == 'A') mattrib[i] ^= at_arch;
            if (up == 'R') mattrib[i] ^= at_rdonly;
            if (up == 'H') mattrib[i] ^= at_hidden;
            if (up == 'S') mattrib[i] ^= at_system;
            checks();
            char path[120];
            if (key == ascii::enter) {
                file_path(path, sizeof path, old_path, i);
                _chmod(path, 1, mattrib[i]);
                break;
            }
            if (key == scan::end) { // End, or the letter O: this file and every later marked one
                for (int j = i; j < mtot - drive_cnt; ++j)
                    if (mcho[j] == '1') {
                        file_path(path, sizeof path, old_path, j);
                        _chmod(path, 1, mattrib[i]);
                    }
                stop = true;
                break;
            }
            if (key == ascii::esc) {
                stop = true;
                break;
            }
        }
    }
    clear_marks();
    puttext(22, 8, 59, 19, save.data());
    return 1;
}

} // namespace filemgr
