/*
 * Keeps the variables as whole "NAME=value" strings and counts their size as a DOS block would, so
 * that set() can refuse what does not fit.
 */
#include "pc/command/environment.h"

#include "pc/command/cmdline.h"

namespace pc::command {

namespace {
// The '=' must follow the name directly, so PATH does not match "PATHX=1".
bool names(const std::string& var, std::string_view name) {
    return var.size() > name.size() && var[name.size()] == '=' &&
           same_text(std::string_view(var).substr(0, name.size()), name);
}
} // namespace

std::size_t Environment::used() const {
    std::size_t n = 1; // the block ends with an empty string
    for (const auto& v : vars_)
        n += v.size() + 1;
    return n;
}

std::optional<std::string> Environment::get(std::string_view name) const {
    for (const auto& v : vars_)
        if (names(v, name)) return v.substr(name.size() + 1);
    return std::nullopt;
}

bool Environment::set(std::string_view name, std::string_view value) {
    std::size_t at = vars_.size();
    for (std::size_t i = 0; i < vars_.size(); ++i)
        if (names(vars_[i], name)) at = i;
    const std::size_t old = at < vars_.size() ? vars_[at].size() + 1 : 0;
    if (value.empty()) {
        if (at < vars_.size()) vars_.erase(vars_.begin() + std::ptrdiff_t(at));
        return true;
    }
    std::string var = upper(name) + "=" + std::string(value);
    // The string being replaced gives its room back first: "A=1" (4 bytes with its zero) changed
    // to "A=123" (6) needs only 2 more.
    if (used() - old + var.size() + 1 > size_) return false;
    if (at < vars_.size())
        vars_[at] = std::move(var);
    else
        vars_.push_back(std::move(var));
    return true;
}

} // namespace pc::command
