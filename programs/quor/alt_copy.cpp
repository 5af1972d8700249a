// The Alt commands that copy, move and delete the marked files: choosing
// the target directory (drive picker, the tree program "r.exe 1", the BIOS
// keyboard buffer), the copy engine with its progress box, the question on
// an existing target, and the delete engine.
//
// The user's files come first: a copy goes through the run time's safe copy
// (a temporary file beside the target, put in its place only when whole),
// a move removes its source only after a whole copy, a file met with itself
// under another name is left alone, and a failed copy leaves no partial
// file and an existing target as it was.
#include "programs/quor/quor.h"

#include "pc/facts/bda.h"
#include "programs/common/kbuffer.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <vector>

namespace filemgr {

namespace {
constexpr int box_at = 0x6F, title_at = 0xF0, same_at = 0x5F, same_hot_at = 0x5E, button_at = 0x07;
constexpr int hot_colour = 14;
constexpr u8 empty_ch = 176, empty_at = 0x07, full_ch = 219, full_at = 0x0E;
constexpr int bar_col = 20, bar_cells = 40;
constexpr u32 demo_count = 2'000'000, end_count = 20'000;

constexpr std::size_t block = 2048, blocks_per_read = 10, transfer = block * blocks_per_read;
constexpr int find_files = 0x07; // read-only, hidden and system files too
constexpr u8 copied_attribs = at_rdonly | at_hidden | at_system | at_arch;

// Answers of the existing-target check and the prompt.
constexpr int st_none = 0, st_over = 1, st_all = 2, st_skip_all = 3, st_skip = 4, st_rename = 5,
              st_newer = 6, st_stop = 7;

constexpr const char* copy_title = "                  COPY                ";
constexpr const char* move_title = "                  MOVE                ";
constexpr const char* del_title = "                 DELETE               ";

constexpr const char* cannot_copy = "     Unable  To  Copy  ";
constexpr const char* cannot_delete = "     Unable  To  Delete  ";
constexpr const char* dir_in_way = "  A  Directory  Has  That  Name  ";
constexpr const char* disk_full = "     Target  Disk  Full  ";
constexpr const char* name_taken = "     Name  Already  Exists  ";

// `dir`, a backslash unless it ends in one, and `name`; false when the
// whole does not fit DOS's 100-byte path buffers.
bool join(char* out, const char* dir, const char* name) {
    const std::size_t n = std::strlen(dir);
    const char* sep = n && dir[n - 1] == '\\' ? "" : "\\";
    return std::snprintf(out, 100, "%s%s%s", dir, sep, name) < 100;
}
} // namespace

// Alt-C and Alt-M. A cancel anywhere in the choice puts screen, drive and
// directory back and leaves the marks.
int quor::copy_cmd(int mode, const char*, int mfile_attr, i32, int file_no) {
    if (refused(file_no, mfile_attr)) return -1;
    char old_path[100];
    getcwd(old_path, sizeof old_path);
    std::vector<char> screen(4000);
    gettext(1, 1, 80, 25, screen.data());
    const int drive = getdisk();
    if (disk_chang() == ascii::esc) {
        puttext(1, 1, 80, 25, screen.data());
        return -1;
    }
    system("r.exe 1");
    const bool accepted =
        peek(pc::bda::segment, pc::bda::kbd_head) == peek(pc::bda::segment, pc::bda::kbd_tail);
    if (!accepted) {
        common::clsbuffer(*this);
        disk_state(drive);
        chdir(old_path);
        puttext(1, 1, 80, 25, screen.data());
        return -1;
    }
    char copy_path[100];
    getcwd(copy_path, sizeof copy_path);
    disk_state(drive);
    chdir(old_path);
    puttext(1, 1, 80, 25, screen.data());
    copy_f(mode == 1 ? copy_title : move_title, mode, file_no, old_path, copy_path);
    clear_marks();
    if (mode == 2) chdir(old_path);
    return 1;
}

// Alt-D. The marks are cleared whatever the answer.
int quor::del_cmd(const char*, int mfile_attr, i32, int file_no) {
    if (refused(file_no, mfile_attr)) return -1;
    char old_path[100];
    getcwd(old_path, sizeof old_path);
    if (ask_yn("  DELETE  Seleted  files ") == 1)
        del_f(del_title, 5, file_no, old_path, "");
    clear_marks();
    return 1;
}

void quor::copy_f(const char* mtitle, int mode, int file_no, const char* old_path,
                  const char* copy_path) {
    same_state = st_none;
    std::vector<char> save(1248);
    gettext(17, 8, 64, 20, save.data());
    box_disp(8, 17, 19, 63, mtitle, box_at, title_at);

    auto bar_empty = [&](int row) {
        for (int c = 0; c < bar_cells; ++c) {
            put_ch(row, bar_col + c, char(empty_ch));
            put_at(row, bar_col + c, empty_at);
        }
    };
    // A number behind ten blanks, written right to left from column 53,
    // with a comma before every fourth cell that takes a digit.
    auto number_field = [&](int row, i32 value) {
        char text[24];
        std::snprintf(text, sizeof text, "          %ld", long(value));
        int col = 53, pos = 1;
        for (int k = int(std::strlen(text)) - 1; k >= 0; --k) {
            if (pos % 4 == 0 && text[k] != ' ') {
                put_ch(row, col--, ',');
                ++pos;
            }
            put_ch(row, col--, text[k]);
            ++pos;
        }
    };

    bar_empty(13);
    bar_empty(16);
    put_text(12, 55, "Bytes", 5);
    put_text(15, 55, "Bytes", 5);

    // The line ends in the cell after its text (str_disp writes the
    // terminator), so 43 characters fit inside the frame: a longer target
    // keeps its tail.
    char to[100];
    std::snprintf(to, sizeof to, "To %s", copy_path);
    if (std::strlen(to) > 43)
        std::snprintf(to, sizeof to, "To ...%s", copy_path + std::strlen(copy_path) - 37);
    const int tlen = int(std::strlen(to));
    str_disp(17 + (46 - tlen) / 2, 11, to, "11111111111111111111111111111111111111111111",
             hot_colour);

    copy_cnt_tot = 0;
    const i32 file_size_tot = cho_state(file_no);
    if (file_size_tot < 0) {
        puttext(17, 8, 64, 20, save.data());
        return;
    }
    number_field(15, file_size_tot);
    copy_totals tot{file_size_tot, 0};
    int copy_cnt = 0;
    auto close_box = [&] { puttext(17, 8, 64, 20, save.data()); };

    for (int i = mdcnt; i < mtot - drive_cnt; ++i) {
        if (mcho[i] != '1') continue;
        ++copy_cnt;
        bar_empty(13);
        char name[13], src[100], dst[100];
        conver_file(name, i);
        const bool fits = join(src, old_path, name) && join(dst, copy_path, name);
        for (int c = 20; c <= 32; ++c)
            put_ch(12, c, ' ');
        put_text(12, 20, name, int(std::strlen(name)));
        number_field(12, mfsize[i]);
        char count[24];
        const int cn = std::snprintf(count, sizeof count, "<%d/%d>", copy_cnt, copy_cnt_tot);
        put_text(15, 20, count, cn);

        int answer = fits ? same_file_find(mode, copy_path, name, mftime[i], mfdate[i]) : 0;
        if (same_state == st_stop) {
            close_box();
            return;
        }
        if (!fits) {
            message(cannot_copy);
            close_box();
            return;
        }
        if (mode == 2 && std::toupper(u8(copy_path[0])) != std::toupper(u8(old_path[0]))) mode = 3;
        if (answer == 2) {
            if (!join(dst, copy_path, rename_file))
                answer = 0;
            else
                answer = 1;
        }
        // A directory of the target's name can take no file: the copy and
        // the move alike say so, leave the source and go on with the next.
        if (answer == 1) {
            ffblk d;
            if (findfirst(dst, &d, find_files | at_direc) == 0 && (d.ff_attrib & at_direc)) {
                message(dir_in_way);
                answer = 0;
            }
        }
        const bool replace = answer == 1 && same_replace;
        if ((mode == 1 || mode == 3) && answer == 1) {
            const copied how = block_copy(i, src, dst, replace, tot);
            if (how != copied::whole) {
                message(how == copied::full ? disk_full : cannot_copy);
                close_box();
                return;
            }
            if (mode == 3) remove(src);
        } else if (mode == 2 && answer == 1) {
            copy_opts o;
            o.replace = replace;
            movefile(src, dst, o);
            tot.copy_pro_tot += mfsize[i];
        }
        fill_bar(13, bar_cells);
        total_bar(tot);
    }
    fill_bar(16, bar_cells);
    busy(end_count);
    busy(end_count);
    close_box();
}

void quor::fill_bar(int row, long long cells) {
    for (int c = 0; c < cells && c < bar_cells; ++c) {
        put_ch(row, bar_col + c, char(full_ch));
        put_at(row, bar_col + c, full_at);
    }
}

void quor::total_bar(const copy_totals& tot) {
    fill_bar(16, 40LL * (tot.copy_pro_tot + 1) / (static_cast<long long>(tot.file_size_tot) + 1));
}

// One file: the blocks, the stamp and the attributes, through the run
// time's safe copy: the new copy is written under a temporary name
// beside the target and takes the target's place only when it is whole,
// closed and as long as the source, so a full disk, a write fault or an
// interrupted run leave an existing target as it was. The bars follow
// the size the list recorded.
quor::copied quor::block_copy(int i, const char* src, const char* dst, bool replace,
                              copy_totals& tot) {
    const i32 size = mfsize[i];
    int blocks = 0;
    const u16 t = mftime[i], d = mfdate[i];
    ftime stamp;
    stamp.ft_tsec = t & 0x1F;
    stamp.ft_min = (t >> 5) & 0x3F;
    stamp.ft_hour = t >> 11;
    stamp.ft_day = d & 0x1F;
    stamp.ft_month = (d >> 5) & 0x0F;
    stamp.ft_year = d >> 9;
    copy_opts o;
    o.replace = replace;
    o.block = unsigned(transfer);
    o.stamp = &stamp;
    o.attrib = mattrib[i] & copied_attribs;
    o.progress = [&](unsigned got) {
        const i32 remaining = size - i32(transfer) * blocks;
        if (remaining > i32(transfer)) {
            tot.copy_pro_tot += i32(transfer);
            fill_bar(13, 40LL * (static_cast<long long>(transfer) * (blocks + 1) + 1) /
                             (static_cast<long long>(size) + 1));
        } else {
            tot.copy_pro_tot += remaining > 0 ? remaining : 0;
            fill_bar(13, bar_cells);
        }
        total_bar(tot);
        if (got == transfer) ++blocks;
    };
    if (copyfile(src, dst, o) == 0) return copied::whole;
    return _doserrno == int(pc::dos::DosError::disk_full) ? copied::full : copied::failed;
}

// The target's drive and directory are made current for the search and
// given back after it. A target directory that cannot be reached (the drive
// given up in the not-ready box, or the directory gone) stops the operation.
// Nothing is removed here: an answer that replaces the existing target sets
// `same_replace`, and the copy takes the target's place only once it is
// whole. A file that meets itself (the same host file through another
// name, a link or a second drive letter) is never copied onto itself.
int quor::same_file_find(int, const char* copy_path, const char* copy_file, u16 mtime, u16 mdate) {
    char target[100], here[100], itself[100];
    join(target, copy_path, copy_file);
    getcwd(here, sizeof here);
    const int drive = getdisk();
    same_replace = false;
    auto back = [&] {
        disk_state(drive);
        chdir(here);
    };
    if (disk_state(std::toupper(u8(copy_path[0])) - 'A') == 0) {
        same_state = st_stop;
        back();
        return 0;
    }
    if (chdir(copy_path) != 0) {
        back();
        message(cannot_copy);
        same_state = st_stop;
        return 0;
    }
    ffblk f;
    int answer = 1;
    if (findfirst(copy_file, &f, find_files) == 0) {
        // The source is in the directory that was current; when the two
        // cannot be told apart they count as one.
        const bool self = !join(itself, here, copy_file) || samefile(itself, target) != 0;
        if (same_state == st_none) {
            same_state = ask_same(copy_file);
            if (same_state == 0) same_state = st_stop;
        }
        switch (same_state) {
        case st_over:
        case st_all:
            answer = self ? 0 : 1;
            same_replace = !self;
            break;
        case st_skip_all:
        case st_skip:
            answer = 0;
            break;
        case st_rename:
            if (file_edit(rename_file, copy_file, "     RENAME      ") == -1) {
                same_state = st_stop;
            } else if (std::strcmp(rename_file, copy_file) == 0) {
                answer = 0;
            } else if (!one_name(rename_file)) {
                // One name in the chosen target, never a path out of it.
                message(rename_fail);
                answer = 0;
            } else if (ffblk g; findfirst(rename_file, &g, find_files | at_direc) == 0) {
                // The new name must not replace another file of the target.
                message(name_taken);
                answer = 0;
            } else {
                answer = 2;
            }
            break;
        case st_newer: {
            const bool newer = mdate > f.ff_fdate || (mdate == f.ff_fdate && mtime > f.ff_ftime);
            // The older target gives way to the new copy (a move within the
            // drive takes its place in one step).
            answer = newer && !self ? 1 : 0;
            same_replace = answer == 1;
            break;
        }
        default:
            break;
        }
        if (same_state != st_all && same_state != st_skip_all && same_state != st_stop)
            same_state = st_none;
    }
    back();
    return answer;
}

int quor::ask_same(const char* file_name) {
    std::vector<char> save(952);
    gettext(8, 18, 75, 24, save.data());
    char title[80];
    std::snprintf(title, sizeof title, "          %s already  exist  choice  action ?", file_name);
    box_disp(18, 8, 23, 74, title, same_at, title_at);
    static constexpr const char* labels[6] = {"OverWrite", "   All   ", "sKip_all ",
                                              "  Skip   ", " Rename  ", "  Newer  "};
    const char* yell = "031212";
    for (int k = 1; k <= 6; ++k) {
        char mask[10] = "         ";
        mask[yell[k - 1] - '0'] = '1';
        str_disp(10 * k + 2, 21, labels[k - 1], mask, hot_colour);
    }
    auto paint = [&](int k, bool chosen) {
        for (int c = 0; c < 9; ++c)
            put_at(21, 10 * k + 2 + c, chosen ? button_at : same_at);
        if (!chosen) put_at(21, 10 * k + 2 + (yell[k - 1] - '0'), same_hot_at);
    };
    int sel = 1;
    paint(sel, true);
    int answer;
    for (;;) {
        int key = getch();
        bool ext = key == 0;
        if (ext) key = getch();
        if (old_ran > 3) {
            busy(demo_count);
            ext = true;
        }
        const int old = sel;
        if (key == ascii::enter) {
            answer = sel;
            break;
        }
        if (key == ascii::esc) {
            answer = 0;
            break;
        }
        if (ext) {
            if (key == scan::left) sel = sel == 1 ? 6 : sel - 1;
            if (key == scan::right) sel = sel == 6 ? 1 : sel + 1;
        } else {
            const char* hot = "oaksrn";
            if (const char* p = std::strchr(hot, std::tolower(key)); p && *p)
                sel = int(p - hot) + 1;
        }
        paint(old, false);
        paint(sel, true);
    }
    puttext(8, 18, 75, 24, save.data());
    return answer;
}

// Special files (read-only, hidden, system) are asked about one by one; a
// file that DOS then refuses to remove gets its attributes back. A failed
// remove shows a message, since a delete that says nothing would pass for
// one that worked.
void quor::del_f(const char* mtitle, int, int file_no, const char* old_path, const char*) {
    std::vector<char> save(960);
    gettext(17, 8, 64, 17, save.data());
    box_disp(8, 17, 16, 63, mtitle, box_at, title_at);
    for (int c = 0; c < bar_cells; ++c) {
        put_ch(13, bar_col + c, char(empty_ch));
        put_at(13, bar_col + c, empty_at);
    }
    auto bar_fill = [&](int cells) {
        for (int c = 0; c < cells && c < bar_cells; ++c) {
            put_ch(13, bar_col + c, char(full_ch));
            put_at(13, bar_col + c, full_at);
        }
    };
    copy_cnt_tot = 0;
    const i32 file_size_tot = cho_state(file_no);
    double done = 0;
    for (int i = mdcnt; i < mtot - drive_cnt && file_size_tot >= 0; ++i) {
        if (mcho[i] != '1') continue;
        char name[13], path[100];
        conver_file(name, i);
        const bool fits = join(path, old_path, name);
        for (int c = 20; c <= 32; ++c)
            put_ch(12, c, ' ');
        put_text(12, 20, name, int(std::strlen(name)));
        const u8 a = mattrib[i];
        const char field[4] = {a & at_arch ? 'A' : '_', a & at_rdonly ? 'R' : '_',
                               a & at_hidden ? 'H' : '_', a & at_system ? 'S' : '_'};
        put_text(12, 56, field, 4);
        bar_fill(int((done + 1) / (double(file_size_tot) + 1) * bar_cells));
        // A file that cannot be removed (a read-only drive, a file the
        // host refuses) is said so, and the next one is taken.
        if (!fits) {
            message(cannot_delete);
        } else if (a & (at_rdonly | at_hidden | at_system)) {
            if (ask_yn(" Special file Delete ? ") == 1) {
                const int before = _chmod(path, 0);
                _chmod(path, 1, at_arch);
                if (remove(path) != 0) {
                    if (before != -1) _chmod(path, 1, before);
                    message(cannot_delete);
                }
            }
        } else if (remove(path) != 0) {
            message(cannot_delete);
        }
        done += double(u32(mfsize[i]));
    }
    bar_fill(bar_cells);
    busy(end_count);
    busy(end_count);
    puttext(17, 8, 64, 17, save.data());
}

} // namespace filemgr
