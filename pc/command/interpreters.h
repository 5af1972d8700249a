// The command interpreters of one machine and what they share: the table of
// built-in programs that images name, the environment each running program
// was given, the run time's system() (Machine::system), which starts the
// interpreter named by COMSPEC with "/C" and the command line, and the
// critical-error handler DOS calls for programs that install none. An Interpreters
// puts both hooks in place for its lifetime.
#pragma once
#include "pc/command/environment.h"
#include "pc/crt/programs.h"
#include "pc/dos/critical.h"

#include <array>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pc::command {

// The interpreter's own image name and where the boot puts it.
constexpr std::string_view interpreter_name = "command";
constexpr std::string_view comspec_path = "C:\\COMMAND.COM";

class Interpreters final {
  public:
    Interpreters(Machine& m, std::span<const ProgramInfo> programs);
    ~Interpreters();
    Interpreters(const Interpreters&) = delete;
    Interpreters& operator=(const Interpreters&) = delete;

    // The first interpreter: C:\AUTOEXEC.BAT, then `first` as if typed at
    // the prompt, then commands from the keyboard until EXIT. Returns the
    // exit code of the last program run.
    int boot(std::string_view first = {});

    // A line the first interpreter shows once, above the first prompt at
    // which no key stuffed by a program waits (after the boot's command and
    // what it stuffed into the keyboard have run).
    void set_greeting(std::string line) { greeting_ = std::move(line); }
    std::string take_greeting() { return std::exchange(greeting_, {}); }

    // COMSPEC /C line. The exit code of what the line ran, or -1 when the
    // interpreter cannot be started.
    int system(std::string_view line);

    // A fresh program object: "command" is the interpreter, other names come
    // from the table. nullptr for a name nobody built.
    std::unique_ptr<crt::runtime> make(std::string_view name);

    // Runs `p` with a copy of `env` as its environment.
    int run(crt::runtime& p, std::vector<std::string> argv, const Environment& env);

    // The environment of the program running now.
    const Environment& environment() const { return envs_.back(); }
    Machine& machine() { return m_; }

    // While one of the interpreter's own commands runs, a drive whose
    // critical error was answered Fail or Ignore gets the same answer for
    // the rest of that command without being asked again: one question for
    // one failed operation, however many DOS calls it makes.
    class OneQuestion final {
      public:
        explicit OneQuestion(Interpreters& s) : s_(s), saved_(s.answered_), was_(s.remembering_) {
            s.answered_ = {};
            s.remembering_ = true;
        }
        ~OneQuestion() {
            s_.answered_ = saved_;
            s_.remembering_ = was_;
        }
        OneQuestion(const OneQuestion&) = delete;
        OneQuestion& operator=(const OneQuestion&) = delete;

      private:
        Interpreters& s_;
        std::array<std::optional<dos::CriticalAnswer>, 26> saved_;
        bool was_;
    };
    // Programs the interpreter starts are asked as DOS asks: every time.
    class EveryQuestion final {
      public:
        explicit EveryQuestion(Interpreters& s) : s_(s), was_(s.remembering_) {
            s.remembering_ = false;
        }
        ~EveryQuestion() { s_.remembering_ = was_; }
        EveryQuestion(const EveryQuestion&) = delete;
        EveryQuestion& operator=(const EveryQuestion&) = delete;

      private:
        Interpreters& s_;
        bool was_;
    };

  private:
    dos::CriticalAnswer critical(const dos::CriticalError& e);

    Machine& m_;
    std::span<const ProgramInfo> programs_;
    std::vector<Environment> envs_;
    dos::CriticalHandler outer_critical_;
    std::array<std::optional<dos::CriticalAnswer>, 26> answered_{}; // by drive
    bool remembering_ = false;
    std::string greeting_;
};

} // namespace pc::command
