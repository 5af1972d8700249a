// Lesson 4.2: the directory viewer's screen frame and an empty bar moved
// over its four columns of nineteen rows.
#include "pc/facts/scan.h"
#include "programs/lessons/kit/lesson.h"
#include "programs/lessons/kit/screen.h"
#include "programs/lessons/lessons.h"

namespace lessons {
namespace {

// Shows the viewer's frame and a bar that the cursor keys move over four columns of nineteen rows
// until Esc. The main loop keeps the bar's present and previous place, move turns a key into a new
// place, and bar_attr writes the colour straight into text screen memory. The far pointer must be
// set before the first bar_attr.
constexpr char bar_on = char(0x9F); // bright white on light blue
constexpr char bar_off = 0x00;

class program final : public lesson {
  public:
    using lesson::lesson;

  protected:
    int main(int, char**) override {
        vbuffer = MK_FP(0xB800, 0);
        int pos_x = 1, pos_y = 1, opos_x = 1, opos_y = 1, mkey = 0;

        clrscr();
        blink_remove();
        viewer::screen_disp(*this);
        bar_attr(1, 1, bar_on);

        while (mkey != pc::ascii::esc) {
            mkey = getch();
            // An extended key arrives as 0 first, with its scan code on the next getch.
            if (mkey == 0) mkey = getch();
            move(mkey, pos_x, pos_y);
            // Clear first, light second: when a key moves nothing both places are the same field,
            // and the reverse order would wipe the bar.
            bar_attr(opos_x, opos_y, bar_off);
            bar_attr(pos_x, pos_y, bar_on);
            opos_x = pos_x;
            opos_y = pos_y;
        }
        blink_state();
        return 0;
    }

  private:
    // The codes match as scan codes and as the characters of the same value.
    static void move(int mkey, int& pos_x, int& pos_y) {
        switch (mkey) {
        case pc::scan::home:
            pos_x = 1;
            break;
        case pc::scan::end:
            pos_x = 4;
            break;
        case pc::scan::pgup:
            pos_y = 1;
            break;
        case pc::scan::pgdn:
            pos_y = 19;
            break;
        case pc::scan::up:
            // Above the top row the bar goes on at the bottom of the column to its left; at the
            // very first place it stays.
            if (pos_y > 1)
                --pos_y;
            else if (pos_x > 1)
                --pos_x, pos_y = 19;
            break;
        case pc::scan::down:
            if (pos_y < 19)
                ++pos_y;
            else if (pos_x < 4)
                ++pos_x, pos_y = 1;
            break;
        case pc::scan::left:
            if (pos_x > 1)
                --pos_x;
            else if (pos_y > 1)
                --pos_y;
            break;
        case pc::scan::right:
            if (pos_x < 4)
                ++pos_x;
            else if (pos_y < 19)
                ++pos_y;
            break;
        default:
            break;
        }
    }

    void bar_attr(int x, int y, char a) {
        // Each cell is two bytes, the attribute second. Place 4, 19 gives row 21 and columns 61 to
        // 79.
        const int row = y + 2, col = (x - 1) * 20 + 1;
        for (int i = 0; i < 19; ++i)
            vbuffer[row * 160 + (col + i) * 2 + 1] = a;
    }

    pc::far_ptr<char> vbuffer;
};

} // namespace

const pc::ProgramInfo q042{"q042", "lesson 4.2: the viewer's screen and its cursor bar",
                           pc::make_program<program>};

} // namespace lessons
