// The interpreter's environment: NAME=value strings in the order they were
// set, names upper case, in a block of fixed size as DOS keeps it. A program
// gets a copy, so a SET in a secondary interpreter does not reach its parent.
#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pc::command {

class Environment {
  public:
    static constexpr std::size_t default_size = 1024;
    explicit Environment(std::size_t size = default_size) : size_(size) {}

    std::optional<std::string> get(std::string_view name) const;
    // Sets or, with an empty value, removes NAME. False when the block is
    // full; the environment is then unchanged.
    bool set(std::string_view name, std::string_view value);
    const std::vector<std::string>& strings() const { return vars_; } // "NAME=value"

  private:
    std::size_t used() const;
    std::size_t size_;
    std::vector<std::string> vars_;
};

} // namespace pc::command
