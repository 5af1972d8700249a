#include "programs/common/drive.h"

namespace common {

namespace {
constexpr int dos_int = 0x21;
constexpr pc::u8 get_version = 0x30;   // AL major, AH minor
constexpr pc::u8 list_of_lists = 0x52; // ES:BX the list

// Where the list keeps the number of drive letters and the far pointer to
// the current-directory table: DOS 3.30 and later, and 3.0 to 3.2x.
constexpr pc::u16 lastdrive_new = 0x21, cds_new = 0x16;
constexpr pc::u16 lastdrive_old = 0x1B, cds_old = 0x17;
// Size of one table entry (DOS 4 added the IFS fields) and the offset of its
// flags word.
constexpr pc::u16 cds_entry_new = 88, cds_entry_old = 81;
constexpr pc::u16 cds_flags = 0x43;
} // namespace

int maxiDrive(pc::crt::runtime& rt, DRIVE* driveTable) {
    pc::crt::REGS r{};
    pc::crt::SREGS s{};
    r.h.ah = list_of_lists;
    rt.int86x(dos_int, &r, &r, &s);
    const pc::u16 list_seg = s.es, list_off = r.x.bx;
    if (list_off == 0) return 0;

    pc::crt::REGS v{};
    v.h.ah = get_version;
    rt.int86(dos_int, &v, &v);
    const int major = v.h.al, minor = v.h.ah;
    pc::u16 count_at, table_at;
    if (major > 3 || (major == 3 && minor >= 30)) {
        count_at = lastdrive_new;
        table_at = cds_new;
    } else if (major == 3) {
        count_at = lastdrive_old;
        table_at = cds_old;
    } else {
        return 0;
    }
    const int count = pc::u8(rt.peekb(list_seg, pc::u16(list_off + count_at)));
    const pc::u16 cds_off = pc::u16(rt.peek(list_seg, pc::u16(list_off + table_at)));
    const pc::u16 cds_seg = pc::u16(rt.peek(list_seg, pc::u16(list_off + table_at + 2)));
    const pc::u16 entry = major >= 4 ? cds_entry_new : cds_entry_old;

    // The first record is filled before the count is tested, as the table
    // walk always did; the array has room for 26 letters, so a larger count
    // (no DOS gives one) stops there.
    int i = 0;
    do {
        const pc::u16 at = pc::u16(cds_off + i * entry);
        driveTable[i].drive = pc::i16(i);
        driveTable[i].attrib = pc::u16(rt.peek(cds_seg, pc::u16(at + cds_flags)));
        driveTable[i].curDir = rt.MK_FP<char>(cds_seg, at);
        ++i;
    } while (i < count && i < max_drives);
    return count < max_drives ? count : max_drives;
}

} // namespace common
