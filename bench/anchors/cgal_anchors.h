// CGAL's algorithms on the benches' inputs, the anchors their own figures
// are compared with. CGAL's templates were most of the compile of every
// bench that used them, and several benches time the same algorithm, so
// the anchors are compiled once, here, behind plain types. Each function
// converts its input before the clock starts and times the library's
// algorithm alone, as the benches did with the library in their own file.
#pragma once

#include <array>
#include <memory>
#include <utility>
#include <vector>

// The Delaunay triangulation of `points`: the seconds it took, and its
// count of triangles in *triangles.
double cgalDelaunay2Seconds(const std::vector<std::array<double, 2>>& points, double* triangles);
// The finite triangles of the same triangulation, each as its three
// corners' indices into `points` sorted, the triangles sorted.
std::vector<std::array<int, 3>> cgalDelaunay2Triangles(const std::vector<std::array<double, 2>>& points);

// The Delaunay tetrahedralisation's anchor is the 3D Delaunay reference of
// the tests (tests/support/delaunay3), compiled once for both.

// The natural-neighbour coordinates at each of `targets` over the Delaunay
// triangulation of `points` (built before the clock starts): the seconds
// they took, and the sum of their normalising totals in *total.
double cgalNaturalNeighbourSeconds(const std::vector<std::array<double, 2>>& points,
                                   const std::vector<std::pair<double, double>>& targets, double* total);

// Sibson's natural-neighbour interpolation of the values at `points` (x,
// y, value) onto `targets` from nothing: the Delaunay triangulation built
// and each target's coordinates blended with the values, all timed; the
// seconds, and the sum of the interpolated values in *sum (targets outside
// the hull count nothing).
double cgalSibsonSeconds(const std::vector<std::array<double, 3>>& points,
                         const std::vector<std::pair<double, double>>& targets, double* sum);

// One step of Loop subdivision of the surface of `triangles` (indices into
// `points`, counter-clockwise seen from above): the seconds the subdivision
// took (building the surface is not timed).
double cgalLoopSubdivisionSeconds(const std::vector<std::array<double, 3>>& points,
                                  const std::vector<std::array<int, 3>>& triangles);

// A constrained Delaunay triangulation refined to a size bound, fed one
// segment at a time so that a bench times the inserts with whatever it
// does to find the segments.
class CgalMesher2 {
public:
    CgalMesher2();
    ~CgalMesher2();
    CgalMesher2(const CgalMesher2&) = delete;
    CgalMesher2& operator=(const CgalMesher2&) = delete;

    void insertSegment(double x0, double y0, double x1, double y1);
    // Refines with the shape bound B (CGAL's default 0.125 bounds the
    // smallest angle at about 20.6 degrees) and the longest edge `size`.
    void refine(double shapeBound, double size);
    // The triangles inside the domain the segments enclose.
    int trianglesInDomain() const;

private:
    struct Triangulation;
    std::unique_ptr<Triangulation> cdt;
};
