// The VGA adapter at register level: four 64 KiB bit planes behind the
// A000h window with their latches, the sequencer, graphics controller,
// attribute controller, DAC, CRT controller and input status ports.
// Programs drive it through ports and memory; the BIOS loads mode tables;
// front ends read the planes and palettes to show the screen.
#pragma once
#include "pc/base/memory.h"
#include "pc/base/picture.h"
#include "pc/base/ports.h"
#include "pc/base/zero_pages.h"
#include "pc/facts/vga_regs.h"

#include <array>

namespace pc {

class Vga final : public MemoryWindow, public PortDevice {
  public:
    Vga(Memory& m, PortBus& bus);
    ~Vga() override;
    Vga(const Vga&) = delete;
    Vga& operator=(const Vga&) = delete;

    // The BIOS mode set: loads the standard register table of `mode` (text
    // modes 0-3 and 7, graphics mode 12h) and the default DAC colours;
    // `clear` zeroes the planes. False for a mode the adapter has no table for.
    bool load_mode(u8 mode, bool clear);

    // Memory window (A0000h-AFFFFh): decoded only while the graphics
    // controller maps memory at A000h.
    u8 read(u32 offset) override;
    void write(u32 offset, u8 value) override;
    // String operations on the window, each plane's part done at once where
    // the registers let the latches out of it (planes.cpp).
    u8 exchange(u32 offset, u8 value) override;
    void fill(u32 offset, u8 value, u32 count) override;
    void write_run(u32 offset, const u8* src, u32 count) override;
    void read_run(u32 offset, u8* dst, u32 count) override;
    void move(u32 dst, u32 src, u32 count) override;
    // Ports 3C0h-3DFh.
    u8 in(u16 port) override;
    void out(u16 port, u8 value) override;

    // Inspection for the BIOS, the front ends and tests.
    const u8* plane(int p) const { return planes_[p].data(); }
    u8 latch(int p) const { return u8(latch_ >> 8 * p); }
    u8 seq_reg(u8 i) const { return seq_[i]; }
    u8 gc_reg(u8 i) const { return gc_[i]; }
    u8 attr_reg(u8 i) const { return attr_[i]; }
    u8 crtc_reg(u8 i) const { return crtc_[i]; }
    std::array<u8, 3> dac(int i) const { return dac_[i]; }
    // The attribute controller shows graphics (not text).
    bool graphics() const { return (attr_[vga::attr::mode_control] & vga::attr::graphics_bit) != 0; }
    // The attribute controller's blink/intensity bit, set by the BIOS service.
    void set_blink(bool on);
    // The 16 colours as the attribute palette and the DAC make them.
    u32 colour(u8 index) const;
    // A graphics screen as programmed in the CRT controller.
    void render(Picture& out) const;
    // Counts the writes that may change the picture (memory, and registers
    // the picture depends on): the same count, the same picture.
    std::uint64_t changes() const { return changes_; }

  private:
    // What a processor write does, worked out again whenever a sequencer or
    // graphics controller register changes, so that a write only looks up
    // the plan.
    // Plane p's byte of a four-plane value is in bits 8p-8p+7.
    struct WritePlan {
        bool decodes = false;
        u8 mode = 0, rotate = 0, function = 0, bit_mask = 0xFF, map = 0x0F;
        u32 from_cpu = 0;         // FFh in planes where write mode 0 takes the processor byte
        u32 fixed = 0;            // the set/reset colour's bits in the others
        bool colour_mask = false; // write mode 3, replace, all planes, read mode 0
        u8 read_shift = 0;        // where read mode 0's plane sits in the latches
    };
    void replan();
    // The bytes the planes get from a write of `v`: with the latches held,
    // they do not depend on the bytes they replace.
    u32 compose(u8 v) const;
    void store(u16 o, u32 bytes);
    // A processor read: the latches load; the byte the read mode gives.
    u8 latch_in(u16 o);

    u8 seq_in(u16 port);

    void seq_out(u16 port, u8 v);
    u8 gc_in(u16 port);
    void gc_out(u16 port, u8 v);
    u8 attr_in(u16 port);
    void attr_out(u16 port, u8 v);
    u8 dac_in(u16 port);
    void dac_out(u16 port, u8 v);
    u8 crtc_in(u16 port);
    void crtc_out(u16 port, u8 v);
    u8 status_in(u16 port);
    bool decodes() const;
    void reset_dac();

    Memory& mem_;
    PortBus& bus_;
    using Planes = std::array<std::array<u8, vga::plane_size>, 4>;
    ZeroPages<Planes> plane_pages_;
    Planes& planes_ = *plane_pages_;
    u32 latch_ = 0; // the four latches, plane p in bits 8p-8p+7
    std::array<u8, vga::seq::count> seq_{};
    std::array<u8, vga::gc::count> gc_{};
    std::array<u8, vga::attr::count> attr_{};
    std::array<u8, vga::crtc::count> crtc_{};
    u8 seq_index_ = 0, gc_index_ = 0, attr_index_ = 0, crtc_index_ = 0;
    bool attr_data_next_ = false; // the flip-flop: the next 3C0h write is data
    u8 misc_ = 0, pel_mask_ = 0xFF;
    std::array<std::array<u8, 3>, vga::dac::entries> dac_{};
    u8 dac_read_ = 0, dac_write_ = 0, dac_component_ = 0, dac_state_ = vga::dac::state_write;
    std::array<u8, 3> dac_pending_{};
    u8 status_phase_ = 0;
    WritePlan plan_;
    std::uint64_t changes_ = 0;
};

} // namespace pc
