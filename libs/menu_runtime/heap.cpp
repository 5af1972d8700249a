/*
 * Hands out paragraph-aligned blocks of the emulated memory. FixedMemory takes its segments from
 * the arena at once and keeps them until free, while VirtualMemory holds bytes in its own vectors
 * and takes a segment only between the first lock and the last unlock.
 */
#include "libs/menu_runtime/heap.h"

namespace rt {

namespace {
constexpr u32 paragraph = 16;
constexpr u32 largest_block = 0xFFFF;
} // namespace

// First fit: used_ is ordered by segment, so `at` moves from block end to block end until the gap
// before the next one suffices.
std::optional<u16> Arena::take(u32 bytes) {
    if (bytes == 0 || bytes > largest_block) return std::nullopt;
    // Rounds up: 17 bytes need 2 paragraphs.
    const u32 need = (bytes + paragraph - 1) / paragraph;
    u32 at = place_.first_segment;
    const u32 end = u32(place_.first_segment) + place_.paragraphs;
    for (const auto& [seg, size] : used_) {
        if (u32(seg) - at >= need) break;
        at = u32(seg) + size;
    }
    // Checks the space after the last block, or confirms the gap found.
    if (at > end || end - at < need) return std::nullopt;
    used_[u16(at)] = u16(need);
    return u16(at);
}

void Arena::give(u16 segment) {
    used_.erase(segment);
}

pc::far_ptr<u8> FixedMemory::alloc(u32 bytes) {
    // The limit counts bytes asked for, not whole paragraphs.
    if (limit_ && held_ + bytes > *limit_) return {};
    const auto seg = arena_.take(bytes);
    if (!seg) return {};
    blocks_[*seg] = bytes;
    held_ += bytes;
    return arena_.at(*seg);
}

void FixedMemory::free(pc::far_ptr<u8> p) {
    // Only the pointers alloc gave; anything else is ignored.
    auto it = p && p.off() == 0 ? blocks_.find(p.seg()) : blocks_.end();
    if (it == blocks_.end()) return;
    held_ -= it->second;
    arena_.give(it->first);
    blocks_.erase(it);
}

u16 VirtualMemory::alloc(u32 bytes) {
    if (bytes == 0 || bytes > largest_block) return 0;
    Block b;
    b.bytes.assign(bytes, 0);
    b.live = true;
    // Freed slots are reused first, so an old handle may come to name a new block.
    for (std::size_t i = 0; i < blocks_.size(); ++i)
        if (!blocks_[i].live) {
            blocks_[i] = std::move(b);
            return u16(i + 1);
        }
    if (blocks_.size() >= 0xFFFF) return 0;
    blocks_.push_back(std::move(b));
    return u16(blocks_.size());
}

VirtualMemory::Block* VirtualMemory::find(u16 h) {
    return h && h <= blocks_.size() && blocks_[h - 1].live ? &blocks_[h - 1] : nullptr;
}
const VirtualMemory::Block* VirtualMemory::find(u16 h) const {
    return h && h <= blocks_.size() && blocks_[h - 1].live ? &blocks_[h - 1] : nullptr;
}

pc::far_ptr<u8> VirtualMemory::lock(u16 h) {
    Block* b = find(h);
    if (!b) return {};
    // Only the first lock copies bytes in; nested locks return the same address.
    if (b->locks == 0) {
        const auto seg = arena_.take(u32(b->bytes.size()));
        if (!seg) return {};
        b->segment = *seg;
        arena_.put(*seg, b->bytes.data(), unsigned(b->bytes.size()));
    }
    ++b->locks;
    return arena_.at(b->segment);
}

void VirtualMemory::unlock(u16 h) {
    Block* b = find(h);
    if (!b || b->locks == 0) return;
    if (--b->locks) return;
    // Copy back before giving up the segment, which another block may then take.
    arena_.get(b->bytes.data(), b->segment, unsigned(b->bytes.size()));
    arena_.give(b->segment);
    b->segment = 0;
}

void VirtualMemory::free(u16 h) {
    Block* b = find(h);
    if (!b) return;
    // A locked block's arena bytes are dropped, not copied back.
    if (b->locks) arena_.give(b->segment);
    *b = Block{};
}

int VirtualMemory::locks(u16 h) const {
    const Block* b = find(h);
    return b ? b->locks : 0;
}

} // namespace rt
