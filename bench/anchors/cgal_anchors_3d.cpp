// The Delaunay tetrahedralisation both 3D Delaunay benches compare with.
#include "cgal_anchors.h"

#include <CGAL/Delaunay_triangulation_3.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>

#include <chrono>

// Converts the points first and times the building of the triangulation alone; the clock is read
// before the cells are counted and before the structure is freed. The count leaves out the cells
// that touch the infinite vertex.
double cgalDelaunay3Seconds(const std::vector<std::array<double, 3>>& points, double* cells) {
    using K = CGAL::Exact_predicates_inexact_constructions_kernel;
    std::vector<K::Point_3> input;
    input.reserve(points.size());
    for (const auto& p : points) input.emplace_back(p[0], p[1], p[2]);
    const auto start = std::chrono::steady_clock::now();
    CGAL::Delaunay_triangulation_3<K> dt(input.begin(), input.end());
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    *cells = static_cast<double>(dt.number_of_finite_cells());
    return seconds;
}
