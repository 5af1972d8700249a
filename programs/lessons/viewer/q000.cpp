// The directory viewer: the file manager's screen without its commands. It
// lists the directories, files and drives of the current directory in four
// columns, moves a bar over them and shows the entry under the bar on the
// status row; while Ctrl or Alt is held their bars stand in rows 0 and 24.
#include "pc/facts/scan.h"
#include "programs/common/blink.h"
#include "programs/common/drive.h"
#include "programs/lessons/kit/lesson.h"
#include "programs/lessons/kit/screen.h"
#include "programs/lessons/lessons.h"

#include <cstring>

namespace lessons {
namespace {

using namespace viewer;
using pc::crt::FA_ARCH, pc::crt::FA_DIREC, pc::crt::FA_HIDDEN, pc::crt::FA_RDONLY,
    pc::crt::FA_SYSTEM;

// Reads the current directory and the drives into one table, draws it in four columns of nineteen
// and moves a bar over it until Esc. The table is a set of parallel arrays sharing one index, and
// the bar's screen place is turned back into that index to fill the status row. The screen itself
// holds the list colours: the bar is made by swapping the nibbles of the attributes found there,
// so the list must be drawn before the bar.
constexpr int max_entries = 600;
// Stored where a file has its DOS attributes. Its value, 0x44, lacks the directory bit 0x10, so
// code that tells the kinds apart has to test for this mark itself.
constexpr char drive_mark = 'D'; // attribute byte of a drive entry
constexpr int page_entries = 76;
constexpr int rows_shown = 19;
constexpr char a_dir = 0x04;
constexpr char a_file = 0x07;

class program final : public lesson {
  public:
    using lesson::lesson;

  protected:
    int main(int, char**) override {
        vbuffer = MK_FP(0xB800, 0);
        // pos_x is the screen column where a field starts (1, 21, 41 or 61), while pos_y is a row
        // of the list from 1 to 19.
        int pos_x = 1, pos_y = 1, opos_x = 1, opos_y = 1, dstart = 0;
        int file_no = 0, mkey = 0, state = 0, old_state = 0;
        char_dispT = key_row();
        char_dispB = status_row();
        char_dispAT = key_row_alt();
        char_dispAB = alt_bar();
        char_dispCT = key_row_ctrl();
        char_dispCB = ctrl_bar();

        clrscr();
        blink_remove();
        screen_disp(*this);
        mem_disp(*this);
        const int mtot = file_find();
        // Set before the first file_form, which compares its index with this to recognise an empty
        // table.
        last_entry = mtot;
        file_list_disp(mtot);
        // With the old and new place equal nothing is restored; the first field is only reversed.
        revers_disp(1, 1, 1, 1, 0);
        file_form(0);

        while (mkey != pc::ascii::esc) {
            // The held keys are polled here because pressing Ctrl or Alt alone gives getch nothing
            // to return.
            while (!kbhit()) {
                if (!(state & (ctrl_key | alt_key))) time_date_disp(*this);
                state = key_state(*this);
                tb_chang(state, old_state, file_no);
                // Once the keys are released, the entry's fields are written again, because the
                // Ctrl and Alt bars share row 24 with them.
                if (!(state & (ctrl_key | alt_key)) && state != old_state) file_form(file_no);
                old_state = state;
            }
            mkey = getch();
            if (mkey == 0) mkey = getch();

            move(mkey, pos_x, pos_y, mtot);
            // A move past the last entry is taken back. With mtot 39, column 41 and row 3 give 2 *
            // 19 + 2 = 40, so the bar stays where it was. move can therefore propose a place
            // without checking that an entry is there.
            if ((pos_x - 1) / 20 * 19 + pos_y - 1 > mtot) {
                pos_x = opos_x;
                pos_y = opos_y;
            }
            file_no = (pos_x - 1) / 20 * 19 + dstart + pos_y - 1;
            file_form(file_no);
            // Reversing the same field twice would swap its colours back and make the bar vanish,
            // so it is redrawn only after a real move.
            if (pos_x != opos_x || pos_y != opos_y) {
                revers_disp(pos_x, pos_y, opos_x, opos_y, dstart);
                opos_x = pos_x;
                opos_y = pos_y;
            }
        }
        blink_state();
        return 0;
    }

  private:
    // The codes match as scan codes and as the characters of the same value.
    static void move(int mkey, int& pos_x, int& pos_y, int mtot) {
        switch (mkey) {
        case pc::scan::home:
            pos_x = 1;
            break;
        case pc::scan::end:
            pos_x = 61;
            break;
        case pc::scan::pgup:
            pos_y = 1;
            break;
        case pc::scan::pgdn:
            pos_y = 19;
            break;
        case pc::scan::up:
            if (pos_y > 1)
                --pos_y;
            else if (pos_x > 1)
                pos_x -= 20, pos_y = 19;
            break;
        case pc::scan::down:
            if (pos_y < 19)
                ++pos_y;
            else if (pos_x < 61)
                pos_x += 20, pos_y = 1;
            break;
        case pc::scan::left:
            if (pos_x > 1)
                pos_x -= 20;
            else if (pos_y > 1)
                --pos_y;
            break;
        case pc::scan::right: // down the column when nothing stands to the right
            // The neighbour in the last column has index 3 * 19 + pos_y - 1, which is 56 + pos_y.
            // In row 5 that is 61, so with mtot 60 the bar goes down instead.
            if (pos_x == 61 || (pos_x == 41 && 56 + pos_y > mtot)) {
                if (pos_y < 19)
                    ++pos_y;
                else if (pos_x == 41)
                    pos_x = 61, pos_y = 1;
            } else {
                pos_x += 20;
            }
            break;
        default:
            break;
        }
    }

    // Directories first ("." left out), then the files, then the drives.
    // The table keeps room for every drive letter; directories and files
    // beyond it are counted on the disk line but not listed.
    int file_find() {
        // Returns the index of the last entry, not the count: -1 stands for an empty table. The
        // three passes share n, which gives the list its order.
        ffblk ff{};
        int n = 0, dcnt = 0, fcnt = 0;
        unsigned long bytes = 0;
        // Holding back one slot per possible drive lets the drive loop below store without a
        // bounds check.
        constexpr int room = max_entries - common::max_drives;

        for (int done = findfirst("*.*", &ff, FA_DIREC); !done; done = findnext(&ff)) {
            // A search with FA_DIREC also returns ordinary files, so these are dropped here and
            // collected by the second search.
            if (!(ff.ff_attrib & FA_DIREC) || std::strcmp(ff.ff_name, ".") == 0) continue;
            ++dcnt;
            if (n >= room) continue;
            store(n, ff);
            std::strcpy(mname[n], ff.ff_name);
            ++n;
        }
        for (int done = findfirst("*.*", &ff, FA_RDONLY | FA_HIDDEN | FA_SYSTEM); !done;
             done = findnext(&ff)) {
            ++fcnt;
            bytes += static_cast<unsigned long>(ff.ff_fsize);
            if (n >= room) continue;
            store(n, ff);
            // The name is spread over twelve cells with the extension at 9: README.TXT becomes
            // README, three blanks, TXT. file_colour relies on this fixed place.
            std::memset(mname[n], ' ', 12);
            mname[n][12] = 0;
            for (int i = 0, j = 0; ff.ff_name[i] && j < 12; ++i) {
                if (ff.ff_name[i] == '.')
                    j = 9;
                else
                    mname[n][j++] = ff.ff_name[i];
            }
            ++n;
        }
        common::DRIVE drive_find[common::max_drives];
        const int drive_tot = common::maxiDrive(*this, drive_find);
        for (int i = 0; i < drive_tot; ++i) {
            if (!(drive_find[i].attrib & common::drive_present)) continue;
            // Drives reuse the file fields: mfsize holds the drive number and mftime the flag
            // word, and file_form reads them back that way. Drive 2 shows as [-C-].
            std::strcpy(mname[n], "[- -]");
            mname[n][2] = char('A' + drive_find[i].drive);
            mattrib[n] = drive_mark;
            mfsize[n] = drive_find[i].drive;
            mftime[n] = pc::i16(drive_find[i].attrib);
            ++n;
        }
        number_at(*this, 23, 4, unsigned(fcnt), false);
        number_at(*this, 23, 14, unsigned(dcnt), false);
        number_at(*this, 23, 31, bytes, true);
        return n - 1;
    }

    void store(int n, const ffblk& ff) {
        mattrib[n] = ff.ff_attrib;
        mftime[n] = ff.ff_ftime;
        mfdate[n] = ff.ff_fdate;
        mfsize[n] = ff.ff_fsize;
    }

    bool is_file(int k) const { return mattrib[k] != drive_mark && !(mattrib[k] & FA_DIREC); }

    // Meant for file entries only, since directory and drive names are not padded to put an
    // extension at offset 9.
    char file_colour(int k) const {
        static const struct {
            const char* ext;
            char colour;
        } table[] = {{"EXE", 10}, {"COM", 11}, {"BAT", 14}, {"LZH", 13},
                     {"ZIP", 13}, {"ARJ", 13}, {"CCC", 2},  {"TTT", 6}};
        for (const auto& e : table)
            if (std::memcmp(mname[k] + 9, e.ext, 3) == 0) return e.colour;
        return a_file;
    }

    void cell(int row, int col, char c, char a) {
        vbuffer[row * 160 + col * 2] = c;
        vbuffer[row * 160 + col * 2 + 1] = a;
    }
    void attr(int row, int col, char a) { vbuffer[row * 160 + col * 2 + 1] = a; }
    char attr_at(int row, int col) { return vbuffer[row * 160 + col * 2 + 1]; }

    void file_list_disp(int mtot) {
        for (int k = 0; k < page_entries && start_file + k <= mtot; ++k) {
            const int e = start_file + k;
            // Entries run down a column before the next one starts: k = 40 lands in row 5, column
            // 41.
            const int row = 3 + k % rows_shown, col = 1 + 20 * (k / rows_shown);
            const bool file = is_file(e);
            const char c = file ? file_colour(e) : a_dir;
            // Blanks with their colours go down first; the text that follows writes characters
            // only. In a file's field the last six cells take the plain colour, for the size.
            for (int i = 0; i < 19; ++i)
                cell(row, col + i, ' ', file && i > 12 ? a_file : c);
            for (int i = 0; mname[e][i]; ++i)
                vbuffer[row * 160 + (col + i) * 2] = mname[e][i];
            if (mattrib[e] != drive_mark && (mattrib[e] & FA_DIREC)) {
                for (int i = 0; i < 5; ++i)
                    vbuffer[row * 160 + (col + 13 + i) * 2] = "[Dir]"[i];
            } else if (file) {
                char digits[12];
                int n = 0;
                unsigned long v = static_cast<unsigned long>(mfsize[e]);
                do
                    digits[n++] = char('0' + v % 10), v /= 10;
                while (v && n < 12);
                // The digits were produced lowest first, so they are laid from the right edge
                // leftwards: 1234 fills cells 15 to 18 of the field.
                for (int i = 0; i < n && 18 - i >= 0; ++i)
                    vbuffer[row * 160 + (col + 18 - i) * 2] = digits[i];
            }
        }
    }

    // The old field gets its list colours back (the bar's background is the
    // name colour), the new one its first cell's colour with the nibbles
    // swapped: the name colour as background, black text.
    void revers_disp(int pos_x, int pos_y, int opos_x, int opos_y, int dstart) {
        if (pos_x != opos_x || pos_y != opos_y) {
            const int row = opos_y + 2;
            const int k = (opos_x - 1) / 20 * 19 + dstart + opos_y - 1;
            // The bar keeps the name colour in its high nibble: 0x0A was turned into 0xA0, and
            // shifting gives 0x0A again. The size cells lost their own colour under the bar, so
            // is_file decides where a_file goes back.
            const char c = char((pc::u8(attr_at(row, opos_x + 1)) >> 4) & 0x0F);
            for (int i = 0; i < 19; ++i)
                attr(row, opos_x + i, is_file(k) && i > 12 ? a_file : c);
        }
        const int row = pos_y + 2;
        // The unsigned cast keeps the right shift from dragging in sign bits when the attribute is
        // 0x80 or more.
        const pc::u8 a = pc::u8(attr_at(row, pos_x));
        const char swapped = char(((a & 0x0F) << 4) | (a >> 4));
        for (int i = 0; i < 19; ++i)
            attr(row, pos_x + i, swapped);
    }

    void put(int col, const char* text) {
        for (int i = 0; text[i]; ++i)
            vbuffer[24 * 160 + (col + i) * 2] = text[i];
    }

    // All four fields are blanked first, because some kinds of entry fill only part of them and
    // the previous entry's text would remain. Only characters are written, so the row keeps its
    // colours.
    void file_form(int file_no) {
        char buf[10];
        put(0, "         ");
        put(10, "        ");
        put(19, "     ");
        put(25, "    ");
        // An empty table (no entry and no drive DOS lists) has no fields.
        if (file_no > last_entry) return;
        // buf receives the attribute letters only when the result is 0, and only that branch
        // prints it.
        const int kind = attrib_f(mattrib[file_no], buf);
        if (kind == 2) {
            put(0, "Drive :  ");
            vbuffer[24 * 160 + 6 * 2] = char('A' + mfsize[file_no]);
            if (mftime[file_no] & common::drive_network) put(10, " CD-ROM ");
        } else if (kind == 1) {
            if (std::strcmp(mname[file_no], "..") == 0) {
                put(0, "Up-Dir   ");
                return;
            }
            put(0, "Directory");
            date_time(file_no);
        } else {
            put(25, buf);
            date_time(file_no);
            // Nine cells hold sizes below 1,000,000,000 bytes; larger ones
            // read in kilobytes with a K in the last cell.
            const unsigned long size = static_cast<unsigned long>(mfsize[file_no]);
            if (size < 1'000'000'000ul) {
                number_at(*this, 24, 8, size, false);
            } else {
                // For example 2,000,000,000 bytes read as 1953125K.
                number_at(*this, 24, 7, size / 1024, false);
                put(8, "K");
            }
        }
    }

    void date_time(int file_no) {
        char buf[10];
        date_f(unsigned(mfdate[file_no]), buf);
        put(10, buf);
        fime_f(unsigned(mftime[file_no]), buf);
        put(19, buf);
    }

    // Returns 2 for a drive, 1 for a directory and 0 for a file. The buffer needs five bytes and
    // is left untouched for the first two.
    static int attrib_f(char mattr, char* matt_disp) {
        if (mattr == drive_mark) return 2;
        if (mattr & FA_DIREC) return 1;
        std::strcpy(matt_disp, "....");
        if (mattr & FA_ARCH)
            matt_disp[0] = 'A';
        else if (mattr & FA_SYSTEM)
            matt_disp[1] = 'S';
        else if (mattr & FA_HIDDEN)
            matt_disp[2] = 'H';
        else if (mattr & FA_RDONLY)
            matt_disp[3] = 'R';
        return 0;
    }

    // Writes exactly two digits and no terminator, so the callers copy a template first and keep
    // its separators and its final null.
    static void two(char* at, unsigned v) {
        at[0] = char('0' + v / 10 % 10);
        at[1] = char('0' + v % 10);
    }

    static void fime_f(unsigned mftime, char* mtime_disp) {
        std::strcpy(mtime_disp, "  :  ");
        // A DOS time packs hours from bit 11 and minutes from bit 5: 0x6DA0 gives 13:45.
        two(mtime_disp, (mftime >> 11) & 0x1F);
        two(mtime_disp + 3, (mftime >> 5) & 0x3F);
    }

    static void date_f(unsigned mfdate, char* mdate_disp) {
        std::strcpy(mdate_disp, "  -  -  ");
        // The year is counted from 1980: a stored 44 means 2024 and prints as 24.
        two(mdate_disp, (((mfdate >> 9) & 0x7F) + 1980) % 100);
        two(mdate_disp + 3, (mfdate >> 5) & 0x0F);
        two(mdate_disp + 6, mfdate & 0x1F);
    }

    void tb_chang(int state, int old_state, int /*file_no*/) {
        // Both sets list their bars in the same order: plain, Alt, Ctrl. They point at members
        // that main fills before its loop.
        const bar_set top{&char_dispT, &char_dispAT, &char_dispCT};
        const bar_set bottom{&char_dispB, &char_dispAB, &char_dispCB};
        viewer::tb_chang(*this, state, old_state, &top, bottom);
    }

    pc::far_ptr<char> vbuffer;
    // Twelve characters and the null, enough for an 8.3 name with its dot.
    char mname[max_entries][13] = {};
    long mfdate[max_entries] = {};
    long mftime[max_entries] = {};
    long mfsize[max_entries] = {};
    char mattrib[max_entries] = {};
    const int start_file = 0;
    int last_entry = -1; // index of the last entry of the table
    bar char_dispT, char_dispB, char_dispAT, char_dispAB, char_dispCT, char_dispCB;
};

} // namespace

const pc::ProgramInfo q000{"q000", "the directory viewer", pc::make_program<program>};

} // namespace lessons
