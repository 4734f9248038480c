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

// ---- 3D whole-element, type-retaining and column templates -------------------------

// A tetrahedron into eight: the corner tetrahedra of corners 1, 2, 0 and 3, and the
// inner octahedron cut along its diagonal from M02 to M13.
inline constexpr PointSpec kTetToTetsPoints[] = {M(0, 1), M(1, 2), M(0, 2), M(0, 3), M(1, 3), M(2, 3)};
inline constexpr SubSpec kTetToTetsSubs[] = {
    tet(1, pt(1), pt(0), pt(4)),
    tet(2, pt(2), pt(1), pt(5)),
    tet(0, pt(0), pt(2), pt(3)),
    tet(pt(0), pt(1), pt(2), pt(4)),
    tet(pt(1), pt(2), pt(4), pt(5)),
    tet(pt(0), pt(4), pt(2), pt(3)),
    tet(pt(2), pt(4), pt(5), pt(3)),
    tet(pt(3), pt(4), pt(5), 3),
};
inline constexpr TemplateSpec kTetToTets{"tetrahedron to eight tetrahedra", Kind::Tetrahedron, kTetToTetsPoints, kTetToTetsSubs};

// A pyramid into sixteen: the pieces of the type-retaining pyramid template, each
// pyramid cut in two (base corners along corner to base centre, the inner and
// apex pyramids along M14 to M34).
inline constexpr PointSpec kPyramidToTetsPoints[] = {F(0, 1, 2, 3), M(0, 1), M(1, 2), M(2, 3), M(0, 3), M(0, 4), M(1, 4), M(2, 4), M(3, 4)};
inline constexpr SubSpec kPyramidToTetsSubs[] = {
    tet(0, pt(1), pt(0), pt(5)),
    tet(0, pt(0), pt(4), pt(5)),
    tet(1, pt(2), pt(0), pt(6)),
    tet(1, pt(0), pt(1), pt(6)),
    tet(2, pt(3), pt(0), pt(7)),
    tet(2, pt(0), pt(2), pt(7)),
    tet(3, pt(4), pt(0), pt(8)),
    tet(3, pt(0), pt(3), pt(8)),
    tet(pt(0), pt(1), pt(6), pt(5)),
    tet(pt(0), pt(2), pt(7), pt(6)),
    tet(pt(0), pt(3), pt(8), pt(7)),
    tet(pt(0), pt(4), pt(5), pt(8)),
    tet(pt(6), pt(8), pt(7), pt(0)),
    tet(pt(8), pt(6), pt(5), pt(0)),
    tet(pt(5), pt(6), pt(8), 4),
    tet(pt(6), pt(7), pt(8), 4),
};
inline constexpr TemplateSpec kPyramidToTets{"pyramid to sixteen tetrahedra", Kind::Pyramid, kPyramidToTetsPoints, kPyramidToTetsSubs};

// A wedge into twenty-four: three for each of the eight wedges of the
// type-retaining wedge template.
inline constexpr PointSpec kWedgeToTetsPoints[] = {M(0, 1), M(1, 2), M(0, 2), M(0, 3), F(0, 1, 3, 4), M(1, 4), F(1, 2, 4, 5), M(2, 5), F(0, 2, 3, 5), M(3, 4), M(4, 5), M(3, 5)};
inline constexpr SubSpec kWedgeToTetsSubs[] = {
    tet(0, pt(0), pt(2), pt(4)),
    tet(0, pt(4), pt(2), pt(8)),
    tet(0, pt(4), pt(8), pt(3)),
    tet(pt(0), pt(1), pt(2), pt(4)),
    tet(pt(1), pt(2), pt(4), pt(6)),
    tet(pt(2), pt(4), pt(6), pt(8)),
    tet(pt(0), 1, pt(1), pt(4)),
    tet(1, pt(1), pt(4), pt(6)),
    tet(1, pt(6), pt(4), pt(5)),
    tet(pt(1), 2, pt(2), pt(6)),
    tet(2, pt(2), pt(6), pt(8)),
    tet(2, pt(8), pt(6), pt(7)),
    tet(pt(3), pt(4), pt(8), 3),
    tet(pt(8), 3, pt(4), pt(11)),
    tet(3, pt(4), pt(11), pt(9)),
    tet(pt(4), pt(6), pt(8), pt(11)),
    tet(pt(4), pt(6), pt(11), pt(10)),
    tet(pt(4), pt(10), pt(11), pt(9)),
    tet(pt(4), pt(5), pt(6), 4),
    tet(pt(4), 4, pt(6), pt(10)),
    tet(pt(4), 4, pt(10), pt(9)),
    tet(pt(6), pt(7), pt(8), 5),
    tet(pt(6), 5, pt(8), pt(11)),
    tet(5, pt(11), pt(6), pt(10)),
};
inline constexpr TemplateSpec kWedgeToTets{"wedge to twenty-four tetrahedra", Kind::Wedge, kWedgeToTetsPoints, kWedgeToTetsSubs};

// A hexahedron into forty-eight: six in each corner octant, corner by corner, all
// about the diagonal from the corner to the stored centroid C.
inline constexpr PointSpec kHexToTetsPoints[] = {F(0, 1, 2, 3), M(0, 1), M(1, 2), M(2, 3), M(0, 3), M(0, 4), F(0, 1, 4, 5), M(1, 5), F(1, 2, 5, 6), M(2, 6), F(2, 3, 6, 7), M(3, 7), F(0, 3, 4, 7), M(4, 5), M(5, 6), M(6, 7), M(4, 7), F(4, 5, 6, 7), C};
inline constexpr SubSpec kHexToTetsSubs[] = {
    tet(0, pt(1), pt(0), pt(18)),
    tet(0, pt(0), pt(4), pt(18)),
    tet(0, pt(1), pt(18), pt(6)),
    tet(0, pt(18), pt(4), pt(12)),
    tet(0, pt(6), pt(18), pt(5)),
    tet(0, pt(18), pt(12), pt(5)),
    tet(1, pt(2), pt(0), pt(18)),
    tet(1, pt(0), pt(1), pt(18)),
    tet(1, pt(2), pt(18), pt(8)),
    tet(1, pt(18), pt(1), pt(6)),
    tet(1, pt(8), pt(18), pt(7)),
    tet(1, pt(18), pt(6), pt(7)),
    tet(2, pt(3), pt(0), pt(18)),
    tet(2, pt(0), pt(2), pt(18)),
    tet(2, pt(3), pt(18), pt(10)),
    tet(2, pt(18), pt(2), pt(8)),
    tet(2, pt(10), pt(18), pt(9)),
    tet(2, pt(18), pt(8), pt(9)),
    tet(3, pt(4), pt(0), pt(18)),
    tet(3, pt(0), pt(3), pt(18)),
    tet(3, pt(4), pt(18), pt(12)),
    tet(3, pt(18), pt(3), pt(10)),
    tet(3, pt(12), pt(18), pt(11)),
    tet(3, pt(18), pt(10), pt(11)),
    tet(4, pt(17), pt(13), pt(18)),
    tet(4, pt(16), pt(17), pt(18)),
    tet(4, pt(18), pt(13), pt(6)),
    tet(4, pt(16), pt(18), pt(12)),
    tet(4, pt(18), pt(6), pt(5)),
    tet(4, pt(12), pt(18), pt(5)),
    tet(5, pt(17), pt(14), pt(18)),
    tet(5, pt(13), pt(17), pt(18)),
    tet(5, pt(18), pt(14), pt(8)),
    tet(5, pt(13), pt(18), pt(6)),
    tet(5, pt(18), pt(8), pt(7)),
    tet(5, pt(6), pt(18), pt(7)),
    tet(6, pt(17), pt(15), pt(18)),
    tet(6, pt(14), pt(17), pt(18)),
    tet(6, pt(18), pt(15), pt(10)),
    tet(6, pt(14), pt(18), pt(8)),
    tet(6, pt(18), pt(10), pt(9)),
    tet(6, pt(8), pt(18), pt(9)),
    tet(7, pt(17), pt(16), pt(18)),
    tet(7, pt(15), pt(17), pt(18)),
    tet(7, pt(18), pt(16), pt(12)),
    tet(7, pt(15), pt(18), pt(10)),
    tet(7, pt(18), pt(12), pt(11)),
    tet(7, pt(10), pt(18), pt(11)),
};
inline constexpr TemplateSpec kHexToTets{"hexahedron to forty-eight tetrahedra", Kind::Hexahedron, kHexToTetsPoints, kHexToTetsSubs};

// A hexahedron into its eight octants, corner by corner.
inline constexpr PointSpec kHexRetainPoints[] = {M(0, 1), M(1, 2), M(2, 3), M(0, 3), F(0, 1, 2, 3), M(0, 4), F(0, 1, 4, 5), M(1, 5), F(1, 2, 5, 6), M(2, 6), F(2, 3, 6, 7), M(3, 7), F(0, 3, 4, 7), C, M(4, 5), M(5, 6), M(6, 7), M(4, 7), F(4, 5, 6, 7)};
inline constexpr SubSpec kHexRetainSubs[] = {
    hex(pt(0), pt(4), pt(3), 0, pt(6), pt(13), pt(12), pt(5)),
    hex(pt(1), pt(4), pt(0), 1, pt(8), pt(13), pt(6), pt(7)),
    hex(pt(2), pt(4), pt(1), 2, pt(10), pt(13), pt(8), pt(9)),
    hex(pt(3), pt(4), pt(2), 3, pt(12), pt(13), pt(10), pt(11)),
    hex(pt(5), pt(6), pt(13), pt(12), 4, pt(14), pt(18), pt(17)),
    hex(pt(6), pt(7), pt(8), pt(13), pt(14), 5, pt(15), pt(18)),
    hex(pt(8), pt(9), pt(10), pt(13), pt(15), 6, pt(16), pt(18)),
    hex(pt(10), pt(11), pt(12), pt(13), pt(16), 7, pt(17), pt(18)),
};
inline constexpr TemplateSpec kHexRetain{"hexahedron to eight hexahedra", Kind::Hexahedron, kHexRetainPoints, kHexRetainSubs};

// A wedge into eight: each half between a triangle and the middle layer cut like
// its triangle into four.
inline constexpr PointSpec kWedgeRetainPoints[] = {M(0, 1), M(1, 2), M(0, 2), M(0, 3), F(0, 1, 3, 4), M(1, 4), F(1, 2, 4, 5), M(2, 5), F(0, 2, 3, 5), M(3, 4), M(4, 5), M(3, 5)};
inline constexpr SubSpec kWedgeRetainSubs[] = {
    wedge(pt(0), pt(2), 0, pt(4), pt(8), pt(3)),
    wedge(pt(4), pt(8), pt(3), pt(9), pt(11), 3),
    wedge(pt(1), pt(0), 1, pt(6), pt(4), pt(5)),
    wedge(pt(6), pt(4), pt(5), pt(10), pt(9), 4),
    wedge(pt(2), pt(1), 2, pt(8), pt(6), pt(7)),
    wedge(pt(8), pt(6), pt(7), pt(11), pt(10), 5),
    wedge(pt(0), pt(1), pt(2), pt(4), pt(6), pt(8)),
    wedge(pt(4), pt(6), pt(8), pt(9), pt(10), pt(11)),
};
inline constexpr TemplateSpec kWedgeRetain{"wedge to eight wedges", Kind::Wedge, kWedgeRetainPoints, kWedgeRetainSubs};

// A pyramid into the four base-corner pyramids, the apex pyramid, the inverted
// pyramid on the same quadrilateral and four tetrahedra between them.
inline constexpr PointSpec kPyramidRetainPoints[] = {M(0, 1), M(1, 2), M(2, 3), M(0, 3), F(0, 1, 2, 3), M(0, 4), M(1, 4), M(2, 4), M(3, 4)};
inline constexpr SubSpec kPyramidRetainSubs[] = {
    pyr(pt(0), pt(4), pt(3), 0, pt(5)),
    pyr(pt(1), pt(4), pt(0), 1, pt(6)),
    pyr(pt(2), pt(4), pt(1), 2, pt(7)),
    pyr(pt(3), pt(4), pt(2), 3, pt(8)),
    pyr(pt(5), pt(6), pt(7), pt(8), 4),
    pyr(pt(8), pt(7), pt(6), pt(5), pt(4)),
    tet(pt(6), pt(5), pt(4), pt(0)),
    tet(pt(7), pt(6), pt(4), pt(1)),
    tet(pt(8), pt(7), pt(4), pt(2)),
    tet(pt(5), pt(8), pt(4), pt(3)),
};
inline constexpr TemplateSpec kPyramidRetain{"pyramid to six pyramids and four tetrahedra", Kind::Pyramid, kPyramidRetainPoints, kPyramidRetainSubs};

// Columns: canonical 0 1 2 3 and 4 5 6 7 (a wedge's triangles) are the horizontal
// faces; only horizontal edges and faces are split.
// The hexahedron in plan into its four quarter columns.
inline constexpr PointSpec kHexColumnPoints[] = {M(0, 1), M(1, 2), M(2, 3), M(0, 3), M(4, 5), M(5, 6), M(6, 7), M(4, 7), F(0, 1, 2, 3), F(4, 5, 6, 7)};
inline constexpr SubSpec kHexColumnSubs[] = {
    hex(pt(0), 1, pt(1), pt(8), pt(4), 5, pt(5), pt(9)),
    hex(pt(1), 2, pt(2), pt(8), pt(5), 6, pt(6), pt(9)),
    hex(pt(2), 3, pt(3), pt(8), pt(6), 7, pt(7), pt(9)),
    hex(pt(3), 0, pt(0), pt(8), pt(7), 4, pt(4), pt(9)),
};
inline constexpr TemplateSpec kHexColumn{"hexahedron column", Kind::Hexahedron, kHexColumnPoints, kHexColumnSubs};

// Vertical edge 2-6 flagged: the quarter column at corner 2 and four wedges about
// the centre line; the faces away from the edge stay whole.
inline constexpr PointSpec kHexColumnAtEdgePoints[] = {M(1, 2), M(2, 3), F(0, 1, 2, 3), M(5, 6), M(6, 7), F(4, 5, 6, 7)};
inline constexpr SubSpec kHexColumnAtEdgeSubs[] = {
    wedge(pt(2), pt(1), 3, pt(5), pt(4), 7),
    wedge(pt(2), 3, 0, pt(5), 7, 4),
    wedge(pt(2), 0, 1, pt(5), 4, 5),
    wedge(pt(0), pt(2), 1, pt(3), pt(5), 5),
    hex(pt(1), pt(2), pt(0), 2, pt(4), pt(5), pt(3), 6),
};
inline constexpr TemplateSpec kHexColumnAtEdge{"hexahedron column at an edge", Kind::Hexahedron, kHexColumnAtEdgePoints, kHexColumnAtEdgeSubs};

// Vertical face 1-2-6-5 flagged: the quarter columns at corners 1 and 2 and three
// wedges; the face 3-0-4-7 stays whole.
inline constexpr PointSpec kHexColumnAtFacePoints[] = {M(0, 1), M(1, 2), M(2, 3), F(0, 1, 2, 3), M(4, 5), M(5, 6), M(6, 7), F(4, 5, 6, 7)};
inline constexpr SubSpec kHexColumnAtFaceSubs[] = {
    wedge(pt(0), pt(3), 0, pt(4), pt(7), 4),
    wedge(pt(3), 3, 0, pt(7), 7, 4),
    wedge(pt(3), pt(2), 3, pt(7), pt(6), 7),
    hex(pt(1), pt(3), pt(0), 1, pt(5), pt(7), pt(4), 5),
    hex(pt(2), pt(3), pt(1), 2, pt(6), pt(7), pt(5), 6),
};
inline constexpr TemplateSpec kHexColumnAtFace{"hexahedron column at a face", Kind::Hexahedron, kHexColumnAtFacePoints, kHexColumnAtFaceSubs};

// The wedge in plan into its three corner wedges and the middle one.
inline constexpr PointSpec kWedgeColumnPoints[] = {M(0, 1), M(1, 2), M(0, 2), M(3, 4), M(4, 5), M(3, 5)};
inline constexpr SubSpec kWedgeColumnSubs[] = {
    wedge(0, pt(0), pt(2), 3, pt(3), pt(5)),
    wedge(1, pt(1), pt(0), 4, pt(4), pt(3)),
    wedge(2, pt(2), pt(1), 5, pt(5), pt(4)),
    wedge(pt(0), pt(1), pt(2), pt(3), pt(4), pt(5)),
};
inline constexpr TemplateSpec kWedgeColumn{"wedge column", Kind::Wedge, kWedgeColumnPoints, kWedgeColumnSubs};

// Vertical edge 0-3 flagged: the corner wedge and a hexahedron for the rest.
inline constexpr PointSpec kWedgeColumnAtEdgePoints[] = {M(0, 1), M(0, 2), M(3, 4), M(3, 5)};
inline constexpr SubSpec kWedgeColumnAtEdgeSubs[] = {
    wedge(pt(0), pt(1), 0, pt(2), pt(3), 3),
    hex(pt(1), pt(0), 1, 2, pt(3), pt(2), 4, 5),
};
inline constexpr TemplateSpec kWedgeColumnAtEdge{"wedge column at an edge", Kind::Wedge, kWedgeColumnAtEdgePoints, kWedgeColumnAtEdgeSubs};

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
