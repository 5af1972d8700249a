// Lesson 0.0.3: a title written with an attribute byte per character. The
// blink setting is left alone, so attribute 9Fh blinks on a usual adapter.
#include "programs/lessons/kit/lesson.h"
#include "programs/lessons/lessons.h"

namespace lessons {
namespace {

class program final : public pc::crt::runtime {
  public:
    using runtime::runtime;

  protected:
    int main(int, char**) override {
        vbuffer = MK_FP(0xB800, 0);
        clrscr();
        text_row(vbuffer, 10, mtitle, char(0x9F));
        read_until_esc(*this);
        return 0;
    }

  private:
    pc::far_ptr<char> vbuffer;
    char mtitle[25] = " video  buffer  testing ";
};

} // namespace

const pc::ProgramInfo q003{"q003", "lesson 0.0.3: a title with attributes",
                           pc::make_program<program>};

} // namespace lessons
