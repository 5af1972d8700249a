// The file manager quor: its globals and routines in one state object per
// run. The routines are spread over the module files of programs/quor/ (see
// README.md there); all of them draw straight into the text page.
// Public names are the course's own, typos kept (startting, disk_chang); private ones are ours.
#pragma once
#include "pc/crt/programs.h"
#include "pc/crt/runtime.h"
#include "pc/facts/bda.h"
#include "pc/facts/scan.h"
#include "programs/common/drive.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace filemgr {

using pc::i16;
using pc::i32;
using pc::u16;
using pc::u32;
using pc::u8;
namespace ascii = pc::ascii;
namespace scan = pc::scan;

constexpr int max_entry = 600;

// DOS attribute bits of a directory entry, and the attribute the table gives
// a drive entry (the letter 'D', which has the directory bit clear).
constexpr u8 at_rdonly = 0x01, at_hidden = 0x02, at_system = 0x04, at_label = 0x08, at_direc = 0x10,
             at_arch = 0x20;
constexpr u8 at_drive = 0x44;

// BIOS shift flags as the main loop tests them.
constexpr int sh_lshift = pc::bda::shift::left_shift, sh_ctrl = pc::bda::shift::ctrl,
              sh_alt = pc::bda::shift::alt;

// Results of the command dispatchers.
constexpr int not_command = -2, need_redraw = -3;

// Colours of the grid before the background is added, and of the bars
// (blinking is off, so 9xh is a light blue background).
constexpr u8 plain_at = 0x07, dir_at = 0x0C, hidden_at = 0x0E, mark_at = 0x0F;
constexpr u8 key_at = 0x9E, label_at = 0x9F, sep_at = 0x90;
constexpr char mark_ch = char(254); // ■ between name and extension
constexpr char sep_ch = char(179);  // │

// The grid: four columns of 19 rows, cells 19 characters wide.
constexpr int grid_top = 3, grid_bottom = 21, grid_rows = 19, page_entries = 76;
constexpr int col_first = 1, col_last = 61, col_step = 20, cell_width = 19;

class quor final : public pc::crt::runtime {
  public:
    explicit quor(pc::Machine& m);

    int main(int pnum, char** pstr) override;

    // --- entry table (icount.cpp) ---
    char mname[max_entry][13] = {};
    u16 mfdate[max_entry] = {};
    u16 mftime[max_entry] = {};
    i32 mfsize[max_entry] = {};
    u8 mattrib[max_entry] = {};
    char mcho[max_entry] = {};
    int mtot = 0, mdcnt = 0, mfcnt = 0, drive_cnt = 0;

    char find_file[13] = "*.*";
    int hidden_family = 0, exe_family = 0, select_sort = 0, cho_all = 0;
    char p_path[100] = {};
    common::DRIVE drive_find[common::max_drives] = {};
    int copy_cnt_tot = 0;
    i16 sort_pos[max_entry] = {};

    void ffind();
    void isort(int tot, int dcnt, int dr_cnt);
    i32 cho_state(int file_no);
    int attr_cho_state(int file_no);
    void conver_file(char* temp, int file_no);

    // --- panel (iinit.cpp, i_disp.cpp, re_disp.cpp, icount.cpp, imem.cpp, alt_ctr.cpp) ---
    int dstart = 0, dnum = 0;
    int pos_x = col_first, pos_y = grid_top, o_pos_x = col_first, o_pos_y = grid_top;
    int chang_path = 0, up_chang = 0;
    char up_dir[13] = {};
    int back_ground = 0;
    int cho_mode = 0;
    char func_top[85] = {}, alt_top[85] = {}, ctr_top[85] = {};
    char tascr[85] = {}, tcscr[85] = {}, bascr[85] = {}, bcscr[85] = {};

    void iinit();
    void idisp();
    void re_disp(int px, int py, int opx, int opy, int attr, int start);
    void i_disp(u8 attr, const char* name, i32 size, u16 ftime, u16 fdate);
    void icount(int fcnt, int dcnt, std::uint64_t tot_byte);
    void path_disp(const char* m_path, const char* mfind_file);
    void imem(int drive);
    void disk_line(u32 total, u32 avail); // ours, public for the tests
    void pre_time_date();
    void cho_screen();
    int alt_ctr(int malt_ctr, char* bc, char* ba, char* tc, char* ta);

    // --- configuration (i_cfg.cpp) ---
    char func_file[24][50] = {}; // F2-F9, then with Alt, then with Ctrl
    int cmp_num = -1;
    char cmp_exe[100][3] = {};
    int cmp_color[100] = {};
    char act_exe[100][50] = {};
    u8 delay_time = 1;

    void i_cfg();
    void cfg_line(const char* mtemp); // ours, public for the tests
    void move_f(const char* mtemp, int mode);

    // --- start-up and main loop (ulfa.cpp) ---
    std::array<char, 4000> last_screen = {};
    int saver_min = 0, saver_sec = 0;
    int old_ran = 0, ran_count = 0;

    int iact();

    // --- routines of the commands, the launcher, the drives and the shows ---
    int alt_f(int alt_key, const char* mfile_name, int mfile_attr, i32 msize, int file_no);
    int ctr_f(int ctr_key, const char* mfile_name, unsigned mmattrib, i32 mmsize, int file_no);
    int ulfa_exe(int mkey, char* exe_path, const char* exe_file, const char* ffile, int start,
                 int px, int py, int mode);
    int exe_edit(const char* old_path, const char* ffile, int start, int px, int py);
    int disk_state(int sdisk);
    int disk_chang();
    void help_box(); // ours, public for the tests
    void screen_saver();
    void ititle();
    void ending();
    void startting(const char* msave);
    void saver2(int mode);

    // --- dialog toolkit (dialog.cpp) ---
    void str_disp(int mx, int my, const char* mdisp, const char* matt, int rcolor);
    void box_disp(int posx1, int posy1, int posx2, int posy2, const char* mtitle, int bc, int tc);
    int box_rest(const char* mem, int left, int top, int right, int bottom);
    int ask_yn(const char* title);
    void message(const char* mess_str);
    int file_edit(char* resu, const char* file_name, const char* title);
    int date_time_edit(char* resu, int mode);

    // --- critical errors (idisk.cpp) ---
    int mresu = 1; // the answer of the not-ready box: 1 retry, 0 ignore
    void handler(int errval, int ax, int bp, int si);
    void error_win(int drive);
    void disk_try(int drive);

    // --- copy, move and delete (alt_copy.cpp) ---
    int same_state = 0;
    char rename_file[13] = {};
    void copy_f(const char* mtitle, int mode, int file_no, const char* old_path,
                const char* copy_path);
    void del_f(const char* mtitle, int mode, int file_no, const char* old_path,
               const char* copy_path);
    int same_file_find(int mode, const char* copy_path, const char* copy_file, u16 mtime,
                       u16 mdate);
    int ask_same(const char* file_name);

  private:
    // The dialogs' busy count after each key while the demonstration feeds
    // them (old_ran above 3).
    void demo_pause();
    // A key as the dialogs read it: the character, or the scan code after a
    // 0 prefix; `ext` says which.
    int dialog_key(bool& ext);
    int field_key(bool& ext);

    // Cells of the text page (0-based row and column).
    void put_ch(int row, int col, char c) { vbuffer[row * 160 + col * 2] = c; }
    void put_at(int row, int col, int a) { vbuffer[row * 160 + col * 2 + 1] = char(a); }
    u8 get_at(int row, int col) { return u8(vbuffer[row * 160 + col * 2 + 1]); }
    void put_text(int row, int col, const char* s, int n);
    void put_number(int row, int last_col, u32 value, bool commas);
    void bar_row(int row, const char* chars, const char* attrs);
    void top_row(const char* chars);
    void bottom_clock_field();
    void draw_bar(int px, int py);

    int cur_index() const { return index_at(pos_x, pos_y); }
    int index_at(int px, int py) const {
        return (px + 1) / col_step * grid_rows + py - grid_top + dstart;
    }
    void i_disp_at(int i);
    void status_template(char* t);
    bool to_last_entry();
    void last_entry_cell();
    void first_cell();
    void go_home_cell();
    void reread();
    void list_dir(const char* path);
    void parent_dir(char* home_path);
    int enter_key(char* home_path);
    void cursor_key(int code);
    void next_cell();
    void slide_down();
    void space_key();
    void tree_key();
    int start_args(int pnum, char** pstr);
    void reset_idle();

    // The Alt and Ctrl commands (alt_f.cpp, ctr_f.cpp).
    void file_path(char* out, std::size_t size, const char* dir, int i);
    void clear_marks();
    bool refused(int file_no, int attr);
    int rename_f(const char* old_path, int attr, int file_no);
    int time_cmd();
    int date_cmd();
    int pattern_f();
    int tag_f();
    int print_f(const char* old_path, int attr, int file_no);
    int saver_now();
    int filter_f();
    int attr_f(const char* old_path, int attr, int file_no);

    // The Yes and No buttons of ask_yn and the not-ready box (dialog.cpp).
    void yn_first();           // the Yes and No buttons, No chosen
    void yn_buttons(bool yes); // the choice moved

    // Alt-C (mode 1), Alt-M (mode 2), Alt-D (alt_copy.cpp): the target
    // choice or the question, the engine, and the marks cleared after.
    int copy_cmd(int mode, const char* mfile_name, int mfile_attr, i32 msize, int file_no);
    int del_cmd(const char* mfile_name, int mfile_attr, i32 msize, int file_no);
    // Set by same_file_find: the copy of answer 1 takes the place of an
    // existing target (which stays until the new copy is whole).
    bool same_replace = false;

    // The copy engine (alt_copy.cpp): one file's blocks and the two bars of
    // the progress box. The totals are the operation's bytes, all of them
    // and those counted as done.
    struct copy_totals {
        i32 file_size_tot, copy_pro_tot;
    };
    enum class copied { whole, failed, full }; // how one file's copy ended
    copied block_copy(int i, const char* src, const char* dst, bool replace, copy_totals& tot);
    void fill_bar(int row, long long cells);
    void total_bar(const copy_totals& tot);

    // The screen shows (shows.cpp).
    int draw(int n);
    void set_cell(int row, int col, char c, int a);
    void blank_cell(int row, int col);
    void copy_row(int to, int from);
    void blank_row(int row);
    void row_from(int row, const char* save, int from);
    void all_attrs(int a);
    void shift_right(int row, int first, int last);
    void random_block();
    void exit_show();
    void slide_rows(const char* save);
    void dissolve(const char* save);
    void drop_rows(const char* save);
    void climb_rows(const char* save);
    void turn_rows();
    void sink_rows(const char* save);
    void blocks_show(const char* save);
    void fade_page(const char* save);
    void slide_strips(const char* save);

    pc::far_ptr<char> vbuffer;
};

// Whether a filter can travel in the restart line of the launch batch file:
// at most 12 characters, none of them a blank or a character the command
// interpreter reads as redirection, a pipe or a parameter.
bool restart_safe(const char* filter);
// A filter the list may take: restart-safe, and naming no drive or path
// (the commands act on the current directory only).
bool filter_usable(const char* filter);
// A name a file can be given in its own directory: one DOS name of up to
// eight characters, optionally a dot and up to three more, with no path,
// drive, blank or wildcard in it.
bool one_name(const char* name);
// What a rename that cannot be done says (Alt-R, and Rename at an existing
// target of a copy or move).
inline constexpr char rename_fail[] = "     Unable  To  Rename  ";

extern const pc::ProgramInfo program;

} // namespace filemgr
