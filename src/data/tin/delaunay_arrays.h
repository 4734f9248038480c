// The Delaunay triangulation of a whole point set kept in flat arrays:
// points by index, triangles as three corner indices and three neighbour
// indices. Nothing is allocated per point or per triangle, so a million
// insertions cost the walks and the predicates and little else; the TIN's
// own records are made once at the end from the finished arrays.
//
// The conventions are the TIN's: corners run clockwise, edge k runs from
// corner k to corner k + 1, and neighbour k lies across edge k (-1 on the
// outside). Every side and in-circle decision is exact; four points exactly
// on one circle take the diagonal through the lowest of them in (x, y)
// order, the rule the record-based insertion keeps, so both give the same
// triangles whatever the insertion order.
//
// The insertion only ever splits a triangle or an edge and flips a
// diagonal, so the triangles always form one disc whose boundary is the
// first triangle's, its edges split only at points exactly on them. Such a
// disc with every triangle clockwise covers the first triangle once,
// nothing folded over (a fan winding round a vertex twice would cover the
// points near it twice): one pass of exact turns over the triangles proves
// the whole triangulation sound. What could go wrong is a point that
// rounding put on the wrong side of the first triangle, or a repeated
// point the tolerance does not catch, and each leaves a triangle flat or
// turned over.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/large_pages.h"

class DelaunayArrays {
public:
    struct Point {
        double x, y;
    };
    struct Triangle {
        std::int32_t corner[3];
        std::int32_t neighbour[3];
    };

    // The first three points are a clockwise triangle that holds every
    // other point strictly inside; it is the starting triangulation.
    explicit DelaunayArrays(UtLargeVector<Point> points);

    // Inserts point i (3 or more, each once). Returns -1 when inserted, or
    // the index of the corner of the triangle that holds it which lies
    // within the tolerance of it (the point is then left out).
    std::int32_t insert(std::int32_t i);

    const UtLargeVector<Triangle>& triangles() const { return triangles_; }
    const UtLargeVector<Point>& points() const { return points_; }

private:
    // The triangle that holds p, and the sign of p's turn against each of
    // its edges (none positive).
    std::int32_t locate(const Point& p, int side[3]);
    void link(std::int32_t neighbour, std::int32_t from, std::int32_t to);
    std::int32_t newTriangle();
    // Restores the Delaunay property across the edges opposite point p
    // (corner 2) of the triangles on the stack.
    void legalize(std::int32_t p);
    bool wantsFlip(std::int32_t x, std::int32_t y, std::int32_t p, std::int32_t d) const;
    bool lower(std::int32_t a, std::int32_t b) const {
        const Point& pa = points_[static_cast<std::size_t>(a)];
        const Point& pb = points_[static_cast<std::size_t>(b)];
        return pa.x < pb.x || (pa.x == pb.x && pa.y < pb.y);
    }

    UtLargeVector<Point> points_;
    UtLargeVector<Triangle> triangles_;  // two per point: large pages spare the first touches
    std::vector<std::int32_t> stack_;
    std::int32_t last_ = 0;  // the triangle the previous insertion ended in
    std::uint32_t walkSeed_ = 0x2545F491u;
};
