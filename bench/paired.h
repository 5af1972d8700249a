// Paired measurement for the benchmarks: each iteration times the subject
// and its anchor (the host floor or the peer program) one after the other,
// in alternating order, in this process. The median of the per-round
// ratios subject/anchor is printed with its goal, and the program fails
// when a ratio misses its goal, so that a run on a loaded machine still
// compares like with like.
#pragma once
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace bench {

struct Verdict {
    double ratio = 0, goal = 0, subject = 0, anchor = 0;
    const char* unit = "us"; // of subject and anchor
    bool met() const { return ratio <= goal; }
};

inline std::map<std::string, Verdict>& verdicts() {
    static std::map<std::string, Verdict> v;
    return v;
}

template <class F> double seconds(F&& f) {
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

inline double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// One round is one call of each; the iteration's time is the subject's.
// `goal` is the largest subject/anchor time ratio that passes. `before`
// runs untimed ahead of each call (for the copies: the page cache written
// out, so that neither pays for the other's writes).
template <class S, class A, class B>
void paired(benchmark::State& st, const std::string& name, double goal, S&& subject, A&& anchor,
            B&& before) {
    std::vector<double> ratios, subj, anch;
    bool anchor_first = false;
    for (auto _ : st) {
        double ts, ta;
        if (anchor_first) {
            before();
            ta = seconds(anchor);
            before();
            ts = seconds(subject);
        } else {
            before();
            ts = seconds(subject);
            before();
            ta = seconds(anchor);
        }
        anchor_first = !anchor_first;
        st.SetIterationTime(ts);
        ratios.push_back(ts / ta);
        subj.push_back(ts);
        anch.push_back(ta);
    }
    Verdict v{median(ratios), goal, median(subj) * 1e6, median(anch) * 1e6};
    st.counters["anchor_us"] = v.anchor;
    st.counters["ratio"] = v.ratio;
    st.counters["goal"] = goal;
    verdicts()[name] = v;
}

template <class S, class A>
void paired(benchmark::State& st, const std::string& name, double goal, S&& subject, A&& anchor) {
    paired(st, name, goal, std::forward<S>(subject), std::forward<A>(anchor), [] {});
}

// Runs the benchmarks, then prints one line a pair; 1 when any missed.
inline int run(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    bool ok = true;
    for (const auto& [name, v] : verdicts()) {
        std::printf("%-28s %12.1f %s  anchor %12.1f %s  ratio %6.2f  goal <= %.2f  %s\n",
                    name.c_str(), v.subject, v.unit, v.anchor, v.unit, v.ratio, v.goal,
                    v.met() ? "ok" : "MISSED");
        ok = ok && v.met();
    }
    return ok ? 0 : 1;
}

} // namespace bench
