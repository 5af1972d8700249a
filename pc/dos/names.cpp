#include "pc/dos/names.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>

namespace pc::dos::names {

namespace {

char upper(char c) {
    return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}
char lower(char c) {
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

std::string upper(std::string_view s) {
    std::string r(s);
    for (char& c : r)
        c = upper(c);
    return r;
}

// Characters of a host name as they may stand in an alias: letters in upper
// case, other allowed characters as they are, blanks and dots dropped, and
// anything else (wildcards, separators, bytes of other encodings) as '_'.
// Writes at most `max` characters at `out`; returns how many.
std::size_t clean(std::string_view s, std::size_t max, char* out) {
    std::size_t n = 0;
    for (char c : s) {
        if (n == max) break;
        const auto u = static_cast<unsigned char>(c);
        if (c == ' ' || c == '.') continue;
        out[n++] = valid_char(u) ? upper(c) : '_';
    }
    return n;
}

// A DOS name being put together, at most 12 characters.
struct Short {
    char c[12];
    std::size_t n = 0;
    std::string_view view() const { return {c, n}; }
};

Short alias_of(std::string_view host, unsigned salt);

std::uint32_t fnv(std::string_view s) {
    std::uint32_t h = 2166136261u; // FNV-1a
    for (char c : s) {
        h ^= static_cast<unsigned char>(c);
        h *= 16777619u;
    }
    return h;
}

// The hash of a name (its FNV-1a `h`) for one salt.
std::uint32_t salted(std::uint32_t h, unsigned salt) {
    h ^= salt * 0x9E3779B9u;
    h ^= h >> 16; // spread the low bits that the base-36 digits take
    h *= 0x85EBCA6Bu;
    h ^= h >> 13;
    return h;
}

} // namespace

bool valid_char(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return true;
    if (c >= 'a' && c <= 'z') return true;
    if (c >= '0' && c <= '9') return true;
    static constexpr std::string_view extra = "!#$%&'()-@^_`{}~";
    return extra.find(char(c)) != std::string_view::npos;
}

bool has_wildcards(std::string_view s) {
    return s.find_first_of("*?") != std::string_view::npos;
}

std::optional<std::string> canonical(std::string_view c, bool wild) {
    if (c == "." || c == "..") return std::string(c);
    const std::size_t dot = c.find('.');
    std::string_view base = c.substr(0, dot);
    std::string_view ext = dot == std::string_view::npos ? std::string_view() : c.substr(dot + 1);
    if (base.empty() || ext.find('.') != std::string_view::npos) return std::nullopt;
    auto ok = [&](std::string_view part) {
        for (char ch : part) {
            const auto u = static_cast<unsigned char>(ch);
            if (!valid_char(u) && !(wild && (ch == '*' || ch == '?'))) return false;
        }
        return true;
    };
    if (!ok(base) || !ok(ext)) return std::nullopt;
    std::string r = upper(base.substr(0, 8));
    if (!ext.empty()) r += '.' + upper(ext.substr(0, 3));
    return r;
}

Fcb fcb_form(std::string_view name) {
    Fcb f;
    f.fill(' ');
    if (name == "." || name == "..") {
        std::copy(name.begin(), name.end(), f.begin());
        return f;
    }
    const std::size_t dot = name.find('.');
    auto put = [&](std::string_view part, std::size_t at, std::size_t width) {
        for (std::size_t i = 0; i < part.size() && i < width; ++i) {
            if (part[i] == '*') {
                std::fill(f.begin() + long(at + i), f.begin() + long(at + width), '?');
                return;
            }
            f[at + i] = upper(part[i]);
        }
    };
    put(name.substr(0, dot), 0, 8);
    if (dot != std::string_view::npos) put(name.substr(dot + 1), 8, 3);
    return f;
}

bool fcb_match(const Fcb& pattern, const Fcb& name) {
    for (std::size_t i = 0; i < pattern.size(); ++i)
        if (pattern[i] != '?' && pattern[i] != name[i]) return false;
    return true;
}

bool device_name(std::string_view name) {
    const std::string_view base = name.substr(0, name.find('.'));
    static constexpr std::string_view devices[] = {"CON",  "PRN",  "AUX",  "NUL",
                                                   "COM1", "COM2", "COM3", "COM4",
                                                   "LPT1", "LPT2", "LPT3", "CLOCK$"};
    for (std::string_view d : devices) {
        if (base.size() != d.size()) continue;
        std::size_t i = 0;
        while (i < d.size() && upper(base[i]) == d[i])
            ++i;
        if (i == d.size()) return true;
    }
    return false;
}

bool fits(std::string_view host) {
    if (host.empty() || host == "." || host == ".." || device_name(host)) return false;
    const std::size_t dot = host.find('.');
    const std::string_view base = host.substr(0, dot);
    const std::string_view ext =
        dot == std::string_view::npos ? std::string_view() : host.substr(dot + 1);
    if (base.empty() || base.size() > 8 || ext.size() > 3) return false;
    if (dot != std::string_view::npos && ext.empty()) return false; // "NAME." would not show
    for (std::string_view part : {base, ext})
        for (char c : part) {
            if (!valid_char(static_cast<unsigned char>(c))) return false;
        }
    return true;
}

namespace {

// The aliases of one host name: what stays the same from salt to salt is
// worked out once.
class Aliases {
  public:
    explicit Aliases(std::string_view host) : fnv_(fnv(host)) {
        // The extension is what follows the last dot, unless that dot leads
        // the name (".profile" has none).
        std::size_t dot = host.rfind('.');
        if (dot == 0 || dot == std::string_view::npos) dot = host.size();
        base_.n = clean(host.substr(0, dot), 4, base_.c);
        if (base_.n == 0) base_.c[base_.n++] = '_';
        if (dot < host.size()) ext_.n = clean(host.substr(dot + 1), 3, ext_.c);
    }
    static constexpr std::uint32_t tails = 36u * 36u * 36u; // aliases of one family
    // The three base-36 characters after the '~' for a salt, as a number.
    std::uint32_t tail(unsigned salt) const { return salted(fnv_, salt) % tails; }
    Short operator()(unsigned salt) const { return with_tail(tail(salt)); }
    Short with_tail(std::uint32_t h) const { return spell(base_.n, 3, h); }

    // The second family: up to two characters of the name, '~', five of
    // the hash. A first alias as long as one of these has its '~' where
    // this has a digit of the hash, so the two families never meet. Its
    // hashes are those of the salts past the first family's.
    static constexpr std::uint32_t second_tails = tails * 36u * 36u;
    Short second(unsigned salt) const {
        return spell(std::min<std::size_t>(base_.n, 2), 5,
                     salted(fnv_, alias_salts + salt) % second_tails);
    }

    // The family (the aliases' first four characters and extension) as a
    // number.
    std::uint64_t family() const {
        std::uint64_t k = base_.n << 4 | ext_.n;
        for (std::size_t i = 0; i < base_.n; ++i)
            k = k << 8 | static_cast<unsigned char>(base_.c[i]);
        for (std::size_t i = 0; i < ext_.n; ++i)
            k = k << 8 | static_cast<unsigned char>(ext_.c[i]);
        return k;
    }

  private:
    // `base` characters of the name, '~', `digits` base-36 digits of h and
    // the extension.
    Short spell(std::size_t base, int digits, std::uint32_t h) const {
        static constexpr char b36[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
        Short r = base_;
        r.n = base;
        r.c[r.n++] = '~';
        for (int i = digits - 1; i >= 0; --i, h /= 36)
            r.c[r.n + std::size_t(i)] = b36[h % 36];
        r.n += std::size_t(digits);
        if (ext_.n) {
            r.c[r.n++] = '.';
            for (std::size_t i = 0; i < ext_.n; ++i)
                r.c[r.n++] = ext_.c[i];
        }
        return r;
    }
    std::uint32_t fnv_;
    Short base_, ext_;
};

Short alias_of(std::string_view host, unsigned salt) {
    return Aliases(host)(salt);
}

Packed pack(const Short& s) {
    return Packed::of(s.view());
}

// The packed DOS name of a host name that fits: upper-cased.
Packed pack_upper(std::string_view h) {
    Packed p;
    for (std::size_t i = 0; i < 12; ++i) {
        const std::uint64_t c = i < h.size() ? static_cast<unsigned char>(upper(h[i])) : 0;
        if (i < 8)
            p.hi |= c << (56 - 8 * i);
        else
            p.lo |= std::uint32_t(c << (24 - 8 * (i - 8)));
    }
    return p;
}

// An open-addressing table of the DOS names of one directory: which host
// name keeps each name that fits, and which host names have each as the
// first alias they would take.
class NameTable {
  public:
    struct Slot {
        Packed key;
        std::int32_t fit = -1;            // the host name whose own name this is
        std::int32_t first = -1;          // a host name whose first alias this is
        std::uint32_t aliased = 0;        // how many host names that is
        bool used = false, taken = false; // taken: given as a later alias
    };
    explicit NameTable(std::size_t n) { make(n); }
    Slot& at(const Packed& k) {
        std::size_t i = place(k);
        if (!slots_[i].used) {
            if (2 * (count_ + 1) > slots_.size()) { // kept at most half full
                std::vector<Slot> old = std::move(slots_);
                make(count_ + 1);
                for (const Slot& s : old)
                    if (s.used) slots_[place(s.key)] = s;
                i = place(k);
            }
            ++count_;
            slots_[i].used = true;
            slots_[i].key = k;
        }
        return slots_[i];
    }
    Slot* find(const Packed& k) {
        Slot& s = slots_[place(k)];
        return s.used ? &s : nullptr;
    }

  private:
    void make(std::size_t n) {
        std::size_t size = 16;
        while (size < 2 * n)
            size *= 2;
        slots_.assign(size, Slot{});
        mask_ = size - 1;
    }
    // Where k is, or the free slot where it would go.
    std::size_t place(const Packed& k) const {
        const std::uint64_t h = (k.hi ^ (std::uint64_t(k.lo) << 21) ^ k.lo) * 0x9E3779B97F4A7C15u;
        std::size_t i = std::size_t(h >> 32) & mask_;
        while (slots_[i].used && slots_[i].key != k)
            i = (i + 1) & mask_;
        return i;
    }
    std::vector<Slot> slots_;
    std::size_t mask_ = 0, count_ = 0;
};

} // namespace

Packed Packed::of(std::string_view dos) {
    Packed p;
    for (std::size_t i = 0; i < 12 && i < dos.size(); ++i) {
        const std::uint64_t c = static_cast<unsigned char>(dos[i]);
        if (i < 8)
            p.hi |= c << (56 - 8 * i);
        else
            p.lo |= std::uint32_t(c << (24 - 8 * (i - 8)));
    }
    return p;
}

std::string Packed::str() const {
    std::string r;
    r.reserve(12);
    for (int i = 0; i < 12; ++i) {
        const char c = char(i < 8 ? hi >> (56 - 8 * i) : lo >> (24 - 8 * (i - 8)));
        if (!c) break;
        r += c;
    }
    return r;
}

std::string alias(std::string_view host, unsigned salt) {
    return std::string(alias_of(host, salt).view());
}

std::string second_alias(std::string_view host, unsigned salt) {
    return std::string(Aliases(host).second(salt).view());
}

// Each name that fits keeps it (of names alike in upper case, the smallest
// in byte order); every other one takes the first of its aliases (salt 0,
// 1, ... below alias_salts) not yet given, going through them in byte order. Most take their
// first alias unopposed: only where a first alias meets a name that fits
// or another first alias do the names concerned go through in byte order,
// together with any whose first alias one of them takes on the way. The
// names that find none then go through the second family the same way.
std::vector<Packed> dos_names(const std::vector<std::string_view>& host) {
    const std::size_t n = host.size();
    std::vector<Packed> dos(n);
    std::vector<std::int32_t> others;
    NameTable table(n);
    for (std::size_t i = 0; i < n; ++i) {
        if (!fits(host[i])) {
            others.push_back(std::int32_t(i));
            continue;
        }
        dos[i] = pack_upper(host[i]);
        NameTable::Slot& s = table.at(dos[i]);
        if (s.fit < 0) {
            s.fit = std::int32_t(i);
        } else if (host[i] < host[std::size_t(s.fit)]) {
            others.push_back(s.fit);
            s.fit = std::int32_t(i);
        } else {
            others.push_back(std::int32_t(i));
        }
    }
    for (const std::int32_t i : others) {
        dos[std::size_t(i)] = pack(alias_of(host[std::size_t(i)], 0));
        NameTable::Slot& s = table.at(dos[std::size_t(i)]);
        if (s.aliased++ == 0) s.first = i;
    }
    // The names whose first alias meets another name, smallest first.
    const auto later = [&](std::int32_t a, std::int32_t b) {
        return host[std::size_t(b)] < host[std::size_t(a)];
    };
    std::vector<std::int32_t> queue;
    for (const std::int32_t i : others) {
        const NameTable::Slot& s = *table.find(dos[std::size_t(i)]);
        if (s.fit >= 0 || s.aliased > 1) queue.push_back(i);
    }
    if (queue.empty()) return dos;
    std::vector<bool> done(n);
    // For each family met, the aliases known to be given for good (a name
    // that fits, or taken): a bit each, small enough to stay in the cache
    // where a crowded family has its names try many aliases.
    std::unordered_map<std::uint64_t, std::vector<std::uint64_t>> given;
    std::vector<std::int32_t> left; // the names that found no free alias
    std::make_heap(queue.begin(), queue.end(), later);
    while (!queue.empty()) {
        std::pop_heap(queue.begin(), queue.end(), later);
        const std::int32_t j = queue.back();
        queue.pop_back();
        if (done[std::size_t(j)]) continue;
        const std::string_view h = host[std::size_t(j)];
        const Aliases aliases(h);
        std::vector<std::uint64_t>& bits = given[aliases.family()];
        if (bits.empty()) bits.resize((Aliases::tails + 63) / 64);
        dos[std::size_t(j)] = Packed{}; // none, unless one is free below
        done[std::size_t(j)] = true;
        left.push_back(j); // until it takes one
        for (unsigned salt = 0; salt < alias_salts; ++salt) {
            const std::uint32_t t = aliases.tail(salt);
            if (bits[t / 64] >> (t % 64) & 1) continue;
            const Packed a = pack(aliases.with_tail(t));
            // A name no other has or had is free (and is put in the table
            // only when taken, so the tries of a crowded family cost no room).
            if (NameTable::Slot* f = table.find(a)) {
                if (f->fit >= 0 || f->taken) {
                    bits[t / 64] |= std::uint64_t(1) << (t % 64);
                    continue;
                }
                // A name before this one in byte order whose first alias
                // this is, and that met no other, takes it at its turn.
                if (f->aliased == 1 && f->first != j && !done[std::size_t(f->first)] &&
                    host[std::size_t(f->first)] < h)
                    continue;
            }
            NameTable::Slot& s = table.at(a);
            s.taken = true;
            bits[t / 64] |= std::uint64_t(1) << (t % 64);
            dos[std::size_t(j)] = a;
            left.pop_back();
            // A name after this one whose first alias it was must now look
            // further (those that met another are in the queue already).
            if (s.aliased == 1 && s.first != j && !done[std::size_t(s.first)]) {
                queue.push_back(s.first);
                std::push_heap(queue.begin(), queue.end(), later);
            }
            break;
        }
    }
    // The names whose aliases were all given take one of the second family
    // in byte order. No first alias can be one of them, so what the names
    // above took stays as it was; only names that fit, or taken before
    // here, stand in the way.
    std::sort(left.begin(), left.end(), [&](std::int32_t a, std::int32_t b) {
        return host[std::size_t(a)] < host[std::size_t(b)];
    });
    for (const std::int32_t j : left) {
        const Aliases aliases(host[std::size_t(j)]);
        for (unsigned salt = 0; salt < second_salts; ++salt) {
            const Packed a = pack(aliases.second(salt));
            if (const NameTable::Slot* f = table.find(a); f && (f->fit >= 0 || f->taken)) continue;
            table.at(a).taken = true;
            dos[std::size_t(j)] = a;
            break;
        }
    }
    return dos;
}

std::vector<Entry> map_directory(std::vector<std::string> host_names) {
    const std::vector<std::string_view> views(host_names.begin(), host_names.end());
    const std::vector<Packed> dos = dos_names(views);
    std::vector<std::size_t> order(dos.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(),
              [&](std::size_t a, std::size_t b) { return dos[a] < dos[b]; });
    std::vector<Entry> out;
    out.reserve(order.size());
    for (const std::size_t i : order)
        if (dos[i] != Packed{}) out.push_back({std::move(host_names[i]), dos[i].str()});
    return out;
}

std::optional<std::string> host_name(const std::vector<std::string>& host_names,
                                     std::string_view dos) {
    if (dos.find('~') == std::string_view::npos) {
        const std::string* best = nullptr;
        for (const std::string& h : host_names)
            if (fits(h) && upper(h) == dos && (!best || h < *best)) best = &h;
        if (best) return *best;
        return std::nullopt;
    }
    for (const Entry& e : map_directory(host_names))
        if (e.dos == dos) return e.host;
    return std::nullopt;
}

std::string new_host_name(std::string_view dos) {
    std::string r(dos);
    for (char& c : r)
        c = lower(c);
    return r;
}

} // namespace pc::dos::names
