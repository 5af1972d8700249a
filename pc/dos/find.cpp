// Find first/next. The first call reads the host directory as it is now
// (or takes the names read before, while the directory's change time says
// it cannot have changed since); the calls hand out the names that match
// the pattern in DOS name order ("." and ".." first in a subdirectory),
// matching each only when they come to it. Each entry is looked at again
// when it is handed out (relative to the directory, which the search holds
// open), so a file deleted meanwhile is skipped and sizes, times and
// attributes are current.
// The attribute rule is DOS's: hidden, system and directory entries only
// when the mask asks for them, and a mask of 08h alone gives the volume label
// only.
#include "pc/dos/attrib.h"
#include "pc/dos/dos.h"

#include <algorithm>

namespace pc::dos {

namespace {
constexpr u8 selective = attrib::hidden | attrib::system | attrib::directory;

u16 get16(Dos::FindState s, std::size_t at) {
    return u16(s[at] | s[at + 1] << 8);
}
void put16(Dos::FindState s, std::size_t at, u16 v) {
    s[at] = u8(v);
    s[at + 1] = u8(v >> 8);
}
std::uint32_t get32(Dos::FindState s, std::size_t at) {
    return get16(s, at) | std::uint32_t(get16(s, at + 2)) << 16;
}
void put32(Dos::FindState s, std::size_t at, std::uint32_t v) {
    put16(s, at, u16(v));
    put16(s, at + 2, u16(v >> 16));
}

// The label as a find shows it: a dot after the eighth character.
std::string label_name(std::string l) {
    if (l.size() > 11) l.resize(11);
    return l.size() > 8 ? l.substr(0, 8) + '.' + l.substr(8) : l;
}
} // namespace

Result<FindEntry> Dos::find_first(std::string_view text, u8 mask, FindState state) {
    std::size_t cut = text.find_last_of("\\/");
    if (cut == std::string_view::npos)
        cut = text.size() >= 2 && text[1] == ':' ? 2 : 0;
    else
        ++cut;
    const std::string_view dir_text = text.substr(0, cut);
    const std::string_view name = text.substr(cut);
    auto pattern = names::canonical(name, true);
    if (!pattern) return name.empty() ? DosError::no_more_files : DosError::file_not_found;

    Parsed p;
    auto L = lookup(dir_text, false, &p);
    if (!L) return DosError::path_not_found;
    if (!L->exists || L->st.kind != HostStat::Kind::dir) return DosError::path_not_found;
    const names::Fcb tmpl = names::fcb_form(*pattern);
    const Drive& d = *L->drive;

    Search s;
    s.drive = p.drive;
    if (mask == attrib::label) {
        const std::string l = label_name(d.mount.label);
        if (!l.empty() && names::fcb_match(tmpl, names::fcb_form(l))) s.first.push_back({"", l});
    } else {
        if (!p.parts.empty())
            for (const char* dots : {".", ".."})
                if (names::fcb_match(tmpl, names::fcb_form(dots))) s.first.push_back({dots, dots});
        auto dir = HostDir::open(*fs_, L->path);
        if (!dir) return from_errno(dir.error().code, DosError::path_not_found);
        s.dir = std::move(*dir);
        s.listing = kept_listing(L->st);
        if (!s.listing) {
            const std::int64_t now = fs_->now_ns();
            auto list = s.dir.list();
            if (!list) return from_errno(list.error().code, DosError::path_not_found);
            s.listing = listing(std::move(*list), L->st, now, s.dir.keeps_change_times());
        }
    }
    s.pattern = tmpl;

    // A free slot, or the one used longest ago.
    std::size_t slot = 0;
    for (std::size_t i = 0; i < searches_.size(); ++i) {
        if (searches_[i].serial == 0) {
            slot = i;
            break;
        }
        if (searches_[i].last_use < searches_[slot].last_use) slot = i;
    }
    s.serial = next_serial_++;
    if (next_serial_ == 0) next_serial_ = 1;
    searches_[slot] = std::move(s);

    std::fill(state.begin(), state.end(), u8(0));
    state[dta::drive] = u8(p.drive + 1);
    std::copy(tmpl.begin(), tmpl.end(), state.begin() + dta::pattern);
    state[dta::attrib] = mask;
    put16(state, dta::index, 0);
    put16(state, dta::slot, u16(slot));
    put32(state, dta::serial, searches_[slot].serial);
    return deliver(searches_[slot], state);
}

Result<FindEntry> Dos::find_next(FindState state) {
    const u16 slot = get16(state, dta::slot);
    if (slot >= searches_.size() || searches_[slot].serial == 0 ||
        searches_[slot].serial != get32(state, dta::serial))
        return DosError::no_more_files;
    Search& s = searches_[slot];
    if (auto r = ready(s.drive, false, critical::area_directory); !r) return r.error();
    return deliver(s, state);
}

Listing::Listing(NameList host) : host_(std::move(host)) {
    std::vector<std::string_view> views(host_.size());
    for (std::size_t i = 0; i < views.size(); ++i)
        views[i] = host_[i];
    const std::vector<names::Packed> dos = names::dos_names(views);
    order_.reserve(dos.size());
    for (std::size_t i = 0; i < dos.size(); ++i)
        if (dos[i] != names::Packed{}) // else the name has no DOS name: not shown
            order_.push_back(Key{dos[i], std::uint32_t(i)});
}

void Listing::order_through(std::size_t k) const {
    // Each stretch at least doubles what is ordered, so going through all
    // the entries costs about one sort.
    const auto before = [](const Key& a, const Key& b) { return a.dos < b.dos; };
    const std::size_t to =
        std::min(order_.size(), std::max({k + 1, 2 * sorted_, std::size_t(1024)}));
    const auto from = order_.begin() + long(sorted_), mid = order_.begin() + long(to);
    if (mid != order_.end()) std::nth_element(from, mid, order_.end(), before);
    std::sort(from, mid, before);
    sorted_ = to;
}

std::optional<std::string_view> Listing::host_of(std::string_view dos) const {
    if (order_.empty()) return std::nullopt;
    index(order_.size() - 1); // all in order
    const names::Packed want = names::Packed::of(dos);
    const auto it =
        std::lower_bound(order_.begin(), order_.end(), want,
                         [](const Key& k, const names::Packed& d) { return k.dos < d; });
    if (it == order_.end() || it->dos != want || dos.size() > 12) return std::nullopt;
    return host_[it->at];
}

std::shared_ptr<const Listing> Dos::kept_listing(const HostStat& dir) {
    for (KeptListing& k : listings_)
        if (k.holds(dir)) {
            keep_first(&k);
            return listings_.front().listing;
        }
    return nullptr;
}

std::shared_ptr<const Listing> Dos::listing(NameList host, const HostStat& dir, std::int64_t now,
                                            bool stamped) {
    auto kept = std::find_if(listings_.begin(), listings_.end(), [&](const KeptListing& k) {
        return k.listing && k.listing->host() == host;
    });
    if (kept == listings_.end()) {
        kept = listings_.end() - 1;
        kept->listing = std::make_shared<const Listing>(std::move(host));
    }
    kept->dev = dir.dev;
    kept->ino = dir.ino;
    kept->mtime = dir.mtime;
    kept->ctime_ns = dir.ctime_ns;
    // A filesystem that keeps no change times (0), or whose times the host
    // kernel does not stamp itself, gives nothing to trust.
    kept->trusted = stamped && dir.ctime_ns != 0 && settled(dir, now);
    keep_first(&*kept);
    return listings_.front().listing;
}

// Puts a kept listing first (the newest); the attribute caches make room
// for every entry of the listings kept.
void Dos::keep_first(KeptListing* kept) {
    KeptListing k = std::move(*kept);
    std::move_backward(listings_.begin(), listings_.begin() + (kept - listings_.data()), kept + 1);
    listings_.front() = std::move(k);
    std::size_t in_use = 0;
    for (const auto& l : listings_)
        if (l.listing) in_use += l.listing->size();
    for (auto& d : drives_)
        if (d) d->attrib_room = in_use;
}

Result<FindEntry> Dos::deliver(Search& s, FindState state) {
    s.last_use = ++search_clock_;
    const u8 mask = state[dta::attrib];
    Drive& d = *drives_[std::size_t(s.drive)];
    // The reserved bytes give the low 16 bits of the place, the search the
    // rest: the place nearest its own (a program may go on from a copy it
    // kept of the bytes).
    std::size_t i = (s.next & ~std::size_t(0xFFFF)) | get16(state, dta::index);
    if (i > s.next + 0x8000 && i >= 0x10000)
        i -= 0x10000;
    else if (i + 0x8000 < s.next)
        i += 0x10000;
    const auto leave = [&](std::size_t at) {
        s.next = at;
        put16(state, dta::index, u16(at));
    };
    while (i < s.size()) {
        if (!s.matches(i)) {
            ++i;
            continue;
        }
        // Only the entries given first can be the label, "." or "..": the
        // host's listing has none of them.
        const bool given_first = i < s.first.size();
        const std::size_t k = i++;
        FindEntry out;
        std::string host;
        if (given_first) {
            out.name = s.first[k].dos;
            host = s.first[k].host;
        } else {
            out.name = s.listing->dos_name(k - s.first.size()).str();
            host = s.listing->host_name(k - s.first.size());
        }
        if (given_first && host.empty()) { // the volume label
            auto st = fs_->stat(d.root);
            out.attrib = attrib::label;
            if (st) out.stamp = stamps_(st->mtime);
            leave(i);
            return out;
        }
        const bool dot = given_first && host == ".";
        const bool dotdot = given_first && host == "..";
        // Names in the directory are looked at relative to it; "." and ".."
        // and links by path, to see where they lead.
        auto st = dot      ? fs_->lstat(s.dir.path())
                  : dotdot ? fs_->lstat(s.dir.path() + "/..")
                           : s.dir.lstat(host);
        if (!st) continue; // gone since the search began
        std::string real;  // where a link or ".." leads
        if (st->kind == HostStat::Kind::link || dotdot) {
            auto rp = fs_->real_path(s.dir.path() + "/" + host);
            if (!rp || (*rp != d.root && rp->rfind(d.root + "/", 0) != 0)) continue;
            real = std::move(*rp);
            st = fs_->stat(real);
            if (!st) continue;
        }
        if (st->kind != HostStat::Kind::file && st->kind != HostStat::Kind::dir) continue;
        out.attrib = !real.empty() ? attrib::get(*fs_, d, real, *st)
                     : dot         ? attrib::get(*fs_, d, s.dir.path(), *st)
                                   : attrib::get(*fs_, d, s.dir.path(), host, *st);
        if (out.attrib & selective & ~mask) continue;
        out.stamp = stamps_(st->mtime);
        out.size = st->kind == HostStat::Kind::dir
                       ? 0
                       : std::uint32_t(std::min<std::uint64_t>(st->size, 0xFFFFFFFFu));
        leave(i);
        return out;
    }
    leave(i);
    s = Search{}; // used up: the slot is free again
    return DosError::no_more_files;
}

} // namespace pc::dos
