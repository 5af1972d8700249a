// The Hangul input automaton: jamo key numbers in, Johab syllables out. It
// holds one syllable under composition in the state record (initial_code,
// medial_code, final_code; the fill codes 1, 2, 1 mark a field absent) and
// decides for each key whether it joins that syllable or completes it.
//
// Jamo key numbers: 2-set, a consonant is its initial code (2-20) and a
// vowel 100 + its medial code; 3-set, an initial is its initial code, a
// medial 100 + medial code and a final 200 + final code.
//
// The key reader drives it through hin_feed and hin_backspace, asks
// hin_input_mode which keyboard to map, and starts afresh with hin_reset.
#pragma once
#include "libs/hangul/hlib.h"

namespace hangul {

namespace hin_key {
constexpr u16 medial_base = 100, final_base = 200;
}
// Answers of hin_backspace.
namespace hin_bs {
constexpr u16 backspace = 8; // nothing to undo: an ordinary Backspace
constexpr u16 emptied = 339; // the last jamo went
} // namespace hin_bs
// Keyboard types.
constexpr u16 kbd_2set = 2, kbd_3set = 3;
constexpr u16 fill_initial = 1, fill_medial = 2, fill_final = 1;
constexpr u16 johab_empty = 0x8441;

// Runs the installed step for the key; the key becomes the Johab code of
// the syllable now under composition. Returns the syllable this key
// completed, or 0.
u16 hin_feed(hlib& h, u16& key);
void hin_step_2set(hlib& h, u16 key);
void hin_step_3set(hlib& h, u16 key);

u16 hin_code(hlib& h);
bool hin_is_empty(hlib& h);
void hin_reset(hlib& h);
void hin_complete(hlib& h);
// Removes the last jamo: 8 when already empty, 339 when now empty, else 0.
u16 hin_backspace(hlib& h);

// Look-ups on the installed tables; 0 when there is no entry.
u16 hin_init_to_final(hlib& h, u16 initial);
u16 hin_final_to_init(hlib& h, u16 final);
u16 hin_double_init(hlib& h, u16 key);
u16 hin_compound_vowel(hlib& h, u16 key);
u16 hin_compound_final(hlib& h, u16 key);
// When the current medial (final) is a compound: keep its first part and
// return the second, else return 0.
u16 hin_split_vowel(hlib& h);
u16 hin_split_final(hlib& h);

void hin_init_tables(hlib& h);
void hin_use_2set(hlib& h);
void hin_use_3set(hlib& h);
void hin_set_layout(hlib& h, u16 type);
u16 hin_layout(hlib& h);
void hin_mode_on(hlib& h);
void hin_mode_off(hlib& h);
// 0 with the Hangul mode off, else the keyboard type (2 or 3).
u16 hin_input_mode(hlib& h);

// Functions called by name.
void H_ININIT(hlib& h);
void H_HANMODE(hlib& h);
void H_KBD2SET(hlib& h);
void H_HANON(hlib& h);
void H_HANOFF(hlib& h);

} // namespace hangul
