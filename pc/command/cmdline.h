// Taking command lines apart, without side effects.
//
//   split_command   "r.exe 1"   -> name "r.exe", tail " 1" (the tail keeps
//                   its first delimiter, as DOS hands it to a program)
//                   "dir/w"     -> "dir", "/w"
//   batch_params    the words of a batch file's tail (%1, %2, ...), split
//                   at blanks, tabs, ',', ';' and '='
//   program_args    the argv of a C program: blanks and tabs separate,
//                   double quotes group
//   expand_batch    %0-%9, %% and %NAME% in a batch line; the result is
//                   cut to max_line characters
//   apply_pattern   the target of a wildcard copy or rename: "*.BAK" on
//                   "NOTE.TXT" gives "NOTE.BAK"
//   words           the arguments and switches of an internal command:
//                   "a.txt sub/x.txt" -> "a.txt", "sub" and the switch X
//   command_text    what PATH, SET and PROMPT take: "PATH=C:\BIN" gives
//                   "C:\BIN" as "PATH C:\BIN" does
//   redirects       whether a line asks for redirection or a pipe: '<',
//                   '>' or '|' outside double quotes ("echo a > b" does,
//                   "echo \"a > b\"" does not)
#pragma once
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pc::command {

struct Command {
    std::string name;
    std::string tail;
};

Command split_command(std::string_view line);

// The first word of `tail` and what follows it (the rest starts with the
// delimiter that ended the word).
std::pair<std::string, std::string_view> first_word(std::string_view tail);

std::vector<std::string> batch_params(std::string_view tail);
std::vector<std::string> program_args(std::string_view tail);

using EnvLookup = std::function<std::optional<std::string>(std::string_view name)>;
// params[0] is %0; missing parameters expand to nothing.
std::string expand_batch(std::string_view line, std::span<const std::string> params,
                         const EnvLookup& env);

std::string apply_pattern(std::string_view name, std::string_view pattern);

// The words of an internal command's tail. Blanks, tabs, ',', ';' and '='
// separate them; '/' is the switch character wherever it stands, also right
// after a word ("dir/w", "copy a b/v") or inside one ("sub/x.txt" is the
// word "sub" and the switch "X.TXT"), as COMMAND.COM has it: a slash is
// never part of a name the user typed.
struct Words {
    std::vector<std::string> args;
    std::vector<std::string> switches; // upper case, without their '/'
};
Words words(std::string_view tail);

// The first switch that is not one of `allowed`, as DOS names it in
// "Invalid switch - /X": the '/' and the letters and digits it starts with.
std::optional<std::string> bad_switch(const Words& w, std::span<const std::string_view> allowed);
bool has_switch(const Words& w, std::string_view which);

// The tail of PATH, SET and PROMPT without what separates it from the
// command's name: the blanks, '=' and ',' before it ("PATH=C:\BIN").
std::string_view command_text(std::string_view tail);

// Whether `line` holds '<', '>' (so also ">>") or '|' outside double quotes;
// a quote that is not closed runs to the end of the line.
bool redirects(std::string_view line);

bool blank(char c);                        // a blank or a tab
std::string_view trim(std::string_view s); // blanks and tabs off both ends
bool has_wildcards(std::string_view s);
std::string upper(std::string_view s);
bool same_text(std::string_view a, std::string_view b); // case-blind

} // namespace pc::command
