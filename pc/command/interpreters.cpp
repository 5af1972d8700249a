/*
 * Starts the command interpreter and table programs, and answers the machine's system() and
 * critical-error hooks. Each run() pushes an environment, so the last entry of the stack belongs
 * to the running program. Lifetimes must nest, since the destructor puts back the critical-error
 * handler that its constructor displaced.
 */
#include "pc/command/interpreters.h"

#include "pc/command/command.h"
#include "pc/command/critical.h"
#include "pc/dos/dos.h"

namespace pc::command {

Interpreters::Interpreters(Machine& m, std::span<const ProgramInfo> programs)
    : m_(m), programs_(programs) {
    Environment first;
    first.set("COMSPEC", comspec_path);
    // This bottom entry stays when run() pops its own, so environment() has something to return
    // before the first program starts.
    envs_.push_back(std::move(first));
    m_.system = [this](std::string_view line) { return system(line); };
    outer_critical_ =
        m_.dos().set_critical_handler([this](const dos::CriticalError& e) { return critical(e); });
}

dos::CriticalAnswer Interpreters::critical(const dos::CriticalError& e) {
    const std::size_t drive = e.ax & 0xFF;
    const bool disk = !(u8(e.ax >> 8) & dos::critical::not_disk) && drive < answered_.size();
    const u8 allowed = u8(e.ax >> 8);
    // A remembered answer is reused only if the new error permits it: after Ignore, an error
    // without the ignore_ok bit is asked afresh.
    if (remembering_ && disk && answered_[drive] &&
        (allowed & (*answered_[drive] == dos::CriticalAnswer::fail ? dos::critical::fail_ok
                                                                   : dos::critical::ignore_ok)))
        return *answered_[drive];
    const dos::CriticalAnswer a = ask_critical(m_, e);
    if (remembering_ && disk &&
        (a == dos::CriticalAnswer::fail || a == dos::CriticalAnswer::ignore))
        answered_[drive] = a;
    return a;
}

Interpreters::~Interpreters() {
    m_.system = nullptr;
    m_.dos().set_critical_handler(std::move(outer_critical_));
}

std::unique_ptr<crt::runtime> Interpreters::make(std::string_view name) {
    if (name == interpreter_name) return std::make_unique<command>(m_, *this);
    const ProgramInfo* p = find_program(programs_, name);
    return p ? p->make(m_) : nullptr;
}

int Interpreters::run(crt::runtime& p, std::vector<std::string> argv, const Environment& env) {
    // boot() passes a reference into this same vector, which push_back copies correctly even when
    // it reallocates.
    envs_.push_back(env);
    // Pops on an exception too, so the caller's environment is current again.
    struct Pop {
        std::vector<Environment>& e;
        ~Pop() { e.pop_back(); }
    } pop{envs_};
    return p.run(std::move(argv));
}

int Interpreters::boot(std::string_view first) {
    command c(m_, *this);
    std::vector<std::string> argv{std::string(comspec_path), "/P"};
    if (!first.empty()) {
        argv.push_back("/K");
        argv.push_back(std::string(first));
    }
    return run(c, std::move(argv), environment());
}

int Interpreters::system(std::string_view line) {
    command c(m_, *this);
    return c.spawn(line);
}

} // namespace pc::command
