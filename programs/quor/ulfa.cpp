// The program entry and the main loop: start-up with its three command-line
// forms, the idle loop with the clock, the modifier bars and the saver, the
// key dispatch, cursor movement and paging, directory and drive changes, and
// the two ways the program ends; the help box of F1. The screen shows are in
// shows.cpp.
#include "programs/quor/quor.h"

#include "programs/common/blink.h"
#include "programs/common/kbuffer.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace filemgr {

namespace {
constexpr int launched = 1, ended_by_esc = -1;
// Where the commands of Alt-F2 and Ctrl-F2 start in func_file (F2-F9 first).
constexpr int alt_keys = 8, ctrl_keys = 16;

bool is_program(const char* listed) {
    const char* e = listed + 9;
    return !std::strncmp(e, "EXE", 3) || !std::strncmp(e, "BAT", 3) || !std::strncmp(e, "COM", 3);
}

// A bare drive such as "C:" becomes its root "C:\".
void root_of_bare_drive(char* path) {
    if (path[0] && path[1] == ':' && path[2] == 0) std::strcpy(path + 2, "\\");
}

// The restart position DDDXXXYYY: first entry shown, cursor column and row.
bool read_position(const char* s, int& start, int& x, int& y) {
    if (std::strlen(s) < 9) return false;
    int v[3];
    for (int g = 0; g < 3; ++g) {
        v[g] = 0;
        for (int d = 0; d < 3; ++d) {
            const char c = s[g * 3 + d];
            if (c < '0' || c > '9') return false;
            v[g] = v[g] * 10 + (c - '0');
        }
    }
    // Only a cell of the grid on a column boundary can be a position the
    // running program had; anything else starts fresh.
    if (v[0] % grid_rows || (v[1] - col_first) % col_step || v[1] < col_first || v[1] > col_last ||
        v[2] < grid_top || v[2] > grid_bottom)
        return false;
    start = v[0];
    x = v[1];
    y = v[2];
    return true;
}
} // namespace

quor::quor(pc::Machine& m) : runtime(m) {
    vbuffer = MK_FP<char>(0xB800, 0);
}

int quor::main(int pnum, char** pstr) {
    const int old_col = wherey();
    gotoxy(1, 25);
    exe_family = hidden_family = cho_all = 0;
    i_cfg();
    gettext(1, 1, 80, 25, last_screen.data());
    clrscr();

    const int fresh = start_args(pnum, pstr);
    getcwd(p_path, sizeof p_path);
    iinit();
    ffind();
    // A restart position that no longer fits the list (the directory shrank
    // while the launched program ran) is brought back onto the last entry.
    to_last_entry();
    o_pos_x = pos_x;
    o_pos_y = pos_y;
    idisp();
    if (fresh) ititle();

    const int r = iact();
    if (r == ended_by_esc) {
        exit_show();
        ending();
        startting(last_screen.data());
    }
    common::eblink(*this);
    if (old_col - 2 >= 1) gotoxy(1, old_col - 2);
    return 0;
}

// Returns 1 for a fresh start (title box), 0 for a restart.
int quor::start_args(int pnum, char** pstr) {
    std::strcpy(find_file, "*.*");
    if (pnum < 2) return 1;
    // The filter names files of the current directory only: with a drive or
    // a path in it the list would show files the commands do not act on.
    // Nor may it hold what the restart line of a launch could not carry.
    const char* f = pstr[1];
    char cut[13];
    std::snprintf(cut, sizeof cut, "%.12s", f);
    if (!std::strpbrk(f, ":\\/") && filter_usable(cut)) std::strcpy(find_file, cut);
    if (pnum < 3) return 1;
    chdir(pstr[2]);
    // A missing or malformed position starts fresh in that directory.
    if (pnum < 4 || !read_position(pstr[3], dstart, pos_x, pos_y)) return 1;
    o_pos_x = pos_x;
    o_pos_y = pos_y;
    return 0;
}

void quor::reset_idle() {
    time t;
    gettime(&t);
    saver_min = t.ti_min;
    saver_sec = t.ti_sec;
}

void quor::first_cell() {
    pos_x = col_first;
    pos_y = grid_top;
}

// The first entry of the list: view from the top, cursor and old cursor on
// the first cell.
void quor::go_home_cell() {
    dstart = 0;
    first_cell();
    o_pos_x = pos_x;
    o_pos_y = pos_y;
}

// When the cursor is past the last entry it moves onto it. If the list has
// shrunk so far that the page shows nothing, the view first pages back so
// that the last entry is in its last column; the grid is then redrawn and
// the result is true.
bool quor::to_last_entry() {
    if (mtot == 0) {
        const bool moved = dstart != 0 || pos_x != col_first || pos_y != grid_top;
        go_home_cell();
        if (moved) idisp();
        return moved;
    }
    if (cur_index() <= mtot - 1) return false;
    bool paged = false;
    if (dstart > mtot - 1) {
        const int last_col = (mtot - 1) / grid_rows;
        dstart = (last_col > 3 ? last_col - 3 : 0) * grid_rows;
        paged = true;
    }
    last_entry_cell();
    if (paged) idisp();
    return paged;
}

// The cell of the last entry on the page that starts at `dstart`.
void quor::last_entry_cell() {
    pos_x = (mtot - dstart - 1) / grid_rows * col_step + col_first;
    pos_y = (mtot - 1) % grid_rows + grid_top;
}

// Changes to `path` and lists the directory that is current then (the
// change may fail: the list shows where DOS is), from its first entry.
void quor::list_dir(const char* path) {
    chdir(path);
    getcwd(p_path, sizeof p_path);
    ffind();
    go_home_cell();
    idisp();
}

// After a command: read the directory again and put the bar back.
void quor::reread() {
    getcwd(p_path, sizeof p_path);
    ffind();
    idisp();
    // A view paged back has been drawn anew, bar included.
    const bool paged = to_last_entry();
    chang_path = 1;
    const int i = cur_index();
    if (!paged) re_disp(pos_x, pos_y, o_pos_x, o_pos_y, i < mtot ? mattrib[i] : 0, dstart);
    chang_path = 0;
    o_pos_x = pos_x;
    o_pos_y = pos_y;
}

// Backspace and Enter on "..": the name of the directory being left becomes
// `up_dir`, so that the redraw puts the cursor on it.
void quor::parent_dir(char* home_path) {
    cho_all = 0;
    up_chang = 1;
    std::strcpy(home_path, p_path);
    char t_dir[13];
    int n = 0;
    int end = int(std::strlen(p_path));
    while (end > 0 && p_path[end - 1] != '\\') {
        --end;
        if (n < 12) t_dir[n++] = p_path[end];
    }
    if (end > 0) p_path[end - 1] = 0;
    for (int k = 0; k < n; ++k)
        up_dir[k] = t_dir[n - 1 - k];
    up_dir[n] = 0;
    chang_path = 1;
    root_of_bare_drive(p_path);
}

// Enter: returns 1 when a program has been launched.
int quor::enter_key(char* home_path) {
    const int i = cur_index();
    if (i < 0 || i >= mtot) return 0;
    const u8 a = mattrib[i];
    if (!(a & at_direc) && a != at_drive) {
        if (is_program(mname[i]))
            return ulfa_exe(ascii::enter, p_path, mname[i], find_file, dstart, pos_x, pos_y, 1) == 1
                       ? launched
                       : 0;
        for (int k = 0; k <= cmp_num; ++k)
            if (!std::memcmp(cmp_exe[k], mname[i] + 9, 3) && std::strcmp(act_exe[k], "*"))
                return ulfa_exe(0, act_exe[k], mname[i], find_file, dstart, pos_x, pos_y, 1) == 1
                           ? launched
                           : 0;
        return 0;
    }
    if (a == at_drive) {
        if (disk_state(mfsize[i]) != 1) return 0;
        cho_all = 0;
        go_home_cell();
        chang_path = 1;
        getcwd(p_path, sizeof p_path);
        ffind();
        idisp();
        return 0;
    }
    if (std::strcmp(mname[i], "..") == 0) {
        parent_dir(home_path);
    } else {
        std::strcpy(home_path, p_path);
        const std::size_t n = std::strlen(p_path);
        const char* join = n == 0 || p_path[n - 1] != '\\' ? "\\" : "";
        std::snprintf(p_path + n, sizeof p_path - n, "%s%s", join, mname[i]);
        cho_all = 0;
        chang_path = 1;
    }
    list_dir(p_path);
    return 0;
}

// The cell of the next entry: one row down, or the top of the next column.
void quor::next_cell() {
    if (pos_y == grid_bottom) {
        pos_x += col_step;
        pos_y = grid_top;
    } else {
        ++pos_y;
    }
}

// From the bottom-right cell the view slides by one column; the cursor goes
// to the top of the last column.
void quor::slide_down() {
    dstart += grid_rows;
    pos_x = col_last;
    pos_y = grid_top;
    idisp();
    chang_path = 1;
}

void quor::cursor_key(int code) {
    const int i = cur_index();
    switch (code) {
    case scan::up:
        if (pos_y == grid_top && pos_x == col_first) {
            if (dstart > 0) {
                dstart -= grid_rows;
                pos_x = col_first;
                pos_y = grid_bottom;
                idisp();
                chang_path = 1;
            }
        } else if (pos_y == grid_top) {
            pos_x -= col_step;
            pos_y = grid_bottom;
        } else {
            --pos_y;
        }
        break;
    case scan::down:
        if (pos_y == grid_bottom && pos_x == col_last) {
            if (dstart + page_entries != mtot) slide_down();
        } else {
            next_cell();
        }
        break;
    case scan::right:
        if (dstart + dnum < mtot && pos_x == col_last) {
            dstart += grid_rows;
            idisp();
        } else if (i + grid_rows < mtot) {
            pos_x += col_step;
        } else {
            next_cell();
        }
        break;
    case scan::left:
        if (pos_x > col_first) {
            pos_x -= col_step;
        } else if (dstart > 0) {
            dstart -= grid_rows;
            idisp();
        } else {
            --pos_y;
        }
        break;
    case scan::pgup:
        if (dstart >= grid_rows)
            dstart -= grid_rows;
        else
            first_cell();
        idisp();
        chang_path = 1;
        break;
    case scan::pgdn:
        if (dstart + dnum < mtot)
            dstart += grid_rows;
        else if (mtot > 0)
            last_entry_cell();
        idisp();
        chang_path = 1;
        break;
    }
}

// Space: toggle the mark of a file, then move on like Down; at the
// bottom-right cell the view always slides by one column.
void quor::space_key() {
    const int i = cur_index();
    if (i >= 0 && i < mtot && !(mattrib[i] & at_direc) && mattrib[i] != at_drive)
        mcho[i] = mcho[i] == '1' ? '0' : '1';
    if (pos_y == grid_bottom && pos_x == col_last)
        slide_down();
    else
        cursor_key(scan::down);
}

// F10: the directory-tree program leaves the chosen drive and directory
// current and has used the screen, so the panel is drawn anew.
void quor::tree_key() {
    system("r.exe");
    up_chang = 1;
    getcwd(p_path, sizeof p_path);
    iinit();
    ffind();
    go_home_cell();
    chang_path = 0;
    idisp();
    i_disp_at(0);
}

int quor::iact() {
    int mkey = 0, wide_key = 0, alt_ctr_state = 0, alt_ctr_resu = 0, saver_state = 0;
    char home_path[100] = "";
    i_disp_at(cur_index());
    cho_mode = 0;
    do {
        if (mkey == 0) {
            reset_idle();
            saver_state = 0;
        }
        if (old_ran > 3) alt_ctr_state = 0;
        common::clsbuffer(*this);
        while (!kbhit()) {
            if (!(alt_ctr_state & (sh_alt | sh_ctrl)) && cho_mode != 1) {
                if (alt_ctr_resu == 1) {
                    i_disp_at(cur_index());
                    alt_ctr_resu = 0;
                }
                time t;
                gettime(&t);
                const int m = t.ti_min, s = t.ti_sec;
                // Minutes are compared without the hour: a reference late in
                // the hour lets the saver fire only after a reset.
                bool fire = false;
                if (delay_time != 0) {
                    fire = saver_min + delay_time < m;
                    if (old_ran > 3) fire = fire && (saver_sec + 3 < s || s < 3);
                }
                if (fire) {
                    screen_saver();
                    saver_state = 1;
                    if (m == 59) saver_min = 255;
                    saver_sec = s;
                    pre_time_date();
                    break;
                }
                pre_time_date();
            }
            alt_ctr_state = alt_ctr(alt_ctr_state, bcscr, bascr, tcscr, tascr);
        }
        idisp();

        if (saver_state == 1) {
            mkey = getch();
            wide_key = 1;
            if (old_ran > 3) alt_ctr_state = sh_alt;
            saver_state = 0;
        } else {
            mkey = getch();
            if (mkey == 0) {
                wide_key = 1;
                mkey = getch();
                reset_idle();
                old_ran = 0;
            } else {
                wide_key = 0;
            }
        }

        const int i = cur_index();
        if (alt_ctr_state & (sh_lshift | sh_ctrl | sh_alt)) {
            if (alt_ctr_state & sh_lshift) {
                const int drive = mkey >= 'a' ? mkey - 'a' : mkey - 'A';
                if (disk_state(drive) != 1) continue;
                go_home_cell();
                chang_path = 1;
            } else if (alt_ctr_state & sh_ctrl) {
                if (mkey == scan::ctrl_left || mkey == scan::ctrl_right) {
                    if (mkey == scan::ctrl_left)
                        back_ground = back_ground == 0 ? 0xF0 : back_ground - 16;
                    else
                        back_ground = back_ground == 0xF0 ? 0 : back_ground + 16;
                    idisp();
                    continue;
                }
                if (mkey >= scan::ctrl_f2 && mkey <= scan::ctrl_f9) {
                    if (ulfa_exe(mkey, func_file[ctrl_keys + mkey - scan::ctrl_f2], mname[i],
                                 find_file, dstart, pos_x, pos_y, 1) == 1)
                        return launched;
                    continue;
                }
                alt_ctr_resu = ctr_f(mkey, mname[i], mattrib[i], mfsize[i], i);
            } else {
                if (mkey >= scan::alt_f2 && mkey <= scan::alt_f9) {
                    if (ulfa_exe(mkey, func_file[alt_keys + mkey - scan::alt_f2], mname[i],
                                 find_file, dstart, pos_x, pos_y, 1) == 1)
                        return launched;
                    continue;
                }
                alt_ctr_resu = alt_f(mkey, mname[i], mattrib[i], mfsize[i], i);
                if (alt_ctr_resu == need_redraw) {
                    idisp();
                    continue;
                }
            }
            reread();
            continue;
        }

        switch (mkey) {
        case ascii::backspace:
            parent_dir(home_path);
            list_dir(p_path);
            break;
        case '/':
            if (exe_edit(p_path, find_file, dstart, pos_x, pos_y) == 1) return launched;
            break;
        case scan::f1:
            help_box();
            break;
        case scan::home:
            cho_all = 0;
            up_chang = 1;
            list_dir(home_path);
            break;
        }

        switch (mkey) {
        case ascii::enter:
            if (enter_key(home_path) == launched) return launched;
            break;
        case ' ':
            space_key();
            break;
        case scan::f10:
            if (wide_key) tree_key();
            break;
        case scan::up:
        case scan::down:
        case scan::left:
        case scan::right:
        case scan::pgup:
        case scan::pgdn:
            if (wide_key) cursor_key(mkey);
            break;
        }

        // A launch whose batch file could not be written has said so; the
        // file manager then stays.
        if (wide_key && mkey >= scan::f2 && mkey <= scan::f9 &&
            ulfa_exe(mkey, func_file[mkey - scan::f2], mname[cur_index()], find_file, dstart, pos_x,
                     pos_y, 1) == 1)
            return launched;
        if (cur_index() < 0) first_cell();
        // The view may have paged back (the list shrank): the grid, bar
        // included, is then new, so the bar is not moved. A grid drawn new
        // by this key (Space sliding past the last entry) has its bar on
        // the cell the key left, so it is drawn again with the bar on the
        // entry the cursor came back to.
        const int key_x = pos_x, key_y = pos_y;
        if (to_last_entry())
            chang_path = 1;
        else if (chang_path == 1 && (pos_x != key_x || pos_y != key_y))
            idisp();
        cho_screen();
        bool moved = chang_path == 1;
        switch (mkey) {
        case ascii::enter:
        case scan::up:
        case scan::down:
        case scan::right:
        case ' ':
        case scan::left:
        case scan::pgup:
        case scan::pgdn:
            moved = true;
            break;
        }
        if (moved) {
            i_disp_at(cur_index());
            if (chang_path == 0) {
                const int o = index_at(o_pos_x, o_pos_y);
                re_disp(pos_x, pos_y, o_pos_x, o_pos_y, o >= 0 && o < mtot ? mattrib[o] : 0,
                        dstart);
            }
        }
        chang_path = 0;
        o_pos_x = pos_x;
        o_pos_y = pos_y;
    } while (mkey != ascii::esc);
    return ended_by_esc;
}

// The help box: the lines of C:\PEMO.EXP that begin with '*', on green, with
// the letters under the masks' '1' in yellow. The file is read without text
// translation, so a line shorter than 60 bytes shows its line-end bytes;
// the cut after the 60th byte removes them from longer lines. The help ends
// at the first line without '*', at the end of the file (a last line
// without a line end is not shown) and when the box is full.
void quor::help_box() {
    static constexpr char help_name[] = "c:\\pemo.exp";
    static constexpr char mask_keys[] = "  11111111                  11111111111                 ";
    static constexpr char mask_none[] = "                                                        ";
    static constexpr char mask_late[] = "   1111111                                              ";
    constexpr int help_rows = 18, first_row = 4, text_col = 10, cut = 60;

    FILE* f = fopen(help_name, "rb");
    if (!f) {
        // A missing help file is created empty.
        if (FILE* g = fopen(help_name, "wb")) fclose(g);
        f = fopen(help_name, "rb");
    }
    if (!f) {
        message("Cannot create C:\\PEMO.EXP");
        return;
    }

    std::vector<char> save(std::size_t(64 * 24 * 2));
    gettext(9, 1, 72, 24, save.data());
    box_disp(1, 9, 23, 71, "                        Quor   Help            ", 0x2F, 0xF0);
    char help_disp[100];
    for (int n = 0; n < help_rows; ++n) {
        help_disp[0] = 0;
        fgets(help_disp, 64, f);
        help_disp[cut] = 0;
        if (feof(f) || help_disp[0] != '*') break;
        const char* mask = n == 5 ? mask_none : n >= 12 ? mask_late : mask_keys;
        str_disp(text_col, n + first_row, help_disp + 1, mask, 14);
    }
    if (getch() == 0) getch();
    fclose(f);

    bool key = false;
    for (int step = 0; step < 2001; ++step) {
        if (kbhit()) {
            key = true;
            break;
        }
        busy(100);
        box_rest(save.data(), 9, 1, 72, 24);
    }
    if (key) getch();
    puttext(9, 1, 72, 24, save.data());
}

const pc::ProgramInfo program{"quor", "the file manager", pc::make_program<quor>};

} // namespace filemgr
