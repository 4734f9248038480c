// The refinement templates as data: what points a template computes (each
// the mean of a set of the parent's corners, or the parent's centroid) in
// the order it hashes them, and what sub-elements it makes of corners and
// points in the order it creates them; and the rotations of each element
// kind, through which one template written on canonical corners serves
// every orientation of its case.
//
// Corner and face numbering is the mesh records' own (element_faces.cpp):
// a rotation maps every face onto a face with the same cyclic order, so a
// sub-element in positive order on canonical corners stays so on a parent
// that is.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace mrt {

enum class Kind : std::uint8_t { Triangle, Quadrilateral, Tetrahedron, Pyramid, Wedge, Hexahedron };

constexpr int cornerCount(Kind kind) {
    switch (kind) {
        case Kind::Triangle: return 3;
        case Kind::Quadrilateral: return 4;
        case Kind::Tetrahedron: return 4;
        case Kind::Pyramid: return 5;
        case Kind::Wedge: return 6;
        case Kind::Hexahedron: return 8;
    }
    return 0;
}

// A new point: the plain mean of count corners; count 0 is the parent's
// stored centroid, copied.
struct PointSpec {
    std::uint8_t count;
    std::array<std::uint8_t, 8> corners;
};

// A node of a sub-element: a canonical corner (0 to 7) or new point i
// (kPoint + i).
inline constexpr std::uint8_t kPoint = 16;
constexpr std::uint8_t pt(int i) { return static_cast<std::uint8_t>(kPoint + i); }
constexpr bool isPoint(std::uint8_t ref) { return ref >= kPoint; }

struct SubSpec {
    Kind kind;
    std::array<std::uint8_t, 8> refs;
};

struct TemplateSpec {
    const char* name;
    Kind parent;
    std::span<const PointSpec> points;  // in hashing order
    std::span<const SubSpec> subs;      // in creation order
    // Hexahedron transitions: the canonical corners whose octant the common
    // corner tail splits into six tetrahedra after the own sub-elements.
    std::span<const std::uint8_t> tail = {};
};

// The most points and sub-elements (tail tetrahedra included) of any template.
inline constexpr int kMaxTemplatePoints = 32;
inline constexpr int kMaxTemplateElements = 64;

constexpr PointSpec M(int a, int b) {
    return {2, {static_cast<std::uint8_t>(a), static_cast<std::uint8_t>(b)}};
}
constexpr PointSpec F(int a, int b, int c, int d) {
    return {4, {static_cast<std::uint8_t>(a), static_cast<std::uint8_t>(b), static_cast<std::uint8_t>(c),
                static_cast<std::uint8_t>(d)}};
}
inline constexpr PointSpec C{0, {}};

constexpr PointSpec T(int a, int b, int c) {
    return {3, {static_cast<std::uint8_t>(a), static_cast<std::uint8_t>(b), static_cast<std::uint8_t>(c)}};
}

constexpr SubSpec tri(std::uint8_t a, std::uint8_t b, std::uint8_t c) { return {Kind::Triangle, {a, b, c}}; }
constexpr SubSpec quad(std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t d) {
    return {Kind::Quadrilateral, {a, b, c, d}};
}

constexpr SubSpec tet(std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t d) {
    return {Kind::Tetrahedron, {a, b, c, d}};
}
constexpr SubSpec pyr(std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t d, std::uint8_t e) {
    return {Kind::Pyramid, {a, b, c, d, e}};
}
constexpr SubSpec wedge(std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t d, std::uint8_t e,
                        std::uint8_t f) {
    return {Kind::Wedge, {a, b, c, d, e, f}};
}
constexpr SubSpec hex(std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t d, std::uint8_t e, std::uint8_t f,
                      std::uint8_t g, std::uint8_t h) {
    return {Kind::Hexahedron, {a, b, c, d, e, f, g, h}};
}

// ---- 2D templates ---------------------------------------------------------------------

// Triangle case 0, whole: M01, M12, M02.
inline constexpr PointSpec kTriangleWholePoints[] = {M(0, 1), M(1, 2), M(0, 2)};
inline constexpr SubSpec kTriangleWholeSubs[] = {tri(0, pt(0), pt(2)), tri(1, pt(1), pt(0)), tri(2, pt(2), pt(1)),
                                                 tri(pt(0), pt(1), pt(2))};
// Quadrilateral case 0, whole: M01, M12, M23, M03, C.
inline constexpr PointSpec kQuadWholePoints[] = {M(0, 1), M(1, 2), M(2, 3), M(0, 3), C};
inline constexpr SubSpec kQuadWholeSubs[] = {quad(0, pt(0), pt(4), pt(3)), quad(1, pt(1), pt(4), pt(0)),
                                             quad(2, pt(2), pt(4), pt(1)), quad(3, pt(3), pt(4), pt(2))};
// Triangle case 1, corner 0 flagged: M01, M02.
inline constexpr PointSpec kTriangleCase1Points[] = {M(0, 1), M(0, 2)};
inline constexpr SubSpec kTriangleCase1Subs[] = {quad(1, 2, pt(1), pt(0)), tri(0, pt(0), pt(1))};
// Quadrilateral case 1, corner 0 flagged: M01, M03, F0123.
inline constexpr PointSpec kQuadCase1Points[] = {M(0, 1), M(0, 3), F(0, 1, 2, 3)};
inline constexpr SubSpec kQuadCase1Subs[] = {quad(0, pt(0), pt(2), pt(1)), tri(1, pt(2), pt(0)), tri(3, pt(1), pt(2)),
                                             tri(2, pt(2), 1), tri(3, pt(2), 2)};
// Quadrilateral case 2, corners 0 and 1 flagged: M01, M12, M03, F0123.
inline constexpr PointSpec kQuadCase2Points[] = {M(0, 1), M(1, 2), M(0, 3), F(0, 1, 2, 3)};
inline constexpr SubSpec kQuadCase2Subs[] = {quad(0, pt(0), pt(3), pt(2)), quad(1, pt(1), pt(3), pt(0)),
                                             tri(2, pt(3), pt(1)), tri(3, pt(2), pt(3)), tri(3, pt(3), 2)};

inline constexpr TemplateSpec kTriangleWhole{"triangle case 0", Kind::Triangle, kTriangleWholePoints,
                                             kTriangleWholeSubs};
inline constexpr TemplateSpec kQuadWhole{"quadrilateral case 0", Kind::Quadrilateral, kQuadWholePoints,
                                         kQuadWholeSubs};
inline constexpr TemplateSpec kTriangleCase1{"triangle case 1", Kind::Triangle, kTriangleCase1Points,
                                             kTriangleCase1Subs};
inline constexpr TemplateSpec kQuadCase1{"quadrilateral case 1", Kind::Quadrilateral, kQuadCase1Points,
                                         kQuadCase1Subs};
inline constexpr TemplateSpec kQuadCase2{"quadrilateral case 2", Kind::Quadrilateral, kQuadCase2Points,
                                         kQuadCase2Subs};

// ---- Rotations ------------------------------------------------------------------------

template <std::size_t N>
using Perm = std::array<std::uint8_t, N>;

// Every product of the generators, the identity first and the rest in
// ascending order. G must be the size of the group they generate: a
// larger group does not compile.
template <std::size_t N, std::size_t G>
constexpr std::array<Perm<N>, G> closeRotations(Perm<N> a, Perm<N> b) {
    std::array<Perm<N>, G> out{};
    std::size_t n = 0;
    for (std::size_t k = 0; k < N; ++k) out[0][k] = static_cast<std::uint8_t>(k);
    n = 1;
    for (std::size_t i = 0; i < n; ++i) {
        for (const Perm<N>& g : {a, b}) {
            Perm<N> c{};
            for (std::size_t k = 0; k < N; ++k) c[k] = out[i][g[k]];
            bool known = false;
            for (std::size_t j = 0; j < n && !known; ++j) known = out[j] == c;
            if (known) continue;
            if (n == G) throw "more rotations than expected";
            out[n++] = c;
        }
    }
    if (n != G) throw "fewer rotations than expected";
    for (std::size_t i = 2; i < G; ++i)
        for (std::size_t j = i; j > 1 && out[j] < out[j - 1]; --j) std::swap(out[j], out[j - 1]);
    return out;
}

// A permutation p: canonical corner k is the parent's stored corner p[k].
inline constexpr auto kTriangleRotations = closeRotations<3, 3>({1, 2, 0}, {1, 2, 0});
inline constexpr auto kQuadRotations = closeRotations<4, 4>({1, 2, 3, 0}, {1, 2, 3, 0});
// The turns about the axis through corner 3 and through corner 0.
inline constexpr auto kTetrahedronRotations = closeRotations<4, 12>({1, 2, 0, 3}, {0, 2, 3, 1});
// The turns about the axis through the apex; the apex stays.
inline constexpr auto kPyramidRotations = closeRotations<5, 4>({1, 2, 3, 0, 4}, {1, 2, 3, 0, 4});
// The turns about the axis through the two triangles, and the half-turn
// that exchanges them about the axis through the centre of face 3.
inline constexpr auto kWedgeRotations = closeRotations<6, 6>({1, 2, 0, 4, 5, 3}, {3, 5, 4, 0, 2, 1});
// The quarter turns about the axis through faces 0 and 1 and about the
// axis through faces 2 and 4.
inline constexpr auto kHexahedronRotations =
    closeRotations<8, 24>({1, 2, 3, 0, 5, 6, 7, 4}, {1, 5, 6, 2, 0, 4, 7, 3});

}  // namespace mrt
