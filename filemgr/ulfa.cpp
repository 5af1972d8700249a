// The program entry and the main loop: start-up with its three command-line
// forms, the idle loop with the clock, the modifier bars and the saver, the
// key dispatch, cursor movement and paging, directory and drive changes, and
// the two ways the program ends.
#include "filemgr/quor.h"

#include "common/blink.h"
#include "common/kbuffer.h"
#include "pc/facts/bda.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace filemgr {

namespace {
constexpr int launched = 1, ended_by_esc = -1;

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

// The random blocks of the exit: until a key is waiting (it stays for the
// command interpreter), at most 5000 steps.
void quor::exit_show() {
    for (int n = 0; n < 5000 && !kbhit(); ++n)
        random_block();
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
                    if (ulfa_exe(mkey, func_file[mkey - 79], mname[i], find_file, dstart, pos_x,
                                 pos_y, 1) == 1)
                        return launched;
                    continue;
                }
                alt_ctr_resu = ctr_f(mkey, mname[i], mattrib[i], mfsize[i], i);
            } else {
                if (mkey >= scan::alt_f2 && mkey <= scan::alt_f9) {
                    if (ulfa_exe(mkey, func_file[mkey - 97], mname[i], find_file, dstart, pos_x,
                                 pos_y, 1) == 1)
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
        if (to_last_entry()) chang_path = 1;
        else if (chang_path == 1 && (pos_x != key_x || pos_y != key_y)) idisp();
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

// --- routines that come with the help box and the screen effects ---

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

// --- the screen shows: saver, demonstration, collapse, re-open, title ---
//
// Every pause is a busy count, so the shows run at the processor's pace.
// "While no key" loops test kbhit at each step; a waiting key stays in the
// BIOS ring for the main loop.

namespace {
constexpr int cols = 80, rows = 25, page_bytes = cols * rows * 2;
constexpr char ch_square = char(254), ch_upper = char(223), ch_lower = char(220),
               ch_block = char(219), ch_line = char(196), ch_dot = char(249);
constexpr int bright_at = 0x0F, grey_at = 0x07, dark_at = 0x08;
constexpr int block_colour[4] = {0, 7, 8, 15};

// What the main loop reads as Up, Down, Right, Left (put as the letters H,
// P, M, K); the Alt commands copy, delete, rename, print, date, time and
// pattern selection; then the eight animations.
constexpr char key_list[19] = {scan::up, scan::down, scan::right, scan::left, scan::c,
                               scan::d,  scan::r,    scan::p,     scan::a,    scan::t,
                               scan::y,  1,          2,           3,          4,
                               5,        6,          7,           8};
constexpr int last_move = 3, last_dialog = 10;
} // namespace

int quor::draw(int n) {
    return int(i32(rand()) * n / 32768);
}

void quor::set_cell(int row, int col, char c, int a) {
    put_ch(row, col, c);
    put_at(row, col, a);
}

void quor::blank_cell(int row, int col) {
    set_cell(row, col, ' ', 0);
}

// Row `to` takes row `from` of the page (characters and attributes).
void quor::copy_row(int to, int from) {
    for (int c = 0; c < cols * 2; ++c)
        vbuffer[to * 160 + c] = vbuffer[from * 160 + c];
}

void quor::blank_row(int row) {
    for (int c = 0; c < cols; ++c)
        blank_cell(row, c);
}

// Row `row` of the page takes row `from` of a saved page.
void quor::row_from(int row, const char* save, int from) {
    for (int c = 0; c < cols * 2; ++c)
        vbuffer[row * 160 + c] = save[from * 160 + c];
}

void quor::all_attrs(int a) {
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            put_at(r, c, a);
}

// Cells of `row` from `first` to `last` move one to the right; the cell at
// `first` is left for the caller.
void quor::shift_right(int row, int first, int last) {
    for (int c = last; c > first; --c) {
        vbuffer[row * 160 + c * 2] = vbuffer[row * 160 + (c - 1) * 2];
        vbuffer[row * 160 + c * 2 + 1] = vbuffer[row * 160 + (c - 1) * 2 + 1];
    }
}

// Six stores, each at its own random cell (row drawn before column): the
// three block characters, each followed by an attribute of black, grey,
// dark grey or white on the same.
void quor::random_block() {
    auto cell = [&] {
        const int row = draw(rows);
        const int col = draw(cols);
        return row * 160 + col * 2;
    };
    for (char c : {ch_square, ch_upper, ch_lower}) {
        vbuffer[cell()] = c;
        const int at = cell() + 1;
        const int a = draw(4);
        const int b = draw(4);
        vbuffer[at] = char(block_colour[a] * 16 + block_colour[b]);
    }
}

void quor::screen_saver() {
    int n;
    if (ran_count != 0) {
        n = old_ran;
    } else {
        const int r = draw(9);
        n = r <= 3 ? draw(4) : r <= 6 ? draw(11) : draw(19);
        if (n > last_dialog) {
            saver2(key_list[n]);
            // Read by the main loop as Left (as an Alt key that is no
            // command while a dialog step is the last one). A key that
            // ended the animation is left alone: it is the key the main
            // loop reads, so Esc ends the program with its exit show and
            // nothing stray goes on to the command interpreter.
            const bool ring_empty = peek(pc::bda::segment, pc::bda::kbd_head) ==
                                    peek(pc::bda::segment, pc::bda::kbd_tail);
            if (ring_empty) common::PBuffer(*this, 'K', 0);
            ran_count = 0;
            return;
        }
        ran_count = draw(10) + 1;
    }
    busy(700'000);
    common::PBuffer(*this, u8(key_list[n]), 0);
    if (n > last_move) {
        // The dialog reads eight cursor letters and is closed by the Esc;
        // no Enter is ever put, so it never carries out its command.
        for (int k = 0; k < 8; ++k)
            common::PBuffer(*this, u8(key_list[draw(4)]), 0);
        common::PBuffer(*this, ascii::esc, 0);
        ran_count = 1;
    }
    old_ran = n;
    --ran_count;
}

void quor::saver2(int mode) {
    std::vector<char> save(page_bytes);
    gettext(1, 1, cols, rows, save.data());
    switch (mode) {
    case 1: slide_rows(save.data()); break;
    case 2: dissolve(save.data()); break;
    case 3: climb_rows(save.data()); break;
    case 4: turn_rows(); break;
    case 5: sink_rows(save.data()); break;
    case 6: blocks_show(save.data()); break;
    case 7: fade_page(save.data()); break;
    case 8: slide_strips(save.data()); break;
    default: break;
    }
    puttext(1, 1, cols, rows, save.data());
    if (kbhit()) {
        reset_idle();
        old_ran = 0;
    }
}

// Animation 1: every row slides out to the right, then back in.
void quor::slide_rows(const char* save) {
    bool key = false;
    for (int r = 0; r < rows && !key; ++r) {
        pre_time_date();
        if (kbhit()) break;
        for (int s = 0; s < cols && !(key = kbhit()); ++s) {
            busy(50'000);
            shift_right(r, 0, cols - 1);
            blank_cell(r, 0);
        }
    }
    for (int r = 0; r < rows; ++r) {
        pre_time_date();
        if (kbhit()) return;
        for (int j = 0; j < cols && !kbhit(); ++j) {
            busy(1'000);
            shift_right(r, 0, cols - 1);
            const char* from = save + r * 160 + (cols - 1 - j) * 2;
            set_cell(r, 0, from[0], u8(from[1]));
        }
    }
}

// Animation 2: random cells go black ever faster, then the page is dark and
// comes back cell by cell.
void quor::dissolve(const char* save) {
    for (int j = 1; j <= 9999 && !kbhit(); ++j) {
        if (10000 - 2 * j > 0) busy(u32(10000 - 2 * j));
        const int r = draw(rows);
        const int c = draw(cols);
        put_at(r, c, 0);
    }
    all_attrs(0);
    for (int pass = 0; pass < 15'001 && !kbhit(); ++pass) {
        if (pass < 10'000) continue;
        busy(10'000);
        box_rest(save, 1, 1, cols, rows);
    }
}

// The saved rows fall from the top to their places, the bottom row first.
void quor::drop_rows(const char* save) {
    for (int i = rows - 1; i >= 1 && !kbhit(); --i) {
        row_from(0, save, i);
        for (int j = 0; j < i && !kbhit(); ++j) {
            busy(u32(10'000 + 100 * (30 - i)));
            copy_row(j + 1, j);
            blank_row(j);
        }
        blank_row(0);
    }
    row_from(0, save, 0);
}

// Animation 3: each row climbs to the top and vanishes, then they drop back.
void quor::climb_rows(const char* save) {
    for (int i = 1; i < rows && !kbhit(); ++i) {
        for (int j = i; j >= 1 && !kbhit(); --j) {
            busy(u32(100'000 - 3'000 * i));
            copy_row(j - 1, j);
            blank_row(j);
        }
        blank_row(0);
    }
    if (kbhit()) return;
    drop_rows(save);
}

// Animation 4: random rows turn once round, left or right.
void quor::turn_rows() {
    for (int t = 0; t < 11 && !kbhit(); ++t) {
        pre_time_date();
        const int r = draw(rows);
        const int right = draw(2);
        for (int s = 0; s < cols && !kbhit(); ++s) {
            busy(100'000);
            const int o = r * 160;
            if (right) {
                const char c = vbuffer[o + 158], a = vbuffer[o + 159];
                shift_right(r, 0, cols - 1);
                vbuffer[o] = c;
                vbuffer[o + 1] = a;
            } else {
                const char c = vbuffer[o], a = vbuffer[o + 1];
                for (int k = 0; k < (cols - 1) * 2; ++k)
                    vbuffer[o + k] = vbuffer[o + k + 2];
                vbuffer[o + 158] = c;
                vbuffer[o + 159] = a;
            }
        }
    }
}

// Animation 5: the bottom row slides out and the screen sinks a row, until
// the page is empty; then the rows drop back.
void quor::sink_rows(const char* save) {
    for (int t = 0; t < rows - 1 && !kbhit(); ++t) {
        for (int s = 0; s < cols && !kbhit(); ++s) {
            busy(100'000);
            shift_right(rows - 1, 0, cols - 1);
            blank_cell(rows - 1, 0);
        }
        for (int r = rows - 2; r >= 0; --r)
            copy_row(r + 1, r);
        blank_row(0);
    }
    if (kbhit()) return;
    drop_rows(save);
}

// Animation 6: random blocks, then the collapse and the re-open.
void quor::blocks_show(const char* save) {
    for (int n = 0; n < 10'000 && !kbhit(); ++n)
        random_block();
    if (!kbhit()) ending();
    if (!kbhit()) busy(10'000'000);
    if (!kbhit()) startting(save);
    if (!kbhit()) busy(100'000);
}

// Animation 7: the page fades out through the shades and back, three times.
void quor::fade_page(const char* save) {
    static constexpr struct {
        int attr;
        u32 pause;
    } shade[] = {{bright_at, 5'000'000}, {grey_at, 5'000'000},  {dark_at, 5'000'000},
                 {0x00, 10'000'000},     {dark_at, 5'000'000},  {grey_at, 5'000'000},
                 {bright_at, 5'000'000}};
    busy(10'000'000);
    for (int cycle = 0; cycle < 3 && !kbhit(); ++cycle) {
        for (const auto& s : shade) {
            all_attrs(s.attr);
            busy(s.pause);
        }
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c)
                put_at(r, c, u8(save[r * 160 + c * 2 + 1]));
        busy(10'000'000);
    }
    puttext(1, 1, cols, rows, save);
    if (!kbhit()) busy(100'000);
}

// Animation 8: strips of four columns slide down out of the page, left to
// right, then come back down into place.
void quor::slide_strips(const char* save) {
    auto down = [&](int c0) {
        for (int r = rows - 2; r >= 0; --r)
            for (int k = 0; k < 8; ++k)
                vbuffer[(r + 1) * 160 + c0 * 2 + k] = vbuffer[r * 160 + c0 * 2 + k];
    };
    bool key = false;
    for (int c0 = 0; c0 < cols && !key; c0 += 4) {
        pre_time_date();
        if (kbhit()) break;
        for (int s = 0; s < rows && !(key = kbhit()); ++s) {
            busy(300'000);
            down(c0);
            for (int k = 0; k < 4; ++k)
                blank_cell(0, c0 + k);
        }
    }
    for (int c0 = 0; c0 < cols; c0 += 4) {
        pre_time_date();
        if (kbhit()) return;
        for (int j = rows - 1; j >= 0 && !kbhit(); --j) {
            busy(300'000);
            down(c0);
            for (int k = 0; k < 8; ++k)
                vbuffer[c0 * 2 + k] = save[j * 160 + c0 * 2 + k];
        }
    }
}

// Two white bars close in from the top and the bottom, the line they leave
// shrinks to a dot in the middle, and the dot fades out.
void quor::ending() {
    for (int i = 0; i < 12; ++i) {
        busy(100'000);
        for (int c = 0; c < cols; ++c) {
            put_at(i, c, 0);
            set_cell(i + 1, c, ch_block, bright_at);
            put_at(24 - i, c, 0);
            set_cell(23 - i, c, ch_block, bright_at);
        }
    }
    for (int c = 0; c < cols; ++c)
        set_cell(12, c, ch_line, bright_at);
    put_at(12, 79, 0);
    for (int i = 0; i < 39; ++i) {
        busy(50'000);
        put_at(12, i, 0);
        set_cell(12, i + 1, ch_line, bright_at);
        put_at(12, 78 - i, 0);
        set_cell(12, 77 - i, ch_line, bright_at);
    }
    set_cell(12, 39, ch_dot, bright_at);
    for (int a : {grey_at, dark_at, 0}) {
        busy(1'000'000);
        put_at(12, 39, a);
    }
    for (int c = 0; c < cols; ++c)
        set_cell(24, c, ' ', grey_at);
}

// A line grows from the middle, becomes a bar, and two bars move apart
// uncovering the page `msave` (4000 bytes) row by row.
void quor::startting(const char* msave) {
    for (int i = 0; i < 40; ++i) {
        busy(50'000);
        set_cell(12, 40 + i, ch_line, bright_at);
        set_cell(12, 40 - i, ch_line, bright_at);
    }
    set_cell(12, 0, ch_line, bright_at);
    for (int c = 0; c < cols; ++c)
        set_cell(12, c, ch_block, bright_at);
    for (int i = 1; i <= 12; ++i) {
        busy(100'000);
        row_from(11 + i, msave, 11 + i);
        row_from(13 - i, msave, 13 - i);
        for (int c = 0; c < cols; ++c) {
            set_cell(12 + i, c, ch_block, bright_at);
            set_cell(12 - i, c, ch_block, bright_at);
        }
    }
    row_from(24, msave, 24);
    row_from(0, msave, 0);
}

// The title box of a fresh start: it dissolves by itself unless a key
// closes it first; that key is consumed.
void quor::ititle() {
    static constexpr char title[] = "        Quor  Opral  Sample  Program         ";
    static constexpr char author[] = "           Written by  Kim Chul Soo          ";
    static constexpr char author_mask[] = "                       1   1    1            ";
    static constexpr char contact[] = "        Contact  MIRTEL KCS95                ";
    static constexpr char contact_mask[] = "                        11111                ";
    constexpr i32 watch_polls = 50'000, all_polls = 52'001;

    std::vector<char> save(std::size_t(50 * 8 * 2));
    gettext(16, 8, 65, 15, save.data());
    box_disp(8, 16, 14, 64, title, 0x6F, 0xF0);
    str_disp(17, 11, author, author_mask, 14);
    str_disp(17, 12, contact, contact_mask, 14);
    bool key = false;
    for (i32 pass = 1; pass <= all_polls; ++pass) {
        if (kbhit()) {
            key = true;
            break;
        }
        if (pass > watch_polls) {
            busy(10'000);
            box_rest(save.data(), 16, 8, 65, 15);
        }
    }
    if (key) getch();
    puttext(16, 8, 65, 15, save.data());
}

const pc::ProgramInfo program{"quor", "the file manager", pc::make_program<quor>};

} // namespace filemgr
