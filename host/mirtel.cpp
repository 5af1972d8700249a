#include "host/mirtel.h"

#include "host/boot.h"
#include "host/call_program.h"
#include "host/options.h"
#include "host/package.h"
#include "host/programs.h"
#include "host/settings.h"
#include "pc/command/interpreters.h"
#include "pc/front/headless.h"
#include "pc/front/png.h"
#include "pc/front/screen.h"
#include "pc/front/screen_text.h"
#include "pc/front/terminal.h"
#include "pc/front/window.h"
#include "pc/machine/machine.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

namespace fs = std::filesystem;

namespace {

int finish(pc::Machine& m, const host::Options& o, std::ostream& err) {
    int rc = 0;
    if (!o.screen_text.empty()) {
        std::ofstream f(o.screen_text, std::ios::binary);
        f << pc::front::screen_text(m.video());
        f.close(); // a full disk shows only when the bytes leave the buffer
        if (!f) {
            err << "mirtel: cannot write " << o.screen_text << "\n";
            rc = 1;
        }
    }
    if (!o.screenshot.empty()) {
        const std::string e = pc::front::write_png(pc::front::render_screen(m), o.screenshot);
        if (!e.empty()) {
            err << "mirtel: " << e << "\n";
            rc = 1;
        }
    }
    return rc;
}

// The package disk: beside the program (a link followed to its file), else
// beside the link it was started through, else where the build wrote it, so
// that a copy of mirtel elsewhere still finds it.
fs::path find_package(const char* argv0) {
    std::vector<fs::path> places;
    std::error_code ec;
    if (fs::path self = fs::read_symlink("/proc/self/exe", ec); !ec) places.push_back(self.parent_path());
    if (fs::path given = fs::absolute(argv0, ec); !ec) places.push_back(given.parent_path());
#ifdef MIRTEL_BUILT_PACKAGE
    places.push_back(fs::path(MIRTEL_BUILT_PACKAGE).parent_path());
#endif
    for (const auto& p : places)
        if (fs::is_directory(p / "package", ec)) return p / "package";
    return places.empty() ? fs::path("package") : places.front() / "package";
}

} // namespace

namespace host {

int run(const Options& o, const char* argv0, std::ostream& out, std::ostream& err) {
    if (o.help) {
        out << usage();
        return 0;
    }
    const auto table = builtin_programs();
    if (o.list) {
        out << "Built-in programs (mirtel --run NAME):\n";
        for (const auto& p : table) {
            char line[120];
            std::snprintf(line, sizeof line, "  %-8s %.100s\n", p.name.data(), p.summary.data());
            out << line;
        }
        return 0;
    }
    const pc::ProgramInfo* prog = nullptr;
    if (!o.run.empty() && !(prog = pc::find_program(table, o.run[0]))) {
        err << "mirtel: no built-in program '" << o.run[0] << "' (see --list)\n";
        return 2;
    }
    const bool calling = !o.call.empty();
    rt::ParsedCalls calls;
    if (calling) {
        calls = rt::parse_calls(o.call);
        if (!calls.error.empty()) {
            err << "mirtel: --call: " << calls.error << "\n";
            return 2;
        }
    }

    // Settings and drives.
    const fs::path data = o.data_dir.empty() ? default_data_dir() : fs::path(o.data_dir);
    if (data.empty()) {
        err << "mirtel: neither HOME nor XDG_DATA_HOME is set, so there is no\n"
               "$XDG_DATA_HOME/mirtel or ~/.local/share/mirtel for drive C: and the\n"
               "settings; give the directory with --data DIR\n";
        return 2;
    }
    const fs::path settings_file = data / "settings";
    Settings settings;
    std::string problem = load_settings(settings, settings_file);
    for (const auto& line : o.settings)
        if (problem.empty()) problem = apply_setting(settings, line);
    if (!problem.empty()) {
        err << "mirtel: " << problem << "\n";
        return 2;
    }
    for (const auto& [letter, d] : settings.drives) {
        std::error_code ec;
        if (!fs::is_directory(d.dir, ec)) {
            err << "mirtel: drive " << letter << ": " << d.dir
                << (ec && ec != std::errc::no_such_file_or_directory ? ": " + ec.message() : " is not a directory")
                << "\n";
            return 2;
        }
    }
    // Drive C: is the data directory's unless a setting mounts another one,
    // a folder of the user's that gets nothing written into it.
    const auto own_c = settings.drives.find('C');
    const bool mounted_c = own_c != settings.drives.end();
    const fs::path drive_c = mounted_c ? fs::path(own_c->second.dir) : data / "c";
    if (!mounted_c) problem = prepare_drive_c(drive_c);
    if (problem.empty()) problem = write_settings_template(settings_file);
    if (settings.printer.empty()) settings.printer = (data / default_printer_file).string();
    if (!problem.empty()) {
        err << "mirtel: " << problem << "\n";
        return 1;
    }
    // The package disk on A:, unless a setting mounts a folder of the user's there.
    const fs::path package = o.package_dir.empty() ? find_package(argv0) : fs::path(o.package_dir);
    host::PackageCopy disk;
    if (!settings.drives.contains('A'))
        if (problem = take_package_copy(package, data, disk); !problem.empty())
            err << "mirtel: " << problem << " (drive A: stays empty)\n";
    const fs::path disk_a = disk.dir();

    const bool scripted = o.display == Options::Display::none || !o.keys.empty();
    pc::MachineSettings ms = machine_settings(settings, drive_c, disk_a);
    ms.pace = scripted ? pc::Clock::Pace::instant : pc::Clock::Pace::realtime;
    pc::Machine machine(ms);
    apply_states(machine, settings);

    std::unique_ptr<pc::Frontend> front;
    if (scripted) {
        auto script = pc::front::parse_script(o.keys);
        if (!script.error.empty()) {
            err << "mirtel: key script: " << script.error << "\n";
            return 2;
        }
        front = std::make_unique<pc::front::Headless>(std::move(script.events));
    } else if (o.display == Options::Display::window) {
        auto win = std::make_unique<pc::front::Window>(o.scale);
        if (const std::string e = win->open(); !e.empty()) {
            err << "mirtel: " << e << "\n";
            return 1;
        }
        front = std::move(win);
    } else {
        using G = host::Settings::Graphics;
        using T = pc::front::TermGraphics;
        const T g = settings.graphics == G::sixel     ? T::sixel
                    : settings.graphics == G::kitty   ? T::kitty
                    : settings.graphics == G::symbols ? T::symbols
                    : settings.graphics == G::off     ? T::off
                                                      : T::automatic;
        auto term = std::make_unique<pc::front::Terminal>(g);
        if (const std::string e = term->open(); !e.empty()) {
            err << "mirtel: " << e << "\n";
            return 1;
        }
        front = std::move(term);
    }
    machine.attach(front.get());

    int code = 0;
    std::string transcript;
    {
        pc::command::Interpreters interpreters(machine, table);
        try {
            if (calling) {
                call_program p(machine, std::move(calls.calls), !scripted);
                struct Keep {
                    call_program& p;
                    std::string& out;
                    ~Keep() { out = p.transcript(); }
                } keep{p, transcript};
                code = p.run({"C:\\OPRAL.EXE"});
                if (code == 0 && p.failed_calls()) code = 1;
            } else if (prog) {
                auto program = prog->make(machine);
                std::vector<std::string> args(o.run.begin(), o.run.end());
                args[0] = "C:\\" + args[0] + ".EXE";
                code = program->run(std::move(args));
            } else if (!o.command.empty()) {
                code = interpreters.boot(o.command);
            } else {
                // No command line: the file manager, installed first when
                // the data directory's C: does not hold it yet. A C: of the
                // user's is installed into only when asked.
                const bool installed = package_installed(drive_c);
                interpreters.set_greeting(
                    std::string(installed || !mounted_c ? greeting : not_installed_greeting));
                code = interpreters.boot(installed ? "q" : mounted_c ? "" : "a:\\setup");
            }
            machine.frontend()->present(machine);
        } catch (const pc::stop_run&) {
        }
    }
    machine.attach(nullptr);
    front.reset(); // the terminal is put back before anything is printed
    out << transcript;
    // A program may have set the DOS date or time: keep the new offset.
    bool kept = true;
    // clock=host drops the kept offset, for the runs after this one too.
    const bool clock_set = !scripted && machine.clock().offset() != settings.clock_offset;
    if (clock_set || settings.clock_host)
        if (problem = save_clock(settings_file, clock_set ? machine.clock().offset() : 0);
            !problem.empty()) {
            err << "mirtel: " << problem << "\n";
            kept = false;
        }
    const int rc = kept ? finish(machine, o, err) : std::max(finish(machine, o, err), 1);
    return rc ? rc : code;
}

} // namespace host
