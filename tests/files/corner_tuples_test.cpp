// The counting of vertex sets under the topology checks: placed by their
// smallest number it counts as spread by the hash, also where many sets
// share a smallest number, numbers pass the largest given, or the table
// grows past the room it was given.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "data/files/corner_tuples.h"

namespace corner_tuples_test {
namespace {

struct Counted {
    std::int32_t seen, first;
    bool operator==(const Counted&) const = default;
};

// Each set's count as both tables give it.
template <int N>
void expectAlike(const std::vector<std::vector<std::int32_t>>& sets, std::size_t room, std::int32_t largest) {
    DaCornerTuples<N> spread(room), placed(room);
    placed.placeBySmallest(largest);
    for (std::size_t k = 0; k < sets.size(); ++k) {
        const auto& s = sets[k];
        const auto owner = static_cast<std::int32_t>(k);
        const auto& a = spread.add(s.data(), static_cast<int>(s.size()), owner);
        const Counted want{a.seen, a.first};
        const auto& b = placed.add(s.data(), static_cast<int>(s.size()), owner);
        ASSERT_EQ((Counted{b.seen, b.first}), want) << "set " << k;
    }
}

}  // namespace

TEST(CornerTuples, PlacedBySmallestCountsAsSpreadByTheHash) {
    std::mt19937 random(2024);
    // Pairs and triples of a few hundred numbers, each given several times
    // in any order: a mesh's edges and elements, some repeated.
    std::uniform_int_distribution<std::int32_t> number(1, 400);
    std::vector<std::vector<std::int32_t>> pairs, triples;
    for (int k = 0; k < 6000; ++k) {
        std::int32_t a = number(random), b = number(random), c = number(random);
        pairs.push_back(k % 2 ? std::vector<std::int32_t>{a, b} : std::vector<std::int32_t>{b, a});
        triples.push_back({c, a, b});
    }
    // A fan: every set shares the smallest number 1, the walk to a free
    // place grows long and the table goes back to the hash midway.
    std::vector<std::vector<std::int32_t>> fan;
    for (std::int32_t k = 2; k < 3000; ++k) fan.push_back({k, 1, k + 1});
    for (std::int32_t k = 2; k < 3000; k += 7) fan.push_back({1, k + 1, k});
    // Numbers past the largest given wrap round the table.
    std::vector<std::vector<std::int32_t>> past;
    for (std::int32_t k = 0; k < 2000; ++k) past.push_back({1000 + k % 300, 5000 + k % 17});
    const std::size_t rooms[] = {0, 100, 20000};  // growth from the smallest table, and none
    for (std::size_t room : rooms) {
        SCOPED_TRACE(room);
        expectAlike<2>(pairs, room, 400);
        expectAlike<3>(triples, room, 400);
        expectAlike<4>(triples, room, 400);  // a set narrower than the table's sets
        expectAlike<3>(fan, room, 3001);
        expectAlike<2>(past, room, 400);
    }
}

}  // namespace corner_tuples_test
