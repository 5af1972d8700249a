// Drive selection: making a drive current with the critical-error question,
// and the drive picker.
#include "programs/quor/quor.h"

#include <cstring>
#include <vector>

namespace filemgr {

namespace {
constexpr int box_at = 0x6F, title_at = 0xF0, bar_at = 0x0E;
constexpr int hot_colour = 14;
constexpr u32 demo_count = 2'000'000;

// The picker's letter list.
constexpr int max_listed = 10;
} // namespace

// DOS reads a drive's current directory from the drive itself, so the probe
// is where a drive that is not ready raises its critical error; the handler
// answers inside that call and leaves its choice in `mresu`.
int quor::disk_state(int sdisk) {
    mresu = 1;
    const int old = getdisk();
    harderr([this](int errval, int ax, int bp, int si) { handler(errval, ax, bp, si); });
    setdisk(sdisk);
    char probe[100];
    getcwd(probe, sizeof probe);
    if (mresu == 0) {
        setdisk(old);
        getcwd(probe, sizeof probe);
    }
    return mresu;
}

// Every critical error gets the same question, whatever the error and the
// device; AL names the drive.
void quor::handler(int, int ax, int, int) {
    error_win(ax & 0xFF);
    hardresume(mresu);
}

void quor::error_win(int drive) {
    disk_try(drive);
}

void quor::disk_try(int drive) {
    char title[80];
    std::strcpy(title, "  Not ready in drive  :  Yes(retry)/No(ignore) ");
    title[21] = char('A' + drive);
    std::vector<char> save(std::size_t(52 * 7 * 2));
    gettext(15, 8, 66, 14, save.data());
    box_disp(8, 15, 13, 65, title, box_at, title_at);
    yn_first();
    mresu = 0;
    for (;;) {
        int key = getch();
        if (key == 0) key = getch();
        if (key == ascii::enter) break;
        if (key == ascii::esc) {
            mresu = 0;
            break;
        }
        if (key == scan::left || key == 'Y' || key == 'y') {
            yn_buttons(true);
            mresu = 1;
        } else if (key == scan::right || key == 'N' || key == 'n') {
            yn_buttons(false);
            mresu = 0;
        }
    }
    puttext(15, 8, 66, 14, save.data());
}

// The listed drives are those the current-directory table marks present,
// in table order; the box has room for ten. With no drive to offer the
// picker does not open and answers as if left with Esc. The count stays
// local: the entry table's drive count bounds the file range of the copy
// that follows.
int quor::disk_chang() {
    common::DRIVE found[common::max_drives] = {};
    const int drive_tot = common::maxiDrive(*this, found);
    char disk_chr[max_listed];
    int n = 0;
    for (int k = 0; k < drive_tot && k < common::max_drives && n < max_listed; ++k)
        if (found[k].attrib & common::drive_present) disk_chr[n++] = char('A' + found[k].drive);
    if (n == 0) return ascii::esc;

    std::vector<char> save(std::size_t((n + 6) * 36));
    gettext(32, 8, 49, n + 13, save.data());
    box_disp(8, 32, n + 12, 48, "     Disk   ", box_at, title_at);
    for (int j = 0; j < n; ++j) {
        char text[] = "  [- :-]  ";
        text[4] = disk_chr[j];
        str_disp(35, 11 + j, text, "    1     ", hot_colour);
    }
    int pos = 0;
    for (int c = 35; c <= 44; ++c)
        put_at(11 + pos, c, bar_at);
    int key;
    for (;;) {
        key = getch();
        if (key == 0) key = getch();
        if (old_ran > 3) busy(demo_count);
        if (key == ascii::enter || key == ascii::esc) break;
        const int old = pos;
        if ((key == scan::up || key == scan::left) && pos > 0) --pos;
        if ((key == scan::right || key == scan::down) && pos < n - 1) ++pos;
        for (int c = 35; c <= 44; ++c)
            put_at(11 + old, c, box_at);
        for (int c = 35; c <= 44; ++c)
            put_at(11 + pos, c, bar_at);
    }
    puttext(32, 8, 49, n + 13, save.data());
    if (key == ascii::esc) return ascii::esc;
    return disk_state(disk_chr[pos] - 'A') == 0 ? ascii::esc : ascii::enter;
}

} // namespace filemgr
