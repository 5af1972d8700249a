// Lesson 0.0.1: one character straight into video memory, top left.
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
        // The clear has to come before these writes, or it would blank the cell again.
        vbuffer[0] = 'A';
        vbuffer[1] = 0x0F;
        read_until_esc(*this);
        return 0;
    }

  private:
    pc::far_ptr<char> vbuffer;
};

} // namespace

// lessons.cpp defines this same external name, so one executable can link only one of the two
// definitions.
const pc::ProgramInfo q001{"q001", "lesson 0.0.1: a character in video memory",
                           pc::make_program<program>};

} // namespace lessons
