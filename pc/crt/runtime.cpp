// Program start and end, and the stdlib part of the run time.
#include "pc/crt/runtime.h"

#include "pc/crt/stream.h"
#include "pc/dos/dos.h"

#include <algorithm>
#include <cstdlib>

namespace pc::crt {

runtime::runtime(Machine& m) : m_(m) {}
runtime::~runtime() = default;

// What DOS does when a program ends, however it ends: its streams are
// flushed and closed, the handles it left open are closed, and its
// critical-error handler is taken out again.
struct runtime::scope {
    runtime& rt;
    ~scope() { rt.finish(); }
};

void runtime::finish() {
    // Nothing may ask the person anything now: a drive that fails while the
    // last buffers are written fails the write.
    m_.dos().set_critical_handler({});
    for (auto& s : streams_) {
        if (s->writing) stream_flush(*s);
        (void)m_.dos().close(s->handle);
    }
    streams_.clear();
    m_.dos().set_critical_handler(std::move(outer_critical_));
    critical_hooked_ = false;
    harderr_ = {};
    if (process_ >= 0) m_.dos().end_process(process_);
    process_ = -1;
}

int runtime::run(std::vector<std::string> argv) {
    std::vector<char*> ptrs;
    for (auto& a : argv) ptrs.push_back(a.data());
    ptrs.push_back(nullptr);
    process_ = m_.dos().begin_process();
    outer_critical_ = m_.dos().set_critical_handler({});
    m_.dos().set_critical_handler(outer_critical_);
    scope end{*this};
    try {
        return main(int(argv.size()), ptrs.data());
    } catch (const program_exit& e) {
        return e.code;
    }
}

void runtime::exit(int code) { throw program_exit{code}; }

// The classic DOS compilers' generator: a 32-bit linear congruence whose high
// word, less its top bit, is the result. Never seeded, it starts from 1.
int runtime::rand() {
    rand_seed_ = rand_seed_ * 0x015A4E35u + 1;
    return int((rand_seed_ >> 16) & 0x7FFF);
}

namespace {
char* to_text(unsigned long magnitude, bool negative, char* buf, int radix) {
    char tmp[40];
    int n = 0;
    do {
        const unsigned d = unsigned(magnitude % unsigned(radix));
        tmp[n++] = char(d < 10 ? '0' + d : 'a' + d - 10);
        magnitude /= unsigned(radix);
    } while (magnitude);
    char* p = buf;
    if (negative) *p++ = '-';
    while (n) *p++ = tmp[--n];
    *p = 0;
    return buf;
}
} // namespace

// As on DOS, only radix 10 writes a sign; other radixes show the 16-bit
// (itoa) or 32-bit (ltoa) two's complement.
char* itoa(int value, char* buf, int radix) {
    const i16 v = i16(value);
    if (radix == 10) return to_text(v < 0 ? unsigned(-i32(v)) : unsigned(v), v < 0, buf, radix);
    return to_text(u16(v), false, buf, radix);
}

char* ltoa(long value, char* buf, int radix) {
    const i32 v = i32(value);
    if (radix == 10)
        return to_text(v < 0 ? (unsigned long)(-std::int64_t(v)) : (unsigned long)v, v < 0, buf,
                       radix);
    return to_text(u32(v), false, buf, radix);
}

} // namespace pc::crt
