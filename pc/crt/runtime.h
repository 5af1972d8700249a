// The C run time of a DOS program: the console, keyboard, BIOS and DOS calls
// the programs make, with DOS semantics, over the emulated machine.
//
// A running program is an object derived from `runtime`; its globals are the
// derived object's members, so every run starts from a fresh state. Routines
// that several programs share are free functions taking the runtime. The
// functions below keep the names and argument orders of the classic DOS
// compilers' libraries so that program code reads as it was written.
#pragma once
#include "pc/machine.h"

#include <cstdarg>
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

class runtime {
  public:
    explicit runtime(Machine& m) : m_(m) {}
    virtual ~runtime() = default;
    runtime(const runtime&) = delete;
    runtime& operator=(const runtime&) = delete;

    // Runs the program: argv[0] is its path, the rest the command tail's
    // words. Returns the exit code (exit() included).
    int run(std::vector<std::string> argv);

    Machine& machine() { return m_; }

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
    void textattr(int attr) { text_attr_ = u8(attr); }

    // --- standard output and input on the console ---
    int printf(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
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
    template <class T = char> far_ptr<T> MK_FP(u16 seg, u16 off) { return {m_.memory(), seg, off}; }
    int peek(u16 seg, u16 off);
    char peekb(u16 seg, u16 off);
    void poke(u16 seg, u16 off, int value);
    void pokeb(u16 seg, u16 off, char value);
    unsigned char inportb(int port);
    void outportb(int port, unsigned char value);
    void getdate(date* d);
    void gettime(time* t);
    void _dos_getdate(dosdate_t* d);
    void _dos_gettime(dostime_t* t);
    void disable() {}
    void enable() {}

    // --- stdlib ---
    int rand();
    void srand(unsigned seed) { rand_seed_ = seed; }
    [[noreturn]] void exit(int code);

  protected:
    // The program's own main().
    virtual int main(int argc, char** argv) = 0;

  private:
    int vprint(const char* fmt, va_list ap, bool console);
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
};

// Number conversions of the run time (stdlib.h).
char* itoa(int value, char* buf, int radix);
char* ltoa(long value, char* buf, int radix);

} // namespace pc::crt
