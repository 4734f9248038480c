// Records of one kind taken from large blocks and given back to a free
// stack: a triangulation or subdivision makes millions of triangles and
// vertices at once, and one heap allocation each would cost more than the
// work itself. The free stack is an array of their addresses rather than a
// chain through the records, so taking a million of them back does not
// wait for a million records to come in from memory one after another; it
// has room for every record of every block, so giving one back never
// allocates. A block is 4 MB on a 2 MB boundary,
// offered to the kernel as huge pages, so that filling it costs two page
// faults rather than a thousand. Blocks are kept for the life of the
// program.
//
// Under AddressSanitizer a record that is not handed out (never taken, or
// given back) is poisoned, as the pools' are: a vertex or triangle used
// after it was freed is reported where it is touched.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <new>
#include <type_traits>
#include <vector>

#include "foundation/large_pages.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZUV_RECORD_BLOCKS_POISON 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) && !defined(ZUV_RECORD_BLOCKS_POISON)
#define ZUV_RECORD_BLOCKS_POISON 1
#endif
#ifdef ZUV_RECORD_BLOCKS_POISON
#include <sanitizer/asan_interface.h>
#endif

template <typename Record>
class RecordBlocks {
    static_assert(std::is_trivially_default_constructible_v<Record> && std::is_trivially_destructible_v<Record>,
                  "records live in raw blocks");

public:
    // A record with unset fields, or null when no block could be made.
    Record* take() {
        if (!free_.empty()) {
            Record* r = free_.back();
            free_.pop_back();
            unpoison(r, sizeof(Record));
            return r;
        }
        if (next_ == end_) {
            void* memory = std::aligned_alloc(kAlignment, kBytes);
            if (!memory) return nullptr;
            utAdviseLargePages(memory, kBytes);
            auto* block = static_cast<Record*>(memory);
            try {
                const std::size_t room = (blocks_.size() + 1) * kPerBlock;
                if (free_.capacity() < room) free_.reserve(std::max(room, 2 * free_.capacity()));
                blocks_.emplace_back(block);
            } catch (const std::bad_alloc&) {
                std::free(memory);
                return nullptr;
            }
            poison(block, kBytes);
            next_ = block;
            end_ = block + kPerBlock;
        }
        unpoison(next_, sizeof(Record));
        return next_++;
    }
    void give(Record* r) {
        // Within the room taken with its block: no allocation. The free
        // stack holds the address outside the record, so the record itself
        // is not touched again until it is taken.
        if (free_.size() < free_.capacity()) {
            free_.push_back(r);
            poison(r, sizeof(Record));
        }
    }

private:
    static constexpr std::size_t kBytes = 4u << 20;
    static constexpr std::size_t kAlignment = 2u << 20;
    static constexpr std::size_t kPerBlock = kBytes / sizeof(Record);
    static void poison([[maybe_unused]] void* at, [[maybe_unused]] std::size_t bytes) {
#ifdef ZUV_RECORD_BLOCKS_POISON
        ASAN_POISON_MEMORY_REGION(at, bytes);
#endif
    }
    static void unpoison([[maybe_unused]] void* at, [[maybe_unused]] std::size_t bytes) {
#ifdef ZUV_RECORD_BLOCKS_POISON
        ASAN_UNPOISON_MEMORY_REGION(at, bytes);
#endif
    }
    struct BlockFree {
        void operator()(Record* block) const {
            unpoison(block, kBytes);
            std::free(block);
        }
    };
    std::vector<std::unique_ptr<Record, BlockFree>> blocks_;
    std::vector<Record*> free_;
    Record* next_ = nullptr;  // unused part of the newest block
    Record* end_ = nullptr;
};
