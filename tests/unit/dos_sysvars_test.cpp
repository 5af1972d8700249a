// DOS's tables in machine memory, read the way the drive-table walk of the
// programs reads them: INT 21h AH=52h for the list of lists, AH=30h for the
// version, then far pointers into the current-directory table.
#include "tests/unit/dos_fixture.h"

namespace {

using dos_test::DosTest;
using pc::u16;

struct DriveRecord {
    int drive;
    unsigned attrib;
    unsigned seg, off;
};

// The walk: the count and the table pointer at 21h and 16h from DOS 3.30
// on, at 1Bh and 17h before; 88-byte entries from DOS 4, 81 before; the
// flags word at 43h of each entry. Nothing before DOS 3.
std::vector<DriveRecord> walk(pc::crt::runtime& rt) {
    pc::crt::REGS r{};
    pc::crt::SREGS s{};
    r.h.ah = 0x30;
    rt.int86(0x21, &r, &r);
    const int major = r.h.al, minor = r.h.ah;
    r = {};
    r.h.ah = 0x52;
    rt.int86x(0x21, &r, &r, &s);
    if (r.x.bx == 0 || major < 3) return {};
    const bool new_layout = major > 3 || minor >= 30;
    auto list = rt.MK_FP<unsigned char>(s.es, r.x.bx);
    const int count = list[new_layout ? 0x21 : 0x1B];
    auto ptr = rt.MK_FP<unsigned short>(s.es, u16(r.x.bx + (new_layout ? 0x16 : 0x17)));
    const unsigned cds_off = ptr[0], cds_seg = ptr[1];
    const unsigned size = major >= 4 ? 88 : 81;
    std::vector<DriveRecord> out;
    for (int i = 0; i < count; ++i) {
        const u16 off = u16(cds_off + i * size);
        auto flags = rt.MK_FP<unsigned short>(u16(cds_seg), u16(off + 0x43));
        out.push_back({i, unsigned(flags[0]), cds_seg, off});
    }
    return out;
}

std::string cds_path(pc::crt::runtime& rt, const DriveRecord& d) {
    auto p = rt.MK_FP<char>(u16(d.seg), u16(d.off));
    std::string s;
    for (int i = 0; i < 67 && p[i] != 0; ++i) s += char(p[i]);
    return s;
}

class SysVars : public DosTest {
  protected:
    SysVars() {
        c.dir("work");
        d.dir("share");
        settings.dos.mounts.push_back(mount('D', d));
        settings.dos.mounts.back().network = true;
    }
};

TEST_F(SysVars, LaidOutForEachDosVersion) {
    struct Case {
        int major, minor;
        std::size_t entry; // bytes between entries; 0: no table
    };
    for (const Case k : {Case{5, 0, 88}, Case{3, 30, 81}, Case{3, 20, 81}, Case{2, 11, 0}}) {
        settings.dos.version = {k.major, k.minor};
        boot();
        const auto drives = walk(*rt);
        if (k.entry == 0) {
            EXPECT_TRUE(drives.empty());
            continue;
        }
        ASSERT_EQ(drives.size(), 5u) << k.major << "." << k.minor; // LASTDRIVE=E
        EXPECT_EQ(drives[1].off - drives[0].off, k.entry);
        const unsigned flags[] = {0, 0, 0x4000, 0xC000, 0};
        for (int i = 0; i < 5; ++i) EXPECT_EQ(drives[std::size_t(i)].attrib, flags[i]) << i;
        ASSERT_EQ(rt->chdir("C:\\WORK"), 0);
        EXPECT_EQ(cds_path(*rt, drives[2]), "C:\\WORK");
        EXPECT_EQ(cds_path(*rt, drives[3]), "D:\\");
    }
}

TEST_F(SysVars, DosTwoHasTheListButNoDirectoryTable) {
    settings.dos.version = {2, 11};
    boot();
    pc::crt::REGS r{};
    pc::crt::SREGS s{};
    r.h.ah = 0x52;
    rt->int86x(0x21, &r, &r, &s);
    ASSERT_NE(r.x.bx, 0);
    EXPECT_EQ(rt->peekb(s.es, u16(r.x.bx + 0x10)), 5); // number of drives
}

TEST_F(SysVars, LastdriveCountsEveryLetterUpToTheHighestDrive) {
    settings.dos.mounts.push_back(mount('H', c));
    boot();
    EXPECT_EQ(walk(*rt).size(), 8u);
    EXPECT_EQ(walk(*rt)[7].attrib, 0x4000u);
    EXPECT_EQ(rt->setdisk(7), 8);
    EXPECT_EQ(rt->getdisk(), 7);
}

} // namespace
