// The topology checks of the TIN and mesh readers: how often a small set of
// vertex numbers (the corners of an element, the two ends of an edge, the
// corners of a face) has been seen, in one open-addressing hash table so a
// file of millions of triangles is checked in linear time without an
// allocation per entry. A set is the same whatever the order of its
// numbers.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

template <int N>
class DaCornerTuples {
public:
    struct Entry {
        std::array<std::int32_t, N> ids;  // sorted, unused places -1
        std::int32_t seen = 0;             // times added, this time included
        std::int32_t first = 0;            // the owner that added it first
    };

    // Room for about `expected` distinct sets before the first growth.
    // Adding may throw std::bad_alloc.
    explicit DaCornerTuples(std::size_t expected = 0) { rehash(capacityFor(expected)); }

    // Counts the set of n numbers (n at most N) for the owner; the entry
    // tells how often it has now been seen and who added it first. The
    // entry stays valid until the next add.
    const Entry& add(const std::int32_t* ids, int n, std::int32_t owner) {
        if (full()) rehash(slots_.size() * 2);
        const std::array<std::int32_t, N> key = keyOf(ids, n);
        std::size_t walk = 0;
        Entry* place = &find(key, &walk);
        if (walk > kLongWalk && span_ != 0) {
            span_ = 0;
            rehash(full() ? slots_.size() * 2 : slots_.size());
            place = &find(key, &walk);
        }
        Entry& e = *place;
        if (e.seen == 0) {
            e.ids = key;
            e.first = owner;
            ++used_;
        }
        ++e.seen;
        return e;
    }

    // Places each set near the others of its smallest number, for sets
    // added about in the order of their numbers, as a mesh file's elements
    // mostly are: the table is then walked along instead of jumped about,
    // which matters once it is far bigger than the caches, and may be
    // filled to three quarters (the walks are along memory just read).
    // `largest` is the largest number a set holds. Should many sets share a
    // smallest number (a long walk to a free place), the table goes back to
    // spreading the sets by a hash, so no file makes the counting slow.
    void placeBySmallest(std::int32_t largest) {
        span_ = static_cast<std::uint64_t>(largest > 0 ? largest : 0) + 1;
        if (used_ > 0) rehash(slots_.size());
    }

private:
    bool full() const {
        return span_ != 0 ? (used_ + 1) * 4 > slots_.size() * 3 : (used_ + 1) * 2 > slots_.size();
    }
    static std::array<std::int32_t, N> keyOf(const std::int32_t* ids, int n) {
        std::array<std::int32_t, N> key;
        key.fill(-1);
        // At most eight numbers: an insertion sort.
        for (int i = 0; i < n; ++i) {
            int j = i;
            for (; j > 0 && key[static_cast<std::size_t>(j - 1)] > ids[i]; --j)
                key[static_cast<std::size_t>(j)] = key[static_cast<std::size_t>(j - 1)];
            key[static_cast<std::size_t>(j)] = ids[i];
        }
        return key;
    }
    static std::size_t capacityFor(std::size_t expected) {
        std::size_t capacity = 16;
        while (capacity < expected * 2) capacity *= 2;
        return capacity;
    }
    static std::uint64_t hash(const std::array<std::int32_t, N>& key) {
        std::uint64_t h = 0x9e3779b97f4a7c15ull;
        for (std::int32_t id : key) {
            h ^= static_cast<std::uint32_t>(id);
            h *= 0xff51afd7ed558ccdull;
            h ^= h >> 29;
        }
        return h;
    }
    std::size_t home(const std::array<std::int32_t, N>& key) const {
        if (span_ == 0) return hash(key) & (slots_.size() - 1);
        // The share of the table that the smallest number has among all.
        const std::uint64_t smallest = static_cast<std::uint32_t>(key[0]);
        return static_cast<std::size_t>(smallest * slots_.size() / span_) & (slots_.size() - 1);
    }
    Entry& find(const std::array<std::int32_t, N>& key, std::size_t* walk = nullptr) {
        std::size_t steps = 0;
        for (std::size_t at = home(key);; at = (at + 1) & (slots_.size() - 1), ++steps) {
            Entry& e = slots_[at];
            if (e.seen == 0 || e.ids == key) {
                if (walk) *walk = steps;
                return e;
            }
        }
    }
    void rehash(std::size_t capacity) {
        std::vector<Entry> old(capacity);
        old.swap(slots_);
        for (const Entry& e : old)
            if (e.seen != 0) find(e.ids) = e;
    }

    static constexpr std::size_t kLongWalk = 64;
    std::vector<Entry> slots_;
    std::size_t used_ = 0;
    std::uint64_t span_ = 0;  // largest number + 1 when placing by the smallest, else 0
};
