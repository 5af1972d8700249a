#include "pc/front/terminal.h"

#include "pc/machine.h"

namespace pc::front {

Terminal::Terminal() = default;
Terminal::~Terminal() = default;
std::string Terminal::open() { return "the terminal front end is not built yet"; }
void Terminal::input(Machine&, Wait) { throw stop_run{}; }
void Terminal::present(Machine&) {}
void Terminal::beep(Machine&) {}

} // namespace pc::front
