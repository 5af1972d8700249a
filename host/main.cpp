// mirtel: boots the emulated PC and runs the package on it.
#include "host/boot.h"
#include "host/options.h"
#include "host/package.h"
#include "host/programs.h"
#include "host/settings.h"
#include "pc/front/headless.h"
#include "pc/front/png.h"
#include "pc/front/screen_text.h"
#include "pc/front/terminal.h"
#include "pc/machine.h"
#include "pc/shell/shell.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <unistd.h>

namespace fs = std::filesystem;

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
        const std::string err = pc::front::write_png(m.video(), o.screenshot);
        if (!err.empty()) {
            std::cerr << "mirtel: " << err << "\n";
            rc = 1;
        }
    }
    return rc;
}

// The package disk the build wrote beside this program.
fs::path beside_program(const char* argv0) {
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (ec) self = fs::absolute(argv0, ec);
    return self.parent_path() / "package";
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
    if (o.list) {
        std::cout << "Built-in programs (mirtel --run NAME):\n";
        for (const auto& p : table) std::printf("  %-8s %s\n", p.name.data(), p.summary.data());
        return 0;
    }
    const pc::ProgramInfo* prog = nullptr;
    if (!o.run.empty() && !(prog = pc::find_program(table, o.run[0]))) {
        std::cerr << "mirtel: no built-in program '" << o.run[0] << "' (see --list)\n";
        return 2;
    }

    // Settings and drives.
    const fs::path data = o.data_dir.empty() ? host::default_data_dir() : fs::path(o.data_dir);
    const fs::path settings_file = data / "settings";
    host::Settings settings;
    std::string err = host::load_settings(settings, settings_file);
    for (const auto& line : o.settings)
        if (err.empty()) err = host::apply_setting(settings, line);
    if (!err.empty()) {
        std::cerr << "mirtel: " << err << "\n";
        return 2;
    }
    for (const auto& [letter, dir] : settings.drives)
        if (!fs::is_directory(dir)) {
            std::cerr << "mirtel: drive " << letter << ": " << dir << " is not a directory\n";
            return 2;
        }
    if (err = host::prepare_drive_c(data / "c"); !err.empty()) {
        std::cerr << "mirtel: " << err << "\n";
        return 1;
    }
    const fs::path package = o.package_dir.empty() ? beside_program(argv[0]) : fs::path(o.package_dir);
    fs::path disk_a = data / "a";
    if (err = host::fresh_copy(package, disk_a); !err.empty()) {
        std::cerr << "mirtel: " << err << " (drive A: stays empty)\n";
        disk_a.clear();
    }

    const bool scripted = o.display == host::Options::Display::none || !o.keys.empty();
    pc::MachineSettings ms = host::machine_settings(settings, data / "c", disk_a);
    ms.pace = scripted ? pc::Clock::Pace::instant : pc::Clock::Pace::realtime;
    pc::Machine machine(ms);
    host::apply_states(machine, settings);

    std::unique_ptr<pc::Frontend> front;
    if (scripted) {
        auto script = pc::front::parse_script(o.keys);
        if (!script.error.empty()) {
            std::cerr << "mirtel: key script: " << script.error << "\n";
            return 2;
        }
        front = std::make_unique<pc::front::Headless>(std::move(script.events));
    } else {
        auto term = std::make_unique<pc::front::Terminal>();
        if (const std::string e = term->open(); !e.empty()) {
            std::cerr << "mirtel: " << e << "\n";
            return 1;
        }
        front = std::move(term);
    }
    machine.attach(front.get());

    int code = 0;
    {
        pc::shell::Shell shell(machine, table);
        try {
            if (prog) {
                auto program = prog->make(machine);
                std::vector<std::string> args(o.run.begin(), o.run.end());
                args[0] = "C:\\" + args[0] + ".EXE";
                code = program->run(std::move(args));
            } else {
                code = shell.boot(o.command);
            }
            machine.frontend()->present(machine);
        } catch (const pc::stop_run&) {
        }
    }
    machine.attach(nullptr);
    front.reset(); // the terminal is put back before anything is printed
    // A program may have set the DOS date or time: keep the new offset.
    if (!scripted && machine.clock().offset() != settings.clock_offset)
        if (err = host::save_clock(settings_file, machine.clock().offset()); !err.empty())
            std::cerr << "mirtel: " << err << "\n";
    const int rc = finish(machine, o);
    return rc ? rc : code;
}
