// Lesson 5.1: the free and total space of drive C: on the disk line of the
// viewer's screen.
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
        screen_disp();
        viewer::mem_disp(*this);
        read_until_esc(*this);
        blink_state();
        return 0;
    }

  private:
    // The template, then blanks over its byte total: "Byte" reads "By".
    void screen_disp() {
        static const char text[] = "                 (    %)byte free  (    )      ";
        auto vbuffer = MK_FP(0xB800, 0);
        viewer::disk_template(*this);
        for (int i = 0; i < 45; ++i)
            vbuffer[23 * 160 + (35 + i) * 2] = text[i];
    }
};

} // namespace

const pc::ProgramInfo q051{"q051",
                           "lesson 5.1: the free space of drive C:", pc::make_program<program>};

} // namespace lessons
