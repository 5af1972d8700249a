// The terminal front end's drawing: bytes sent and time taken for one
// changed cell and for a page where every cell changed.
#include "pc/front/term_render.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

using pc::front::Frame;
using pc::front::render;

// A page like the file manager's: coloured bars and frames, text in between.
Frame busy_page(unsigned seed) {
    std::mt19937 rng(seed);
    Frame f;
    for (std::size_t i = 0; i < f.page.size(); i += 2) {
        f.page[i] = static_cast<pc::u8>(rng() % 3 ? 'a' + rng() % 26 : 0xB3 + rng() % 40);
        f.page[i + 1] = static_cast<pc::u8>(rng() % 4 ? 0x9F : 0x1E + (rng() % 16) * 16);
    }
    f.blink = false;
    f.cursor_visible = false;
    return f;
}

void OneChangedCell(benchmark::State& state) {
    Frame f = busy_page(1);
    f.cursor_visible = state.range(0) != 0;
    f.cursor_row = 20, f.cursor_col = 10;
    auto shown = render(nullptr, f).shown;
    std::size_t bytes = 0, n = 0;
    for (auto _ : state) {
        // The clock field of a status row: one cell in row 24 ticks over.
        std::size_t i = (24 * 80 + 50) * 2;
        f.page[i] = f.page[i] == '7' ? '8' : '7';
        f.page[i + 1] ^= 0x01;
        auto r = render(&shown, f);
        bytes += r.bytes.size();
        ++n;
        shown = std::move(r.shown);
        benchmark::DoNotOptimize(shown);
    }
    state.counters["bytes"] = double(bytes) / double(n);
}
BENCHMARK(OneChangedCell)->Arg(0)->Arg(1)->ArgName("cursor");

void FullyChangedPage(benchmark::State& state) {
    const Frame pages[2] = {busy_page(2), busy_page(3)};
    auto shown = render(nullptr, pages[0]).shown;
    std::size_t bytes = 0, n = 0;
    for (auto _ : state) {
        auto r = render(&shown, pages[++n % 2]);
        bytes += r.bytes.size();
        shown = std::move(r.shown);
        benchmark::DoNotOptimize(shown);
    }
    state.counters["bytes"] = double(bytes) / double(n);
}
BENCHMARK(FullyChangedPage);

void FirstPicture(benchmark::State& state) {
    const Frame f = busy_page(4);
    std::size_t bytes = 0, n = 0;
    for (auto _ : state) {
        auto r = render(nullptr, f);
        bytes += r.bytes.size();
        ++n;
        benchmark::DoNotOptimize(r);
    }
    state.counters["bytes"] = double(bytes) / double(n);
}
BENCHMARK(FirstPicture);

} // namespace

BENCHMARK_MAIN();
