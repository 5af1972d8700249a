// Conversion between the two Korean codes of KS C 5601: the two-byte
// completion code (lead and trail bytes A1h-FEh, EUC-KR) that other
// programs write, and the Johab combination code (code page 1361) that the
// library's fonts and composition use. Single codes and strings, both ways.
#pragma once
#include "libs/hangul/state.h"

namespace hangul {

constexpr int ks_syllables = 2350, ks_jamo = 51;
// Johab codes of the KS syllables B0A1h-C8FEh (ascending) and of the KS
// jamo A4A1h-A4D3h; generated data in ks_tables.cpp.
extern const u16 f_syllable_table[ks_syllables];
extern const u16 f_jamo_table[ks_jamo];

// Directions of f_code_convert and of f_convert_string.
namespace ks_dir {
constexpr u16 to_ks = 1, to_johab = 2;
}

// A KS code (row x 256 + column) to Johab, or 0 when it has none.
u16 f_ks_to_johab(u16 ks);
// A Johab code to KS, or 0 when it has none.
u16 f_johab_to_ks(u16 johab);
// The comparison of the syllable search: first minus second.
int f_cmp_code(const void* code, const void* entry);
// The re-coding step for a code set: the library uses Johab only, so the
// code comes back unchanged.
u16 f_code_recode(u16 code_set, u16 code);
// Direction 1 Johab to KS, 2 KS to Johab; 0 when the code has none.
u16 f_code_convert(u16 direction, u16 code_set, u16 code);

// Convert a zero-terminated string in place; each code without a mapping
// becomes two blanks. Return the string's length.
u16 f_convert_string(far_ptr<char> s, int to_ks);
u16 f_str_to_ks(far_ptr<char> s);
u16 f_str_to_johab(far_ptr<char> s);

} // namespace hangul
