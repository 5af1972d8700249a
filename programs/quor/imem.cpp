// The disk line: free bytes, free share and total size of a drive.
#include "programs/quor/quor.h"

namespace filemgr {

void quor::imem(int drive) {
    dfree d;
    getdfree(u8(drive), &d);
    // DOS marks a drive it cannot read with FFFFh sectors per cluster; its
    // fields stay empty rather than show a made-up size.
    if (d.df_sclus == 0xFFFF) {
        disk_line(0, 0);
        return;
    }
    const u16 per_cluster = u16(d.df_bsec * d.df_sclus);
    disk_line(u32(d.df_total) * per_cluster, u32(d.df_avail) * per_cluster);
}

// The value fields of the disk line; a total of 0 leaves them empty.
void quor::disk_line(u32 total, u32 avail) {
    put_text(23, 35, "                 (    %)byte free  (   M)    ", 45);
    if (total == 0) return;
    const int p = int(double(avail) / double(total) * 1000.0);

    // Total size before the M: whole millions from 10,000,000 bytes on (the
    // tenths form has only one digit before its point); from 1,000,000,000
    // on, tenths of a thousand million with a G in place of the M.
    if (total >= 1'000'000'000u) {
        const u32 g = total / 100'000'000;
        put_ch(23, 71, char('0' + g / 10 % 10));
        put_ch(23, 72, '.');
        put_ch(23, 73, char('0' + g % 10));
        put_ch(23, 74, 'G');
    } else if (total >= 10'000'000u) {
        put_number(23, 73, total / 1'000'000, false);
    } else {
        const u32 t = total / 100'000;
        put_ch(23, 73, char('0' + t % 10));
        if (t >= 10) {
            put_ch(23, 72, '.');
            put_ch(23, 71, char('0' + t / 10 % 10));
        }
    }

    put_number(23, 51, avail, true);

    // Free share in per mille before the %: 456 shows 45.6; an empty disk
    // (1000) shows 100.
    if (p >= 1000) {
        put_text(23, 54, "100", 3);
    } else {
        put_ch(23, 56, char('0' + p % 10));
        if (p >= 10) {
            put_ch(23, 55, '.');
            put_ch(23, 54, char('0' + p / 10 % 10));
        }
        if (p >= 100) put_ch(23, 53, char('0' + p / 100 % 10));
    }
}

} // namespace filemgr
