// The command interpreter, a program on the C run time like the one it
// stands in for. It reads command lines through DOS buffered input from the
// BIOS keyboard (so keystrokes a program stuffed are typed input, and what
// follows the first Enter stays in the ring), runs batch files, its internal
// commands and program images. It never hands a line to the host.
//
//   COMMAND            read commands until EXIT
//   COMMAND /P         the first one: C:\AUTOEXEC.BAT first
//   COMMAND /K line    run the line, then read commands
//   COMMAND /C line    run the line (and the batch it starts) and end with
//                      its exit code
#pragma once
#include "pc/command/cmdline.h"
#include "pc/command/environment.h"
#include "pc/crt/program_file.h"
#include "pc/crt/runtime.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pc::command {

class Interpreters;
using crt::FA_ARCH, crt::FA_DIREC, crt::FA_HIDDEN, crt::FA_LABEL, crt::FA_RDONLY, crt::FA_SYSTEM;

class command final : public crt::runtime {
  public:
    command(Machine& m, Interpreters& interpreters);

    // What the run time's system() does: the interpreter named by COMSPEC
    // (normally an image of this one) runs "/C line". Its exit code, or -1
    // when COMSPEC names no interpreter.
    int spawn(std::string_view line);

  protected:
    int main(int argc, char** argv) override;

  private:
    struct Batch {
        std::string path;                // full path, opened again for every line
        std::vector<std::string> params; // %0 first
        u32 offset = 0;
        bool ended = false; // its last line has been run
        bool echo = true;   // ECHO before it started
    };

    // command.cpp: the loop, the line, the dispatch, programs
    void interactive();
    void run_batches();
    std::string read_line();
    void show_prompt();
    void execute(std::string_view line);
    void guarded(std::string_view line); // execute; an aborted DOS call ends the batches
    bool internal(const std::string& name, std::string_view tail);
    void external(const std::string& name, std::string_view tail, bool call);
    std::optional<std::string> lookup(const std::string& name);
    void run_image(const std::string& path, std::string_view tail);
    std::optional<image::Kind> identify(const std::string& path); // nullopt: cannot be read

    // batch.cpp
    void start_batch(const std::string& path, const std::string& typed, std::string_view tail,
                     bool call);
    void step_batch();
    void end_batches();
    bool stop_batches(); // after a break: asks, and ends them all on Y
    bool broken();       // Ctrl-C or Ctrl-Break during a command: it stops there
    void cmd_echo(std::string_view tail);
    void cmd_pause();
    void cmd_goto(std::string_view tail);
    void cmd_if(std::string_view tail);
    void cmd_call(std::string_view tail);
    void cmd_shift();

    // file_cmds.cpp
    void cmd_dir(std::string_view tail);
    void cmd_copy(std::string_view tail);
    void cmd_del(std::string_view tail);
    void cmd_ren(std::string_view tail);
    void cmd_type(std::string_view tail);
    enum class CopyResult { done, failed, stop };
    CopyResult copy_file(const std::string& from, const std::string& to);
    std::vector<std::string> matches(const std::string& mask, int attrib);

    // dir_cmds.cpp
    void cmd_cd(std::string_view tail);
    void cmd_md(std::string_view tail);
    void cmd_rd(std::string_view tail);
    std::optional<std::string> dir_arg(std::string_view tail);
    void change_drive(char letter);
    std::optional<std::string> drive_dir(char letter);
    std::optional<std::string> full(std::string_view path);
    bool is_dir(std::string_view path);
    bool exists(const std::string& path, int attrib);
    bool exist(const std::string& arg); // IF EXIST: a file, or a device in a directory

    // env_cmds.cpp
    void cmd_set(std::string_view tail);
    void cmd_path(std::string_view tail);
    void cmd_prompt(std::string_view tail);
    void cmd_ver();
    void cmd_cls();
    std::string prompt_text();

    void say(const char* text); // one line of output
    void sayf(const char* fmt, const char* arg);
    bool ask_yes(const std::string& question);
    // False, having said which, when `w` holds a switch not in `allowed`:
    // the command then does nothing.
    bool switches_ok(const Words& w, std::span<const std::string_view> allowed);
    bool in_batch() const { return !batches_.empty(); }

    // The interpreter is part of the PC, not a program on it: it waits for
    // keys, forgets a Ctrl-Break and asks the kernel for directories itself.
    Machine& machine() { return machine_; }

    Machine& machine_;
    Interpreters& interpreters_;
    Environment env_;
    std::vector<Batch> batches_;
    int errorlevel_ = 0;
    bool echo_ = true;
    bool exit_ = false;
    bool primary_ = false; // COMMAND /P, the boot's interpreter
    bool said_ = false;    // a command ran since the last prompt
};

} // namespace pc::command
