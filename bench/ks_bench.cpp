// The Hangul library's KS C 5601 (EUC-KR) to Johab string conversion in
// place and back, over a text of 2,000 bytes of Korean syllables with
// blanks and digits in machine memory. The floor is the least any program
// can do for it: the same text in host memory, each code looked up in one
// of two tables (KS to Johab, Johab to KS) made before the timing. Goal:
// within half again of that floor. The C library's iconv doing the same two
// conversions (EUC-KR to JOHAB and back) is timed too, as a peer (goal: no
// slower than it).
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

// The floor's tables: every two-byte code from the lowest lead up.
struct Tables {
    std::vector<pc::u16> to_johab = std::vector<pc::u16>(0x5F00),
                         to_ks = std::vector<pc::u16>(0x8000);
    Tables() {
        for (std::size_t i = 0; i < to_johab.size(); ++i)
            to_johab[i] = hangul::f_ks_to_johab(pc::u16(0xA100 + i));
        for (std::size_t i = 0; i < to_ks.size(); ++i)
            to_ks[i] = hangul::f_johab_to_ks(pc::u16(0x8000 + i));
    }
};

// One pass over a host string in place: codes from `lead_min` up through
// the table, two blanks where it has none.
void floor_pass(std::string& t, const std::vector<pc::u16>& table, unsigned lead_min) {
    const std::size_t n = t.size();
    for (std::size_t i = 0; i < n;) {
        const unsigned lead = static_cast<unsigned char>(t[i]);
        if (lead < lead_min) {
            ++i;
            continue;
        }
        if (i + 1 == n) {
            t[i] = ' ';
            break;
        }
        const pc::u16 c = table[(lead - lead_min) << 8 | static_cast<unsigned char>(t[i + 1])];
        t[i] = c ? char(c >> 8) : ' ';
        t[i + 1] = c ? char(c) : ' ';
        i += 2;
    }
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
    const auto subject = [&] {
        benchmark::DoNotOptimize(hangul::f_str_to_johab(p));
        benchmark::DoNotOptimize(hangul::f_str_to_ks(p));
    };
    if (st.range(0) == 0) {
        const Tables t;
        std::string host = text;
        bench::paired(st, "KS to Johab and back", 1.5, subject, [&] {
            floor_pass(host, t.to_johab, 0xA1);
            floor_pass(host, t.to_ks, 0x80);
            benchmark::DoNotOptimize(host.data());
        });
    } else {
        bench::paired(st, "KS to Johab and back, iconv", 1.0, subject, [&] {
            const std::string j(johab.data(), convert(to_johab, text, johab));
            benchmark::DoNotOptimize(convert(to_ks, j, back));
        });
    }
    st.SetBytesProcessed(std::int64_t(st.iterations()) * std::int64_t(text.size()) * 2);
    iconv_close(to_johab);
    iconv_close(to_ks);
}

} // namespace

// 0: against the floor; 1: against iconv.
BENCHMARK(ks_both_ways)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    return bench::run(argc, argv);
}
