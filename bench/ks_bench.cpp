// The KS C 5601 to Johab string conversion in place, over a text of 2,000
// bytes of Korean syllables with blanks and digits, there and back.
#include "hangul/ks.h"
#include "pc/crt/runtime.h"
#include "pc/machine/machine.h"
#include "runtime/runtime.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

struct probe final : pc::crt::runtime {
    using runtime::runtime;
    int main(int, char**) override { return 0; }
};

void BM_KsStringBothWays(benchmark::State& state) {
    pc::MachineSettings s;
    s.pace = pc::Clock::Pace::instant;
    pc::Machine m(s);
    probe dos(m);
    rt::Runtime r(dos);
    std::string text;
    for (int i = 0; text.size() < 2000; ++i) {
        text += char(0xB0 + i % 25);
        text += char(0xA1 + i * 7 % 94);
        if (i % 5 == 4) text += " 12 ";
    }
    const pc::far_ptr<char> p = r.far_copy(text);
    for (auto _ : state) {
        benchmark::DoNotOptimize(hangul::f_str_to_johab(p));
        benchmark::DoNotOptimize(hangul::f_str_to_ks(p));
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(text.size()) * 2);
}
BENCHMARK(BM_KsStringBothWays);

} // namespace

BENCHMARK_MAIN();
