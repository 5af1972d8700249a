// io.h and stdio.h calls by name and by handle, over the DOS kernel.
#include "pc/crt/runtime.h"
#include "pc/dos/copy.h"
#include "pc/dos/dos.h"

namespace pc::crt {

int runtime::rename(const char* from, const char* to) {
    return failed(m_.dos().rename(from, to)) ? -1 : 0;
}

int runtime::remove(const char* path) {
    return failed(m_.dos().remove(path)) ? -1 : 0;
}

int runtime::_creat(const char* path, int attrib) {
    auto h = m_.dos().create(path, u8(attrib));
    return failed(h) ? -1 : *h;
}

int runtime::_open(const char* path, int access) {
    auto h = m_.dos().open(path, u8(access & 0x07));
    return failed(h) ? -1 : *h;
}

int runtime::_close(int handle) {
    return failed(m_.dos().close(u16(handle))) ? -1 : 0;
}

int runtime::_read(int handle, void* buf, unsigned len) {
    auto n = m_.dos().read(u16(handle), std::span<u8>(static_cast<u8*>(buf), len));
    return failed(n) ? -1 : int(*n);
}

int runtime::_write(int handle, const void* buf, unsigned len) {
    auto n = m_.dos().write(u16(handle), std::span<const u8>(static_cast<const u8*>(buf), len));
    return failed(n) ? -1 : int(*n);
}

long runtime::lseek(int handle, long offset, int whence) {
    auto p = m_.dos().seek(u16(handle), std::int32_t(offset), u8(whence));
    return failed(p) ? -1L : long(*p);
}

int runtime::_chmod(const char* path, int func, int attrib) {
    if (func == 0) {
        auto a = m_.dos().get_attrib(path);
        return failed(a) ? -1 : *a;
    }
    return failed(m_.dos().set_attrib(path, u8(attrib))) ? -1 : attrib;
}

int runtime::getftime(int handle, ftime* t) {
    auto s = m_.dos().get_stamp(u16(handle));
    if (failed(s)) return -1;
    t->ft_tsec = s->time & 0x1F;
    t->ft_min = (s->time >> 5) & 0x3F;
    t->ft_hour = s->time >> 11;
    t->ft_day = s->date & 0x1F;
    t->ft_month = (s->date >> 5) & 0x0F;
    t->ft_year = s->date >> 9;
    return 0;
}

int runtime::setftime(int handle, const ftime* t) {
    const dos::Stamp s{u16(t->ft_year << 9 | t->ft_month << 5 | t->ft_day),
                       u16(t->ft_hour << 11 | t->ft_min << 5 | t->ft_tsec)};
    return failed(m_.dos().set_stamp(u16(handle), s)) ? -1 : 0;
}

namespace {
dos::Stamp stamp_of(const ftime& t) {
    return {u16(t.ft_year << 9 | t.ft_month << 5 | t.ft_day),
            u16(t.ft_hour << 11 | t.ft_min << 5 | t.ft_tsec)};
}

dos::CopyOptions kernel_options(const runtime::copy_opts& o) {
    dos::CopyOptions k;
    k.replace = o.replace;
    if (o.block) k.block = o.block;
    if (o.progress) k.progress = [&o](std::size_t n) { o.progress(unsigned(n)); };
    if (o.stamp) k.stamp = stamp_of(*o.stamp);
    if (o.attrib >= 0) k.attrib = u8(o.attrib);
    return k;
}
} // namespace

int runtime::samefile(const char* a, const char* b) {
    auto r = m_.dos().same_file(a, b);
    return failed(r) ? -1 : *r ? 1 : 0;
}

int runtime::copyfile(const char* from, const char* to, const copy_opts& o) {
    return failed(dos::copy_file(m_.dos(), from, to, kernel_options(o))) ? -1 : 0;
}

int runtime::movefile(const char* from, const char* to, const copy_opts& o) {
    return failed(dos::move_file(m_.dos(), from, to, kernel_options(o))) ? -1 : 0;
}

} // namespace pc::crt
