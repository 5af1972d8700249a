// The entry table: the directory scan, the sort, the counters on the disk
// line, the marked totals, and the helpers the commands use on marked files.
#include "programs/quor/quor.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace filemgr {

namespace {
constexpr u8 chosen_at = 0x4E; // yellow on red

bool is_file(u8 a) {
    return !(a & at_direc) && a != at_drive;
}

// Byte totals of 1,000,000,000 and more do not fit the counters' fields:
// they are shown in millions, with an M.
void total_form(std::uint64_t v, u32 limit, u32& shown, bool& millions) {
    millions = v >= limit;
    shown = u32(millions ? v / 1'000'000 : v);
}
} // namespace

void quor::icount(int fcnt, int dcnt, std::uint64_t tot_byte) {
    put_text(23, 0, "      File      Dir              Byte", 37);
    put_number(23, 4, u32(fcnt), false);
    put_number(23, 14, u32(dcnt), false);
    u32 shown;
    bool millions;
    total_form(tot_byte, 1'000'000'000u, shown, millions);
    if (millions) put_ch(23, 30, 'M');
    put_number(23, millions ? 29 : 30, shown, true);
}

void quor::cho_screen() {
    int count = 0;
    std::uint64_t total = 0;
    for (int i = mdcnt; i < mtot - drive_cnt; ++i)
        if (mcho[i] == '1') {
            ++count;
            total += u32(mfsize[i]);
        }
    cho_mode = count > 0;
    if (cho_mode) {
        put_text(24, 30, "    Files           Bytes", 25);
        put_number(24, 32, u32(count), false);
        // Nine digits and more would run into "Files".
        u32 shown;
        bool millions;
        total_form(total, 100'000'000u, shown, millions);
        if (millions) put_ch(24, 48, 'M');
        put_number(24, millions ? 47 : 48, shown, true);
        for (int c = 30; c <= 54; ++c)
            put_at(24, c, chosen_at);
    } else if (get_at(24, 30) == chosen_at) {
        bottom_clock_field();
    }
}

void quor::ffind() {
    mfcnt = mdcnt = drive_cnt = 0;
    std::uint64_t total = 0;
    ffblk f;

    for (int c = 60; c < 80; ++c)
        put_ch(1, c, ' ');
    char vol[24];
    const bool labelled = findfirst("*.*", &f, pc::crt::FA_LABEL) == 0;
    const int vlen = std::snprintf(vol, sizeof vol, "Volume[%.12s]", labelled ? f.ff_name : "");
    put_text(1, 79 - vlen, vol, vlen);

    // Subdirectories (".." included), then the files; the table stops at 600
    // entries, so drive entries are the first to stay out.
    mtot = 0;
    auto store = [&](const ffblk& e) {
        mattrib[mtot] = u8(e.ff_attrib);
        mftime[mtot] = e.ff_ftime;
        mfdate[mtot] = e.ff_fdate;
        mfsize[mtot] = i32(e.ff_fsize);
        mcho[mtot] = '0';
        ++mtot;
    };
    auto store_dir = [&](const ffblk& e) {
        if (mtot >= max_entry) return;
        std::memset(mname[mtot], 0, sizeof mname[mtot]);
        std::memcpy(mname[mtot], e.ff_name, strnlen(e.ff_name, 12));
        store(e);
        ++mdcnt;
    };
    // A file's listed name: the name part padded to 8, a blank, and the
    // extension from position 9.
    auto store_file = [&](const ffblk& e) {
        if (mtot >= max_entry) return;
        char* name = mname[mtot];
        std::memset(name, ' ', 12);
        name[12] = 0;
        for (int s = 0, d = 0; e.ff_name[s] && d < 12; ++s) {
            if (e.ff_name[s] == '.')
                d = 9;
            else
                name[d++] = e.ff_name[s];
        }
        total += u32(e.ff_fsize);
        store(e);
        ++mfcnt;
    };
    auto wanted_file = [&](const ffblk& e) {
        if (e.ff_attrib & (at_direc | at_label)) return false;
        if (exe_family != 1) return true;
        const std::size_t n = std::strlen(e.ff_name);
        const char* tail = n >= 4 ? e.ff_name + n - 4 : "";
        return !std::strcmp(tail, ".EXE") || !std::strcmp(tail, ".COM") ||
               !std::strcmp(tail, ".BAT");
    };
    auto wanted_dir = [](const ffblk& e) {
        return (e.ff_attrib & at_direc) && std::strcmp(e.ff_name, ".") != 0;
    };

    // DOS lists an entry when its hidden and system bits are within the
    // mask: 10h alone gives the directories that are neither (and the plain
    // files), 05h leaves out hidden files and 07h takes them in.
    const int mask = hidden_family == 1
                         ? pc::crt::FA_RDONLY | pc::crt::FA_HIDDEN | pc::crt::FA_SYSTEM
                         : pc::crt::FA_RDONLY | pc::crt::FA_SYSTEM;
    if (std::strcmp(find_file, "*.*") == 0) {
        // Without a filter one search serves both parts: each host entry is
        // looked at once instead of twice. A directory with the hidden or
        // system bit stays out, as the directory search would leave it.
        // The search ends when the table is full: the entries after that
        // would stay out anyway, and the counters show what is listed.
        std::vector<ffblk> found;
        found.reserve(std::size_t(max_entry));
        for (int done = findfirst("*.*", &f, pc::crt::FA_DIREC | mask); !done;
             done = findnext(&f)) {
            if (f.ff_attrib & at_direc) {
                if (wanted_dir(f) && !(f.ff_attrib & (at_hidden | at_system))) store_dir(f);
            } else if (wanted_file(f)) {
                found.push_back(f);
            }
            if (mtot + int(found.size()) >= max_entry) break;
        }
        for (const ffblk& e : found)
            store_file(e);
    } else {
        for (int done = findfirst("*.*", &f, pc::crt::FA_DIREC); !done && mtot < max_entry;
             done = findnext(&f))
            if (wanted_dir(f)) store_dir(f);
        for (int done = findfirst(find_file, &f, mask); !done && mtot < max_entry;
             done = findnext(&f))
            if (wanted_file(f)) store_file(f);
    }

    const int n = common::maxiDrive(*this, drive_find);
    for (int d = 0; d < n && mtot < max_entry; ++d) {
        if (!(drive_find[d].attrib & common::drive_present)) continue;
        std::memcpy(mname[mtot], "[- -]       ", 13);
        mname[mtot][2] = char('A' + drive_find[d].drive);
        mattrib[mtot] = at_drive;
        mfsize[mtot] = drive_find[d].drive;
        mftime[mtot] = drive_find[d].attrib;
        ++drive_cnt;
        ++mtot;
    }

    imem(getdisk() + 1);
    icount(mfcnt, mdcnt, total);
    path_disp(p_path, find_file);

    for (int i = 0; i < mtot; ++i)
        mcho[i] = '0';
    if (cho_all == 1)
        for (int i = mdcnt; i < mtot - drive_cnt; ++i)
            mcho[i] = '1';
    isort(mtot, mdcnt, drive_cnt);
}

// Both parts are ordered by a byte-wise key: directories by name, files by
// extension and then name (select_sort 0) or by the whole listed name. The
// index array is ordered first, then each entry's fields move at most once;
// the marks stay in place (all marks of a part are equal after a scan).
void quor::isort(int tot, int dcnt, int dr_cnt) {
    // Names in a directory are unique, so the order of equal names never
    // arises; the position breaks such a tie all the same.
    struct key {
        std::uint64_t hi, lo;
        int at;
        bool operator<(const key& o) const {
            return hi != o.hi ? hi < o.hi : lo != o.lo ? lo < o.lo : at < o.at;
        }
    };
    static_assert(max_entry <= 0x7FFF);
    std::array<key, max_entry> keys;
    auto pack = [](const char* b, int n) {
        // Big-endian, so that integer order is byte order; bytes past the
        // end are 0, which sorts a shorter name before a longer one.
        unsigned char bytes[16] = {};
        std::memcpy(bytes, b, std::size_t(std::min(n, 16)));
        std::uint64_t hi = 0, lo = 0;
        for (int i = 0; i < 8; ++i) {
            hi = hi << 8 | bytes[i];
            lo = lo << 8 | bytes[8 + i];
        }
        return key{hi, lo, 0};
    };
    for (int i = 0; i < tot; ++i) {
        if (i < dcnt) {
            keys[i] = pack(mname[i], int(strnlen(mname[i], 12)));
        } else if (select_sort == 0) {
            char b[11];
            std::memcpy(b, mname[i] + 9, 3);
            std::memcpy(b + 3, mname[i], 8);
            keys[i] = pack(b, 11);
        } else {
            keys[i] = pack(mname[i], 12);
        }
        keys[i].at = i;
    }

    auto order = [&](int from, int to) { // positions from .. to-1
        if (to - from < 2) return;
        // The keys themselves are sorted (no look-up through the index in
        // every comparison), then give the index.
        std::sort(keys.begin() + from, keys.begin() + to);
        for (int j = from; j < to; ++j)
            sort_pos[j] = i16(keys[std::size_t(j)].at);
        std::array<i16, max_entry> where; // where[e] = the position whose sort_pos is e
        for (int j = from; j < to; ++j)
            where[sort_pos[j]] = i16(j);
        for (int j = from; j < to; ++j) {
            const int s = sort_pos[j];
            if (s == j) continue;
            std::swap(mattrib[j], mattrib[s]);
            std::swap(mftime[j], mftime[s]);
            std::swap(mfdate[j], mfdate[s]);
            std::swap(mfsize[j], mfsize[s]);
            char t[13];
            std::memcpy(t, mname[j], 13);
            std::memcpy(mname[j], mname[s], 13);
            std::memcpy(mname[s], t, 13);
            const int k = where[j];
            sort_pos[k] = i16(s);
            where[s] = i16(k);
        }
    };
    order(dcnt > 0 && std::strcmp(mname[0], "..") == 0 ? 1 : 0, dcnt);
    order(dcnt, tot - dr_cnt);
}

i32 quor::cho_state(int file_no) {
    u32 total = 0;
    int marked = 0;
    for (int i = mdcnt; i < mtot - drive_cnt; ++i)
        if (mcho[i] == '1') {
            total += u32(mfsize[i]);
            ++copy_cnt_tot;
            ++marked;
        }
    if (marked) return i32(total);
    if (file_no < 0 || file_no >= mtot || !is_file(mattrib[file_no])) return -1;
    mcho[file_no] = '1';
    copy_cnt_tot = 1;
    return mfsize[file_no];
}

int quor::attr_cho_state(int file_no) {
    int marked = 0;
    for (int i = mdcnt; i < mtot - drive_cnt; ++i)
        if (mcho[i] == '1') ++marked;
    if (marked > 0) return marked;
    if (file_no < 0 || file_no >= mtot || !is_file(mattrib[file_no])) return -1;
    mcho[file_no] = '1';
    return 1;
}

void quor::conver_file(char* temp, int file_no) {
    const char* n = mname[file_no];
    for (int i = 0; i < 12 && n[i]; ++i) {
        if (n[i] == ' ') continue;
        if (i == 9) *temp++ = '.';
        *temp++ = n[i];
    }
    *temp = 0;
}

} // namespace filemgr
