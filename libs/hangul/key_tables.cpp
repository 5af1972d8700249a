// The keyboard tables of the Hangul input: the 2-set letters and the 3-set
// words by scan code. A 3-set word is 8000h + a jamo key number (an initial
// code, 100 + a medial code or 200 + a final code), a character that takes
// the key's own place, or 0 (without Shift: the key's own character).
#include "libs/hangul/key.h"

namespace hangul {

namespace {
constexpr u16 J = keycode::jamo;
constexpr u16 ini(u16 c) {
    return u16(J + c);
}
constexpr u16 med(u16 c) {
    return u16(J + 100 + c);
}
constexpr u16 fin(u16 c) {
    return u16(J + 200 + c);
}
} // namespace

// clang-format off
const u8 kbd2_letters[26][2] = {
    {8, 8},     {126, 126}, {16, 16},   {13, 13},   {5, 6},     {7, 7},     {20, 20},
    {113, 113}, {105, 105}, {107, 107}, {103, 103}, {129, 129}, {127, 127}, {120, 120},
    {104, 106}, {110, 112}, {9, 10},    {2, 3},     {4, 4},     {11, 12},   {111, 111},
    {19, 19},   {14, 15},   {18, 18},   {119, 119}, {17, 17},
};

const u16 kbd3_plain[kbd3_scans] = {
    0,       0,       fin(29), fin(22), fin(19), med(19), med(26), med(5),  // 0-7
    med(12), med(28), med(20), ini(17), '-',     '=',     0x08,    0x09,    // 8-15
    fin(21), fin(9),  med(11), med(4),  med(7),  ini(7),  ini(5),  ini(8),  // 16-23
    ini(16), ini(19), '[',     ']',     0x0D,    0,       fin(23), fin(5),  // 24-31
    med(29), med(3),  med(27), ini(4),  ini(13), ini(2),  ini(14), ini(9),  // 32-39
    ini(18), '`',     0,       '\\',    fin(17), fin(2),  med(10), med(13), // 40-47
    med(20), ini(11), ini(20), ',',     '.',     med(13),                   // 48-53
};

const u16 kbd3_shift[kbd3_scans] = {
    0,       0,       fin(24), '@',     '#',     '$',     '%',     '^',     // 0-7
    '&',     '*',     '(',     ')',     '_',     '+',     0x08,    0x09,    // 8-15
    fin(28), fin(27), fin(26), med(6),  ';',     '<',     '7',     '8',     // 16-23
    '9',     '>',     '{',     '}',     0x0D,    0,       fin(8),  fin(7),  // 24-31
    fin(10), fin(3),  '/',     '\'',    '4',     '5',     '6',     ':',     // 32-39
    '"',     '~',     0,       '|',     fin(25), fin(20), fin(11), fin(16), // 40-47
    '!',     '0',     '1',     '2',     '3',     '?',                       // 48-53
};
// clang-format on

} // namespace hangul
