// Printer 0 (LPT1) behind BIOS INT 17h: what it is sent goes to a host file
// chosen in the settings, and its status can be set (ready, not ready, out
// of paper) as a person would switch the printer off or let it run dry.
#pragma once
#include "pc/dev/hostfs.h"
#include "pc/base/regs.h"

#include <memory>
#include <string>

namespace pc {

struct PrinterSettings {
    std::string output; // host file the printed bytes are appended to; empty: none
};

class Printer final {
  public:
    // Status bits of INT 17h (AH).
    static constexpr u8 time_out = 0x01, io_error = 0x08, selected = 0x10, paper_out = 0x20,
                        acknowledge = 0x40, not_busy = 0x80;
    enum class State { ready, not_ready, paper_out };

    Printer(std::shared_ptr<dos::HostFs> fs, PrinterSettings s);
    ~Printer();
    Printer(const Printer&) = delete;
    Printer& operator=(const Printer&) = delete;

    void set_state(State s) { state_ = s; }
    // Sends what follows to another host file (empty: nowhere).
    void set_output(std::string path);
    // A printer whose output file cannot be opened or written (a directory,
    // a full disk, a missing folder) answers with an I/O error and time-out,
    // as a jammed printer does, until it is initialised again.
    u8 status() const;
    // Initialise: clears a fault and opens the output file anew.
    u8 init();
    // Prints one byte when the printer is ready; the status after it (with
    // the time-out bit when it could not be printed).
    u8 print(u8 c);

    // INT 17h: AH 00h print AL, 01h initialise, 02h status; DX the printer.
    void int17(Regs& r);

  private:
    std::shared_ptr<dos::HostFs> fs_;
    PrinterSettings settings_;
    State state_ = State::ready;
    bool open_output();

    int fd_ = -1;
    bool fault_ = false; // the output file failed
    std::uint64_t written_ = 0;
};

} // namespace pc
