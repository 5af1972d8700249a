// The DOS program behind `mirtel --call`: it loads the Hangul library with
// the shell's run time, runs the given calls of library functions by name
// and keeps their transcript. Beside the library's callable functions it
// offers a few of its drawing operations under their own names, for
// trying the drivers by hand.
#pragma once
#include "libs/menu_runtime/call_text.h"
#include "pc/crt/runtime.h"

#include <string>
#include <vector>

namespace host {

class call_program final : public pc::crt::runtime {
  public:
    // `hold`: wait for a key after the calls, so that a window shows the result.
    call_program(pc::Machine& m, std::vector<rt::CallText> calls, bool hold)
        : runtime(m), machine_(m), calls_(std::move(calls)), hold_(hold) {}

    const std::string& transcript() const { return transcript_; }
    // How many calls failed (an unknown function, ...).
    int failed_calls() const { return failed_; }

  protected:
    int main(int, char**) override;

  private:
    pc::Machine& machine_; // the host's tool, not a DOS program: it steps the key script
    std::vector<rt::CallText> calls_;
    bool hold_;
    std::string transcript_;
    int failed_ = 0;
};

} // namespace host
