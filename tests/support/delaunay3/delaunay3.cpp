#include "delaunay3/delaunay3.h"

#include <algorithm>
#include <chrono>
#include <utility>

#if ZUV_HAVE_CGAL_DELAUNAY
#include <CGAL/Delaunay_triangulation_3.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Triangulation_vertex_base_with_info_3.h>
#endif
#if ZUV_HAVE_CGAL_PARALLEL
#include <tbb/global_control.h>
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

double zuvDelaunay3ParallelSeconds(const std::vector<std::array<double, 3>>& points, int threads, double* cells) {
    *cells = 0.0;
#if ZUV_HAVE_CGAL_DELAUNAY && ZUV_HAVE_CGAL_PARALLEL
    using K = CGAL::Exact_predicates_inexact_constructions_kernel;
    using Tds = CGAL::Triangulation_data_structure_3<CGAL::Triangulation_vertex_base_3<K>,
                                                     CGAL::Delaunay_triangulation_cell_base_3<K>, CGAL::Parallel_tag>;
    using Parallel = CGAL::Delaunay_triangulation_3<K, Tds>;
    if (points.empty()) return 0.0;
    std::vector<K::Point_3> input;
    input.reserve(points.size());
    double lo[3] = {points[0][0], points[0][1], points[0][2]}, hi[3] = {lo[0], lo[1], lo[2]};
    for (const auto& p : points) {
        input.emplace_back(p[0], p[1], p[2]);
        for (int i = 0; i < 3; ++i) lo[i] = std::min(lo[i], p[static_cast<std::size_t>(i)]), hi[i] = std::max(hi[i], p[static_cast<std::size_t>(i)]);
    }
    tbb::global_control limit(tbb::global_control::max_allowed_parallelism, static_cast<std::size_t>(std::max(1, threads)));
    const auto start = std::chrono::steady_clock::now();
    Parallel::Lock_data_structure locks(CGAL::Bbox_3(lo[0], lo[1], lo[2], hi[0], hi[1], hi[2]), 50);
    Parallel dt(input.begin(), input.end(), &locks);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    *cells = static_cast<double>(dt.number_of_finite_cells());
    return seconds;
#else
    (void)points;
    (void)threads;
    return 0.0;
#endif
}
