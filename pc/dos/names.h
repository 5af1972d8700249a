// The DOS view of host names: upper-case 8.3 names, the stable aliases of
// host names that do not fit, the FCB-style templates of find patterns, and
// the lower-case host names of new files. Pure functions; see NAMES.md.
#pragma once
#include <array>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pc::dos::names {

// A character DOS allows in a file name (besides the dot between name and
// extension). Lower-case letters count: DOS upper-cases them. Bytes above
// 7Fh, which DOS allows too, do not: they have no spelling on the host that
// would list back as the same DOS name.
bool valid_char(unsigned char c);

// A name component as a program typed it, made canonical the way DOS does:
// upper case, the name cut to 8 and the extension to 3 characters. Empty
// when it cannot be a DOS name (a bad character, a second dot, no name);
// "." and ".." pass unchanged. With `wild`, '?' and '*' are allowed.
std::optional<std::string> canonical(std::string_view component, bool wild = false);

// The 11-character name/extension form DOS compares in (FCB form): blank
// padded, with every '*' filling the rest of its field with '?'.
using Fcb = std::array<char, 11>;
Fcb fcb_form(std::string_view name);
bool fcb_match(const Fcb& pattern, const Fcb& name);
bool has_wildcards(std::string_view s);

// Whether a name is one of DOS's character devices (CON, PRN, AUX, NUL,
// COM1-COM4, LPT1-LPT3, CLOCK$), in any case and with any extension: DOS
// finds the device under it in every directory.
bool device_name(std::string_view name);

// Whether a host name shows as itself (upper-cased) in DOS. A device's name
// does not: a host file so named is reached through its alias only.
bool fits(std::string_view host);
// The alias of a host name that does not fit: up to four characters of its
// name, '~', three characters of a hash of the whole host name, and up to
// three of its extension ("LONG~K3Z.TXT"). `salt` picks another hash for
// the rare collision.
std::string alias(std::string_view host, unsigned salt = 0);
// How many aliases a name may try. A family of aliases (the same four
// characters and extension) holds 46,656; a directory with nearly that many
// names of one family would have its last names try for ever. Where all
// the tries are taken the name takes a second alias.
constexpr unsigned alias_salts = 256;
// The second alias of a host name whose aliases are all taken: up to two
// characters of its name, '~', five characters of a hash of the whole host
// name, and the extension ("IM~K3Z9Q.JPG"). No alias has that shape, and a
// family of them holds 60,466,176. A name that finds none free in
// `second_salts` tries has no DOS name and is not shown.
std::string second_alias(std::string_view host, unsigned salt = 0);
constexpr unsigned second_salts = 256;

// A DOS name (NAME.EXT, at most 12 characters) packed into 12 bytes,
// first character highest and zero-padded, so that comparing two packed
// names compares the names byte by byte.
struct Packed {
    std::uint64_t hi = 0;
    std::uint32_t lo = 0;
    static Packed of(std::string_view dos);
    std::string str() const;
    auto operator<=>(const Packed&) const = default;
};

// The DOS name of each host name of one directory, in the order given: the
// names map_directory gives them, found without sorting the directory (only
// the few names whose aliases meet are put in byte order). An empty name
// (Packed{}) for a name left without one.
std::vector<Packed> dos_names(const std::vector<std::string_view>& host_names);

struct Entry {
    std::string host; // the host's own name
    std::string dos;  // NAME.EXT as DOS shows it
};
// Every host name of one directory with its DOS name, sorted by DOS name.
// The DOS names never collide: a name that fits keeps it (of names that
// differ only in case, the smallest in byte order), all others get aliases,
// given in byte order of their host names so the result depends only on the
// set of names, never on the order the host lists them in. A name whose
// aliases are all taken (alias_salts) takes a second alias, also in byte
// order; one that finds none of those either is left out.
std::vector<Entry> map_directory(std::vector<std::string> host_names);
// The host name of one DOS name in that directory, if any. Cheaper than the
// whole map when `dos` has no '~' (then it cannot be an alias).
std::optional<std::string> host_name(const std::vector<std::string>& host_names,
                                     std::string_view dos);

// The host name a new file or directory gets: the DOS name in lower case.
std::string new_host_name(std::string_view dos);

} // namespace pc::dos::names
