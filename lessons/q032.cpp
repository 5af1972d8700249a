// Lesson 3.2: the status row's running clock, and a new DOS time (F2 or
// '<') or date (F3 or '=') typed at a prompt and handed to the file
// manager's setters. The clock stands still while a prompt waits.
#include "common/blink.h"
#include "common/date_time.h"
#include "lessons/lesson.h"
#include "lessons/lessons.h"
#include "lessons/status_clock.h"

#include <cstring>

namespace lessons {
namespace {

// Keys as getch gives them; F2 and F3 arrive as 0 and their scan code, and
// the scan code is compared like a character, so '<' and '=' do the same.
constexpr int key_esc = 27, key_f2 = 60, key_f3 = 61;

class program final : public pc::crt::runtime {
  public:
    using runtime::runtime;

  protected:
    int main(int, char**) override {
        vbuffer = MK_FP(0xB800, 0);
        clrscr();
        blink_remove();
        status_row();
        bar_row(vbuffer, 24, char_disp, attr_disp);
        while (mkey != key_esc) {
            while (!kbhit()) status_clock_step(*this, vbuffer);
            mkey = getch();
            if (mkey == 0) mkey = getch();
            if (mkey == key_f2) {
                ask("\n  New  Time Input (ex : 12:30:00) : ", vtime, 8);
                gtime_f(vtime);
            } else if (mkey == key_f3) {
                ask("\n  New  Date  Input (ex : 1997-12-25) : ", vdate, 10);
                gdate_f(vdate);
            }
        }
        blink_state();
        return 0;
    }

  private:
    void status_row() {
        std::memset(char_disp, ' ', 80);
        std::memset(attr_disp, status_field, 80);
        std::memcpy(char_disp, "F2 changtime", 12);
        std::memcpy(char_disp + 13, " F3 changdate   ", 16);
        attr_disp[0] = attr_disp[1] = attr_disp[14] = attr_disp[15] = status_hot;
        for (int c : {12, 29, 40, 43, 55, 63, 71}) {
            char_disp[c] = status_separator;
            attr_disp[c] = status_bar;
        }
        std::memcpy(char_disp + 56, "F1=Help", 7);
        std::memcpy(char_disp + 64, "F10=NXB", 7);
        std::memcpy(char_disp + 72, "F12=Menu", 8);
    }

    // The prompt on row 10, one word typed after it (at most `max`
    // characters; the rest of the line is dropped, so it cannot spill over
    // into `word` or into the next prompt), then the prompt line wiped.
    void ask(const char* prompt, char* word, int max) {
        gotoxy(1, 10);
        printf("%s", prompt);
        char line[128];
        gets_line(line, sizeof line);
        const char* p = line;
        while (*p == ' ' || *p == '\t') ++p;
        int n = 0;
        while (n < max && p[n] && p[n] != ' ' && p[n] != '\t') {
            word[n] = p[n];
            ++n;
        }
        word[n] = 0;
        gotoxy(1, 10);
        printf("\n%52s", "");
    }

    void gtime_f(const char* t) { common::time_f(*this, t); }
    void gdate_f(const char* d) { common::date_f(*this, d); }
    void blink_remove() { common::iblink(*this); }
    void blink_state() { common::eblink(*this); }

    pc::far_ptr<char> vbuffer;
    char char_disp[81] = {};
    char attr_disp[81] = {};
    int mkey = 0;
    char vtime[9] = {};
    char vdate[11] = {};
};

} // namespace

const pc::ProgramInfo q032{"q032", "lesson 3.2: setting the DOS time and date",
                           pc::make_program<program>};

} // namespace lessons
