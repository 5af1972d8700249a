#include "pc/machine/machine.h"

#include "pc/facts/bda.h"
#include "pc/dos/dos.h"
#include "pc/dev/font8x16.h"

#include <cstring>

#include <thread>

namespace pc {

namespace {
Clock make_clock(const MachineSettings& s) {
    return s.pace == Clock::Pace::instant ? Clock::instant(s.start)
                                          : Clock::realtime(s.clock_offset);
}
constexpr auto present_interval = std::chrono::milliseconds(15);
// Owed time is waited off in slices: short ones for busy loops, whose
// pauses pace what the program shows; longer ones while the program only
// polls for a key or reads the clock, where a key ends the wait at once and
// each wake-up is a cost of its own; longer still while the screen stands
// still (settle).
constexpr auto busy_slice = std::chrono::milliseconds(2);
constexpr auto idle_slice = std::chrono::milliseconds(20);
constexpr auto still_slice = std::chrono::milliseconds(100); // the screen standing still
} // namespace

Machine::Machine(const MachineSettings& s)
    : kbd_(mem_),
      video_(mem_, s.adapter == Adapter::hercules ? Video::Mode7Page::colour_card : Video::Mode7Page::mono),
      clock_(make_clock(s)),
      printer_(std::make_unique<Printer>(s.dos.fs ? s.dos.fs : dos::posix_fs(), s.printer)) {
    const bool mono = s.adapter == Adapter::hercules;
    if (s.mouse_driver) mouse_drv_ = std::make_unique<MouseDriver>();
    if (mono) herc_ = std::make_unique<Hercules>(mem_, ports_);
    else vga_ = std::make_unique<Vga>(mem_, ports_);
    std::memcpy(mem_.ram(Memory::linear(rom_font::segment, rom_font::offset)), font8x16,
                sizeof font8x16);
    mem_.write16(bda::linear(bda::equipment), mono ? bda::equip::mono80 : bda::equip::colour80);
    dos::Devices devs;
    devs.con_out = [this](u8 c) {
        if (c == '\a') beep();
        else video_.teletype(c);
    };
    devs.con_in = [this] {
        wait_key();
        return u8(*kbd_.take());
    };
    devs.printer = printer_.get();
    dos_ = std::make_unique<dos::Dos>(mem_, clock_, std::move(devs), s.dos);
    kbd_.reset();
    video_.set_mode(mono ? 7 : 3);
}

Machine::~Machine() = default;

void Machine::interrupt(u8 number, Regs& r) {
    switch (number) {
    case 0x10: int10(r); break;
    case 0x16: int16(r); break;
    case 0x17: printer_->int17(r); break;
    case 0x33:
        // Without a driver the vector is an IRET: AX comes back as it went.
        if (mouse_drv_) mouse_drv_->int33(r, mouse_);
        break;
    case 0x21:
        dos_->int21(r);
        settle();
        pump();
        break;
    default: break; // an interrupt nobody hooked returns at once (IRET)
    }
}

void Machine::deliver_mouse() {
    if (mouse_drv_ && if_) mouse_drv_->deliver(mouse_, far_);
}

void Machine::pump() {
    deliver_mouse();
    if (!front_) return;
    const auto now = std::chrono::steady_clock::now();
    if (now - last_present_ < present_interval) return;
    last_present_ = now;
    front_->present(*this);
}

bool Machine::poll_key() {
    clock_.spend(poll_time);
    // A program polling an empty ring waits off what its polls are worth
    // in one block, woken at once by a key.
    if (kbd_.empty()) settle();
    if (kbd_.empty() && front_) {
        front_->input(*this, Frontend::Wait::poll);
        // The key the polls were waiting for has come: the program answers
        // it at once, not after the time they still owed.
        if (!kbd_.empty()) clock_.forgive();
    }
    pump();
    return !kbd_.empty();
}

bool Machine::check_break() {
    if (kbd_.empty() && front_) front_->input(*this, Frontend::Wait::check_break);
    pump();
    return kbd_.take_break();
}

void Machine::wait_key() {
    while (kbd_.empty()) {
        if (!front_) throw stop_run{};
        front_->present(*this);
        front_->input(*this, Frontend::Wait::block);
        deliver_mouse();
    }
}

void Machine::step_script() {
    if (!front_) return;
    front_->step(*this);
    deliver_mouse();
}

void Machine::settle() {
    const auto owing = clock_.owed();
    if (owing < idle_slice) return;
    // A wait costs the host a wake-up; while nothing would show, the time
    // owed may grow to a longer one. The screen is looked at once a slice,
    // so a change still shows within one.
    if (front_ && owing < still_slice) {
        if (owing < still_look_) return;
        if (front_->still(*this)) {
            still_look_ = owing + idle_slice;
            return;
        }
    }
    still_look_ = {};
    const auto owed = clock_.due(idle_slice);
    if (!front_) return std::this_thread::sleep_for(owed);
    // What the program has drawn is shown before the wait, not after it.
    front_->present(*this);
    last_present_ = std::chrono::steady_clock::now();
    front_->idle(*this, owed);
}

void Machine::busy(u32 counts) {
    clock_.spend(busy_count_time * counts);
    // A busy loop takes its whole time, keys or not.
    if (const auto owed = clock_.due(busy_slice); owed.count()) std::this_thread::sleep_for(owed);
    pump();
}

void Machine::beep() {
    if (front_) front_->beep(*this);
}

} // namespace pc
