// Lesson 4.1: the eight shift and toggle flags of the BIOS, live, with the
// status row's clock; while Ctrl or Alt is held its command bar stands in
// the bottom row.
#include "pc/facts/scan.h"
#include "programs/lessons/kit/lesson.h"
#include "programs/lessons/kit/screen.h"
#include "programs/lessons/lessons.h"

namespace lessons {
namespace {

using namespace viewer;

class program final : public lesson {
  public:
    using lesson::lesson;

  protected:
    int main(int, char**) override {
        bar char_disp = status_row();
        bar char_dispA = alt_bar();
        // The Ctrl bar's text has no last blank: cell 79 gets a NUL.
        bar char_dispC = ctrl_bar();
        char_dispC.chars[79] = char_dispC.attrs[79] = 0;
        const bar_set bottom{&char_disp, &char_dispA, &char_dispC};
        int state = 0, old_state = 0, mkey = 0;

        clrscr();
        blink_remove();
        gotoxy(10, 5);
        printf("\n          Right_Shift : Off");
        printf("\n          Left_Shift  : Off");
        printf("\n          Ctrl        : Off");
        printf("\n          Alt         : Off");
        printf("\n          Scrool_Lock : Off");
        printf("\n          Num_Lock    : Off");
        printf("\n          Caps_Lock   : Off");
        printf("\n          Insert      : Off");
        bar_disp(*this, 24, char_disp);

        while (mkey != pc::ascii::esc) {
            while (!kbhit()) {
                if (!(state & (ctrl_key | alt_key))) time_date();
                state = key_state(*this);
                for (int k = 0; k < 8; ++k) {
                    gotoxy(25, 6 + k);
                    printf(state & (1 << k) ? "On " : "Off");
                }
                tb_chang(*this, state, old_state, nullptr, bottom);
                old_state = state;
            }
            mkey = getch();
            if (mkey == 0) mkey = getch();
        }
        blink_state();
        return 0;
    }

  private:
    void time_date() {
        gotoxy(80, 25);
        time_date_disp(*this);
    }
};

} // namespace

const pc::ProgramInfo q041{"q041", "lesson 4.1: the shift flags and the command bars",
                           pc::make_program<program>};

} // namespace lessons
