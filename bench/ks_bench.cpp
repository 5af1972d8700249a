// The Hangul library's KS C 5601 (EUC-KR) to Johab string conversion in
// place and back, over a text of 2,000 bytes of Korean syllables with
// blanks and digits, beside the C library's iconv doing the same two
// conversions (EUC-KR to JOHAB and back) in the same run. The goal: within
// a quarter of iconv.
#include "bench/paired.h"
#include "libs/hangul/ks.h"
#include "libs/menu_runtime/menu_runtime.h"
#include "pc/crt/runtime.h"
#include "pc/machine/machine.h"

#include <iconv.h>

#include <string>
#include <vector>

namespace {

struct probe final : pc::crt::runtime {
    using runtime::runtime;
    int main(int, char**) override { return 0; }
};

std::string korean_text() {
    std::string text;
    for (int i = 0; text.size() < 2000; ++i) {
        text += char(0xB0 + i % 25);
        text += char(0xA1 + i * 7 % 94);
        if (i % 5 == 4) text += " 12 ";
    }
    return text;
}

// One iconv conversion of `in` into `out`; the bytes written.
std::size_t convert(iconv_t cd, const std::string& in, std::vector<char>& out) {
    char* src = const_cast<char*>(in.data());
    std::size_t left = in.size(), room = out.size();
    char* dst = out.data();
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    iconv(cd, &src, &left, &dst, &room);
    return out.size() - room;
}

void ks_both_ways(benchmark::State& st) {
    pc::MachineSettings s;
    s.pace = pc::Clock::Pace::instant;
    pc::Machine m(s);
    probe dos(m);
    rt::MenuRuntime r(dos);
    const std::string text = korean_text();
    const pc::far_ptr<char> p = r.far_copy(text);
    iconv_t to_johab = iconv_open("JOHAB", "EUC-KR"), to_ks = iconv_open("EUC-KR", "JOHAB");
    if (to_johab == iconv_t(-1) || to_ks == iconv_t(-1)) {
        st.SkipWithError("iconv has no JOHAB");
        return;
    }
    std::vector<char> johab(text.size() * 2), back(text.size() * 2);
    bench::paired(
        st, "KS to Johab and back", 1.25,
        [&] {
            benchmark::DoNotOptimize(hangul::f_str_to_johab(p));
            benchmark::DoNotOptimize(hangul::f_str_to_ks(p));
        },
        [&] {
            const std::string j(johab.data(), convert(to_johab, text, johab));
            benchmark::DoNotOptimize(convert(to_ks, j, back));
        });
    st.SetBytesProcessed(std::int64_t(st.iterations()) * std::int64_t(text.size()) * 2);
    iconv_close(to_johab);
    iconv_close(to_ks);
}

} // namespace

BENCHMARK(ks_both_ways)->UseManualTime()->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    return bench::run(argc, argv);
}
