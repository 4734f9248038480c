#include "delaunay3/delaunay3.h"

#include <algorithm>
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
