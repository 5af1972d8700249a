// The C binding: the functions the headers in include/ declare, under the
// link names they give them (pc_crt_c_NAME), each a call of the running
// program's run time. One program runs at a time, so the run time is the
// one of the program the machine started last.
//
// The records the headers declare (union REGS, struct ffblk, struct date,
// ...) are written member for member as pc/crt/runtime.h declares them, so
// a pointer to one is handed over as it is.
#include "pc/crt/c/program.h"

#include <cstdarg>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace pc::crt::c {
namespace {

thread_local runtime* current = nullptr;

runtime& rt() {
    if (!current) throw std::logic_error("a C library call outside a running C program");
    return *current;
}

} // namespace
} // namespace pc::crt::c

// The C programs' globals. The build links each C program into one object
// whose writable data and zeroed data stand in the sections pc_c_data and
// pc_c_bss (pc/crt/c/program.ld), and the linker marks where those begin and
// end. A build without C programs has neither: the weak marks are null.
extern "C" {
extern char __start_pc_c_data[] __attribute__((weak));
extern char __stop_pc_c_data[] __attribute__((weak));
extern char __start_pc_c_bss[] __attribute__((weak));
extern char __stop_pc_c_bss[] __attribute__((weak));
}

namespace pc::crt::c {
namespace {

// The bytes are copied one by one outside the address checker: the
// sections hold the padding it keeps between globals, and a copy of the
// whole range is no access of any one of them.
__attribute__((no_sanitize("address"))) void copy_bytes(volatile char* to, const volatile char* from,
                                                        std::size_t n) {
    for (std::size_t i = 0; i < n; ++i)
        to[i] = from[i];
}
__attribute__((no_sanitize("address"))) void zero_bytes(volatile char* to, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i)
        to[i] = 0;
}

// A DOS program's globals come fresh from its file at every start. Here
// the programs stay loaded, so their data is put back as the loader left
// it before each run: the first run keeps a copy of the initialised data,
// later runs copy it back, and the zeroed data is zeroed again.
void fresh_globals() {
    static std::vector<char> image;
    static bool kept = false;
    const std::size_t data = std::size_t(__stop_pc_c_data - __start_pc_c_data);
    if (!kept) {
        image.resize(data);
        copy_bytes(image.data(), __start_pc_c_data, data);
        kept = true;
    } else {
        copy_bytes(__start_pc_c_data, image.data(), data);
    }
    zero_bytes(__start_pc_c_bss, std::size_t(__stop_pc_c_bss - __start_pc_c_bss));
}

class program final : public runtime {
  public:
    program(Machine& m, entry main) : runtime(m), main_(main) {}

  protected:
    int main(int, char**) override {
        // A C program started from another one (system()) shares its
        // globals: they are made fresh only for the outermost.
        struct restore {
            runtime* outer;
            ~restore() { current = outer; }
        } r{current};
        if (!r.outer) fresh_globals();
        current = this;
        return main_();
    }

  private:
    entry main_;
};

// The PC address of a pointer into its RAM; a pointer to the program's own
// data (a local, a global) has none here and gives 0.
u32 linear_of(const void* p) {
    const auto at = reinterpret_cast<std::uintptr_t>(p);
    const auto base = reinterpret_cast<std::uintptr_t>(rt().ram_at(0, 0));
    return at >= base && at - base < Memory::size ? u32(at - base) : 0;
}

} // namespace

std::unique_ptr<runtime> make(Machine& m, entry main) {
    return std::make_unique<program>(m, main);
}

} // namespace pc::crt::c

using pc::crt::c::rt;
using namespace pc;

extern "C" {

// --- dos.h ---
void* pc_crt_c_mk_fp(unsigned seg, unsigned off) { return rt().ram_at(u16(seg), u16(off)); }
unsigned pc_crt_c_fp_seg(const void* p) { return pc::crt::c::linear_of(p) >> 4; }
unsigned pc_crt_c_fp_off(const void* p) { return pc::crt::c::linear_of(p) & 0x0F; }
int pc_crt_c_peek(unsigned seg, unsigned off) { return rt().peek(u16(seg), u16(off)); }
char pc_crt_c_peekb(unsigned seg, unsigned off) { return rt().peekb(u16(seg), u16(off)); }
void pc_crt_c_poke(unsigned seg, unsigned off, int v) { rt().poke(u16(seg), u16(off), v); }
void pc_crt_c_pokeb(unsigned seg, unsigned off, char v) { rt().pokeb(u16(seg), u16(off), v); }
int pc_crt_c_int86(int intno, pc::crt::REGS* in, pc::crt::REGS* out) {
    return rt().int86(intno, in, out);
}
int pc_crt_c_int86x(int intno, pc::crt::REGS* in, pc::crt::REGS* out, pc::crt::SREGS* s) {
    return rt().int86x(intno, in, out, s);
}
int pc_crt_c_intdos(pc::crt::REGS* in, pc::crt::REGS* out) { return rt().int86(0x21, in, out); }
int pc_crt_c_intdosx(pc::crt::REGS* in, pc::crt::REGS* out, pc::crt::SREGS* s) {
    return rt().int86x(0x21, in, out, s);
}
void pc_crt_c_getdate(pc::crt::date* d) { rt().getdate(d); }
void pc_crt_c_gettime(pc::crt::time* t) { rt().gettime(t); }
int pc_crt_c_setdate(pc::crt::date* d) { return rt().setdate(d); }
int pc_crt_c_settime(pc::crt::time* t) { return rt().settime(t); }
void pc_crt_c_dos_getdate(pc::crt::dosdate_t* d) { rt()._dos_getdate(d); }
void pc_crt_c_dos_gettime(pc::crt::dostime_t* t) { rt()._dos_gettime(t); }
void pc_crt_c_getdfree(unsigned char drive, pc::crt::dfree* d) { rt().getdfree(drive, d); }

// --- dir.h ---
int pc_crt_c_findfirst(const char* pattern, pc::crt::ffblk* f, int attrib) {
    return rt().findfirst(pattern, f, attrib);
}
int pc_crt_c_findnext(pc::crt::ffblk* f) { return rt().findnext(f); }
char* pc_crt_c_getcwd(char* buf, int buflen) { return rt().getcwd(buf, buflen); }
int pc_crt_c_chdir(const char* path) { return rt().chdir(path); }
int pc_crt_c_mkdir(const char* path) { return rt().mkdir(path); }
int pc_crt_c_rmdir(const char* path) { return rt().rmdir(path); }
int pc_crt_c_getdisk(void) { return rt().getdisk(); }
int pc_crt_c_setdisk(int drive) { return rt().setdisk(drive); }

// --- conio.h, bios.h ---
int pc_crt_c_getch(void) { return rt().getch(); }
int pc_crt_c_kbhit(void) { return rt().kbhit(); }
void pc_crt_c_gotoxy(int x, int y) { rt().gotoxy(x, y); }
int pc_crt_c_wherex(void) { return rt().wherex(); }
int pc_crt_c_wherey(void) { return rt().wherey(); }
void pc_crt_c_clrscr(void) { rt().clrscr(); }
void pc_crt_c_textattr(int attr) { rt().textattr(attr); }
int pc_crt_c_putch(int c) { return rt().putch(c); }
int pc_crt_c_cputs(const char* s) { return rt().cputs(s); }
int pc_crt_c_cprintf(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    const int n = rt().vcprintf(fmt, ap);
    va_end(ap);
    return n;
}
// DOS buffered input (INT 21h AH=0Ah) takes at most buf[0] characters.
char* pc_crt_c_cgets(char* buf) {
    const int most = static_cast<unsigned char>(buf[0]);
    rt().gets_line(buf + 2, most + 1);
    buf[1] = char(std::strlen(buf + 2));
    return buf + 2;
}
int pc_crt_c_bioskey(int cmd) { return rt().bioskey(cmd); }

// --- stdio.h ---
int pc_crt_c_printf(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    const int n = rt().vprintf(fmt, ap);
    va_end(ap);
    return n;
}
int pc_crt_c_puts(const char* s) { return rt().puts(s); }
int pc_crt_c_putchar(int c) { return rt().putchar(c); }

// --- stdlib.h ---
[[noreturn]] void pc_crt_c_exit(int code) { rt().exit(code); }
char* pc_crt_c_itoa(int v, char* buf, int radix) { return pc::crt::itoa(v, buf, radix); }
char* pc_crt_c_ltoa(long v, char* buf, int radix) { return pc::crt::ltoa(v, buf, radix); }
int pc_crt_c_rand(void) { return rt().rand(); }
void pc_crt_c_srand(unsigned seed) { rt().srand(seed); }

// --- string.h: the same on every machine, so the host's own serve ---
std::size_t pc_crt_c_strlen(const char* s) { return std::strlen(s); }
char* pc_crt_c_strcpy(char* to, const char* from) { return std::strcpy(to, from); }
char* pc_crt_c_strncpy(char* to, const char* from, std::size_t n) {
    return std::strncpy(to, from, n);
}
char* pc_crt_c_strcat(char* to, const char* from) { return std::strcat(to, from); }
int pc_crt_c_strcmp(const char* a, const char* b) { return std::strcmp(a, b); }
int pc_crt_c_strncmp(const char* a, const char* b, std::size_t n) { return std::strncmp(a, b, n); }
char* pc_crt_c_strchr(const char* s, int c) { return const_cast<char*>(std::strchr(s, c)); }
char* pc_crt_c_strrchr(const char* s, int c) { return const_cast<char*>(std::strrchr(s, c)); }
void* pc_crt_c_memset(void* p, int c, std::size_t n) { return std::memset(p, c, n); }
void* pc_crt_c_memcpy(void* to, const void* from, std::size_t n) {
    return std::memcpy(to, from, n);
}
int pc_crt_c_memcmp(const void* a, const void* b, std::size_t n) { return std::memcmp(a, b, n); }

} // extern "C"
