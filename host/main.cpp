// mirtel: boots the emulated PC and runs the package on it.
#include "host/call_program.h"
#include "host/options.h"
#include "host/programs.h"
#include "pc/front/headless.h"
#include "pc/front/png.h"
#include "pc/front/screen.h"
#include "pc/front/screen_text.h"
#include "pc/front/terminal.h"
#include "pc/front/window.h"
#include "pc/machine.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>

namespace {

int finish(pc::Machine& m, const host::Options& o) {
    int rc = 0;
    if (!o.screen_text.empty()) {
        std::ofstream f(o.screen_text, std::ios::binary);
        f << pc::front::screen_text(m.video());
        if (!f) {
            std::cerr << "mirtel: cannot write " << o.screen_text << "\n";
            rc = 1;
        }
    }
    if (!o.screenshot.empty()) {
        const std::string err = pc::front::write_png(pc::front::render_screen(m), o.screenshot);
        if (!err.empty()) {
            std::cerr << "mirtel: " << err << "\n";
            rc = 1;
        }
    }
    return rc;
}

// The drives: those given, or C: alone, the user's own directory.
std::vector<pc::dos::Mount> mounts(const host::Options& o, std::string& error) {
    std::vector<pc::dos::Mount> out;
    for (const auto& d : o.drives) {
        if (!std::filesystem::is_directory(d.dir)) {
            error = "drive " + std::string(1, d.letter) + ": " + d.dir + " is not a directory";
            return {};
        }
        pc::dos::Mount m;
        m.letter = d.letter;
        m.host_dir = d.dir;
        m.read_only = d.read_only;
        out.push_back(m);
    }
    if (!out.empty()) return out;
    const char* data = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    std::filesystem::path dir = data && *data ? std::filesystem::path(data)
                                : home        ? std::filesystem::path(home) / ".local/share"
                                              : std::filesystem::temp_directory_path();
    dir /= "mirtel/c";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        error = "cannot make " + dir.string() + ": " + ec.message();
        return {};
    }
    pc::dos::Mount m;
    m.host_dir = dir.string();
    out.push_back(m);
    return out;
}

} // namespace

int main(int argc, char** argv) {
    const auto parsed = host::parse_options(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.error.empty()) {
        std::cerr << "mirtel: " << parsed.error << "\n\n" << host::usage();
        return 2;
    }
    const host::Options& o = parsed.options;
    if (o.help) {
        std::cout << host::usage();
        return 0;
    }
    const auto table = host::builtin_programs();
    const bool calling = !o.call.empty();
    if (o.list || (o.run.empty() && !calling)) {
        std::cout << "Built-in programs (mirtel --run NAME):\n";
        for (const auto& p : table) std::printf("  %-8s %s\n", p.name.data(), p.summary.data());
        return o.list ? 0 : 2;
    }
    const pc::ProgramInfo* prog = nullptr;
    if (!calling) {
        prog = pc::find_program(table, o.run[0]);
        if (!prog) {
            std::cerr << "mirtel: no built-in program '" << o.run[0] << "' (see --list)\n";
            return 2;
        }
    }
    rt::ParsedCalls calls;
    if (calling) {
        calls = rt::parse_calls(o.call);
        if (!calls.error.empty()) {
            std::cerr << "mirtel: --call: " << calls.error << "\n";
            return 2;
        }
    }

    const bool scripted = o.display == host::Options::Display::none || !o.keys.empty();
    pc::MachineSettings settings;
    settings.pace = scripted ? pc::Clock::Pace::instant : pc::Clock::Pace::realtime;
    std::string drive_error;
    settings.dos.mounts = mounts(o, drive_error);
    if (!drive_error.empty()) {
        std::cerr << "mirtel: " << drive_error << "\n";
        return 2;
    }
    settings.printer.output = o.printer;
    settings.adapter = o.hercules ? pc::Adapter::hercules : pc::Adapter::vga;
    pc::Machine machine(settings);

    std::unique_ptr<pc::Frontend> front;
    if (scripted) {
        auto script = pc::front::parse_script(o.keys);
        if (!script.error.empty()) {
            std::cerr << "mirtel: key script: " << script.error << "\n";
            return 2;
        }
        front = std::make_unique<pc::front::Headless>(std::move(script.events));
    } else if (o.display == host::Options::Display::window) {
        auto win = std::make_unique<pc::front::Window>(o.scale);
        if (const std::string err = win->open(); !err.empty()) {
            std::cerr << "mirtel: " << err << "\n";
            return 1;
        }
        front = std::move(win);
    } else {
        auto term = std::make_unique<pc::front::Terminal>();
        if (const std::string err = term->open(); !err.empty()) {
            std::cerr << "mirtel: " << err << "\n";
            return 1;
        }
        front = std::move(term);
    }
    machine.attach(front.get());

    int code = 0;
    std::string transcript;
    try {
        if (calling) {
            host::call_program p(machine, std::move(calls.calls), !scripted);
            struct Keep {
                host::call_program& p;
                std::string& out;
                ~Keep() { out = p.transcript(); }
            } keep{p, transcript};
            code = p.run({"C:\\OPRAL.EXE"});
        } else {
            auto program = prog->make(machine);
            std::vector<std::string> args(o.run.begin(), o.run.end());
            code = program->run(std::move(args));
        }
        machine.frontend()->present(machine);
    } catch (const pc::stop_run&) {
    }
    machine.attach(nullptr);
    front.reset(); // the terminal is put back before anything is printed
    std::cout << transcript;
    const int rc = finish(machine, o);
    return rc ? rc : code;
}
