// One emulated PC: memory, BIOS devices, clock, and the front end in front of
// it. Single-threaded: input and display refresh happen at pump points, which
// are the BIOS and DOS calls and the busy loops.
#pragma once
#include "pc/dev/clock.h"
#include "pc/dos/drives.h"
#include "pc/machine/frontend.h"
#include "pc/dev/hercules.h"
#include "pc/dev/keyboard.h"
#include "pc/base/memory.h"
#include "pc/dev/printer.h"
#include "pc/dev/mouse.h"
#include "pc/machine/mouse_driver.h"
#include "pc/base/far_routines.h"
#include "pc/base/ports.h"
#include "pc/base/regs.h"
#include "pc/dev/vga/vga.h"
#include "pc/dev/video.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string_view>

namespace pc {

namespace dos {
class Dos;
}
// The display adapter in the PC: a VGA with a colour display, or a Hercules
// graphics card with a colour text card beside it, as on two-monitor PCs.
// The BIOS there is set for the Hercules card (mode 7, the equipment word's
// monochrome 80x25, no display combination service, since neither card has
// a VGA BIOS), so that graphics software finds it; the text programs write
// the colour page, which the BIOS text services keep too (Video::Mode7Page)
// and which the screen shows while the Hercules card is in text mode.
enum class Adapter { vga, hercules };

struct MachineSettings {
    Clock::Pace pace = Clock::Pace::realtime;
    DateTime start{1997, 12, 25, 10, 0, 0, 0, 4};  // instant clocks start here
    Clock::centis clock_offset = 0;                // real-time clocks add this
    dos::DosSettings dos{};                        // drives, DOS version
    PrinterSettings printer{};
    Adapter adapter = Adapter::vga;
    bool mouse_driver = true; // a mouse driver answers INT 33h
};

class Machine final {
  public:
    explicit Machine(const MachineSettings& s = {});
    ~Machine();
    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;

    Memory& memory() { return mem_; }
    Keyboard& keyboard() { return kbd_; }
    Video& video() { return video_; }
    Clock& clock() { return clock_; }
    dos::Dos& dos() { return *dos_; }
    Printer& printer() { return *printer_; }

    // Runs a command line through the command interpreter (the run time's
    // system()); -1 while no interpreter is installed.
    std::function<int(std::string_view)> system;
    PortBus& ports() { return ports_; }
    Mouse& mouse() { return mouse_; }
    MouseDriver* mouse_driver() { return mouse_drv_.get(); }
    FarRoutines& far_routines() { return far_; }
    // The interrupt flag (CLI, STI): while it is clear no hardware event
    // reaches a program's routine.
    void cli() { if_ = false; }
    void sti() { if_ = true; }
    bool interrupts_on() const { return if_; }
    Adapter adapter() const { return herc_ ? Adapter::hercules : Adapter::vga; }
    // The adapter's device; the other one is absent (nullptr).
    Vga* vga() { return vga_.get(); }
    Hercules* hercules() { return herc_.get(); }
    const Vga* vga() const { return vga_.get(); }
    const Hercules* hercules() const { return herc_.get(); }

    void attach(Frontend* f) { front_ = f; }
    Frontend* frontend() const { return front_; }

    // Software interrupt: the BIOS and DOS services by number.
    void interrupt(u8 number, Regs& r);

    // The program tests for a key; returns true when one is in the ring.
    bool poll_key();
    // The program waits for a key; returns with the ring not empty.
    void wait_key();
    // A pump point without input: lets the front end show the screen.
    void pump();
    // DOS's break check: was Ctrl-C or Ctrl-Break typed? (The key is taken.)
    bool check_break();
    // One step of the front end's script, its mouse change delivered.
    void step_script();
    // A busy loop of `counts` iterations.
    void busy(u32 counts);
    void beep();

    // What one iteration of a busy count and one keyboard poll are worth in
    // time, chosen so that the counts programs use feel as they did on the
    // machines they were written for.
    static constexpr std::chrono::nanoseconds busy_count_time{500};
    static constexpr std::chrono::nanoseconds poll_time{20'000};

  private:
    // Waits off the time the program owes the host, if it is worth a wait;
    // the front end may end the wait early for input.
    void settle();
    void int10(Regs& r);
    void int16(Regs& r);
    void set_video_mode(u8 al);
    void deliver_mouse();

    Memory mem_;
    PortBus ports_;
    std::unique_ptr<Vga> vga_;
    std::unique_ptr<Hercules> herc_;
    Mouse mouse_;
    std::unique_ptr<MouseDriver> mouse_drv_;
    FarRoutines far_;
    bool if_ = true;
    Keyboard kbd_;
    Video video_;
    Clock clock_;
    std::unique_ptr<Printer> printer_;
    std::unique_ptr<dos::Dos> dos_;
    Frontend* front_ = nullptr;
    std::chrono::steady_clock::time_point last_present_{};
    std::chrono::nanoseconds still_look_{}; // settle: when to look at the screen again
};

} // namespace pc
