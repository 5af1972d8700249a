// The Alt commands: rename, print, pattern selection, tagging, the filter
// and the list options, the saver on demand, and the DOS date and time.
// Each works on the files of the entry table (the range between the
// directories and the drive entries) in the current directory.
#include "programs/quor/quor.h"

#include "programs/common/date_time.h"

#include <cstdio>
#include <cstring>

namespace filemgr {

namespace {
// The commands by the scan code of the letter pressed with Alt.
constexpr int a_rename = scan::r, a_time = scan::t, a_pattern = scan::y, a_tag = scan::u,
              a_print = scan::p, a_date = scan::a, a_saver = scan::s, a_filter = scan::f,
              a_exe = scan::g, a_sort = scan::grave, a_hidden = scan::z;
constexpr int a_delete = scan::d, a_copy = scan::c, a_move = scan::m;

// BIOS printer service on printer 0.
constexpr int prn_write = 0, prn_init = 1, prn_status = 2, prn_port = 0;
// Status bits that count as not ready: time-out, I/O error, out of paper,
// acknowledge.
constexpr int prn_not_ready = 0x01 | 0x08 | 0x20 | 0x40;
constexpr int c_lf = 10, c_cr = 13, c_ff = 12;

constexpr char print_fail[] = "     Unable  To  Print  ";

// `dir` joined with a name by one backslash.
void join_path(char* out, std::size_t size, const char* dir, const char* name) {
    const std::size_t n = std::strlen(dir);
    std::snprintf(out, size, "%s%s%s", dir, n && dir[n - 1] == '\\' ? "" : "\\", name);
}

bool is_dir_or_drive(int attr) {
    return (attr & at_direc) || attr == at_drive;
}
} // namespace

// The path of entry i: `dir`, a backslash unless it ends in one, and the
// name with its dot.
void quor::file_path(char* out, std::size_t size, const char* dir, int i) {
    char name[13];
    conver_file(name, i);
    join_path(out, size, dir, name);
}

void quor::clear_marks() {
    cho_all = 0;
    for (int i = 0; i < mtot; ++i)
        mcho[i] = '0';
}

// Refused when the cursor is on a directory or a drive and no file is
// marked; otherwise the file under the cursor is marked if none was.
bool quor::refused(int file_no, int attr) {
    return cho_state(file_no) == -1 && is_dir_or_drive(attr);
}

int quor::alt_f(int alt_key, const char* mfile_name, int mfile_attr, i32 msize, int file_no) {
    char old_path[100] = {};
    getcwd(old_path, sizeof old_path);
    switch (alt_key) {
    case a_rename:
        return rename_f(old_path, mfile_attr, file_no);
    case a_time:
        return time_cmd();
    case a_pattern:
        return pattern_f();
    case a_tag:
        return tag_f();
    case a_print:
        return print_f(old_path, mfile_attr, file_no);
    case a_date:
        return date_cmd();
    case a_saver:
        return saver_now();
    case a_filter:
        return filter_f();
    case a_delete:
        return del_cmd(mfile_name, mfile_attr, msize, file_no);
    case a_copy:
        return copy_cmd(1, mfile_name, mfile_attr, msize, file_no);
    case a_move:
        return copy_cmd(2, mfile_name, mfile_attr, msize, file_no);
    case a_exe:
        exe_family = exe_family == 0 ? 1 : 0;
        return 1;
    case a_sort:
        select_sort = select_sort == 1 ? 0 : 1;
        return 1;
    case a_hidden:
        hidden_family = hidden_family == 0 ? 1 : 0;
        return 1;
    default:
        return not_command;
    }
}

int quor::rename_f(const char* old_path, int attr, int file_no) {
    if (refused(file_no, attr)) return -1;
    for (int i = mdcnt; i < mtot - drive_cnt; ++i) {
        if (mcho[i] != '1') continue;
        char name[13], typed[13], from[120], to[120];
        conver_file(name, i);
        if (file_edit(typed, name, "     RENAME      ") != 1) break;
        join_path(from, sizeof from, old_path, name);
        join_path(to, sizeof to, old_path, typed);
        // The answer names the file anew in its own directory: a path, a
        // drive or a second dot would move it elsewhere or fail, so only
        // one 8.3 name is taken.
        if (!one_name(typed) || (rename(from, to) != 0 && std::strcmp(from, to) != 0))
            message(rename_fail);
    }
    clear_marks();
    return 1;
}

int quor::time_cmd() {
    time t;
    gettime(&t);
    char text[9];
    std::snprintf(text, sizeof text, "%c%c:%c%c:%c%c", '0' + t.ti_hour / 10, '0' + t.ti_hour % 10,
                  '0' + t.ti_min / 10, '0' + t.ti_min % 10, '0' + t.ti_sec / 10,
                  '0' + t.ti_sec % 10);
    if (date_time_edit(text, 2) == 1) common::time_f(*this, text);
    return 1;
}

int quor::date_cmd() {
    dosdate_t d;
    _dos_getdate(&d);
    char text[16], year[8];
    pc::crt::itoa(int(d.year), year, 10);
    std::snprintf(text, sizeof text, "%s-%c%c-%c%c", year, '0' + d.month / 10, '0' + d.month % 10,
                  '0' + d.day / 10, '0' + d.day % 10);
    if (date_time_edit(text, 1) == 1) common::date_f(*this, text);
    return 1;
}

// The typed pattern is laid out like a list name (name in 0-7, extension in
// 9-11); a '*' keeps only the characters before it in its part.
int quor::pattern_f() {
    char typed[13];
    if (file_edit(typed, find_file, "   Choice Copy   ") != 1) return -1;
    char field[12];
    std::memset(field, ' ', sizeof field);
    int name_pre = -1, ext_pre = -1, p = 0;
    for (const char* s = typed; *s && p <= 11; ++s) {
        if (*s == '*') {
            if (p < 8)
                name_pre = p;
            else
                ext_pre = p - 9;
            p = 9;
        } else if (*s == '.') {
            p = 9;
        } else {
            field[p++] = *s;
        }
    }
    const bool all = std::strcmp(typed, "*.*") == 0;
    for (int i = mdcnt; i < mtot - drive_cnt; ++i) {
        const char* n = mname[i];
        bool hit;
        if (name_pre < 0 && ext_pre < 0) {
            hit = std::memcmp(n, field, 12) == 0;
        } else {
            const bool name_ok = name_pre < 0 ? std::memcmp(n, field, 8) == 0
                                              : std::memcmp(n, field, std::size_t(name_pre)) == 0;
            const bool ext_ok = ext_pre < 0
                                    ? std::memcmp(n + 9, field + 9, 3) == 0
                                    : std::memcmp(n + 9, field + 9, std::size_t(ext_pre)) == 0;
            hit = name_ok && ext_ok;
        }
        if (hit || all) mcho[i] = '1';
    }
    return need_redraw;
}

int quor::tag_f() {
    bool any = false;
    for (int i = mdcnt; i < mtot - drive_cnt; ++i)
        if (mcho[i] == '1') any = true;
    cho_all = any || cho_all == 1 ? 0 : 1;
    return 1;
}

int quor::print_f(const char* old_path, int attr, int file_no) {
    if (refused(file_no, attr)) return -1;
    if (ask_yn("   PRINT  Seleted  files  ") != 1) return 1;
    biosprint(prn_init, 0, prn_port);
    if (biosprint(prn_status, 0, prn_port) & prn_not_ready) {
        message(print_fail);
        return -1;
    }
    for (int i = mdcnt; i < mtot - drive_cnt; ++i) {
        if (mcho[i] != '1') continue;
        char path[120];
        file_path(path, sizeof path, old_path, i);
        FILE* f = fopen(path, "r");
        if (!f) {
            // A file gone or locked since the list was read: said, and the
            // next one is printed.
            message(print_fail);
            continue;
        }
        for (;;) {
            if (biosprint(prn_status, 0, prn_port) & prn_not_ready) {
                fclose(f);
                message(print_fail);
                return -1;
            }
            const int c = fgetc(f);
            if (c == EOF) break;
            biosprint(prn_write, c, prn_port);
            if (c == c_lf) biosprint(prn_write, c_cr, prn_port);
        }
        fclose(f);
        biosprint(prn_write, c_ff, prn_port);
        biosprint(prn_write, c_cr, prn_port);
    }
    return 1;
}

// The animations run on the normal bars, not on the Alt bars: 1 to 8 in
// turn, then random ones until a key comes; the key stays for the main loop.
int quor::saver_now() {
    bar_row(0, tcscr, tascr);
    bar_row(24, bcscr, bascr);
    for (int n = 1; n <= 8 && !kbhit(); ++n)
        saver2(n);
    while (!kbhit())
        saver2(draw(8) + 1);
    reset_idle();
    old_ran = 0;
    return 1;
}

// A filter the restart line of a launch could not carry, or one naming a
// drive or path, is refused: the list would otherwise change at the next
// launch, or show files the commands do not act on.
int quor::filter_f() {
    char typed[13];
    if (file_edit(typed, find_file, "     FILTER      ") != 1) return 1;
    if (!filter_usable(typed)) {
        message("    Unusable  Filter  ");
        return 1;
    }
    std::strcpy(find_file, typed);
    return 1;
}

} // namespace filemgr
