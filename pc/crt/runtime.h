// The C run time of a DOS program: the console, keyboard, BIOS and DOS calls
// the programs make, with DOS semantics, over the emulated machine.
//
// A running program is an object derived from `runtime`; its globals are the
// derived object's members, so every run starts from a fresh state. Routines
// that several programs share are free functions taking the runtime. The
// functions below keep the names and argument orders of the classic DOS
// compilers' libraries so that program code reads as it was written.
#pragma once
#include "pc/dos/critical.h"
#include "pc/dos/result.h"
#include "pc/machine/machine.h"

#include <cstdarg>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace pc::crt {

using REGS = cpu_regs;
using SREGS = seg_regs;

// Date and time records of the run time (dos.h).
struct date {
    int da_year;
    char da_day;
    char da_mon;
};
struct time {
    unsigned char ti_min, ti_hour, ti_hund, ti_sec;
};
struct dosdate_t {
    unsigned char day, month;
    unsigned int year;
    unsigned char dayofweek; // 0 = Sunday
};
struct dostime_t {
    unsigned char hour, minute, second, hsecond;
};

// File search record (dir.h): what findfirst and findnext fill in.
struct ffblk {
    char ff_reserved[21]; // the search state DOS keeps in the DTA
    char ff_attrib;
    unsigned short ff_ftime; // hour 15-11, minute 10-5, seconds/2 4-0
    unsigned short ff_fdate; // year-1980 15-9, month 8-5, day 4-0
    long ff_fsize;
    char ff_name[13]; // NAME.EXT
};

// Disk free space (dos.h getdfree).
struct dfree {
    unsigned df_avail; // free clusters; 0xFFFF in df_sclus marks a bad drive
    unsigned df_total;
    unsigned df_bsec;  // bytes per sector
    unsigned df_sclus; // sectors per cluster
};

// Packed file time stamp (io.h getftime/setftime).
struct ftime {
    unsigned ft_tsec : 5, ft_min : 6, ft_hour : 5, ft_day : 5, ft_month : 4, ft_year : 7;
};

// A buffered stream over a DOS handle (stdio.h).
class stream;
using FILE = stream;

// The critical-error handler a program installs with harderr: the error
// value (DI), AX as DOS gives it (AL the drive, AH bit 0 set on a write,
// bit 7 set for a device other than a disk), and the device header's
// segment and offset. It answers with hardresume(); returning answers fail.
// DOS calls it from inside the failing call; it stays installed until the
// program ends.
using harderr_handler = std::function<void(int errval, int ax, int bp, int si)>;

// File attributes.
constexpr int FA_RDONLY = 0x01, FA_HIDDEN = 0x02, FA_SYSTEM = 0x04, FA_LABEL = 0x08,
              FA_DIREC = 0x10, FA_ARCH = 0x20;
// EOF and SEEK_SET/SEEK_CUR/SEEK_END are the standard values of <cstdio>.

class runtime {
  public:
    // The run time's types by their C names, so that program code in any
    // namespace finds these and not the host's.
    using FILE = crt::FILE;
    using REGS = crt::REGS;
    using SREGS = crt::SREGS;
    using ffblk = crt::ffblk;
    using dfree = crt::dfree;
    using ftime = crt::ftime;
    using date = crt::date;
    using time = crt::time;
    using dosdate_t = crt::dosdate_t;
    using dostime_t = crt::dostime_t;

    explicit runtime(Machine& m);
    virtual ~runtime();
    runtime(const runtime&) = delete;
    runtime& operator=(const runtime&) = delete;

    // Runs the program: argv[0] is its path, the rest the command tail's
    // words. Returns the exit code (exit() included).
    int run(std::vector<std::string> argv);

    // --- conio: keyboard ---
    int getch();  // a key without echo; an extended key gives 0, then its scan code
    int kbhit();  // nonzero when getch would not wait
    int bioskey(int cmd);

    // --- conio: text screen (1-based coordinates) ---
    int gettext(int left, int top, int right, int bottom, void* dest);
    int puttext(int left, int top, int right, int bottom, const void* src);
    void gotoxy(int x, int y);
    int wherex();
    int wherey();
    void clrscr();
    int putch(int c);
    int cputs(const char* s);
    int cprintf(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
    int vcprintf(const char* fmt, va_list ap) { return vprint(fmt, ap, true); }
    void textattr(int attr) { text_attr_ = u8(attr); }

    // --- standard output and input on the console ---
    int printf(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
    int vprintf(const char* fmt, va_list ap) { return vprint(fmt, ap, false); }
    int puts(const char* s);
    int putchar(int c);
    // Reads one line of standard input with echo (DOS buffered input): at
    // most size-1 characters, without the line end.
    char* gets_line(char* buf, int size);
    // scanf for words: every conversion must be %s or %Ns.
    int scanf(const char* fmt, ...);

    // --- dos.h ---
    int int86(int intno, REGS* in, REGS* out);
    int int86x(int intno, REGS* in, REGS* out, SREGS* seg);
    // The far address of one of the program's routines, as a driver is
    // given it (ES:DX of the mouse driver's user routine); the routine gets
    // the registers the driver calls it with. Released when the program
    // no longer wants to be called.
    far_addr far_entry(std::function<void(REGS&)> f);
    void far_release(far_addr a);
    // INT 10h AX=1130h BH=06h: the far address of the BIOS's 8x16
    // character set (in ES:BP, which int86's register record does not
    // carry), or null when the BIOS does not answer.
    far_ptr<u8> bios_font_8x16();
    template <class T = char> far_ptr<T> MK_FP(u16 seg, u16 off) { return {m_.memory(), seg, off}; }
    // The host address of the PC's RAM at seg:off: the 1 MiB are one array,
    // so a C program's far pointer can be a plain pointer into it (the
    // text pages are RAM that the video device reads as it draws). Not for
    // a device window (the VGA planes at A000h), whose bytes are no RAM.
    u8* ram_at(u16 seg, u16 off) { return m_.memory().ram(Memory::linear(seg, off)); }
    int peek(u16 seg, u16 off);
    char peekb(u16 seg, u16 off);
    void poke(u16 seg, u16 off, int value);
    void pokeb(u16 seg, u16 off, char value);
    // The string instructions on far memory (the far forms of mem.h): n
    // bytes from the far address, the offset wrapping within its segment as
    // SI and DI do. _fmemcpy gives memmove's result, as _fmemmove does.
    void _fmemset(far_ptr<u8> dst, int c, unsigned n);
    void _fmemcpy(far_ptr<u8> dst, far_ptr<u8> src, unsigned n) { _fmemmove(dst, src, n); }
    void _fmemmove(far_ptr<u8> dst, far_ptr<u8> src, unsigned n);
    // Between far memory and the program's own data (DS:SI or ES:DI on it).
    void _fmemcpy(void* dst, far_ptr<u8> src, unsigned n);
    void _fmemcpy(far_ptr<u8> dst, const void* src, unsigned n);
    unsigned char inportb(int port);
    void outportb(int port, unsigned char value);
    // A word: the low byte to `port`, the high byte to port + 1 (OUT DX,AX).
    int inport(int port);
    void outport(int port, int value);
    void getdate(date* d);
    void gettime(time* t);
    void _dos_getdate(dosdate_t* d);
    void _dos_gettime(dostime_t* t);
    // The interrupt flag: CLI and STI.
    void disable();
    void enable();

    // --- dir.h, dos.h, io.h: drives, directories and files (DOS) ---
    // Failing calls return -1 (or NULL) and leave the DOS error code in
    // _doserrno.
    int findfirst(const char* pattern, ffblk* f, int attrib); // 0, or -1
    int findnext(ffblk* f);
    char* getcwd(char* buf, int buflen); // "C:\WORK"
    int chdir(const char* path);          // 0, or -1
    int mkdir(const char* path);
    int rmdir(const char* path);
    int getdisk();              // 0 = A
    int setdisk(int drive);     // returns the number of drive letters; a bad drive: no change
    void getdfree(unsigned char drive, dfree* d); // drive 0 = current, 1 = A
    int rename(const char* from, const char* to);
    int remove(const char* path);
    int _creat(const char* path, int attrib); // a handle, or -1
    int _open(const char* path, int access); // DOS access code: 0 read, 1 write, 2 both
    int _close(int handle);
    int _read(int handle, void* buf, unsigned len);
    int _write(int handle, const void* buf, unsigned len);
    long lseek(int handle, long offset, int whence);
    int _chmod(const char* path, int func, int attrib = 0); // func 0 get, 1 set; the attributes
    int getftime(int handle, ftime* t);
    int setftime(int handle, const ftime* t);
    int setdate(const date* d); // 0, or -1 when DOS refuses the date
    int settime(const time* t);
    void harderr(harderr_handler h);
    [[noreturn]] void hardresume(int axret); // 0 ignore, 1 retry, 2 abort
    int biosprint(int cmd, int byte, int port);
    int system(const char* command); // through Machine::system; -1 without one

    // --- copying by name: the kernel's safe copy (pc/dos/copy.h) ---
    // Failing calls return -1 and leave the DOS error code in _doserrno
    // (5 access denied for a file met with itself, 27h disk full...).
    // 1 when the two paths name one host file (through any name, a link or
    // another drive letter), 0 when they do not or either is missing.
    int samefile(const char* a, const char* b);
    struct copy_opts {
        bool replace = false; // an existing target is replaced (never a read-only one)
        unsigned block = 0;   // bytes per step; 0: the kernel's own
        std::function<void(unsigned)> progress{}; // the bytes of each step (see CopyOptions)
        const ftime* stamp = nullptr;             // the copy's stamp instead of the source's
        int attrib = -1;                          // its attributes instead of the source's
    };
    // The copy is made in a file beside the target that has no name yet
    // (or a work name) and takes its place only when whole; a failure, or a
    // run killed midway, leaves the target as it was.
    int copyfile(const char* from, const char* to, const copy_opts& o);
    int copyfile(const char* from, const char* to) { return copyfile(from, to, copy_opts{}); }
    // A rename within a drive, a copy and the removal of the source across
    // drives; with `replace` an existing target gives way only to a whole copy.
    int movefile(const char* from, const char* to, const copy_opts& o);

    // --- stdio.h: streams ---
    FILE* fopen(const char* path, const char* mode);
    int fclose(FILE* f);
    char* fgets(char* buf, int n, FILE* f);
    int fputs(const char* s, FILE* f);
    int fgetc(FILE* f);
    int fputc(int c, FILE* f);
    std::size_t fread(void* buf, std::size_t size, std::size_t n, FILE* f);
    std::size_t fwrite(const void* buf, std::size_t size, std::size_t n, FILE* f);
    int fseek(FILE* f, long offset, int whence);
    long ftell(FILE* f);
    int feof(FILE* f);
    int fflush(FILE* f);
    int fileno(FILE* f);

    int _doserrno = 0; // DOS error code of the last failing call

    // A counting loop of `counts` passes (for (i = 0; i < counts; ++i);):
    // the pauses and effect speeds of the programs.
    void busy(unsigned long counts) { m_.busy(u32(counts)); }

    // --- stdlib ---
    int rand();
    void srand(unsigned seed) { rand_seed_ = seed; }
    [[noreturn]] void exit(int code);

  protected:
    // The program's own main().
    virtual int main(int argc, char** argv) = 0;

  private:
    struct scope;
    int vprint(const char* fmt, va_list ap, bool console);
    void finish();
    template <class T> bool failed(const dos::Result<T>& r) {
        if (r) return false;
        _doserrno = int(r.error());
        return true;
    }
    int stream_getc(stream& s);
    int stream_putc(stream& s, u8 c);
    bool stream_fill(stream& s);
    bool stream_flush(stream& s);
    void stream_unread(stream& s);
    void stdout_char(u8 c);
    void con_char(u8 c);
    int stdin_char();

    Machine& m_;
    int pending_scan_ = -1; // the scan code getch owes after it returned 0
    u8 text_attr_ = 0x07;
    u32 rand_seed_ = 1;
    std::string stdin_line_;
    std::size_t stdin_pos_ = 0;
    bool stdin_eol_ = true;
    std::vector<std::unique_ptr<stream>> streams_;
    harderr_handler harderr_;
    bool critical_hooked_ = false;
    dos::CriticalHandler outer_critical_; // the handler before the program's
    int process_ = -1;
};

// Number conversions of the run time (stdlib.h).
char* itoa(int value, char* buf, int radix);
char* ltoa(long value, char* buf, int radix);

} // namespace pc::crt
