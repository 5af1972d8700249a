#include "pc/dev/printer.h"

#include <fcntl.h>

namespace pc {

namespace {
namespace fn {
constexpr u8 print = 0x00, init = 0x01, status = 0x02;
}
} // namespace

Printer::Printer(std::shared_ptr<dos::HostFs> fs, PrinterSettings s)
    : fs_(std::move(fs)), settings_(std::move(s)) {}

Printer::~Printer() {
    if (fd_ >= 0) (void)fs_->close(fd_);
}

u8 Printer::status() const {
    if (fault_ && state_ == State::ready) return io_error | time_out;
    switch (state_) {
    case State::ready:
        return not_busy | selected;
    case State::not_ready:
        return io_error; // off line: busy, not selected
    case State::paper_out:
        return paper_out | io_error;
    }
    return io_error;
}

void Printer::set_output(std::string path) {
    if (fd_ >= 0) (void)fs_->close(fd_);
    fd_ = -1;
    fault_ = false;
    settings_.output = std::move(path);
}

bool Printer::open_output() {
    if (fd_ >= 0 || settings_.output.empty()) return true;
    auto fd = fs_->open(settings_.output, O_WRONLY | O_CREAT | O_APPEND, 0666);
    if (!fd) return false;
    fd_ = *fd;
    auto st = fs_->fstat(fd_);
    written_ = st ? st->size : 0;
    return true;
}

u8 Printer::init() {
    fault_ = false;
    if (state_ == State::ready) fault_ = !open_output();
    return status();
}

u8 Printer::print(u8 c) {
    if (state_ != State::ready || fault_) return u8(status() | time_out);
    if (settings_.output.empty()) return status();
    if (!open_output()) {
        fault_ = true;
        return status();
    }
    auto w = fs_->write_at(fd_, &c, 1, written_);
    if (!w || *w != 1) {
        fault_ = true;
        return status();
    }
    ++written_;
    return status();
}

void Printer::int17(Regs& r) {
    if (r.dx() != 0) { // no such port: the BIOS gives time-out
        r.ah() = u8(time_out | io_error);
        return;
    }
    switch (r.ah()) {
    case fn::print:
        r.ah() = print(r.al());
        break;
    case fn::init:
        r.ah() = init();
        break;
    case fn::status:
        r.ah() = status();
        break;
    default:
        break;
    }
}

} // namespace pc
