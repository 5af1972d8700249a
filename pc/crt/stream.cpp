// stdio.h streams over DOS handles, with the text-mode rules of the DOS
// compilers' libraries and standard C's end-of-file behaviour: the flag is
// set by a read that finds the end, never by one that stops just before it.
#include "pc/crt/stream.h"

#include "pc/crt/runtime.h"
#include "pc/dos/dos.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace pc::crt {

namespace {
constexpr u8 ctrl_z = 0x1A;
}

FILE* runtime::fopen(const char* path, const char* mode) {
    const char kind = mode[0];
    const bool plus = std::strchr(mode, '+') != nullptr;
    auto s = std::make_unique<stream>();
    s->text = std::strchr(mode, 'b') == nullptr;
    dos::Result<u16> h = dos::DosError::invalid_access;
    switch (kind) {
    case 'r':
        h = m_.dos().open(path, plus ? 2 : 0);
        s->reading = true;
        s->writing = plus;
        break;
    case 'w':
        h = m_.dos().create(path, 0);
        s->writing = true;
        s->reading = plus;
        break;
    case 'a':
        h = m_.dos().open(path, plus ? 2 : 1);
        if (!h && h.error() == dos::DosError::file_not_found) h = m_.dos().create(path, 0);
        s->writing = true;
        s->reading = plus;
        s->append = true;
        break;
    default: break;
    }
    if (failed(h)) return nullptr;
    s->handle = *h;
    if (s->append) (void)m_.dos().seek(s->handle, 0, SEEK_END);
    streams_.push_back(std::move(s));
    return streams_.back().get();
}

int runtime::fclose(FILE* f) {
    const auto it = std::find_if(streams_.begin(), streams_.end(),
                                 [f](const auto& p) { return p.get() == f; });
    if (it == streams_.end()) return EOF;
    bool ok = !f->writing || stream_flush(*f);
    ok = !failed(m_.dos().close(f->handle)) && ok;
    streams_.erase(it);
    return ok ? 0 : EOF;
}

// Raw bytes from the handle into the empty buffer; false at the end or on
// an error (which sets the error flag).
bool runtime::stream_fill(stream& s) {
    s.rpos = s.rend = 0;
    auto n = m_.dos().read(s.handle, s.buf);
    if (failed(n)) {
        s.error = true;
        return false;
    }
    s.rend = *n;
    return *n > 0;
}

bool runtime::stream_flush(stream& s) {
    if (s.wlen == 0) return true;
    if (s.append) (void)m_.dos().seek(s.handle, 0, SEEK_END);
    auto n = m_.dos().write(s.handle, std::span<const u8>(s.buf.data(), s.wlen));
    const bool ok = !failed(n) && *n == s.wlen;
    s.wlen = 0;
    if (!ok) s.error = true;
    return ok;
}

// Switching from reading to writing: the handle goes back to the first
// byte not yet read, and the read-ahead is dropped.
void runtime::stream_unread(stream& s) {
    if (s.rend > s.rpos)
        (void)m_.dos().seek(s.handle, -std::int32_t(s.rend - s.rpos), SEEK_CUR);
    s.rpos = s.rend = 0;
}

int runtime::stream_getc(stream& s) {
    if (!s.reading) {
        s.error = true;
        return EOF;
    }
    if (s.wlen && !stream_flush(s)) return EOF;
    if (s.eof) return EOF;
    if (s.rpos == s.rend && !stream_fill(s)) {
        s.eof = !s.error;
        return EOF;
    }
    const u8 c = s.buf[s.rpos];
    if (s.text) {
        if (c == ctrl_z) { // the end of the text; it stays unread
            s.eof = true;
            return EOF;
        }
        if (c == '\r') {
            ++s.rpos;
            if (s.rpos == s.rend && !stream_fill(s)) return '\r';
            if (s.buf[s.rpos] == '\n') {
                ++s.rpos;
                return '\n';
            }
            return '\r';
        }
    }
    ++s.rpos;
    return c;
}

int runtime::stream_putc(stream& s, u8 c) {
    if (!s.writing) {
        s.error = true;
        return EOF;
    }
    stream_unread(s);
    if (s.text && c == '\n' && stream_putc(s, '\r') == EOF) return EOF;
    s.buf[s.wlen++] = c;
    if (s.wlen == s.buf.size() && !stream_flush(s)) return EOF;
    return c;
}

int runtime::fgetc(FILE* f) { return stream_getc(*f); }
int runtime::fputc(int c, FILE* f) { return stream_putc(*f, u8(c)); }

char* runtime::fgets(char* buf, int n, FILE* f) {
    if (n <= 0) return nullptr;
    int i = 0;
    while (i < n - 1) {
        const int c = stream_getc(*f);
        if (c == EOF) break;
        buf[i++] = char(c);
        if (c == '\n') break;
    }
    if (i == 0 && n > 1) return nullptr;
    buf[i] = 0;
    return f->error ? nullptr : buf;
}

int runtime::fputs(const char* s, FILE* f) {
    int last = 0;
    for (; *s; ++s)
        if ((last = stream_putc(*f, u8(*s))) == EOF) return EOF;
    return last;
}

std::size_t runtime::fread(void* buf, std::size_t size, std::size_t n, FILE* f) {
    if (size == 0 || n == 0) return 0;
    u8* out = static_cast<u8*>(buf);
    const std::size_t want = size * n;
    std::size_t got = 0;
    if (f->text) {
        while (got < want) {
            const int c = stream_getc(*f);
            if (c == EOF) break;
            out[got++] = u8(c);
        }
        return got / size;
    }
    if (!f->reading) {
        f->error = true;
        return 0;
    }
    if (f->wlen && !stream_flush(*f)) return 0;
    if (f->eof) return 0;
    // Binary: what is buffered, then large reads straight from the handle.
    const std::size_t have = std::min(want, f->rend - f->rpos);
    std::memcpy(out, f->buf.data() + f->rpos, have);
    f->rpos += have;
    got = have;
    while (got < want) {
        const std::size_t ask = want - got;
        if (ask >= stream::size) {
            auto r = m_.dos().read(f->handle, std::span<u8>(out + got, ask));
            if (failed(r)) {
                f->error = true;
                break;
            }
            got += *r;
            if (*r < ask) {
                f->eof = true;
                break;
            }
            continue;
        }
        if (!stream_fill(*f)) {
            f->eof = !f->error;
            break;
        }
        const std::size_t take = std::min(want - got, f->rend);
        std::memcpy(out + got, f->buf.data(), take);
        f->rpos = take;
        got += take;
    }
    return got / size;
}

std::size_t runtime::fwrite(const void* buf, std::size_t size, std::size_t n, FILE* f) {
    if (size == 0 || n == 0) return 0;
    const u8* in = static_cast<const u8*>(buf);
    const std::size_t want = size * n;
    if (f->text || want < stream::size) {
        std::size_t done = 0;
        while (done < want && stream_putc(*f, in[done]) != EOF) ++done;
        return done / size;
    }
    if (!f->writing) {
        f->error = true;
        return 0;
    }
    stream_unread(*f);
    if (!stream_flush(*f)) return 0;
    if (f->append) (void)m_.dos().seek(f->handle, 0, SEEK_END);
    auto w = m_.dos().write(f->handle, std::span<const u8>(in, want));
    if (failed(w)) {
        f->error = true;
        return 0;
    }
    if (*w < want) f->error = true; // the disk is full
    return *w / size;
}

int runtime::fseek(FILE* f, long offset, int whence) {
    if (f->wlen && !stream_flush(*f)) return -1;
    if (whence == SEEK_CUR) offset -= long(f->rend - f->rpos);
    f->rpos = f->rend = 0;
    if (failed(m_.dos().seek(f->handle, std::int32_t(offset), u8(whence)))) return -1;
    f->eof = false;
    return 0;
}

long runtime::ftell(FILE* f) {
    auto p = m_.dos().seek(f->handle, 0, SEEK_CUR);
    if (failed(p)) return -1L;
    return long(*p) - long(f->rend - f->rpos) + long(f->wlen);
}

int runtime::feof(FILE* f) { return f->eof ? 1 : 0; }

int runtime::fflush(FILE* f) {
    if (!f) {
        bool ok = true;
        for (auto& s : streams_) ok = stream_flush(*s) && ok;
        return ok ? 0 : EOF;
    }
    if (f->wlen) return stream_flush(*f) ? 0 : EOF;
    stream_unread(*f);
    return 0;
}

int runtime::fileno(FILE* f) { return f->handle; }

} // namespace pc::crt
