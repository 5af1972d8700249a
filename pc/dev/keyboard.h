// The BIOS keyboard: the 15-key ring and the shift flags in the BIOS data
// area. Both are plain memory, so a program that stuffs or empties the ring
// through far pointers sees exactly what this class sees.
#pragma once
#include "pc/facts/bda.h"
#include "pc/base/memory.h"

#include <optional>

namespace pc {

class Keyboard final {
  public:
    explicit Keyboard(Memory& m) : m_(m) {}

    // Power-on state: empty ring at 001Eh, no shift keys, NumLock off.
    void reset();

    // The word the BIOS gives for Ctrl-Break, and Ctrl-C's.
    static constexpr u16 ctrl_break = 0x0000, ctrl_c = 0x2E03;

    // What the keyboard interrupt does with a key: append (ASCII, scan) at the
    // tail. A full ring drops the key (the BIOS beeps) and returns false.
    // Ctrl-Break (word 0000h) empties the ring first, then stands alone in
    // it, and sets the break flags (the BIOS data area's and DOS's).
    bool store(u16 word);
    // INT 16h 05h: the word appended as it is.
    bool stuff(u16 word);

    // DOS's look for a break: true (and the flag cleared, a Ctrl-C or
    // Ctrl-Break word at the head of the ring taken) when Ctrl-Break was
    // pressed since the last look or Ctrl-C is the next key.
    bool take_break();
    // A break that DOS has dealt with otherwise (a line ended by it).
    void forget_break() { break_ = false; }
    // The word at the head, without taking it.
    std::optional<u16> peek() const;
    // Take the word at the head; nullopt when the ring is empty.
    std::optional<u16> take();
    bool empty() const { return head() == tail(); }
    void clear();

    u8 shift_flags() const;
    void set_shift_flags(u8 bits, bool held);
    // A lock key (or Ins) pressed: its toggle bit flips.
    void toggle(u8 bits);
    // A key pressed by a person, as the keyboard interrupt takes it: Ins
    // (scan code 52h) flips the insert state, then the word is stored.
    bool press(u16 word);

    u16 head() const { return m_.read16(bda::linear(bda::kbd_head)); }
    u16 tail() const { return m_.read16(bda::linear(bda::kbd_tail)); }

    // The ring offset after `off`: 2 on, back to 001Eh after 003Ch.
    static u16 next(u16 off);

  private:
    Memory& m_;
    bool break_ = false; // Ctrl-Break seen, DOS not told yet
};

} // namespace pc
