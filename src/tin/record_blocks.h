// Records of one kind taken from large blocks and given back to a free
// stack threaded through their `next`: a triangulation or subdivision makes
// millions of triangles and vertices at once, and one heap allocation each
// would cost more than the work itself. A block is 4 MB on a 2 MB boundary,
// offered to the kernel as huge pages, so that filling it costs two page
// faults rather than a thousand. Blocks are kept for the life of the
// program.
#pragma once

#include <cstdlib>
#include <memory>
#include <new>
#include <type_traits>
#include <vector>

#include "foundation/large_pages.h"

template <typename Record>
class RecordBlocks {
    static_assert(std::is_trivially_default_constructible_v<Record> && std::is_trivially_destructible_v<Record>,
                  "records live in raw blocks");

public:
    // A record with unset fields, or null when no block could be made.
    Record* take() {
        if (free_) {
            Record* r = free_;
            free_ = r->next;
            return r;
        }
        if (next_ == end_) {
            void* memory = std::aligned_alloc(kAlignment, kBytes);
            if (!memory) return nullptr;
            utAdviseLargePages(memory, kBytes);
            auto* block = static_cast<Record*>(memory);
            try {
                blocks_.emplace_back(block);
            } catch (const std::bad_alloc&) {
                std::free(memory);
                return nullptr;
            }
            next_ = block;
            end_ = block + kBytes / sizeof(Record);
        }
        return next_++;
    }
    void give(Record* r) {
        r->next = free_;
        free_ = r;
    }

private:
    static constexpr std::size_t kBytes = 4u << 20;
    static constexpr std::size_t kAlignment = 2u << 20;
    struct BlockFree {
        void operator()(Record* block) const { std::free(block); }
    };
    std::vector<std::unique_ptr<Record, BlockFree>> blocks_;
    Record* free_ = nullptr;
    Record* next_ = nullptr;  // unused part of the newest block
    Record* end_ = nullptr;
};
