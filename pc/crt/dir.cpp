// dir.h and dos.h: drives, current directories and find first/next, over
// the DOS kernel.
#include "pc/crt/runtime.h"
#include "pc/dos/dos.h"

#include <cstring>

namespace pc::crt {

namespace {
void fill(ffblk* f, const dos::FindEntry& e) {
    f->ff_attrib = char(e.attrib);
    f->ff_ftime = e.stamp.time;
    f->ff_fdate = e.stamp.date;
    f->ff_fsize = long(e.size);
    std::memset(f->ff_name, 0, sizeof f->ff_name);
    std::memcpy(f->ff_name, e.name.data(), std::min(e.name.size(), sizeof f->ff_name - 1));
}
dos::Dos::FindState state(ffblk* f) {
    return dos::Dos::FindState(reinterpret_cast<u8*>(f->ff_reserved), sizeof f->ff_reserved);
}
} // namespace

int runtime::findfirst(const char* pattern, ffblk* f, int attrib) {
    auto e = m_.dos().find_first(pattern, u8(attrib), state(f));
    if (failed(e)) return -1;
    fill(f, *e);
    return 0;
}

int runtime::findnext(ffblk* f) {
    auto e = m_.dos().find_next(state(f));
    if (failed(e)) return -1;
    fill(f, *e);
    return 0;
}

char* runtime::getcwd(char* buf, int buflen) {
    const int d = m_.dos().current_drive();
    auto dir = m_.dos().current_dir(d);
    if (failed(dir)) return nullptr;
    const std::string full = std::string(1, char('A' + d)) + ":\\" + *dir;
    if (!buf || int(full.size()) + 1 > buflen) return nullptr;
    std::memcpy(buf, full.c_str(), full.size() + 1);
    return buf;
}

int runtime::chdir(const char* path) { return failed(m_.dos().chdir(path)) ? -1 : 0; }
int runtime::mkdir(const char* path) { return failed(m_.dos().mkdir(path)) ? -1 : 0; }
int runtime::rmdir(const char* path) { return failed(m_.dos().rmdir(path)) ? -1 : 0; }

int runtime::getdisk() { return m_.dos().current_drive(); }

int runtime::setdisk(int drive) {
    m_.dos().set_current_drive(drive);
    return m_.dos().lastdrive();
}

void runtime::getdfree(unsigned char drive, dfree* d) {
    auto f = m_.dos().disk_free(drive == 0 ? m_.dos().current_drive() : drive - 1);
    if (failed(f)) {
        d->df_sclus = 0xFFFF;
        return;
    }
    d->df_avail = f->geometry.free_clusters;
    d->df_total = f->geometry.total_clusters;
    d->df_bsec = f->geometry.bytes_per_sector;
    d->df_sclus = f->geometry.sectors_per_cluster;
}

} // namespace pc::crt
