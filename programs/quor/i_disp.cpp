// The status of one entry on row 24: size or kind, date, time, attributes.
#include "programs/quor/quor.h"

#include <cstring>

namespace filemgr {

// "         │  -  -  │  :  │....", with its colours written to the row.
void quor::status_template(char* t) {
    std::memcpy(t, "         |  -  -  |  :  |....", 29);
    for (int c = 0; c < 29; ++c) {
        const bool s = t[c] == '|';
        if (s) t[c] = sep_ch;
        put_at(24, c, s ? sep_at : label_at);
    }
}

void quor::i_disp(u8 attr, const char* name, i32 size, u16 ftime, u16 fdate) {
    char t[29];
    status_template(t);

    auto two = [&](int at, int v) {
        t[at] = char('0' + v / 10 % 10);
        t[at + 1] = char('0' + v % 10);
    };
    bool stamp = true;
    if (std::strcmp(name, "..") == 0) {
        std::memcpy(t, "Up_Dir   ", 9);
        stamp = false;
    } else if (attr & at_direc) {
        std::memcpy(t, "Directory", 9);
    } else if (attr == at_drive) {
        std::memcpy(t, "Drive : ", 8);
        t[8] = name[2];
        std::memcpy(t + 10, (ftime & common::drive_network) ? " CD-ROM " : "        ", 8);
        stamp = false;
    } else {
        // Nine cells for the size; from 1,000,000,000 bytes on it is shown
        // in units of 1,024 bytes with a K.
        u32 v = u32(size);
        int p = 8;
        if (v >= 1'000'000'000u) {
            t[p--] = 'K';
            v /= 1024;
        }
        do {
            t[p--] = char('0' + v % 10);
            v /= 10;
        } while (v && p >= 0);
    }
    if (stamp) {
        two(10, ((fdate >> 9) + 1980) % 100);
        two(13, (fdate >> 5) & 0x0F);
        two(16, fdate & 0x1F);
        two(19, ftime >> 11);
        two(22, (ftime >> 5) & 0x3F);
        t[25] = (attr & at_arch) ? 'A' : '.';
        t[26] = (attr & at_rdonly) ? 'R' : '.';
        t[27] = (attr & at_hidden) ? 'H' : '.';
        t[28] = (attr & at_system) ? 'S' : '.';
    }
    put_text(24, 0, t, 29);
}

void quor::i_disp_at(int i) {
    if (i < 0 || i >= mtot) {
        // An empty list has no entry under the cursor: the bare template.
        char t[29];
        status_template(t);
        put_text(24, 0, t, 29);
        return;
    }
    i_disp(mattrib[i], mname[i], mfsize[i], mftime[i], mfdate[i]);
}

} // namespace filemgr
