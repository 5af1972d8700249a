#include "host/mirtel.h"

#include "host/boot.h"
#include "host/call_program.h"
#include "host/options.h"
#include "host/package.h"
#include "host/programs.h"
#include "host/settings.h"
#include "pc/base/expected.h"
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
#include <span>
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
    if (fs::path self = fs::read_symlink("/proc/self/exe", ec); !ec)
        places.push_back(self.parent_path());
    if (fs::path given = fs::absolute(argv0, ec); !ec) places.push_back(given.parent_path());
#ifdef MIRTEL_BUILT_PACKAGE
    places.push_back(fs::path(MIRTEL_BUILT_PACKAGE).parent_path());
#endif
    for (const auto& p : places)
        if (fs::is_directory(p / "package", ec)) return p / "package";
    return places.empty() ? fs::path("package") : places.front() / "package";
}

// mirtel's own exit code, its message already written.
struct Stop {
    int code;
};
template <class T> using Step = pc::expected<T, Stop>;

void list_programs(std::span<const pc::ProgramInfo> table, std::ostream& out) {
    out << "Built-in programs (mirtel --run NAME):\n";
    for (const auto& p : table) {
        char line[120];
        std::snprintf(line, sizeof line, "  %-8s %.100s\n", p.name.data(), p.summary.data());
        out << line;
    }
}

// What the options ask to run instead of the command interpreter's boot.
struct Request {
    const pc::ProgramInfo* program = nullptr; // --run
    bool calling = false;                     // --call
    rt::ParsedCalls calls;
};

Step<Request> read_request(const host::Options& o, std::span<const pc::ProgramInfo> table,
                           std::ostream& err) {
    Request r;
    if (!o.run.empty() && !(r.program = pc::find_program(table, o.run[0]))) {
        err << "mirtel: no built-in program '" << o.run[0] << "' (see --list)\n";
        return Stop{2};
    }
    r.calling = !o.call.empty();
    if (r.calling) {
        r.calls = rt::parse_calls(o.call);
        if (!r.calls.error.empty()) {
            err << "mirtel: --call: " << r.calls.error << "\n";
            return Stop{2};
        }
    }
    return r;
}

// The data directory and what lives there: the settings, drive C: and the
// package disk's copy for A:.
struct Place {
    fs::path data, settings_file;
    host::Settings settings;
    fs::path drive_c;
    bool mounted_c = false; // C: is a folder of the user's
    host::PackageCopy disk;
};

// The settings file, then the --set lines over it; every mounted drive
// must be a directory.
Step<Place> read_settings(const host::Options& o, std::ostream& err) {
    Place p;
    p.data = o.data_dir.empty() ? host::default_data_dir() : fs::path(o.data_dir);
    if (p.data.empty()) {
        err << "mirtel: neither HOME nor XDG_DATA_HOME is set, so there is no\n"
               "$XDG_DATA_HOME/mirtel or ~/.local/share/mirtel for drive C: and the\n"
               "settings; give the directory with --data DIR\n";
        return Stop{2};
    }
    p.settings_file = p.data / "settings";
    std::string problem = host::load_settings(p.settings, p.settings_file);
    for (const auto& line : o.settings)
        if (problem.empty()) problem = host::apply_setting(p.settings, line);
    if (!problem.empty()) {
        err << "mirtel: " << problem << "\n";
        return Stop{2};
    }
    for (const auto& [letter, d] : p.settings.drives) {
        std::error_code ec;
        if (!fs::is_directory(d.dir, ec)) {
            err << "mirtel: drive " << letter << ": " << d.dir
                << (ec && ec != std::errc::no_such_file_or_directory ? ": " + ec.message()
                                                                     : " is not a directory")
                << "\n";
            return Stop{2};
        }
    }
    return p;
}

// Drive C: is the data directory's unless a setting mounts another one, a
// folder of the user's that gets nothing written into it. The package disk
// goes on A:, unless a setting mounts a folder of the user's there; without
// it A: stays empty and mirtel still starts.
Step<Place> prepare_drives(Place p, const host::Options& o, const char* argv0, std::ostream& err) {
    const auto own_c = p.settings.drives.find('C');
    p.mounted_c = own_c != p.settings.drives.end();
    p.drive_c = p.mounted_c ? fs::path(own_c->second.dir) : p.data / "c";
    std::string problem;
    if (!p.mounted_c) problem = host::prepare_drive_c(p.drive_c);
    if (problem.empty()) problem = host::write_settings_template(p.settings_file);
    if (p.settings.printer.empty())
        p.settings.printer = (p.data / host::default_printer_file).string();
    if (!problem.empty()) {
        err << "mirtel: " << problem << "\n";
        return Stop{1};
    }
    const fs::path package = o.package_dir.empty() ? find_package(argv0) : fs::path(o.package_dir);
    if (!p.settings.drives.contains('A'))
        if (problem = host::take_package_copy(package, p.data, p.disk); !problem.empty())
            err << "mirtel: " << problem << " (drive A: stays empty)\n";
    return p;
}

// The front end the options choose: a key script without a display, the
// window or the terminal.
Step<std::unique_ptr<pc::Frontend>> open_front(const host::Options& o, const host::Settings& settings,
                                               bool scripted, std::ostream& err) {
    if (scripted) {
        auto script = pc::front::parse_script(o.keys);
        if (!script.error.empty()) {
            err << "mirtel: key script: " << script.error << "\n";
            return Stop{2};
        }
        return std::unique_ptr<pc::Frontend>(
            std::make_unique<pc::front::Headless>(std::move(script.events)));
    }
    if (o.display == host::Options::Display::window) {
        auto win = std::make_unique<pc::front::Window>(o.scale);
        if (const std::string e = win->open(); !e.empty()) {
            err << "mirtel: " << e << "\n";
            return Stop{1};
        }
        return std::unique_ptr<pc::Frontend>(std::move(win));
    }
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
        return Stop{1};
    }
    return std::unique_ptr<pc::Frontend>(std::move(term));
}

// Runs what was asked on the booted machine: the --call transcript (kept
// also when a call ends the run) and the exit code of what ran.
int run_request(pc::Machine& machine, std::span<const pc::ProgramInfo> table, Request& r,
                const host::Options& o, const Place& p, bool scripted, std::string& transcript) {
    int code = 0;
    pc::command::Interpreters interpreters(machine, table);
    try {
        if (r.calling) {
            host::call_program c(machine, std::move(r.calls.calls), !scripted);
            struct Keep {
                host::call_program& c;
                std::string& out;
                ~Keep() { out = c.transcript(); }
            } keep{c, transcript};
            code = c.run({"C:\\OPRAL.EXE"});
            if (code == 0 && c.failed_calls()) code = 1;
        } else if (r.program) {
            auto program = r.program->make(machine);
            std::vector<std::string> args(o.run.begin(), o.run.end());
            args[0] = "C:\\" + args[0] + ".EXE";
            code = program->run(std::move(args));
        } else if (!o.command.empty()) {
            code = interpreters.boot(o.command);
        } else {
            // No command line: the file manager, installed first when the
            // data directory's C: does not hold it yet. A C: of the user's
            // is installed into only when asked.
            const bool installed = host::package_installed(p.drive_c);
            interpreters.set_greeting(std::string(
                installed || !p.mounted_c ? host::greeting : host::not_installed_greeting));
            code = interpreters.boot(installed ? "q" : p.mounted_c ? "" : "a:\\setup");
        }
        machine.frontend()->present(machine);
    } catch (const pc::stop_run&) {
    }
    return code;
}

// A program may have set the DOS date or time: the new offset is kept for
// later runs; clock=host drops the kept offset, for the runs after this one
// too. False, having said why, when the settings file cannot be written.
bool keep_clock(pc::Machine& machine, const Place& p, bool scripted, std::ostream& err) {
    const bool clock_set = !scripted && machine.clock().offset() != p.settings.clock_offset;
    if (!clock_set && !p.settings.clock_host) return true;
    const std::string problem =
        host::save_clock(p.settings_file, clock_set ? machine.clock().offset() : 0);
    if (problem.empty()) return true;
    err << "mirtel: " << problem << "\n";
    return false;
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
        list_programs(table, out);
        return 0;
    }
    auto request = read_request(o, table, err);
    if (!request) return request.error().code;
    auto settings = read_settings(o, err);
    if (!settings) return settings.error().code;
    auto place = prepare_drives(std::move(*settings), o, argv0, err);
    if (!place) return place.error().code;

    const bool scripted = o.display == Options::Display::none || !o.keys.empty();
    pc::MachineSettings ms = machine_settings(place->settings, place->drive_c, place->disk.dir());
    ms.pace = scripted ? pc::Clock::Pace::instant : pc::Clock::Pace::realtime;
    pc::Machine machine(ms);
    apply_states(machine, place->settings);
    auto front = open_front(o, place->settings, scripted, err);
    if (!front) return front.error().code;

    machine.attach(front->get());
    std::string transcript;
    const int code = run_request(machine, table, *request, o, *place, scripted, transcript);
    machine.attach(nullptr);
    front->reset(); // the terminal is put back before anything is printed
    out << transcript;
    const bool kept = keep_clock(machine, *place, scripted, err);
    const int rc = kept ? finish(machine, o, err) : std::max(finish(machine, o, err), 1);
    return rc ? rc : code;
}

} // namespace host
