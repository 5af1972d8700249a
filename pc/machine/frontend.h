// What the machine needs of whoever sits in front of it: input when a program
// waits for it, a look at the screen now and then, and the bell.
#pragma once
#include "pc/base/stop.h"

#include <chrono>
#include <thread>

namespace pc {

class Machine;

class Frontend {
  public:
    enum class Wait {
        poll,  // the program tests for a key (kbhit) and the ring is empty
        block, // the program will wait until a key is in the ring
        // DOS looks for Ctrl-C or Ctrl-Break between the lines of a batch
        // file: a person's typing arrives as with poll; a script gives only
        // such a key, and only when it comes next.
        check_break,
    };
    virtual ~Frontend() = default;

    // Called only when the BIOS ring is empty. Puts what the person (or the
    // script) has typed into the machine. With Wait::block it may wait for
    // the host; it returns when it has delivered something.
    virtual void input(Machine& m, Wait w) = 0;
    // Show the screen as it stands; called at pump points, rate-limited by
    // the machine.
    virtual void present(Machine&) {}
    // Whether a present now would show nothing new. While the screen stands
    // still the machine waits off its time in longer stretches (a polling
    // program running ahead of the host's time is then seen by nobody).
    virtual bool still(Machine&) { return false; }
    // The machine owes the host `t` of time while the program polls an
    // empty keyboard: wait it off, returning early when the person types or
    // the window has an event (the rest is not made up for: the program
    // answers at once).
    virtual void idle(Machine&, std::chrono::nanoseconds t) { std::this_thread::sleep_for(t); }
    virtual void beep(Machine&) {}
    // A script's next step between two things a program does that are no
    // pump points of their own (the calls of `mirtel --call`); never ends
    // the run. Live front ends have nothing queued.
    virtual void step(Machine&) {}
};

} // namespace pc
