// The run time's memory in the emulated PC: an arena of paragraphs below
// the video memory from which fixed blocks, locked virtual-memory blocks
// and the copies of string parameters are taken. Every block starts at a
// paragraph, so its far pointer is seg:0000 and its offsets cannot wrap
// into a neighbour. The bookkeeping lives outside the arena, so a program
// that overruns a block cannot corrupt the allocator.
#pragma once
#include "pc/crt/runtime.h"

#include <cstddef>
#include <map>
#include <optional>
#include <vector>

namespace rt {

using pc::u16;
using pc::u32;
using pc::u8;

struct ArenaPlace {
    u16 first_segment = 0x7000;
    u16 paragraphs = 0x3000; // up to 9FFF:000F, the top of conventional memory
};

class Arena final {
  public:
    Arena(pc::crt::runtime& crt, ArenaPlace p) : crt_(crt), place_(p) {}

    // A block of `bytes` (1 to 65535); nullopt when no gap is large enough.
    std::optional<u16> take(u32 bytes);
    void give(u16 segment);
    bool owns(u16 segment) const { return used_.count(segment) != 0; }

    // The block at `segment` as the program sees it, and its bytes copied
    // in and out with the run time's far string routines.
    pc::far_ptr<u8> at(u16 segment) { return crt_.MK_FP<u8>(segment, 0); }
    void put(u16 segment, const void* src, unsigned n) { crt_._fmemcpy(at(segment), src, n); }
    void get(void* dst, u16 segment, unsigned n) { crt_._fmemcpy(dst, at(segment), n); }

  private:
    pc::crt::runtime& crt_;
    ArenaPlace place_;
    std::map<u16, u16> used_; // segment -> paragraphs
};

// Fixed memory: blocks that stay where they are until freed. A limit on the
// bytes held lets tests make the allocator run dry.
class FixedMemory final {
  public:
    explicit FixedMemory(Arena& a) : arena_(a) {}
    pc::far_ptr<u8> alloc(u32 bytes);
    void free(pc::far_ptr<u8> p);
    void set_limit(std::optional<u32> bytes) { limit_ = bytes; }
    u32 held() const { return held_; }

  private:
    Arena& arena_;
    std::map<u16, u32> blocks_;
    std::optional<u32> limit_;
    u32 held_ = 0;
};

// Virtual memory: a handle names a block whose bytes are kept by the run
// time; locking places them in the arena and gives a far pointer that stays
// valid until the matching unlock. Locks nest; the last unlock takes the
// bytes back and the pointer dies.
class VirtualMemory final {
  public:
    explicit VirtualMemory(Arena& a) : arena_(a) {}
    u16 alloc(u32 bytes); // 0 when the size is 0 or above 65535
    pc::far_ptr<u8> lock(u16 handle);
    void unlock(u16 handle);
    void free(u16 handle);
    int locks(u16 handle) const;

  private:
    struct Block {
        std::vector<u8> bytes;
        int locks = 0;
        u16 segment = 0;
        bool live = false;
    };
    Block* find(u16 handle);
    const Block* find(u16 handle) const;
    Arena& arena_;
    std::vector<Block> blocks_; // handle h is blocks_[h - 1]
};

} // namespace rt
