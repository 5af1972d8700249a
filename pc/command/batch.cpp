// Batch files: the stack of running batches, one line at a time, and the
// commands that only make sense in them.
#include "pc/command/batch_reader.h"
#include "pc/command/cmdline.h"
#include "pc/command/command.h"
#include "pc/command/messages.h"

#include <cctype>

namespace pc::command {

namespace {
constexpr std::size_t max_nesting = 16; // CALLs in progress
constexpr std::size_t max_params = 64;

// A batch file's bytes through an open stream.
ByteSource source(command& c, crt::FILE* f) {
    return [&c, f](u32 off, char* buf, std::size_t n) -> std::size_t {
        if (c.fseek(f, long(off), SEEK_SET) != 0) return 0;
        return c.fread(buf, 1, n, f);
    };
}
} // namespace

void command::start_batch(const std::string& path, const std::string& typed, std::string_view tail,
                          bool call) {
    Batch b;
    b.path = path;
    b.params.push_back(typed);
    for (auto& p : batch_params(tail))
        if (b.params.size() < max_params) b.params.push_back(std::move(p));
    b.echo = echo_;
    // Without CALL a batch started from a batch takes its place, as on DOS.
    if (!call && !batches_.empty()) {
        b.echo = batches_.back().echo;
        batches_.back() = std::move(b);
        return;
    }
    if (batches_.size() == max_nesting) {
        say(msg::nesting);
        end_batches();
        return;
    }
    batches_.push_back(std::move(b));
}

void command::end_batches() {
    if (!batches_.empty()) echo_ = batches_.front().echo;
    batches_.clear();
}

bool command::stop_batches() {
    printf("^C\n");
    for (;;) {
        printf("%s", msg::terminate_batch);
        machine().wait_key();
        const u16 w = *machine().keyboard().take();
        const char c = char(std::toupper(u8(w)));
        if (c == 'Y' || c == 'N') {
            printf("%c\n", c);
            if (c == 'N') return false;
            end_batches();
            return true;
        }
        putchar('\n');
    }
}

bool command::broken() {
    if (!machine().check_break()) return false;
    if (in_batch())
        stop_batches();
    else
        printf("^C\n");
    return true;
}

void command::step_batch() {
    const std::size_t at = batches_.size() - 1;
    auto finish = [&] {
        echo_ = batches_[at].echo;
        batches_.pop_back();
    };
    if (batches_[at].ended) return finish();

    FILE* f = fopen(batches_[at].path.c_str(), "rb");
    if (!f) {
        say(msg::batch_gone);
        return finish();
    }
    const auto line = read_batch_line(source(*this, f), batches_[at].offset);
    fclose(f);
    if (!line) return finish();
    batches_[at].offset = line->next;
    batches_[at].ended = line->last;

    std::string_view text = trim(line->text);
    if (!text.empty() && text.front() == ':') return; // a label
    const auto& b = batches_[at];
    std::string expanded =
        expand_batch(text, b.params, [this](std::string_view n) { return env_.get(n); });
    std::string_view cmd = trim(expanded);
    bool quiet = false;
    if (!cmd.empty() && cmd.front() == '@') {
        quiet = true;
        cmd = trim(cmd.substr(1));
    }
    if (echo_ && !quiet && !cmd.empty()) {
        putchar('\n');
        const std::string p = prompt_text();
        printf("%s%.*s\n", p.c_str(), int(cmd.size()), cmd.data());
    }
    if (line->cut) say(msg::line_cut);
    guarded(std::string(cmd));
}

void command::cmd_echo(std::string_view tail) {
    if (trim(tail).empty()) {
        printf(msg::echo_state, echo_ ? "on" : "off");
        putchar('\n');
        return;
    }
    // One delimiter follows the word ("echo hello", "echo.").
    const std::string_view text = tail.substr(1);
    const std::string word = upper(trim(text));
    if (word == "ON")
        echo_ = true;
    else if (word == "OFF")
        echo_ = false;
    else
        printf("%.*s\n", int(text.size()), text.data());
}

// The message, then exactly one keystroke taken from the BIOS ring.
void command::cmd_pause() {
    printf("%s", msg::pause);
    machine().wait_key();
    const u16 w = *machine().keyboard().take();
    putchar('\n');
    if ((w == Keyboard::ctrl_break || u8(w) == u8(Keyboard::ctrl_c)) && in_batch()) {
        machine().keyboard().forget_break();
        stop_batches();
    }
}

void command::cmd_goto(std::string_view tail) {
    if (!in_batch()) return;
    const std::string word = first_word(tail).first;
    std::string_view label = word;
    if (!label.empty() && label.front() == ':') label.remove_prefix(1);
    Batch& b = batches_.back();
    FILE* f = fopen(b.path.c_str(), "rb");
    std::optional<u32> at;
    if (f) {
        at = find_label(source(*this, f), label);
        fclose(f);
    }
    if (!at) {
        say(msg::no_label);
        echo_ = b.echo;
        batches_.pop_back();
        return;
    }
    b.offset = *at;
    b.ended = false;
}

// IF [NOT] ERRORLEVEL n command | IF [NOT] EXIST file command |
// IF [NOT] text1==text2 command
void command::cmd_if(std::string_view tail) {
    std::string_view s = trim(tail);
    bool negate = false;
    auto word = [](std::string_view v) {
        std::size_t i = 0;
        while (i < v.size() && !blank(v[i]))
            ++i;
        return std::pair{v.substr(0, i), trim(v.substr(i))};
    };
    auto [w, rest] = word(s);
    if (same_text(w, "NOT")) {
        negate = true;
        s = rest;
        std::tie(w, rest) = word(s);
    }
    bool cond = false;
    std::string_view then;
    if (same_text(w, "ERRORLEVEL") || same_text(w, "EXIST")) {
        auto [arg, after] = word(rest);
        if (arg.empty() || after.empty()) return say(msg::syntax);
        if (same_text(w, "EXIST")) {
            cond = exist(std::string(arg));
        } else {
            int n = 0;
            for (char c : arg) {
                if (!std::isdigit(static_cast<unsigned char>(c))) return say(msg::syntax);
                n = std::min(n * 10 + (c - '0'), 1000);
            }
            cond = errorlevel_ >= n;
        }
        then = after;
    } else {
        const auto eq = s.find("==");
        if (eq == std::string_view::npos) return say(msg::syntax);
        const std::string_view left = trim(s.substr(0, eq));
        auto [right, after] = word(trim(s.substr(eq + 2)));
        if (after.empty()) return say(msg::syntax);
        cond = left == right;
        then = after;
    }
    if (cond != negate) execute(then);
}

void command::cmd_call(std::string_view tail) {
    const Command c = split_command(tail);
    if (c.name.empty()) return;
    if (internal(c.name, c.tail)) return;
    external(c.name, c.tail, true);
}

void command::cmd_shift() {
    if (in_batch() && !batches_.back().params.empty())
        batches_.back().params.erase(batches_.back().params.begin());
}

} // namespace pc::command
