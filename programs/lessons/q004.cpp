// Lesson 0.0.4: the same kind of title, switched between blinking and a
// bright background at each key.
#include "programs/lessons/kit/lesson.h"
#include "programs/lessons/lessons.h"

namespace lessons {
namespace {

class program final : public lesson {
  public:
    using lesson::lesson;

  protected:
    int main(int, char**) override {
        vbuffer = MK_FP(0xB800, 0);
        clrscr();
        blink_state();
        text_row(vbuffer, 10, mtitle, char(0x9F));
        getch();
        blink_remove();
        getch();
        blink_state();
        read_until_esc(*this);
        return 0;
    }

  private:
    pc::far_ptr<char> vbuffer;
    char mtitle[39] = " video  buffer  testing  (Enter  hit) ";
};

} // namespace

const pc::ProgramInfo q004{"q004", "lesson 0.0.4: blinking and bright backgrounds",
                           pc::make_program<program>};

} // namespace lessons
