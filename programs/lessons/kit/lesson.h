// Small steps the lessons share.
#pragma once
#include "pc/crt/runtime.h"
#include "programs/common/blink.h"

namespace lessons {

// A lesson program: the run time, with the file manager's blink switches
// under the names the lessons link them by.
class lesson : public pc::crt::runtime {
  public:
    using runtime::runtime;

  protected:
    void blink_remove() { common::iblink(*this); } // bright backgrounds
    void blink_state() { common::eblink(*this); }  // blinking again
};

// The lessons end on Esc. Keys are read one character at a time, so an
// extended key whose scan code is 27 (Alt+]) ends them as well.
void read_until_esc(pc::crt::runtime& rt);

// The characters of `text` into row `row` of the page from column 0, each
// with attribute `attr`.
void text_row(pc::far_ptr<char> vbuffer, int row, const char* text, char attr);

} // namespace lessons
