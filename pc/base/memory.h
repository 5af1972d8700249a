// The 1 MiB real-mode address space and the far pointers programs use into it.
#pragma once
#include "pc/base/types.h"

#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <type_traits>

namespace pc {

// A device that answers reads and writes of a memory window itself (the VGA
// planes behind A000h): its bytes are not plain RAM.
class MemoryWindow {
  public:
    virtual ~MemoryWindow() = default;
    virtual u8 read(u32 offset) = 0;
    virtual void write(u32 offset, u8 value) = 0;

    // The string instructions over `count` offsets from `offset`, all inside
    // the window: what REP STOSB, REP MOVSB into and out of the window and
    // REP MOVSB within it would do. A device may do them at once; these
    // defaults go byte by byte, in ascending order.
    // XCHG with a byte of the window: a read, then a write of the same
    // offset, as one instruction does them.
    virtual u8 exchange(u32 offset, u8 value) {
        const u8 old = read(offset);
        write(offset, value);
        return old;
    }
    virtual void fill(u32 offset, u8 value, u32 count) {
        for (u32 k = 0; k < count; ++k)
            write(offset + k, value);
    }
    virtual void write_run(u32 offset, const u8* src, u32 count) {
        for (u32 k = 0; k < count; ++k)
            write(offset + k, src[k]);
    }
    virtual void read_run(u32 offset, u8* dst, u32 count) {
        for (u32 k = 0; k < count; ++k)
            dst[k] = read(offset + k);
    }
    // A move inside the window with memmove's result: descending (as after
    // STD) when the target starts inside the source, else ascending.
    virtual void move(u32 dst, u32 src, u32 count) {
        if (dst > src && dst < src + count)
            for (u32 k = count; k-- > 0;)
                write(dst + k, read(src + k));
        else
            for (u32 k = 0; k < count; ++k)
                write(dst + k, read(src + k));
    }
};

class Memory final {
  public:
    static constexpr u32 size = 0x100000;

    // Segment:offset to a physical address; the 21st address line is off, so
    // FFFF:0010 and up wrap to the bottom as on an 8086.
    static constexpr u32 linear(u16 seg, u16 off) { return ((u32(seg) << 4) + off) & (size - 1); }

    // The RAM starts zeroed; pages of it nobody touches cost the host nothing.
    Memory() : ram_(static_cast<u8*>(std::calloc(size, 1))) {
        if (!ram_) throw std::bad_alloc();
    }

    u8 read8(u32 a) const {
        a &= size - 1;
        if (window_ && a - window_base_ < window_size_) return window_->read(a - window_base_);
        return ram_[a];
    }
    void write8(u32 a, u8 v) {
        a &= size - 1;
        if (window_ && a - window_base_ < window_size_) return window_->write(a - window_base_, v);
        ram_[a] = v;
    }
    u8 exchange8(u32 a, u8 v) {
        a &= size - 1;
        if (window_ && a - window_base_ < window_size_)
            return window_->exchange(a - window_base_, v);
        const u8 old = ram_[a];
        ram_[a] = v;
        return old;
    }
    // Words are little-endian; each byte wraps on its own.
    u16 read16(u32 a) const { return u16(read8(a) | read8(a + 1) << 8); }
    void write16(u32 a, u16 v) {
        write8(a, u8(v));
        write8(a + 1, u8(v >> 8));
    }

    // Runs of bytes from linear address `a`, as string instructions make
    // them; a run may wrap at 1 MiB and cross into or out of the window.
    void fill(u32 a, u8 v, u32 count);
    void write_block(u32 a, const u8* src, u32 count);
    void read_block(u32 a, u8* dst, u32 count);
    // memmove's result for `count` bytes from `src` to `dst`.
    void move(u32 dst, u32 src, u32 count);

    // Plain RAM for devices that keep their state in memory (text page, BIOS
    // data area). Never for the device window.
    u8* ram(u32 a) { return &ram_[a & (size - 1)]; }
    const u8* ram(u32 a) const { return &ram_[a & (size - 1)]; }

    void map_window(u32 base, u32 length, MemoryWindow* w) {
        window_base_ = base;
        window_size_ = w ? length : 0;
        window_ = w;
    }

  private:
    // The bytes from `a` up to the next boundary (the window's ends, the
    // top of memory), at most `count`; whether they are the window's.
    u32 piece(u32 a, u32 count, bool& in_window) const;

    struct Release {
        void operator()(u8* p) const { std::free(p); }
    };
    std::unique_ptr<u8[], Release> ram_;
    MemoryWindow* window_ = nullptr;
    u32 window_base_ = 0;
    u32 window_size_ = 0;
};

// One element of machine memory seen through a far pointer: reads and writes
// go through Memory so that device windows see them.
template <class T> class mem_ref {
    static_assert(sizeof(T) <= 2 && std::is_integral_v<T>);

  public:
    mem_ref(Memory& m, u16 seg, u16 off) : m_(&m), seg_(seg), off_(off) {}
    operator T() const {
        if constexpr (sizeof(T) == 1) return T(m_->read8(Memory::linear(seg_, off_)));
        else return T(m_->read8(Memory::linear(seg_, off_)) |
                      m_->read8(Memory::linear(seg_, u16(off_ + 1))) << 8);
    }
    mem_ref& operator=(T v) {
        m_->write8(Memory::linear(seg_, off_), u8(v));
        if constexpr (sizeof(T) == 2) m_->write8(Memory::linear(seg_, u16(off_ + 1)), u8(u16(v) >> 8));
        return *this;
    }
    mem_ref& operator=(const mem_ref& o) { return *this = T(o); }
    // XCHG with memory: the byte is read, then `v` written in its place.
    T exchange(T v) requires(sizeof(T) == 1) {
        return T(m_->exchange8(Memory::linear(seg_, off_), u8(v)));
    }
    mem_ref& operator|=(T v) { return *this = T(T(*this) | v); }
    mem_ref& operator&=(T v) { return *this = T(T(*this) & v); }

  private:
    Memory* m_;
    u16 seg_, off_;
};

// A real-mode far pointer: segment and 16-bit offset. Arithmetic moves the
// offset only and wraps it at 64 KiB, as 8086 far pointers do.
template <class T> class far_ptr {
  public:
    far_ptr() = default;
    far_ptr(Memory& m, u16 seg, u16 off) : m_(&m), seg_(seg), off_(off) {}

    mem_ref<T> operator[](long i) const { return {*m_, seg_, u16(off_ + i * long(sizeof(T)))}; }
    mem_ref<T> operator*() const { return (*this)[0]; }
    far_ptr operator+(long i) const { return {*m_, seg_, u16(off_ + i * long(sizeof(T)))}; }
    far_ptr& operator+=(long i) { return *this = *this + i; }
    far_ptr& operator++() { return *this += 1; }

    u16 seg() const { return seg_; }
    u16 off() const { return off_; }
    u32 linear() const { return Memory::linear(seg_, off_); }
    Memory& memory() const { return *m_; }
    explicit operator bool() const { return m_ != nullptr; }

  private:
    Memory* m_ = nullptr;
    u16 seg_ = 0, off_ = 0;
};

} // namespace pc
