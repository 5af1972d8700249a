// Lesson 3.1: the directory viewer's status row with its running clock,
// until a key is pressed.
#include "programs/lessons/kit/lesson.h"
#include "programs/lessons/kit/screen.h"
#include "programs/lessons/lessons.h"

namespace lessons {
namespace {

class program final : public lesson {
  public:
    using lesson::lesson;

  protected:
    int main(int, char**) override {
        clrscr();
        blink_remove();
        viewer::bar_disp(*this, 24, viewer::status_row());
        while (!kbhit())
            clock_step();
        blink_state();
        getch();
        return 0;
    }

  private:
    // The viewer's clock, the hardware cursor parked in the bottom right
    // cell first so that it does not sit in the middle of the row.
    void clock_step() {
        gotoxy(80, 25);
        viewer::time_date_disp(*this);
    }
};

} // namespace

const pc::ProgramInfo q031{"q031", "lesson 3.1: the running clock of the status row",
                           pc::make_program<program>};

} // namespace lessons
