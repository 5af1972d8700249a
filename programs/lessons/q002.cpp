// Lesson 0.0.2: the same character in the middle of the page, at row 10,
// column 15: offset 10 * 160 + 15 * 2.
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
        vbuffer[0x065E] = 'A';
        vbuffer[0x065F] = 0x0F;
        read_until_esc(*this);
        return 0;
    }

  private:
    pc::far_ptr<char> vbuffer;
};

} // namespace

const pc::ProgramInfo q002{"q002", "lesson 0.0.2: a cell by row and column",
                           pc::make_program<program>};

} // namespace lessons
