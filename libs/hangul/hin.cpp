#include "libs/hangul/hin.h"

namespace hangul {

namespace {
// Initial/final pairs (initial, final). ㄸ, ㅃ and ㅉ have no final form.
constexpr int pairs = 16;
constexpr u8 pair_table[pairs * 2] = {
    2,  2,  3,  3,  4,  5,  5,  8,  7,  9,  8,  17, 9,  19, 11, 21,
    12, 22, 13, 23, 14, 24, 16, 25, 17, 26, 18, 27, 19, 28, 20, 29,
};
// Triples (first, key, result): double initials, compound vowels and the
// compound finals with the key as an initial code (2-set) or a final code
// (3-set).
constexpr int doubles = 5, cvowels = 7, cfinals = 11;
constexpr u8 double_table[doubles * 3] = {2, 2, 3, 5, 5, 6, 9, 9, 10, 11, 11, 12, 14, 14, 15};
constexpr u8 cvowel_table[cvowels * 3] = {
    13, 3, 14, 13, 4, 15, 13, 29, 18, 20, 7, 21, 20, 10, 22, 20, 29, 23, 27, 29, 28,
};
constexpr u8 cfinal_2set[cfinals * 3] = {
    2,  11, 4,  5,  14, 6,  5,  20, 7,  9,  2, 10, 9,  8,  11, 9,  9,
    12, 9,  11, 13, 9,  18, 14, 9,  19, 15, 9, 20, 16, 19, 11, 20,
};
constexpr u8 cfinal_3set[cfinals * 3] = {
    2,  21, 4,  5,  24, 6,  5,  29, 7,  9,  2, 10, 9,  17, 11, 9,  19,
    12, 9,  21, 13, 9,  27, 14, 9,  28, 15, 9, 29, 16, 19, 21, 20,
};

// Field positions of the Johab code: bit 15 set, then initial, medial,
// final in five bits each.
constexpr u16 johab_bit = 0x8000;
constexpr int initial_shift = 10, medial_shift = 5;

// The third column of the first entry of `tab` whose first two are (a, b).
u16 triple(const u8* tab, int n, u16 a, u16 b) {
    if (!tab) return 0;
    for (int i = 0; i < n; ++i)
        if (tab[3 * i] == a && tab[3 * i + 1] == b) return tab[3 * i + 2];
    return 0;
}

// When `field` is the compound of an entry of `tab`, it becomes the
// entry's first column and the second is returned.
u16 split(const u8* tab, int n, u16& field) {
    if (!tab) return 0;
    for (int i = 0; i < n; ++i)
        if (tab[3 * i + 2] == field) {
            field = tab[3 * i];
            return tab[3 * i + 1];
        }
    return 0;
}

bool has_initial(const h_state_rec& s) {
    return s.initial_code != fill_initial;
}
bool has_medial(const h_state_rec& s) {
    return s.medial_code != fill_medial;
}
bool has_final(const h_state_rec& s) {
    return s.final_code != fill_final;
}

// Completes the syllable and starts the next with these fields.
void complete_then(hlib& h, u16 initial, u16 medial, u16 final) {
    hin_complete(h);
    h.st.initial_code = initial;
    h.st.medial_code = medial;
    h.st.final_code = final;
}

void consonant_2set(hlib& h, u16 k) {
    h_state_rec& s = h.st;
    if (has_final(s)) {
        if (const u16 c = hin_compound_final(h, k))
            s.final_code = c;
        else
            complete_then(h, k, fill_medial, fill_final);
    } else if (!has_medial(s)) {
        if (!has_initial(s))
            s.initial_code = k;
        else if (const u16 d = hin_double_init(h, k))
            s.initial_code = d;
        else
            complete_then(h, k, fill_medial, fill_final);
    } else if (const u16 f = hin_init_to_final(h, k)) {
        s.final_code = f;
    } else {
        complete_then(h, k, fill_medial, fill_final);
    }
}

void vowel_2set(hlib& h, u16 m) {
    h_state_rec& s = h.st;
    if (has_final(s)) {
        // The final goes on as the next syllable's initial: a compound
        // gives up its second part, a simple final goes whole.
        u16 moved = hin_split_final(h);
        if (!moved) {
            moved = hin_final_to_init(h, s.final_code);
            s.final_code = fill_final;
        }
        complete_then(h, moved ? moved : fill_initial, m, fill_final);
    } else if (!has_medial(s)) {
        s.medial_code = m;
    } else if (const u16 c = hin_compound_vowel(h, m)) {
        s.medial_code = c;
    } else {
        complete_then(h, fill_initial, m, fill_final);
    }
}
} // namespace

u16 hin_code(hlib& h) {
    return u16(johab_bit | h.st.initial_code << initial_shift | h.st.medial_code << medial_shift |
               h.st.final_code);
}

// Only the fill codes (1, 2, 1) add up to 4 among codes at or above them.
bool hin_is_empty(hlib& h) {
    return h.st.initial_code + h.st.medial_code + h.st.final_code ==
           fill_initial + fill_medial + fill_final;
}

void hin_reset(hlib& h) {
    h.st.initial_code = fill_initial;
    h.st.medial_code = fill_medial;
    h.st.final_code = fill_final;
}

void hin_complete(hlib& h) {
    h.hin.done_code = hin_code(h);
    h.hin.done_flag = 1;
    hin_reset(h);
}

namespace {
// A composition never started (the zero fields of the load) is not a
// syllable to hand on or to take jamo from: it counts as the empty one.
void start_if_unset(hlib& h) {
    if (!h.st.initial_code || !h.st.medial_code || !h.st.final_code) hin_reset(h);
}
} // namespace

u16 hin_feed(hlib& h, u16& key) {
    start_if_unset(h);
    if (h.st.key_step_hook) h.st.key_step_hook(h, key);
    key = hin_code(h);
    if (!h.hin.done_flag) return 0;
    h.hin.done_flag = 0;
    return h.hin.done_code;
}

void hin_step_2set(hlib& h, u16 key) {
    if (key <= hin_key::medial_base)
        consonant_2set(h, key);
    else
        vowel_2set(h, u16(key - hin_key::medial_base));
}

void hin_step_3set(hlib& h, u16 key) {
    h_state_rec& s = h.st;
    if (key == hin_key::medial_base || key == hin_key::final_base) return;
    if (key < hin_key::medial_base) {
        if (hin_is_empty(h))
            s.initial_code = key;
        else if (has_initial(s) && !has_medial(s) && !has_final(s) && hin_double_init(h, key))
            s.initial_code = hin_double_init(h, key);
        else
            complete_then(h, key, fill_medial, fill_final);
    } else if (key < hin_key::final_base) {
        const u16 m = u16(key - hin_key::medial_base);
        if (has_final(s))
            complete_then(h, fill_initial, m, fill_final);
        else if (!has_medial(s))
            s.medial_code = m;
        else if (const u16 c = hin_compound_vowel(h, m))
            s.medial_code = c;
        else
            complete_then(h, fill_initial, m, fill_final);
    } else {
        const u16 f = u16(key - hin_key::final_base);
        if (has_initial(s) && !has_medial(s))
            complete_then(h, fill_initial, fill_medial, f);
        else if (!has_final(s))
            s.final_code = f;
        else if (const u16 c = hin_compound_final(h, f))
            s.final_code = c;
        else
            complete_then(h, fill_initial, fill_medial, f);
    }
}

u16 hin_backspace(hlib& h) {
    h_state_rec& s = h.st;
    start_if_unset(h);
    if (hin_is_empty(h)) return hin_bs::backspace;
    if (has_final(s)) {
        if (!hin_split_final(h)) s.final_code = fill_final;
    } else if (has_medial(s)) {
        if (!hin_split_vowel(h)) s.medial_code = fill_medial;
    } else {
        s.initial_code = fill_initial;
    }
    return hin_is_empty(h) ? hin_bs::emptied : 0;
}

u16 hin_init_to_final(hlib& h, u16 initial) {
    if (!h.st.pair_tab) return 0;
    for (int i = 0; i < pairs; ++i)
        if (h.st.pair_tab[2 * i] == initial) return h.st.pair_tab[2 * i + 1];
    return 0;
}

u16 hin_final_to_init(hlib& h, u16 final) {
    if (!h.st.pair_tab) return 0;
    for (int i = 0; i < pairs; ++i)
        if (h.st.pair_tab[2 * i + 1] == final) return h.st.pair_tab[2 * i];
    return 0;
}

u16 hin_double_init(hlib& h, u16 key) {
    return triple(h.st.dbl_initial_tab, doubles, h.st.initial_code, key);
}
u16 hin_compound_vowel(hlib& h, u16 key) {
    return triple(h.st.cvowel_tab, cvowels, h.st.medial_code, key);
}
u16 hin_compound_final(hlib& h, u16 key) {
    return triple(h.st.cfinal_tab, cfinals, h.st.final_code, key);
}
u16 hin_split_vowel(hlib& h) {
    return split(h.st.cvowel_tab, cvowels, h.st.medial_code);
}
u16 hin_split_final(hlib& h) {
    return split(h.st.cfinal_tab, cfinals, h.st.final_code);
}

// The compound finals and the step follow the keyboard type, so that the
// key reader, which maps keys by that type, never feeds 3-set key numbers
// to the 2-set step.
void hin_init_tables(hlib& h) {
    h.st.pair_tab = pair_table;
    h.st.dbl_initial_tab = double_table;
    h.st.cvowel_tab = cvowel_table;
    hin_set_layout(h, h.hin.kbd_type);
}

void hin_use_2set(hlib& h) {
    h.st.cfinal_tab = cfinal_2set;
    h.st.key_step_hook = hin_step_2set;
}

void hin_use_3set(hlib& h) {
    h.st.cfinal_tab = cfinal_3set;
    h.st.key_step_hook = hin_step_3set;
}

void hin_set_layout(hlib& h, u16 type) {
    if (type == kbd_2set) {
        h.hin.kbd_type = kbd_2set;
        hin_use_2set(h);
    } else if (type == kbd_3set) {
        h.hin.kbd_type = kbd_3set;
        hin_use_3set(h);
    }
}

u16 hin_layout(hlib& h) {
    return h.hin.kbd_type;
}
void hin_mode_on(hlib& h) {
    h.hin.han_mode = 1;
}
void hin_mode_off(hlib& h) {
    h.hin.han_mode = 0;
}
u16 hin_input_mode(hlib& h) {
    return h.hin.han_mode ? h.hin.kbd_type : 0;
}

void H_ININIT(hlib& h) {
    hin_init_tables(h);
}

void H_HANMODE(hlib& h) {
    const bool was = h.hin.han_mode != 0;
    if (h.rt.rt_param_count() > 0) {
        if (h.rt.rt_param_bool(1))
            hin_mode_on(h);
        else
            hin_mode_off(h);
    }
    h.rt.rt_ret_bool(was);
}

void H_KBD2SET(hlib& h) {
    const bool was = h.hin.kbd_type == kbd_2set;
    if (h.rt.rt_param_count() > 0) h.hin.kbd_type = h.rt.rt_param_bool(1) ? kbd_2set : kbd_3set;
    hin_set_layout(h, h.hin.kbd_type);
    h.rt.rt_ret_bool(was);
}

void H_HANON(hlib& h) {
    hin_mode_on(h);
    h.rt.rt_ret_bool(1);
}

void H_HANOFF(hlib& h) {
    hin_mode_off(h);
    h.rt.rt_ret_bool(1);
}

} // namespace hangul
