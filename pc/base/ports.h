// The I/O port bus: devices claim port ranges and answer IN and OUT there.
// Like the ISA bus of a PC/AT, only the low ten address lines are decoded,
// so 03CEh and 07CEh reach the same device. A read nobody answers floats
// high (FFh); a write nobody answers is lost.
#pragma once
#include "pc/base/types.h"

#include <array>

namespace pc {

class PortDevice {
  public:
    virtual ~PortDevice() = default;
    virtual u8 in(u16 port) = 0;
    virtual void out(u16 port, u8 value) = 0;
};

class PortBus final {
  public:
    static constexpr u16 decoded = 0x400;

    PortBus() { devices_.fill(nullptr); }

    // Claims ports first..last (inclusive) for `d`; nullptr gives them back.
    void attach(u16 first, u16 last, PortDevice* d);

    u8 in(u16 port) const {
        PortDevice* d = devices_[port % decoded];
        return d ? d->in(port) : u8(0xFF);
    }
    void out(u16 port, u8 value) const {
        if (PortDevice* d = devices_[port % decoded]) d->out(port, value);
    }
    // A word transfer (OUT DX,AX) is the low byte at the port, then the high
    // byte at the next port: this is how an index and its data register are
    // written with one instruction.
    u16 in16(u16 port) const { return u16(in(port) | in(u16(port + 1)) << 8); }
    void out16(u16 port, u16 value) const {
        out(port, u8(value));
        out(u16(port + 1), u8(value >> 8));
    }

  private:
    std::array<PortDevice*, decoded> devices_;
};

} // namespace pc
