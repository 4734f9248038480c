// The flat arrays' own check, which stands in for the check of the records
// made from them: it must pass what the insertion makes and refuse each
// fault that check names.
#include <gtest/gtest.h>

#include <random>
#include <utility>
#include <vector>

#include "foundation/predicates.h"
#include "work/mesh/tetra/tetra_arrays.h"

namespace {

using Tet = TetraArrays::Tet;
using Point = TetraArrays::Point;

UtLargeVector<Point> cornersAndMore(int more) {
    // Points 0 to 3 span the corner tetrahedron under the plane x + y + z = 1, and point 4, whose
    // coordinates sum to 3, lies beyond its face (1, 2, 3).
    UtLargeVector<Point> points = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 1}};
    std::mt19937_64 rng(5);
    // Three coordinates below 0.3 sum to less than 0.9, so each extra point falls strictly inside
    // tetrahedron (0, 1, 2, 3).
    std::uniform_real_distribution<double> u(0.05, 0.3);
    for (int i = 0; i < more; ++i) points.push_back({u(rng), u(rng), u(rng)});
    return points;
}

// Corners a, b, c, d as a tetrahedron, turned the way `wellOriented` asks.
Tet tetOf(const UtLargeVector<Point>& p, std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d,
          bool wellOriented = true) {
    auto m = [&](std::int32_t i) { return Mpoint3{p[std::size_t(i)].x, p[std::size_t(i)].y, p[std::size_t(i)].z}; };
    // A negative determinant counts as well oriented here; swapping two corners flips its sign.
    const bool negative = gmOrient3D(m(a), m(b), m(c), m(d)) < 0;
    if (negative != wellOriented) std::swap(a, b);
    return Tet{{a, b, c, d}, {-1, -1, -1, -1}};
}

// Two tetrahedra on either side of the face (1, 2, 3), each naming the
// other across it or not.
std::vector<Tet> pairOf(const UtLargeVector<Point>& p, bool firstNames, bool secondNames) {
    std::vector<Tet> s = {tetOf(p, 0, 1, 2, 3), tetOf(p, 4, 1, 2, 3)};
    // The apexes 0 and 4 lie on opposite sides of the shared face, so tetOf swaps the first two
    // corners of just one tetrahedron. Each apex must therefore be looked up, at position 0 or 1.
    int k0 = 0, k1 = 0;
    while (s[0].corner[k0] != 0) ++k0;
    while (s[1].corner[k1] != 4) ++k1;
    // A link packs the tetrahedron's index and the face's position in it as 4 * index + position:
    // with k1 = 1 this stores 5. A link not written stays -1, as on a hull face.
    if (firstNames) s[0].neighbour[k0] = 4 * 1 + k1;
    if (secondNames) s[1].neighbour[k1] = 4 * 0 + k0;
    return s;
}

std::vector<Tet> one(const UtLargeVector<Point>& p) { return {tetOf(p, 0, 1, 2, 3)}; }

}  // namespace

TEST(TetraArraysCheck, PassesWhatTheInsertionMakesAndRefusesEachFault) {
    struct Case {
        const char* name;
        std::vector<Tet> (*start)(const UtLargeVector<Point>&);
        bool insert;
        bool sound;
    };
    const Case cases[] = {
        {"one tetrahedron", one, false, true},
        {"one tetrahedron and points inserted", one, true, true},
        {"two tetrahedra face to face", [](const UtLargeVector<Point>& p) { return pairOf(p, true, true); }, true, true},
        {"a tetrahedron turned over",
         [](const UtLargeVector<Point>& p) { return std::vector<Tet>{tetOf(p, 0, 1, 2, 3, false)}; }, false, false},
        {"a corner twice", [](const UtLargeVector<Point>&) { return std::vector<Tet>{Tet{{0, 1, 2, 1}, {-1, -1, -1, -1}}}; },
         false, false},
        {"a neighbour named one way only", [](const UtLargeVector<Point>& p) { return pairOf(p, true, false); }, false,
         false},
        {"a face inside left on the hull twice", [](const UtLargeVector<Point>& p) { return pairOf(p, false, false); },
         false, false},
    };
    for (const Case& c : cases)
        for (const int workers : {1, 4}) {
            UtLargeVector<Point> points = cornersAndMore(c.insert ? 200 : 0);
            // The start reads the points, so it must be built before they are moved into the
            // arrays.
            const std::vector<Tet> start = c.start(points);
            TetraArrays arrays(std::move(points), start);
            if (c.insert) {
                // Indices 5 to 204 are the 200 extra points. Point 4 is never inserted, so in the
                // single tetrahedron cases it stays unused and the check must still pass.
                for (std::int32_t i = 5; i < 205; ++i)
                    ASSERT_EQ(arrays.insert(i, 1e-12), TetraArrays::Insertion::kInserted) << c.name;
            }
            EXPECT_EQ(arrays.wellFormed(workers), c.sound) << c.name << " on " << workers << " workers";
        }
}
