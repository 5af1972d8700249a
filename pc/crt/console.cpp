// Standard output and input, which DOS connects to the console: output goes
// through the BIOS teletype, input is DOS buffered line input with echo.
#include "pc/crt/runtime.h"

#include "pc/dos/dos.h"

#include <cctype>
#include <cstdio>

namespace pc::crt {

// Standard output is DOS handle 1, which starts out as CON (the BIOS
// teletype, the bell for 07h). Text mode: LF goes out as CR LF.
void runtime::stdout_char(u8 c) {
    if (c == '\n') stdout_char('\r');
    (void)m_.dos().write(1, std::span<const u8>(&c, 1));
}

int runtime::vprint(const char* fmt, va_list ap, bool console) {
    char small[512];
    va_list copy;
    va_copy(copy, ap);
    const int n = std::vsnprintf(small, sizeof small, fmt, copy);
    va_end(copy);
    if (n < 0) return n;
    std::string big;
    const char* text = small;
    if (std::size_t(n) >= sizeof small) {
        big.resize(std::size_t(n) + 1);
        std::vsnprintf(big.data(), big.size(), fmt, ap);
        text = big.data();
    }
    for (int i = 0; i < n; ++i) console ? con_char(u8(text[i])) : stdout_char(u8(text[i]));
    m_.pump();
    return n;
}

int runtime::printf(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    const int n = vprint(fmt, ap, false);
    va_end(ap);
    return n;
}

int runtime::puts(const char* s) {
    for (; *s; ++s) stdout_char(u8(*s));
    stdout_char('\n');
    m_.pump();
    return 0;
}

int runtime::putchar(int c) {
    stdout_char(u8(c));
    m_.pump();
    return u8(c);
}

char* runtime::gets_line(char* buf, int size) {
    std::string line;
    for (;;) {
        m_.wait_key();
        const u16 w = *m_.keyboard().take();
        const u8 c = u8(w);
        if (c == '\r') break;
        if (w == Keyboard::ctrl_break || c == u8(Keyboard::ctrl_c)) {
            // DOS ends the line: "^C", and nothing of what was typed.
            m_.keyboard().forget_break();
            for (u8 e : {u8('^'), u8('C')}) m_.video().teletype(e);
            line.clear();
            break;
        }
        if (c == '\b') {
            if (!line.empty()) {
                line.pop_back();
                for (u8 e : {u8('\b'), u8(' '), u8('\b')}) m_.video().teletype(e);
            }
        } else if (c == 0x1B) {
            while (!line.empty()) {
                line.pop_back();
                for (u8 e : {u8('\b'), u8(' '), u8('\b')}) m_.video().teletype(e);
            }
        } else if (c != 0 && c != 0xE0) {
            if (int(line.size()) + 1 < size) {
                line.push_back(char(c));
                m_.video().teletype(c);
            } else {
                m_.beep();
            }
        }
        m_.pump();
    }
    stdout_char('\n');
    m_.pump();
    std::copy(line.begin(), line.end(), buf);
    buf[line.size()] = 0;
    return buf;
}

// Characters of standard input one at a time, a new line read when the last
// one is used up; the line end reads as '\n'.
int runtime::stdin_char() {
    if (stdin_eol_) {
        char buf[128];
        gets_line(buf, sizeof buf);
        stdin_line_ = buf;
        stdin_line_ += '\n';
        stdin_pos_ = 0;
        stdin_eol_ = false;
    }
    const int c = u8(stdin_line_[stdin_pos_++]);
    if (stdin_pos_ == stdin_line_.size()) stdin_eol_ = true;
    return c;
}

int runtime::scanf(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    int stored = 0;
    int look = -1; // a character read ahead, given back to the next read
    auto next = [&] {
        if (look >= 0) {
            const int c = look;
            look = -1;
            return c;
        }
        return stdin_char();
    };
    for (const char* f = fmt; *f; ++f) {
        if (*f != '%') continue;
        ++f;
        int width = 0;
        while (std::isdigit(static_cast<unsigned char>(*f))) width = width * 10 + (*f++ - '0');
        if (*f != 's') break;
        char* out = va_arg(ap, char*);
        int c = next();
        while (std::isspace(c)) c = next();
        int n = 0;
        while (!std::isspace(c) && (width == 0 || n < width)) {
            out[n++] = char(c);
            c = next();
        }
        out[n] = 0;
        look = c;
        ++stored;
    }
    // What follows the last word stays in the line for the next read.
    if (look >= 0) {
        --stdin_pos_;
        stdin_eol_ = false;
    }
    va_end(ap);
    return stored;
}

} // namespace pc::crt
