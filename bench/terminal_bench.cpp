// The terminal front end's drawing against the floor any terminal program
// pays to draw the same change: a plain renderer of the frame difference
// that compares the page with the one it drew last, moves the cursor with
// CSI row;col H wherever the next changed cell does not follow the last one
// written, selects both colours (SGR) only where the attribute changes,
// writes the UTF-8 form of each changed cell from a table, hides the cursor
// while it draws and puts it back. Its bytes go into one buffer kept from
// call to call. Three changes:
//
//   one changed cell     the clock field of a status row ticks over,
//                        with the cursor hidden and shown
//   fully changed page   every cell differs from the page shown
//   first picture        nothing is known of the terminal
//
// Each prints its time ratio and its byte ratio (subject/floor).
#include "bench/paired.h"
#include "pc/front/cp437.h"
#include "pc/front/term_render.h"

#include <array>
#include <cstring>
#include <optional>
#include <random>
#include <string>

namespace {

using pc::u8;
using pc::Video;
using pc::front::Frame;
using pc::front::render;
using pc::front::Shown;

// The subject does the floor's work and picks the shorter moves and colour
// changes: within a quarter of its time, and never more bytes.
constexpr double time_goal = 1.25, bytes_goal = 1.0;

// A page like the file manager's: coloured bars and frames, text in between.
Frame busy_page(unsigned seed) {
    std::mt19937 rng(seed);
    Frame f;
    for (std::size_t i = 0; i < f.page.size(); i += 2) {
        f.page[i] = static_cast<u8>(rng() % 3 ? 'a' + rng() % 26 : 0xB3 + rng() % 40);
        f.page[i + 1] = static_cast<u8>(rng() % 4 ? 0x9F : 0x1E + (rng() % 16) * 16);
    }
    f.blink = false;
    f.cursor_visible = false;
    return f;
}

// The subject as the terminal front end calls it, the state brought up to
// date in place; its bytes go into a kept buffer, as the floor's do.
struct Subject {
    std::optional<Shown> shown;
    std::string out;
    std::size_t bytes = 0;
    void draw(const Frame& f) {
        out.clear();
        render(shown, f, out);
        bytes += out.size();
        benchmark::DoNotOptimize(out.data());
    }
};

class Floor {
  public:
    std::size_t bytes = 0;

    Floor() {
        // The tables any renderer keeps: each character's UTF-8 bytes and
        // each attribute's colour selection.
        constexpr int ansi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
        for (int c = 0; c < 256; ++c) {
            std::string g;
            pc::front::append_utf8(g, u8(c));
            glyph_[c].n = u8(g.size());
            std::memcpy(glyph_[c].b, g.data(), g.size());
            for (int blink = 0; blink < 2; ++blink) {
                const int fg = c & 15, bg = blink ? (c >> 4) & 7 : c >> 4;
                std::string s = "\x1b[";
                if (blink) s += c & 0x80 ? "5;" : "25;";
                s += std::to_string(fg < 8 ? 30 + ansi[fg] : 90 + ansi[fg - 8]) + ';';
                s += std::to_string(bg < 8 ? 40 + ansi[bg] : 100 + ansi[bg - 8]) + 'm';
                sgr_[blink][c] = s;
            }
        }
        out_.reserve(16384);
    }

    void draw(const Frame& f) {
        out_.clear();
        constexpr std::size_t row_bytes = Video::columns * 2;
        const bool full = !known_ || blink_ != f.blink;
        bool hidden = !cursor_on_;
        for (int r = 0; r < Video::rows; ++r) {
            const std::size_t start = std::size_t(r) * row_bytes;
            if (!full && std::memcmp(&page_[start], &f.page[start], row_bytes) == 0) continue;
            for (int c = 0; c < Video::columns; ++c) {
                const std::size_t i = start + std::size_t(c) * 2;
                if (!full && page_[i] == f.page[i] && page_[i + 1] == f.page[i + 1]) continue;
                if (!hidden) {
                    out_ += "\x1b[?25l";
                    hidden = true;
                }
                if (r != row_ || c != col_) move(r, c);
                if (f.page[i + 1] != attr_) {
                    out_ += sgr_[f.blink][f.page[i + 1]];
                    attr_ = f.page[i + 1];
                }
                const auto& g = glyph_[f.page[i]];
                out_.append(g.b, g.n);
                col_ = c + 1 < Video::columns ? c + 1 : -1; // at the right edge: unknown
            }
        }
        if (f.cursor_visible) {
            if (f.cursor_row != row_ || f.cursor_col != col_) move(f.cursor_row, f.cursor_col);
            if (hidden) out_ += "\x1b[?25h";
            cursor_on_ = true;
        } else {
            if (!hidden) out_ += "\x1b[?25l";
            cursor_on_ = false;
        }
        std::memcpy(page_.data(), f.page.data(), page_.size());
        known_ = true;
        blink_ = f.blink;
        bytes += out_.size();
        benchmark::DoNotOptimize(out_.data());
    }

    // The terminal's contents, cursor and colours unknown again.
    void forget() {
        known_ = false;
        cursor_on_ = true;
        row_ = col_ = attr_ = -1;
    }

  private:
    void move(int r, int c) {
        char buf[16];
        char* p = buf;
        *p++ = '\x1b';
        *p++ = '[';
        p = number(p, r + 1);
        *p++ = ';';
        p = number(p, c + 1);
        *p++ = 'H';
        out_.append(buf, std::size_t(p - buf));
        row_ = r;
        col_ = c;
    }
    static char* number(char* p, int n) {
        if (n >= 10) *p++ = char('0' + n / 10);
        *p++ = char('0' + n % 10);
        return p;
    }

    struct Glyph {
        char b[4];
        u8 n;
    };
    std::array<Glyph, 256> glyph_{};
    std::array<std::array<std::string, 256>, 2> sgr_; // by blink switch, attribute
    std::array<u8, Video::page_bytes> page_{};
    std::string out_;
    bool known_ = false, blink_ = false, cursor_on_ = true;
    int row_ = -1, col_ = -1, attr_ = -1;
};

// The time verdict is the pairing's; the byte ratio is recorded beside it.
void bytes_verdict(const std::string& name, std::size_t subject, std::size_t floor,
                   std::size_t rounds) {
    bench::Verdict v;
    v.subject = double(subject) / double(rounds);
    v.anchor = double(floor) / double(rounds);
    v.ratio = v.subject / v.anchor;
    v.goal = bytes_goal;
    v.unit = "B ";
    bench::verdicts()[name] = v;
}

// Ticks per round: one changed cell takes well under a microsecond.
constexpr int ticks = 64;

void one_changed_cell(benchmark::State& st) {
    const bool cursor = st.range(0) != 0;
    Frame start = busy_page(1);
    start.cursor_visible = cursor;
    start.cursor_row = 20, start.cursor_col = 10;
    Subject s;
    Floor a;
    s.draw(start);
    a.draw(start);
    s.bytes = a.bytes = 0;
    // The clock field of a status row: one cell in row 24 ticks over.
    auto tick = [](Frame& f) {
        const std::size_t i = (24 * 80 + 50) * 2;
        f.page[i] = f.page[i] == '7' ? '8' : '7';
        f.page[i + 1] ^= 0x01;
    };
    Frame fs = start, fa = start;
    const std::string name = cursor ? "terminal cell, cursor" : "terminal cell";
    bench::paired(
        st, name, time_goal,
        [&] {
            for (int k = 0; k < ticks; ++k) {
                tick(fs);
                s.draw(fs);
            }
        },
        [&] {
            for (int k = 0; k < ticks; ++k) {
                tick(fa);
                a.draw(fa);
            }
        });
    bytes_verdict(name + " bytes", s.bytes, a.bytes, std::size_t(st.iterations()) * ticks);
}

void fully_changed_page(benchmark::State& st) {
    const Frame pages[2] = {busy_page(2), busy_page(3)};
    Subject s;
    Floor a;
    s.draw(pages[0]);
    a.draw(pages[0]);
    s.bytes = a.bytes = 0;
    std::size_t ns = 0, na = 0;
    bench::paired(
        st, "terminal full page", time_goal, [&] { s.draw(pages[++ns % 2]); },
        [&] { a.draw(pages[++na % 2]); });
    bytes_verdict("terminal full page bytes", s.bytes, a.bytes, std::size_t(st.iterations()));
}

void first_picture(benchmark::State& st) {
    const Frame f = busy_page(4);
    Subject s;
    Floor a;
    bench::paired(
        st, "terminal first picture", time_goal,
        [&] {
            s.shown.reset();
            s.draw(f);
        },
        [&] {
            a.forget();
            a.draw(f);
        });
    bytes_verdict("terminal first picture bytes", s.bytes, a.bytes, std::size_t(st.iterations()));
}

} // namespace

BENCHMARK(one_changed_cell)->Arg(0)->Arg(1)->ArgName("cursor")->UseManualTime()->Unit(
    benchmark::kMicrosecond);
BENCHMARK(fully_changed_page)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(first_picture)->UseManualTime()->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    return bench::run(argc, argv);
}
