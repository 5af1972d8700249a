// The screen shows: the screen saver and its self-running demonstration,
// the eight animations, the random blocks, the collapse and re-open shows
// at the exit, and the title box of a fresh start.
//
// Every pause is a busy count, so the shows run at the processor's pace.
// "While no key" loops test kbhit at each step; a waiting key stays in the
// BIOS ring for the main loop.
#include "programs/quor/quor.h"

#include "pc/facts/bda.h"
#include "programs/common/kbuffer.h"

#include <vector>

namespace filemgr {

namespace {
constexpr int cols = 80, rows = 25, page_bytes = cols * rows * 2;
constexpr char ch_square = char(254), ch_upper = char(223), ch_lower = char(220),
               ch_block = char(219), ch_line = char(196), ch_dot = char(249);
constexpr int bright_at = 0x0F, grey_at = 0x07, dark_at = 0x08;
constexpr int block_colour[4] = {0, 7, 8, 15};

// What the main loop reads as Up, Down, Right, Left (put as the letters H,
// P, M, K); the Alt commands copy, delete, rename, print, date, time and
// pattern selection; then the eight animations.
constexpr char key_list[19] = {scan::up, scan::down, scan::right, scan::left, scan::c,
                               scan::d,  scan::r,    scan::p,     scan::a,    scan::t,
                               scan::y,  1,          2,           3,          4,
                               5,        6,          7,           8};
constexpr int last_move = 3, last_dialog = 10;
} // namespace

int quor::draw(int n) {
    return int(i32(rand()) * n / 32768);
}

void quor::set_cell(int row, int col, char c, int a) {
    put_ch(row, col, c);
    put_at(row, col, a);
}

void quor::blank_cell(int row, int col) {
    set_cell(row, col, ' ', 0);
}

// Row `to` takes row `from` of the page (characters and attributes).
void quor::copy_row(int to, int from) {
    for (int c = 0; c < cols * 2; ++c)
        vbuffer[to * 160 + c] = vbuffer[from * 160 + c];
}

void quor::blank_row(int row) {
    for (int c = 0; c < cols; ++c)
        blank_cell(row, c);
}

// Row `row` of the page takes row `from` of a saved page.
void quor::row_from(int row, const char* save, int from) {
    for (int c = 0; c < cols * 2; ++c)
        vbuffer[row * 160 + c] = save[from * 160 + c];
}

void quor::all_attrs(int a) {
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            put_at(r, c, a);
}

// Cells of `row` from `first` to `last` move one to the right; the cell at
// `first` is left for the caller.
void quor::shift_right(int row, int first, int last) {
    for (int c = last; c > first; --c) {
        vbuffer[row * 160 + c * 2] = vbuffer[row * 160 + (c - 1) * 2];
        vbuffer[row * 160 + c * 2 + 1] = vbuffer[row * 160 + (c - 1) * 2 + 1];
    }
}

// Six stores, each at its own random cell (row drawn before column): the
// three block characters, each followed by an attribute of black, grey,
// dark grey or white on the same.
void quor::random_block() {
    auto cell = [&] {
        const int row = draw(rows);
        const int col = draw(cols);
        return row * 160 + col * 2;
    };
    for (char c : {ch_square, ch_upper, ch_lower}) {
        vbuffer[cell()] = c;
        const int at = cell() + 1;
        const int a = draw(4);
        const int b = draw(4);
        vbuffer[at] = char(block_colour[a] * 16 + block_colour[b]);
    }
}

// The random blocks of the exit: until a key is waiting (it stays for the
// command interpreter), at most 5000 steps.
void quor::exit_show() {
    for (int n = 0; n < 5000 && !kbhit(); ++n)
        random_block();
}

void quor::screen_saver() {
    int n;
    if (ran_count != 0) {
        n = old_ran;
    } else {
        const int r = draw(9);
        n = r <= 3 ? draw(4) : r <= 6 ? draw(11) : draw(19);
        if (n > last_dialog) {
            saver2(key_list[n]);
            // Read by the main loop as Left (as an Alt key that is no
            // command while a dialog step is the last one). A key that
            // ended the animation is left alone: it is the key the main
            // loop reads, so Esc ends the program with its exit show and
            // nothing stray goes on to the command interpreter.
            const bool ring_empty = peek(pc::bda::segment, pc::bda::kbd_head) ==
                                    peek(pc::bda::segment, pc::bda::kbd_tail);
            if (ring_empty) common::PBuffer(*this, 'K', 0);
            ran_count = 0;
            return;
        }
        ran_count = draw(10) + 1;
    }
    busy(700'000);
    common::PBuffer(*this, u8(key_list[n]), 0);
    if (n > last_move) {
        // The dialog reads eight cursor letters and is closed by the Esc;
        // no Enter is ever put, so it never carries out its command.
        for (int k = 0; k < 8; ++k)
            common::PBuffer(*this, u8(key_list[draw(4)]), 0);
        common::PBuffer(*this, ascii::esc, 0);
        ran_count = 1;
    }
    old_ran = n;
    --ran_count;
}

void quor::saver2(int mode) {
    std::vector<char> save(page_bytes);
    gettext(1, 1, cols, rows, save.data());
    switch (mode) {
    case 1:
        slide_rows(save.data());
        break;
    case 2:
        dissolve(save.data());
        break;
    case 3:
        climb_rows(save.data());
        break;
    case 4:
        turn_rows();
        break;
    case 5:
        sink_rows(save.data());
        break;
    case 6:
        blocks_show(save.data());
        break;
    case 7:
        fade_page(save.data());
        break;
    case 8:
        slide_strips(save.data());
        break;
    default:
        break;
    }
    puttext(1, 1, cols, rows, save.data());
    if (kbhit()) {
        reset_idle();
        old_ran = 0;
    }
}

// Animation 1: every row slides out to the right, then back in.
void quor::slide_rows(const char* save) {
    bool key = false;
    for (int r = 0; r < rows && !key; ++r) {
        pre_time_date();
        if (kbhit()) break;
        for (int s = 0; s < cols && !(key = kbhit()); ++s) {
            busy(50'000);
            shift_right(r, 0, cols - 1);
            blank_cell(r, 0);
        }
    }
    for (int r = 0; r < rows; ++r) {
        pre_time_date();
        if (kbhit()) return;
        for (int j = 0; j < cols && !kbhit(); ++j) {
            busy(1'000);
            shift_right(r, 0, cols - 1);
            const char* from = save + r * 160 + (cols - 1 - j) * 2;
            set_cell(r, 0, from[0], u8(from[1]));
        }
    }
}

// Animation 2: random cells go black ever faster, then the page is dark and
// comes back cell by cell.
void quor::dissolve(const char* save) {
    for (int j = 1; j <= 9999 && !kbhit(); ++j) {
        if (10000 - 2 * j > 0) busy(u32(10000 - 2 * j));
        const int r = draw(rows);
        const int c = draw(cols);
        put_at(r, c, 0);
    }
    all_attrs(0);
    for (int pass = 0; pass < 15'001 && !kbhit(); ++pass) {
        if (pass < 10'000) continue;
        busy(10'000);
        box_rest(save, 1, 1, cols, rows);
    }
}

// The saved rows fall from the top to their places, the bottom row first.
void quor::drop_rows(const char* save) {
    for (int i = rows - 1; i >= 1 && !kbhit(); --i) {
        row_from(0, save, i);
        for (int j = 0; j < i && !kbhit(); ++j) {
            busy(u32(10'000 + 100 * (30 - i)));
            copy_row(j + 1, j);
            blank_row(j);
        }
        blank_row(0);
    }
    row_from(0, save, 0);
}

// Animation 3: each row climbs to the top and vanishes, then they drop back.
void quor::climb_rows(const char* save) {
    for (int i = 1; i < rows && !kbhit(); ++i) {
        for (int j = i; j >= 1 && !kbhit(); --j) {
            busy(u32(100'000 - 3'000 * i));
            copy_row(j - 1, j);
            blank_row(j);
        }
        blank_row(0);
    }
    if (kbhit()) return;
    drop_rows(save);
}

// Animation 4: random rows turn once round, left or right.
void quor::turn_rows() {
    for (int t = 0; t < 11 && !kbhit(); ++t) {
        pre_time_date();
        const int r = draw(rows);
        const int right = draw(2);
        for (int s = 0; s < cols && !kbhit(); ++s) {
            busy(100'000);
            const int o = r * 160;
            if (right) {
                const char c = vbuffer[o + 158], a = vbuffer[o + 159];
                shift_right(r, 0, cols - 1);
                vbuffer[o] = c;
                vbuffer[o + 1] = a;
            } else {
                const char c = vbuffer[o], a = vbuffer[o + 1];
                for (int k = 0; k < (cols - 1) * 2; ++k)
                    vbuffer[o + k] = vbuffer[o + k + 2];
                vbuffer[o + 158] = c;
                vbuffer[o + 159] = a;
            }
        }
    }
}

// Animation 5: the bottom row slides out and the screen sinks a row, until
// the page is empty; then the rows drop back.
void quor::sink_rows(const char* save) {
    for (int t = 0; t < rows - 1 && !kbhit(); ++t) {
        for (int s = 0; s < cols && !kbhit(); ++s) {
            busy(100'000);
            shift_right(rows - 1, 0, cols - 1);
            blank_cell(rows - 1, 0);
        }
        for (int r = rows - 2; r >= 0; --r)
            copy_row(r + 1, r);
        blank_row(0);
    }
    if (kbhit()) return;
    drop_rows(save);
}

// Animation 6: random blocks, then the collapse and the re-open.
void quor::blocks_show(const char* save) {
    for (int n = 0; n < 10'000 && !kbhit(); ++n)
        random_block();
    if (!kbhit()) ending();
    if (!kbhit()) busy(10'000'000);
    if (!kbhit()) startting(save);
    if (!kbhit()) busy(100'000);
}

// Animation 7: the page fades out through the shades and back, three times.
void quor::fade_page(const char* save) {
    static constexpr struct {
        int attr;
        u32 pause;
    } shade[] = {{bright_at, 5'000'000}, {grey_at, 5'000'000}, {dark_at, 5'000'000},
                 {0x00, 10'000'000},     {dark_at, 5'000'000}, {grey_at, 5'000'000},
                 {bright_at, 5'000'000}};
    busy(10'000'000);
    for (int cycle = 0; cycle < 3 && !kbhit(); ++cycle) {
        for (const auto& s : shade) {
            all_attrs(s.attr);
            busy(s.pause);
        }
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c)
                put_at(r, c, u8(save[r * 160 + c * 2 + 1]));
        busy(10'000'000);
    }
    puttext(1, 1, cols, rows, save);
    if (!kbhit()) busy(100'000);
}

// Animation 8: strips of four columns slide down out of the page, left to
// right, then come back down into place.
void quor::slide_strips(const char* save) {
    auto down = [&](int c0) {
        for (int r = rows - 2; r >= 0; --r)
            for (int k = 0; k < 8; ++k)
                vbuffer[(r + 1) * 160 + c0 * 2 + k] = vbuffer[r * 160 + c0 * 2 + k];
    };
    bool key = false;
    for (int c0 = 0; c0 < cols && !key; c0 += 4) {
        pre_time_date();
        if (kbhit()) break;
        for (int s = 0; s < rows && !(key = kbhit()); ++s) {
            busy(300'000);
            down(c0);
            for (int k = 0; k < 4; ++k)
                blank_cell(0, c0 + k);
        }
    }
    for (int c0 = 0; c0 < cols; c0 += 4) {
        pre_time_date();
        if (kbhit()) return;
        for (int j = rows - 1; j >= 0 && !kbhit(); --j) {
            busy(300'000);
            down(c0);
            for (int k = 0; k < 8; ++k)
                vbuffer[c0 * 2 + k] = save[j * 160 + c0 * 2 + k];
        }
    }
}

// Two white bars close in from the top and the bottom, the line they leave
// shrinks to a dot in the middle, and the dot fades out.
void quor::ending() {
    for (int i = 0; i < 12; ++i) {
        busy(100'000);
        for (int c = 0; c < cols; ++c) {
            put_at(i, c, 0);
            set_cell(i + 1, c, ch_block, bright_at);
            put_at(24 - i, c, 0);
            set_cell(23 - i, c, ch_block, bright_at);
        }
    }
    for (int c = 0; c < cols; ++c)
        set_cell(12, c, ch_line, bright_at);
    put_at(12, 79, 0);
    for (int i = 0; i < 39; ++i) {
        busy(50'000);
        put_at(12, i, 0);
        set_cell(12, i + 1, ch_line, bright_at);
        put_at(12, 78 - i, 0);
        set_cell(12, 77 - i, ch_line, bright_at);
    }
    set_cell(12, 39, ch_dot, bright_at);
    for (int a : {grey_at, dark_at, 0}) {
        busy(1'000'000);
        put_at(12, 39, a);
    }
    for (int c = 0; c < cols; ++c)
        set_cell(24, c, ' ', grey_at);
}

// A line grows from the middle, becomes a bar, and two bars move apart
// uncovering the page `msave` (4000 bytes) row by row.
void quor::startting(const char* msave) {
    for (int i = 0; i < 40; ++i) {
        busy(50'000);
        set_cell(12, 40 + i, ch_line, bright_at);
        set_cell(12, 40 - i, ch_line, bright_at);
    }
    set_cell(12, 0, ch_line, bright_at);
    for (int c = 0; c < cols; ++c)
        set_cell(12, c, ch_block, bright_at);
    for (int i = 1; i <= 12; ++i) {
        busy(100'000);
        row_from(11 + i, msave, 11 + i);
        row_from(13 - i, msave, 13 - i);
        for (int c = 0; c < cols; ++c) {
            set_cell(12 + i, c, ch_block, bright_at);
            set_cell(12 - i, c, ch_block, bright_at);
        }
    }
    row_from(24, msave, 24);
    row_from(0, msave, 0);
}

// The title box of a fresh start: it dissolves by itself unless a key
// closes it first; that key is consumed.
void quor::ititle() {
    static constexpr char title[] = "        Quor  Opral  Sample  Program         ";
    static constexpr char author[] = "           Written by  Kim Chul Soo          ";
    static constexpr char author_mask[] = "                       1   1    1            ";
    static constexpr char contact[] = "        Contact  MIRTEL KCS95                ";
    static constexpr char contact_mask[] = "                        11111                ";
    constexpr i32 watch_polls = 50'000, all_polls = 52'001;

    std::vector<char> save(std::size_t(50 * 8 * 2));
    gettext(16, 8, 65, 15, save.data());
    box_disp(8, 16, 14, 64, title, 0x6F, 0xF0);
    str_disp(17, 11, author, author_mask, 14);
    str_disp(17, 12, contact, contact_mask, 14);
    bool key = false;
    for (i32 pass = 1; pass <= all_polls; ++pass) {
        if (kbhit()) {
            key = true;
            break;
        }
        if (pass > watch_polls) {
            busy(10'000);
            box_rest(save.data(), 16, 8, 65, 15);
        }
    }
    if (key) getch();
    puttext(16, 8, 65, 15, save.data());
}

} // namespace filemgr
