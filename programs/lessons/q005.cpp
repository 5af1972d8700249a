// Lesson 0.0.5: the title row and the key row of a directory tool, each drawn
// from a bar of 80 characters and a bar of 80 attribute bytes.
#include "programs/lessons/kit/lesson.h"
#include "programs/lessons/lessons.h"

#include <cstring>

namespace lessons {
namespace {

class program final : public lesson {
  public:
    using lesson::lesson;

  protected:
    int main(int, char**) override {
        vbuffer = MK_FP(0xB800, 0);
        clrscr();
        blink_remove();

        title_bar();
        bar_disp(0);
        getch();

        key_bar();
        bar_disp(24);
        getch();

        for (int i = 80; i < 1920; ++i) {
            vbuffer[i * 2] = ' ';
            vbuffer[i * 2 + 1] = char(0x9F);
        }
        read_until_esc(*this);
        blink_state();
        return 0;
    }

  private:
    // Black on bright white, the first letter of each word in red.
    void title_bar() {
        std::memset(char_disp, ' ', 80);
        std::memcpy(char_disp + 25, "Vellam Change Directory", 23);
        std::memset(attr_disp, 0xF0, 80);
        attr_disp[25] = attr_disp[32] = attr_disp[39] = char(0xF4);
    }

    // The key labels between separators; the letter after each "Fn-" or
    // "F10=" prefix is red.
    void key_bar() {
        static const char* const labels[] = {"F1-Help", "F2-Rescan", "F3-Drive", "F4-Move",
                                             "F5-Copy", "F6-Ren",    "F7-Make",  "F8-Del",
                                             "F9-Size", "F10=Wpj"};
        int col = 0;
        for (const char* l : labels) {
            if (col) char_disp[col++] = char(179);
            for (const char* p = l; *p; ++p)
                char_disp[col++] = *p;
        }
        for (int i = 0; i < 80; ++i)
            attr_disp[i] = i > 0 && (char_disp[i - 1] == '-' || char_disp[i - 1] == '=')
                               ? char(0xF4)
                               : char(0xF0);
    }

    void bar_disp(int row) {
        for (int i = 0; i < 80; ++i) {
            vbuffer[row * 160 + i * 2] = char_disp[i];
            vbuffer[row * 160 + i * 2 + 1] = attr_disp[i];
        }
    }

    pc::far_ptr<char> vbuffer;
    char char_disp[81] = {};
    char attr_disp[81] = {};
};

} // namespace

const pc::ProgramInfo q005{"q005", "lesson 0.0.5: a title row and a key row",
                           pc::make_program<program>};

} // namespace lessons
