#include "pc/dev/keyboard.h"

#include "pc/facts/bda.h"
#include "pc/facts/scan.h"

namespace pc {

u16 Keyboard::next(u16 off) {
    off = u16(off + 2);
    return off >= bda::kbd_ring_end ? bda::kbd_ring : off;
}

void Keyboard::reset() {
    m_.write16(bda::linear(bda::kbd_head), bda::kbd_ring);
    m_.write16(bda::linear(bda::kbd_tail), bda::kbd_ring);
    m_.write16(bda::linear(bda::kbd_buffer_start), bda::kbd_ring);
    m_.write16(bda::linear(bda::kbd_buffer_end), bda::kbd_ring_end);
    m_.write8(bda::linear(bda::shift_flags), 0);
    m_.write8(bda::linear(bda::shift_flags2), 0);
    m_.write8(bda::linear(bda::break_flag), 0);
    break_ = false;
}

bool Keyboard::store(u16 word) {
    if (word == ctrl_break) {
        clear();
        const u32 flag = bda::linear(bda::break_flag);
        m_.write8(flag, u8(m_.read8(flag) | 0x80));
        break_ = true;
    }
    return stuff(word);
}

bool Keyboard::take_break() {
    const auto w = peek();
    const bool at_head = w && (*w == ctrl_break || (*w & 0xFF) == (ctrl_c & 0xFF));
    if (!break_ && !at_head) return false;
    if (at_head) take();
    break_ = false;
    return true;
}

bool Keyboard::stuff(u16 word) {
    const u16 t = tail();
    const u16 n = next(t);
    if (n == head()) return false;
    m_.write16(bda::linear(t), word);
    m_.write16(bda::linear(bda::kbd_tail), n);
    return true;
}

std::optional<u16> Keyboard::peek() const {
    if (empty()) return std::nullopt;
    return m_.read16(bda::linear(head()));
}

std::optional<u16> Keyboard::take() {
    auto w = peek();
    if (w) m_.write16(bda::linear(bda::kbd_head), next(head()));
    return w;
}

void Keyboard::clear() { m_.write16(bda::linear(bda::kbd_head), tail()); }

u8 Keyboard::shift_flags() const { return m_.read8(bda::linear(bda::shift_flags)); }

void Keyboard::set_shift_flags(u8 bits, bool held) {
    u8 f = shift_flags();
    f = held ? u8(f | bits) : u8(f & ~bits);
    m_.write8(bda::linear(bda::shift_flags), f);
}

void Keyboard::toggle(u8 bits) {
    m_.write8(bda::linear(bda::shift_flags), u8(shift_flags() ^ bits));
}

bool Keyboard::press(u16 word) {
    if (word >> 8 == scan::ins) toggle(bda::shift::insert);
    return store(word);
}

} // namespace pc
