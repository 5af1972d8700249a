// Runs of bytes over the address space: each run is cut where it meets the
// device window or the top of memory, so that plain RAM moves as one block
// and the window's device sees its part as one string operation.
#include "pc/base/memory.h"

#include <algorithm>

namespace pc {

u32 Memory::piece(u32 a, u32 count, bool& in_window) const {
    u32 limit = size - a;
    in_window = false;
    if (window_) {
        if (a - window_base_ < window_size_) {
            in_window = true;
            limit = std::min(limit, window_base_ + window_size_ - a);
        } else if (a < window_base_) {
            limit = std::min(limit, window_base_ - a);
        }
    }
    return std::min(limit, count);
}

void Memory::fill(u32 a, u8 v, u32 count) {
    while (count) {
        a &= size - 1;
        bool win;
        const u32 n = piece(a, count, win);
        if (win)
            window_->fill(a - window_base_, v, n);
        else
            std::memset(&ram_[a], v, n);
        a += n;
        count -= n;
    }
}

void Memory::write_block(u32 a, const u8* src, u32 count) {
    while (count) {
        a &= size - 1;
        bool win;
        const u32 n = piece(a, count, win);
        if (win)
            window_->write_run(a - window_base_, src, n);
        else
            std::memmove(&ram_[a], src, n);
        a += n;
        src += n;
        count -= n;
    }
}

void Memory::read_block(u32 a, u8* dst, u32 count) {
    while (count) {
        a &= size - 1;
        bool win;
        const u32 n = piece(a, count, win);
        if (win)
            window_->read_run(a - window_base_, dst, n);
        else
            std::memmove(dst, &ram_[a], n);
        a += n;
        dst += n;
        count -= n;
    }
}

void Memory::move(u32 dst, u32 src, u32 count) {
    if (!count) return;
    dst &= size - 1;
    src &= size - 1;
    bool dw, sw;
    if (piece(dst, count, dw) == count && piece(src, count, sw) == count) {
        if (dw && sw) return window_->move(dst - window_base_, src - window_base_, count);
        if (dw) return window_->write_run(dst - window_base_, &ram_[src], count);
        if (sw) return window_->read_run(src - window_base_, &ram_[dst], count);
        std::memmove(&ram_[dst], &ram_[src], count);
        return;
    }
    // A run across a boundary: byte by byte, in memmove's direction.
    if (dst > src && dst < src + count)
        for (u32 k = count; k-- > 0;)
            write8(dst + k, read8(src + k));
    else
        for (u32 k = 0; k < count; ++k)
            write8(dst + k, read8(src + k));
}

} // namespace pc
