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
#pragma once
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pc::shell {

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

bool blank(char c); // a blank or a tab
std::string_view trim(std::string_view s); // blanks and tabs off both ends
bool has_wildcards(std::string_view s);
std::string upper(std::string_view s);
bool same_text(std::string_view a, std::string_view b); // case-blind

} // namespace pc::shell
