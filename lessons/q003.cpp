// Lesson 0.0.3: a title written with an attribute byte per character. The
// blink setting is left alone, so attribute 9Fh blinks on a usual adapter.
#include "lessons/lessons.h"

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
        const int n = int(std::strlen(mtitle));
        for (int i = 0; i < n; ++i) {
            vbuffer[10 * 160 + i * 2] = mtitle[i];
            vbuffer[10 * 160 + i * 2 + 1] = char(0x9F);
        }
        while (getch() != 27) {
        }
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
