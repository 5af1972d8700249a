#include "tests/e2e/harness.h"

#include "host/boot.h"
#include "host/programs.h"
#include "pc/command/interpreters.h"

#include <stdexcept>

namespace e2e {

std::string Run::text(int r, int c, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += char(video().cell(r, c + i).ch);
    return s;
}

std::vector<unsigned> Run::attrs(int r, int c, int n) {
    std::vector<unsigned> v;
    for (int i = 0; i < n; ++i) v.push_back(video().cell(r, c + i).attr);
    return v;
}

std::vector<std::string> Run::lines() {
    std::vector<std::string> out;
    for (int row = 0; row < pc::Video::rows; ++row) {
        std::string t = text(row, 0, pc::Video::columns);
        t.erase(t.find_last_not_of(' ') + 1);
        if (!t.empty()) out.push_back(t);
    }
    return out;
}

Run run_program(std::string_view name, std::string_view keys, std::vector<std::string> args,
                const std::function<void(pc::Machine&)>& setup) {
    return run_program(name, keys, pc::dos::DosSettings{}, std::move(args), setup);
}

Run run_program(std::string_view name, std::string_view keys, const pc::dos::DosSettings& drives,
                std::vector<std::string> args, const std::function<void(pc::Machine&)>& setup) {
    const pc::ProgramInfo* p = pc::find_program(host::builtin_programs(), name);
    if (!p) throw std::runtime_error("no program " + std::string(name));
    auto script = pc::front::parse_script(keys);
    if (!script.error.empty()) throw std::runtime_error("bad script: " + script.error);

    Run run;
    pc::MachineSettings s;
    s.pace = pc::Clock::Pace::instant;
    s.dos = drives;
    run.machine = std::make_unique<pc::Machine>(s);
    run.front = std::make_unique<pc::front::Headless>(std::move(script.events));
    run.machine->attach(run.front.get());
    if (setup) setup(*run.machine);
    args.insert(args.begin(), std::string(1, drives.current) + ":\\" + std::string(name) + ".EXE");
    try {
        auto prog = p->make(*run.machine);
        run.exit_code = prog->run(std::move(args));
        run.ended = true;
    } catch (const pc::stop_run&) {
    }
    return run;
}

Run boot(const Boot& b) {
    for (const auto& m : b.drives.mounts)
        if (m.letter == 'C') {
            if (const std::string err = host::prepare_drive_c(m.host_dir); !err.empty())
                throw std::runtime_error(err);
        }
    auto script = pc::front::parse_script(b.keys);
    if (!script.error.empty()) throw std::runtime_error("bad script: " + script.error);
    std::vector<pc::ProgramInfo> table(host::builtin_programs().begin(), host::builtin_programs().end());
    table.insert(table.end(), b.extra.begin(), b.extra.end());

    Run run;
    pc::MachineSettings s;
    s.pace = pc::Clock::Pace::instant;
    s.dos = b.drives;
    s.adapter = b.adapter;
    run.machine = std::make_unique<pc::Machine>(s);
    run.front = std::make_unique<pc::front::Headless>(std::move(script.events));
    run.machine->attach(run.front.get());
    if (b.setup) b.setup(*run.machine);
    pc::command::Interpreters interpreters(*run.machine, table);
    try {
        run.exit_code = interpreters.boot(b.first);
        run.ended = true;
    } catch (const pc::stop_run&) {
    }
    return run;
}

} // namespace e2e
