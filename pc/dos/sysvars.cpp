#include "pc/dos/sysvars.h"

namespace pc::dos::layout {

namespace {

// Offsets in the list of lists.
namespace ll {
constexpr u16 first_mcb = 0x02; // before ES:BX
constexpr u16 dpb = 0x00, sft = 0x04, clock = 0x08, con = 0x0C, max_sector = 0x10, buffers = 0x12;
// DOS 3.30 and later.
constexpr u16 cds = 0x16, fcbs = 0x1A, block_devices = 0x20, lastdrive = 0x21, nul = 0x22;
// DOS 3.0-3.2x.
constexpr u16 cds_3 = 0x17, lastdrive_3 = 0x1B, nul_3 = 0x28;
// DOS 2.x.
constexpr u16 drives_2 = 0x10, max_sector_2 = 0x11, nul_2 = 0x17;
} // namespace ll

// Device header: next (far), attribute, strategy, interrupt, name (8).
namespace dev {
[[maybe_unused]] constexpr u16 next = 0x00, strategy = 0x06, interrupt = 0x08, size = 0x12;
constexpr u16 attr = 0x04, name = 0x0A;
constexpr u16 character = 0x8000, stdin_ = 0x0001, stdout_ = 0x0002, nul = 0x0004, clock = 0x0008;
} // namespace dev

constexpr u16 first_mcb_segment = 0x0300;
constexpr u16 end_of_chain = 0xFFFF;

u32 at(u16 off) {
    return Memory::linear(segment, off);
}

void far(Memory& m, u16 off, u16 seg, u16 target) {
    m.write16(at(off), target);
    m.write16(at(u16(off + 2)), seg);
}

void header(Memory& m, u16 off, u16 next, u16 attr, const char* name) {
    if (next == end_of_chain)
        far(m, off, end_of_chain, end_of_chain);
    else
        far(m, off, segment, next);
    m.write16(at(u16(off + dev::attr)), attr);
    for (int i = 0; i < 8; ++i)
        m.write8(at(u16(off + dev::name + i)), u8(name[i]));
}

} // namespace

u16 cds_entry_size(DosVersion v) {
    return v.major >= 4 ? 88 : 81;
}

void write_sysvars(Memory& m, DosVersion v, int lastdrive, int block_devices) {
    for (u16 o = 0; o < default_dta; ++o)
        m.write8(at(o), 0);
    const u16 list = sysvars;
    m.write16(at(u16(list - ll::first_mcb)), first_mcb_segment);
    const u16 nul = v.major < 3                      ? u16(list + ll::nul_2)
                    : (v.major == 3 && v.minor < 30) ? u16(list + ll::nul_3)
                                                     : u16(list + ll::nul);
    // The device chain: NUL, CON, CLOCK$, then the block devices.
    header(m, nul, con_header, dev::character | dev::nul, "NUL     ");
    header(m, con_header, clock_header, dev::character | dev::stdin_ | dev::stdout_, "CON     ");
    header(m, clock_header, disk_header, dev::character | dev::clock, "CLOCK$  ");
    header(m, disk_header, end_of_chain, 0, "\x01\0\0\0\0\0\0\0");
    far(m, u16(list + ll::dpb), segment, dpbs);
    far(m, u16(list + ll::sft), end_of_chain, end_of_chain);
    far(m, u16(list + ll::clock), segment, clock_header);
    far(m, u16(list + ll::con), segment, con_header);
    for (int d = 0; d < 26; ++d) {
        const u16 dpb = u16(dpbs + d * dpb_size);
        m.write8(at(dpb), u8(d));          // drive
        m.write8(at(u16(dpb + 1)), u8(d)); // unit
        m.write16(at(u16(dpb + 2)), 512);  // bytes per sector
    }
    if (v.major < 3) {
        m.write8(at(u16(list + ll::drives_2)), u8(lastdrive));
        m.write16(at(u16(list + ll::max_sector_2)), 512);
        return;
    }
    m.write16(at(u16(list + ll::max_sector)), 512);
    far(m, u16(list + ll::buffers), end_of_chain, end_of_chain);
    if (v.major == 3 && v.minor < 30) {
        far(m, u16(list + ll::cds_3), segment, cds);
        m.write8(at(u16(list + ll::lastdrive_3)), u8(lastdrive));
        return;
    }
    far(m, u16(list + ll::cds), segment, cds);
    far(m, u16(list + ll::fcbs), end_of_chain, end_of_chain);
    m.write8(at(u16(list + ll::block_devices)), u8(block_devices));
    m.write8(at(u16(list + ll::lastdrive)), u8(lastdrive));
}

void write_cds(Memory& m, DosVersion v, int drive, const DriveView& d) {
    if (v.major < 3) return;
    const u16 size = cds_entry_size(v);
    const u16 e = u16(cds + drive * size);
    for (u16 i = 0; i < size; ++i)
        m.write8(at(u16(e + i)), 0);
    std::string path = d.path.empty() ? std::string(1, char('A' + drive)) + ":\\" : d.path;
    if (path.size() >= cds_field::path_size) path.resize(cds_field::path_size - 1);
    for (std::size_t i = 0; i < path.size(); ++i)
        m.write8(at(u16(e + i)), u8(path[i]));
    u16 flags = 0;
    if (d.present)
        flags = d.network ? u16(cds_flag::network | cds_flag::physical) : cds_flag::physical;
    m.write16(at(u16(e + cds_field::flags)), flags);
    if (d.present) far(m, u16(e + cds_field::dpb), segment, u16(dpbs + drive * dpb_size));
    m.write16(at(u16(e + cds_field::cluster)), d.present ? 0 : end_of_chain);
    m.write16(at(u16(e + cds_field::root_backslash)), 2);
}

} // namespace pc::dos::layout
