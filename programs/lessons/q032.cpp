// Lesson 3.2: the status row's running clock, and a new DOS time (F2 or
// '<') or date (F3 or '=') typed at a prompt and handed to the file
// manager's setters. The clock stands still while a prompt waits.
#include "pc/facts/scan.h"
#include "programs/common/blink.h"
#include "programs/common/date_time.h"
#include "programs/lessons/kit/lesson.h"
#include "programs/lessons/kit/screen.h"
#include "programs/lessons/lessons.h"

#include <cstring>

namespace lessons {
namespace {

constexpr char field_attr = char(0x9F); // bright white on blue
constexpr char hot_attr = char(0x9E);   // yellow on blue: the key names
constexpr char bar_attr = char(0x90);   // black on blue: the separators
constexpr char separator = char(179);   // the box-drawing vertical bar

namespace ascii = pc::ascii;
namespace scan = pc::scan;

class program final : public lesson {
  public:
    using lesson::lesson;

  protected:
    int main(int, char**) override {
        clrscr();
        blink_remove();
        status_row();
        viewer::bar_disp(*this, 24, status);
        while (mkey != ascii::esc) {
            while (!kbhit())
                clock_step();
            // F2 and F3 arrive as 0 and their scan code, and the scan code is
            // compared like a character, so '<' and '=' do the same.
            mkey = getch();
            if (mkey == 0) mkey = getch();
            if (mkey == scan::f2) {
                ask("\n  New  Time Input (ex : 12:30:00) : ", vtime, 8);
                gtime_f(vtime);
            } else if (mkey == scan::f3) {
                ask("\n  New  Date  Input (ex : 1997-12-25) : ", vdate, 10);
                gdate_f(vdate);
            }
        }
        blink_state();
        return 0;
    }

  private:
    void status_row() {
        std::memset(status.chars, ' ', 80);
        std::memset(status.attrs, field_attr, 80);
        std::memcpy(status.chars, "F2 changtime", 12);
        std::memcpy(status.chars + 13, " F3 changdate   ", 16);
        status.attrs[0] = status.attrs[1] = status.attrs[14] = status.attrs[15] = hot_attr;
        for (int c : {12, 29, 40, 43, 55, 63, 71}) {
            status.chars[c] = separator;
            status.attrs[c] = bar_attr;
        }
        std::memcpy(status.chars + 56, "F1=Help", 7);
        std::memcpy(status.chars + 64, "F10=NXB", 7);
        std::memcpy(status.chars + 72, "F12=Menu", 8);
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
        while (*p == ' ' || *p == '\t')
            ++p;
        int n = 0;
        while (n < max && p[n] && p[n] != ' ' && p[n] != '\t') {
            word[n] = p[n];
            ++n;
        }
        word[n] = 0;
        gotoxy(1, 10);
        printf("\n%52s", "");
    }

    // The viewer's clock, the hardware cursor parked in the bottom right
    // cell first so that it does not sit in the middle of the row.
    void clock_step() {
        gotoxy(80, 25);
        viewer::time_date_disp(*this);
    }

    void gtime_f(const char* t) { common::time_f(*this, t); }
    void gdate_f(const char* d) { common::date_f(*this, d); }

    viewer::bar status;
    int mkey = 0;
    char vtime[9] = {};
    char vdate[11] = {};
};

} // namespace

const pc::ProgramInfo q032{"q032", "lesson 3.2: setting the DOS time and date",
                           pc::make_program<program>};

} // namespace lessons
