// The values of the shell's run time: NIL, character, numeric, logical,
// date and array. Arrays are held by reference: copying an item that holds
// an array shares the array, as the shell's language does.
#pragma once
#include "pc/base/types.h"

#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace rt {

using pc::i16;
using pc::i32;
using pc::u16;
using pc::u8;

// The type bits the calling interface reports.
namespace type {
constexpr u16 nil = 0x000, character = 0x001, numeric = 0x002, logical = 0x004, date = 0x008,
              by_ref = 0x020, array = 0x200;
}

// A date as its Julian day number.
struct Date {
    i32 julian = 0;
    static Date from_ymd(int y, int m, int d);
    void to_ymd(int& y, int& m, int& d) const;
    friend bool operator==(Date, Date) = default;
};

struct Item;
using Array = std::vector<Item>;

struct Item {
    std::variant<std::monostate, std::string, double, bool, Date, std::shared_ptr<Array>> v;

    Item() = default;
    Item(int n) : v(double(n)) {}
    Item(long n) : v(double(n)) {}
    Item(double n) : v(n) {}
    Item(bool b) : v(b) {}
    Item(const char* s) : v(std::string(s)) {}
    Item(std::string s) : v(std::move(s)) {}
    Item(Date d) : v(d) {}
    static Item array(Array elements = {}) {
        Item i;
        i.v = std::make_shared<Array>(std::move(elements));
        return i;
    }

    u16 type_bits() const;
    bool is_nil() const { return v.index() == 0; }
    const std::string* str() const { return std::get_if<std::string>(&v); }
    std::string* str() { return std::get_if<std::string>(&v); }
    const double* num() const { return std::get_if<double>(&v); }
    const bool* flag() const { return std::get_if<bool>(&v); }
    const Date* date() const { return std::get_if<Date>(&v); }
    Array* elements() const {
        auto p = std::get_if<std::shared_ptr<Array>>(&v);
        return p ? p->get() : nullptr;
    }
};

// The item written as a literal of the call language: 12, -3.5, "text",
// .T., NIL, 0d19971225, {1, "a"}.
std::string to_text(const Item& i);

} // namespace rt
