#include "delaunay3/delaunay3.h"

#include <algorithm>
#include <chrono>
#include <utility>

#if ZUV_HAVE_CGAL_DELAUNAY
#include <CGAL/Delaunay_triangulation_3.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Triangulation_vertex_base_with_info_3.h>
#endif

bool zuvHaveDelaunay3() {
#if ZUV_HAVE_CGAL_DELAUNAY
    return true;
#else
    return false;
#endif
}

std::vector<std::array<int, 4>> zuvDelaunayCells(const std::vector<std::array<double, 3>>& points) {
    std::vector<std::array<int, 4>> cells;
#if ZUV_HAVE_CGAL_DELAUNAY
    using K = CGAL::Exact_predicates_inexact_constructions_kernel;
    using Vb = CGAL::Triangulation_vertex_base_with_info_3<int, K>;
    using Tds = CGAL::Triangulation_data_structure_3<Vb>;
    using Delaunay = CGAL::Delaunay_triangulation_3<K, Tds>;
    std::vector<std::pair<K::Point_3, int>> input;
    input.reserve(points.size());
    for (std::size_t i = 0; i < points.size(); ++i)
        input.emplace_back(K::Point_3(points[i][0], points[i][1], points[i][2]), static_cast<int>(i));
    Delaunay dt(input.begin(), input.end());
    for (auto c = dt.finite_cells_begin(); c != dt.finite_cells_end(); ++c) {
        std::array<int, 4> cell{};
        for (int k = 0; k < 4; ++k) cell[static_cast<std::size_t>(k)] = c->vertex(k)->info();
        std::sort(cell.begin(), cell.end());
        cells.push_back(cell);
    }
    std::sort(cells.begin(), cells.end());
#else
    (void)points;
#endif
    return cells;
}

double zuvDelaunay3Seconds(const std::vector<std::array<double, 3>>& points, double* cells) {
    *cells = 0.0;
#if ZUV_HAVE_CGAL_DELAUNAY
    using K = CGAL::Exact_predicates_inexact_constructions_kernel;
    std::vector<K::Point_3> input;
    input.reserve(points.size());
    for (const auto& p : points) input.emplace_back(p[0], p[1], p[2]);
    const auto start = std::chrono::steady_clock::now();
    CGAL::Delaunay_triangulation_3<K> dt(input.begin(), input.end());
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    *cells = static_cast<double>(dt.number_of_finite_cells());
    return seconds;
#else
    (void)points;
    return 0.0;
#endif
}
