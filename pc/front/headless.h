// The front end for scripted runs: keys come from a script, one at a time and
// only when the program asks for input with an empty ring, as a person would
// type them; the run ends when the program asks again after the last event.
// A chord (<Alt+X>) shows its modifier at one poll, types its key at the
// next and lets the modifier go at the one after. A Ctrl-C or Ctrl-Break
// that comes next is typed without being asked for once DOS has looked for
// a break `break_patience` times with no program asking for input between:
// as a person presses it on seeing a batch file run on and on.
#pragma once
#include "pc/front/script.h"
#include "pc/machine/frontend.h"

#include <vector>

namespace pc::front {

class Headless final : public Frontend {
  public:
    explicit Headless(std::vector<ScriptEvent> events) : events_(std::move(events)) {}

    void input(Machine& m, Wait w) override;
    void beep(Machine&) override { ++beeps_; }

    int beeps() const { return beeps_; }
    bool finished() const { return next_ == events_.size(); }

    static constexpr int break_patience = 64;

  private:
    std::vector<ScriptEvent> events_;
    std::size_t next_ = 0;
    u8 held_ = 0;  // modifiers held by <+Mod>
    u8 chord_ = 0; // modifiers of the last chord, shown until the next poll
    bool chord_down_ = false; // the next key's chord modifiers are already shown
    int beeps_ = 0;
    int looks_ = 0; // DOS's looks for a break since a program last asked for input
};

} // namespace pc::front
