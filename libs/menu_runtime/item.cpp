#include "libs/menu_runtime/item.h"

#include <cmath>
#include <cstdio>

namespace rt {

// The Julian day number of a Gregorian date (Fliegel and Van Flandern).
Date Date::from_ymd(int y, int m, int d) {
    const int a = (m - 14) / 12;
    return {d - 32075 + 1461 * (y + 4800 + a) / 4 + 367 * (m - 2 - 12 * a) / 12 -
            3 * ((y + 4900 + a) / 100) / 4};
}

void Date::to_ymd(int& y, int& m, int& d) const {
    int l = julian + 68569;
    const int n = 4 * l / 146097;
    l -= (146097 * n + 3) / 4;
    const int i = 4000 * (l + 1) / 1461001;
    l = l - 1461 * i / 4 + 31;
    const int j = 80 * l / 2447;
    d = l - 2447 * j / 80;
    l = j / 11;
    m = j + 2 - 12 * l;
    y = 100 * (n - 49) + i + l;
}

u16 Item::type_bits() const {
    switch (v.index()) {
    case 1:
        return type::character;
    case 2:
        return type::numeric;
    case 3:
        return type::logical;
    case 4:
        return type::date;
    case 5:
        return type::array;
    default:
        return type::nil;
    }
}

std::string to_text(const Item& i) {
    if (auto s = i.str()) {
        std::string out = "\"";
        for (char c : *s) {
            if (c == '"' || c == '\\') out += '\\';
            out += c;
        }
        return out + "\"";
    }
    if (auto n = i.num()) {
        char buf[40];
        if (std::floor(*n) == *n && std::fabs(*n) < 1e15)
            std::snprintf(buf, sizeof buf, "%.0f", *n);
        else
            std::snprintf(buf, sizeof buf, "%g", *n);
        return buf;
    }
    if (auto b = i.flag()) return *b ? ".T." : ".F.";
    if (auto d = i.date()) {
        int y, m, dd;
        d->to_ymd(y, m, dd);
        char buf[16];
        std::snprintf(buf, sizeof buf, "0d%04d%02d%02d", y % 10000, m % 100, dd % 100);
        return buf;
    }
    if (auto a = i.elements()) {
        std::string out = "{";
        for (std::size_t k = 0; k < a->size(); ++k)
            out += (k ? ", " : "") + to_text((*a)[k]);
        return out + "}";
    }
    return "NIL";
}

} // namespace rt
