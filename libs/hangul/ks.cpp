#include "libs/hangul/ks.h"

#include "libs/menu_runtime/menu_runtime.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace hangul {

namespace {
// KS C 5601 rows of the completion code.
constexpr u8 row_symbols = 0xA1, row_symbols_end = 0xAC;
constexpr u8 row_user1 = 0xAD, row_user2 = 0xAE;
constexpr u8 row_syllables = 0xB0, row_syllables_end = 0xC8;
constexpr u8 row_hanja = 0xCA, row_hanja_end = 0xFD;
constexpr u8 row_jamo = 0xA4;
constexpr u8 col_first = 0xA1, col_last = 0xFE, user2_col_last = 0xC1;
constexpr int row_width = 94;
// Johab leads of the blocks that are computed rather than looked up.
constexpr u8 lead_user = 0xD4;
constexpr u8 lead_symbols = 0xD9, lead_symbols_end = 0xDE;
constexpr u8 lead_hanja = 0xE0, lead_hanja_end = 0xF9;
// Two KS rows share one Johab lead: the first row's columns go to the
// trails 31h-7Eh and 91h-A0h, the second row's keep their values.
constexpr u8 low_trail_end = 0x7E, high_trail_first = 0x91;
constexpr u8 low_shift = 0x70, high_shift = 0x5E;
// The library's user characters: row ADh to trails 80h-DDh, row AEh from DEh.
constexpr u8 user1_shift = 0x21, user2_shift = 0x3D, user2_trail_first = 0xDE;
constexpr u8 user_trail_first = 0x80;
constexpr u8 blank = 0x20;
// Below these the string conversion takes a byte as a character of its own.
constexpr u8 johab_lead_min = 0x80, ks_lead_min = 0xA1;

// A pair of KS rows over one Johab lead.
u16 paired_rows_to_johab(u8 row, u8 col, u8 first_row, u8 first_lead) {
    const int off = row - first_row;
    const u8 lead = u8(first_lead + off / 2);
    u8 trail = col;
    if (off % 2 == 0)
        trail = col - low_shift <= low_trail_end ? u8(col - low_shift) : u8(col - high_shift);
    return u16(lead << 8 | trail);
}

u16 paired_rows_to_ks(u8 lead, u8 trail, u8 first_lead, u8 first_row) {
    const bool low = trail >= 0x31 && trail <= low_trail_end;
    const bool high = trail >= high_trail_first && trail <= col_last;
    if (!low && !high) return 0;
    const int row = 2 * (lead - first_lead) + first_row;
    if (trail >= col_first) return u16((row + 1) << 8 | trail);
    const u8 col = trail <= low_trail_end ? u8(trail + low_shift) : u8(trail + high_shift);
    return u16(row << 8 | col);
}
} // namespace

u16 f_ks_to_johab(u16 ks) {
    const u8 row = u8(ks >> 8), col = u8(ks);
    if (col < col_first || col > col_last) return 0;
    if (row >= row_symbols && row <= row_symbols_end)
        return paired_rows_to_johab(row, col, row_symbols, lead_symbols);
    if (row == row_user1) return u16(lead_user << 8 | (col - user1_shift));
    if (row == row_user2)
        return col <= user2_col_last ? u16(lead_user << 8 | (col + user2_shift)) : 0;
    if (row >= row_syllables && row <= row_syllables_end)
        return f_syllable_table[(row - row_syllables) * row_width + (col - col_first)];
    if (row >= row_hanja && row <= row_hanja_end)
        return paired_rows_to_johab(row, col, row_hanja, lead_hanja);
    return 0; // rows AFh, C9h, FEh and those outside the code
}

int f_cmp_code(const void* code, const void* entry) {
    return int(*static_cast<const u16*>(code)) - int(*static_cast<const u16*>(entry));
}

namespace {
// The syllables' Johab codes all have leads 88h-D3h: a table over that
// range gives each one's place in the KS syllable rows (plus one; 0 for a
// code that is no KS syllable), the same answer as a binary search of the
// sorted syllable table, without the search.
constexpr u8 syllable_lead_first = 0x88, syllable_lead_end = 0xD4;
const std::vector<u16>& syllable_places() {
    static const std::vector<u16> places = [] {
        std::vector<u16> t(std::size_t(syllable_lead_end - syllable_lead_first) << 8, 0);
        for (int i = 0; i < ks_syllables; ++i) {
            const u16 j = f_syllable_table[i];
            if (j >> 8 >= syllable_lead_first && j >> 8 < syllable_lead_end)
                t[std::size_t(j - (syllable_lead_first << 8))] = u16(i + 1);
        }
        return t;
    }();
    return places;
}
} // namespace

u16 f_johab_to_ks(u16 johab) {
    long i = -1;
    if (johab >> 8 >= syllable_lead_first && johab >> 8 < syllable_lead_end) {
        i = long(syllable_places()[std::size_t(johab - (syllable_lead_first << 8))]) - 1;
    } else if (const void* hit =
                   std::bsearch(&johab, f_syllable_table, ks_syllables, sizeof(u16), f_cmp_code)) {
        i = static_cast<const u16*>(hit) - f_syllable_table;
    }
    if (i >= 0) return u16((row_syllables + i / row_width) << 8 | (col_first + i % row_width));
    const u8 lead = u8(johab >> 8), trail = u8(johab);
    if (lead >= lead_symbols && lead <= lead_symbols_end)
        return paired_rows_to_ks(lead, trail, lead_symbols, row_symbols);
    if (lead == lead_user) {
        if (trail < user_trail_first) return 0;
        if (trail < user2_trail_first) return u16(row_user1 << 8 | (trail + user1_shift));
        return u16(row_user2 << 8 | (trail - user2_shift));
    }
    if (lead >= lead_hanja && lead <= lead_hanja_end)
        return paired_rows_to_ks(lead, trail, lead_hanja, row_hanja);
    for (int i = 0; i < ks_jamo; ++i)
        if (f_jamo_table[i] == johab) return u16(row_jamo << 8 | (col_first + i));
    return 0;
}

u16 f_code_recode(u16, u16 code) {
    return code;
}

u16 f_code_convert(u16 direction, u16 code_set, u16 code) {
    code = f_code_recode(code_set, code);
    if (direction == ks_dir::to_ks) return f_johab_to_ks(code);
    if (direction == ks_dir::to_johab) return f_ks_to_johab(code);
    return 0;
}

namespace {
// Every two-byte code from a lead byte up, converted once: the string
// conversion then costs one look-up a code. Row A1h up for KS, 80h up for
// Johab; 0 where the code has no mapping.
struct code_tables {
    std::vector<u16> to_johab, to_ks;
    code_tables()
        : to_johab(std::size_t(0x100 - ks_lead_min) << 8),
          to_ks(std::size_t(0x100 - johab_lead_min) << 8) {
        for (std::size_t i = 0; i < to_johab.size(); ++i)
            to_johab[i] = f_ks_to_johab(u16((ks_lead_min << 8) + i));
        for (std::size_t i = 0; i < to_ks.size(); ++i)
            to_ks[i] = f_johab_to_ks(u16((johab_lead_min << 8) + i));
    }
};
const code_tables& tables() {
    static const code_tables t;
    return t;
}

// The bytes of a zero-terminated string in machine memory, at most 65,535
// (its offset wraps within the segment, as the library's string length
// stops there).
std::vector<u8> string_bytes(far_ptr<char> s) {
    constexpr u32 longest = 0xFFFF;
    std::vector<u8> b;
    for (u32 chunk = 1024; b.size() < longest; chunk *= 2) {
        const u32 at = u32(b.size());
        // A piece ends at the chunk's end or where the offset wraps.
        const u32 n = std::min({chunk, longest - at, 0x10000u - u16(s.off() + at)});
        b.resize(at + n);
        s.memory().read_block((s + long(at)).linear(), b.data() + at, n);
        if (const void* z = std::memchr(b.data() + at, 0, n)) {
            b.resize(std::size_t(static_cast<const u8*>(z) - b.data()));
            break;
        }
    }
    return b;
}
} // namespace

u16 f_convert_string(far_ptr<char> s, int to_ks) {
    const u8 lead_min = to_ks ? johab_lead_min : ks_lead_min;
    const std::vector<u16>& table = to_ks ? tables().to_ks : tables().to_johab;
    // No conversion writes a zero byte (Johab trails start at 31h, KS bytes
    // at A1h, the blank is 20h), so the terminator stays put and one pass up
    // to it is the same as measuring the string again after every code.
    std::vector<u8> b = string_bytes(s);
    const std::size_t n = b.size();
    for (std::size_t i = 0; i < n;) {
        const u8 lead = b[i];
        if (lead < lead_min) {
            ++i;
            continue;
        }
        if (i + 1 == n) {
            // A lead byte cut off by the terminator: a blank, and the
            // terminator stays where it is.
            b[i] = blank;
            break;
        }
        const u16 code = table[std::size_t(lead - lead_min) << 8 | b[i + 1]];
        b[i] = code ? u8(code >> 8) : blank;
        b[i + 1] = code ? u8(code) : blank;
        i += 2;
    }
    // Written back in the pieces the offset wraps into.
    const u32 first = std::min(u32(n), 0x10000u - s.off());
    s.memory().write_block(s.linear(), b.data(), first);
    if (first < n)
        s.memory().write_block((s + long(first)).linear(), b.data() + first, u32(n - first));
    return u16(n);
}

u16 f_str_to_ks(far_ptr<char> s) {
    return f_convert_string(s, 1);
}
u16 f_str_to_johab(far_ptr<char> s) {
    return f_convert_string(s, 0);
}

} // namespace hangul
