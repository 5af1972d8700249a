// INT 21h: the DOS services by AH, over the kernel's services. Strings and
// buffers live in machine memory at the registers' far addresses; errors
// come back with the carry flag set and the DOS error code in AX.
#include "pc/dos/dos.h"
#include "pc/base/stop.h"

#include <vector>

namespace pc::dos {

namespace {
// What reading the date or the time through DOS is worth on the machines
// the programs were written for (the call, the BIOS tick count and its
// conversion): about a tenth of a millisecond. A real-time clock owes it to
// the host, so that a program reading the clock in a loop goes at that
// pace instead of spinning.
constexpr std::chrono::nanoseconds clock_read_time{100'000};
} // namespace

namespace {

constexpr std::size_t max_string = 128;

// The service numbers (AH).
namespace fn {
constexpr u8 display_char = 0x02, direct_io = 0x06, display_string = 0x09, disk_reset = 0x0D,
             select_disk = 0x0E, current_disk = 0x19, set_dta = 0x1A, get_date = 0x2A,
             set_date = 0x2B, get_time = 0x2C, set_time = 0x2D, get_dta = 0x2F, version = 0x30,
             free_space = 0x36, mkdir = 0x39, rmdir = 0x3A, chdir = 0x3B, create = 0x3C,
             open = 0x3D, close = 0x3E, read = 0x3F, write = 0x40, remove = 0x41, seek = 0x42,
             attrib = 0x43, ioctl = 0x44, dup = 0x45, dup2 = 0x46, getcwd = 0x47, exit = 0x4C,
             find_first = 0x4E, find_next = 0x4F, sysvars = 0x52, verify = 0x54, rename = 0x56,
             stamp = 0x57, create_new = 0x5B;
} // namespace fn

std::string asciz(Memory& m, u16 seg, u16 off) {
    std::string s;
    for (std::size_t i = 0; i < max_string; ++i) {
        const u8 c = m.read8(Memory::linear(seg, u16(off + i)));
        if (!c) break;
        s += char(c);
    }
    return s;
}

void put_asciz(Memory& m, u16 seg, u16 off, std::string_view s) {
    for (std::size_t i = 0; i < s.size(); ++i)
        m.write8(Memory::linear(seg, u16(off + i)), u8(s[i]));
    m.write8(Memory::linear(seg, u16(off + s.size())), 0);
}

void ok(Regs& r) {
    r.set_carry(false);
}
void fail(Regs& r, DosError e) {
    r.ax() = u16(e);
    r.set_carry(true);
}
template <class T> bool failed(Regs& r, const Result<T>& res) {
    if (res) {
        ok(r);
        return false;
    }
    fail(r, res.error());
    return true;
}

} // namespace

void Dos::int21(Regs& r) {
    const u16 ds = r.s.ds, dx = r.dx();
    auto path = [&] { return asciz(mem_, ds, dx); };
    switch (r.ah()) {
    case fn::display_char:
        if (devs_.con_out) devs_.con_out(r.dl());
        r.al() = r.dl();
        return;
    case fn::direct_io:
        if (r.dl() != 0xFF && devs_.con_out) devs_.con_out(r.dl());
        r.al() = r.dl();
        return;
    case fn::display_string:
        for (u16 i = 0; i < 0xFFFF; ++i) {
            const u8 c = mem_.read8(Memory::linear(ds, u16(dx + i)));
            if (c == '$') break;
            if (devs_.con_out) devs_.con_out(c);
        }
        r.al() = '$';
        return;
    case fn::disk_reset:
        return;
    case fn::select_disk:
        set_current_drive(r.dl());
        r.al() = u8(lastdrive_);
        return;
    case fn::current_disk:
        r.al() = u8(current_);
        return;
    case fn::set_dta:
        dta_seg_ = ds;
        dta_off_ = dx;
        return;
    case fn::get_dta:
        r.s.es = dta_seg_;
        r.bx() = dta_off_;
        return;
    case fn::get_date: {
        clock_.owe(clock_read_time);
        const DateTime t = clock_.now();
        r.cx() = u16(t.year);
        r.dh() = u8(t.month);
        r.dl() = u8(t.day);
        r.al() = u8(t.weekday);
        return;
    }
    case fn::set_date:
        r.al() = clock_.set_date(r.cx(), r.dh(), r.dl()) ? 0 : 0xFF;
        return;
    case fn::get_time: {
        clock_.owe(clock_read_time);
        const DateTime t = clock_.now();
        r.ch() = u8(t.hour);
        r.cl() = u8(t.minute);
        r.dh() = u8(t.second);
        r.dl() = u8(t.hundredths);
        return;
    }
    case fn::set_time:
        r.al() = clock_.set_time(r.ch(), r.cl(), r.dh(), r.dl()) ? 0 : 0xFF;
        return;
    case fn::version:
        r.al() = u8(version_.major);
        r.ah() = u8(version_.minor);
        r.bx() = 0;
        r.cx() = 0;
        return;
    case fn::free_space: {
        const auto f = disk_free(r.dl() ? r.dl() - 1 : current_);
        if (!f) {
            r.ax() = 0xFFFF;
            return;
        }
        r.ax() = f->geometry.sectors_per_cluster;
        r.bx() = f->geometry.free_clusters;
        r.cx() = f->geometry.bytes_per_sector;
        r.dx() = f->geometry.total_clusters;
        return;
    }
    case fn::mkdir:
        failed(r, mkdir(path()));
        return;
    case fn::rmdir:
        failed(r, rmdir(path()));
        return;
    case fn::chdir:
        failed(r, chdir(path()));
        return;
    case fn::create:
    case fn::create_new: {
        const auto h =
            r.ah() == fn::create ? create(path(), u8(r.cx())) : create_new(path(), u8(r.cx()));
        if (!failed(r, h)) r.ax() = *h;
        return;
    }
    case fn::open: {
        const auto h = open(path(), u8(r.al() & 0x07));
        if (!failed(r, h)) r.ax() = *h;
        return;
    }
    case fn::close:
        failed(r, close(r.bx()));
        return;
    case fn::read: {
        std::vector<u8> buf(r.cx());
        const auto n = read(r.bx(), buf);
        if (failed(r, n)) return;
        for (std::size_t i = 0; i < *n; ++i)
            mem_.write8(Memory::linear(ds, u16(dx + i)), buf[i]);
        r.ax() = u16(*n);
        return;
    }
    case fn::write: {
        std::vector<u8> buf(r.cx());
        for (std::size_t i = 0; i < buf.size(); ++i)
            buf[i] = mem_.read8(Memory::linear(ds, u16(dx + i)));
        const auto n = write(r.bx(), buf);
        if (!failed(r, n)) r.ax() = u16(*n);
        return;
    }
    case fn::remove:
        failed(r, remove(path()));
        return;
    case fn::seek: {
        const auto p = seek(r.bx(), std::int32_t(u32(r.cx()) << 16 | dx), r.al());
        if (failed(r, p)) return;
        r.ax() = u16(*p);
        r.dx() = u16(*p >> 16);
        return;
    }
    case fn::attrib:
        if (r.al() == 0) {
            const auto a = get_attrib(path());
            if (!failed(r, a)) r.cx() = *a;
        } else if (r.al() == 1) {
            failed(r, set_attrib(path(), u8(r.cx())));
        } else {
            fail(r, DosError::invalid_function);
        }
        return;
    case fn::ioctl:
        if (r.al() != 0) {
            fail(r, DosError::invalid_function);
            return;
        }
        if (const auto w = device_info(r.bx()); !failed(r, w)) r.dx() = *w;
        return;
    case fn::dup:
        if (const auto h = dup(r.bx()); !failed(r, h)) r.ax() = *h;
        return;
    case fn::dup2:
        failed(r, dup2(r.bx(), r.cx()));
        return;
    case fn::getcwd: {
        const auto c = current_dir(r.dl() ? r.dl() - 1 : current_);
        if (!failed(r, c)) {
            put_asciz(mem_, ds, r.si(), *c);
            r.ax() = 0x0100;
        }
        return;
    }
    case fn::exit:
        throw program_exit{r.al()};
    case fn::find_first:
    case fn::find_next: {
        std::array<u8, dta::record> rec{};
        for (std::size_t i = 0; i < rec.size(); ++i)
            rec[i] = mem_.read8(Memory::linear(dta_seg_, u16(dta_off_ + i)));
        FindState st(rec.data(), dta::reserved);
        const auto e =
            r.ah() == fn::find_first ? find_first(path(), u8(r.cx()), st) : find_next(st);
        for (std::size_t i = 0; i < dta::reserved; ++i)
            mem_.write8(Memory::linear(dta_seg_, u16(dta_off_ + i)), rec[i]);
        if (failed(r, e)) return;
        auto at = [&](std::size_t o) { return Memory::linear(dta_seg_, u16(dta_off_ + o)); };
        mem_.write8(at(dta::found_attrib), e->attrib);
        mem_.write16(at(dta::found_time), e->stamp.time);
        mem_.write16(at(dta::found_date), e->stamp.date);
        mem_.write16(at(dta::found_size), u16(e->size));
        mem_.write16(at(dta::found_size + 2), u16(e->size >> 16));
        for (std::size_t i = 0; i < 13; ++i)
            mem_.write8(at(dta::found_name + i), i < e->name.size() ? u8(e->name[i]) : 0);
        return;
    }
    case fn::sysvars:
        r.s.es = layout::segment;
        r.bx() = layout::sysvars;
        return;
    case fn::verify:
        r.al() = 0;
        return;
    case fn::rename:
        failed(r, rename(path(), asciz(mem_, r.s.es, r.di())));
        return;
    case fn::stamp:
        if (r.al() == 0) {
            const auto s = get_stamp(r.bx());
            if (!failed(r, s)) {
                r.cx() = s->time;
                r.dx() = s->date;
            }
        } else if (r.al() == 1) {
            failed(r, set_stamp(r.bx(), Stamp{dx, r.cx()}));
        } else {
            fail(r, DosError::invalid_function);
        }
        return;
    default:
        fail(r, DosError::invalid_function); // a service this DOS does not have
        return;
    }
}

} // namespace pc::dos
