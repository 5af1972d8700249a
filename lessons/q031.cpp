// Lesson 3.1: the directory viewer's status row with its running clock,
// until a key is pressed.
#include "common/blink.h"
#include "lessons/lesson.h"
#include "lessons/lessons.h"
#include "lessons/status_clock.h"

#include <cstring>

namespace lessons {
namespace {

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
        while (!kbhit()) status_clock_step(*this, vbuffer);
        blink_state();
        getch();
        return 0;
    }

  private:
    // Blank fields, separators and the three key labels.
    void status_row() {
        std::memset(char_disp, ' ', 80);
        std::memset(attr_disp, status_field, 80);
        for (int c : {9, 18, 24, 29, 40, 43, 55, 63, 71}) {
            char_disp[c] = status_separator;
            attr_disp[c] = status_bar;
        }
        label(56, "F1=Help", 2);
        label(64, "F10=NXB", 3);
        label(72, "F12=Menu", 3);
    }

    void label(int col, const char* text, int hot) {
        std::memcpy(char_disp + col, text, std::strlen(text));
        std::memset(attr_disp + col, status_hot, hot);
    }

    void blink_remove() { common::iblink(*this); }
    void blink_state() { common::eblink(*this); }

    pc::far_ptr<char> vbuffer;
    char char_disp[81] = {};
    char attr_disp[81] = {};
};

} // namespace

const pc::ProgramInfo q031{"q031", "lesson 3.1: the running clock of the status row",
                           pc::make_program<program>};

} // namespace lessons
