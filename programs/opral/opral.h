// The menu shell OPRAL.EXE: the course's chapters and lessons from the
// lesson table SUBMENU.DBF in Hangul windows, a lesson's program text and
// explanation in two panes, and the lesson's sample program run through the
// run time's RUN. It reaches the Hangul library only by name, through the
// run time's symbol table.
#pragma once
#include "libs/menu_runtime/menu_runtime.h"
#include "pc/crt/programs.h"
#include "pc/crt/runtime.h"

#include <memory>

namespace opral {

// Links the display library into the run time: defines its functions in the
// symbol table; what it returns keeps the library alive for the run.
using Linker = std::shared_ptr<void> (*)(pc::crt::runtime&, rt::MenuRuntime&);

class opral final : public pc::crt::runtime {
  public:
    opral(pc::Machine& m, Linker link) : runtime(m), link_(link) {}

  protected:
    int main(int, char**) override;

  private:
    Linker link_;
};

} // namespace opral
