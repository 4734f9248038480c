// The planar anchors: one kernel and triangulation for the Delaunay and
// natural-neighbour benches, and the constrained mesher beside them.
#include "cgal_anchors.h"

#include <CGAL/Constrained_Delaunay_triangulation_2.h>
#include <CGAL/Delaunay_mesh_face_base_2.h>
#include <CGAL/Delaunay_mesh_size_criteria_2.h>
#include <CGAL/Delaunay_mesh_vertex_base_2.h>
#include <CGAL/Delaunay_mesher_2.h>
#include <CGAL/Delaunay_triangulation_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Triangulation_vertex_base_with_info_2.h>
#include <CGAL/natural_neighbor_coordinates_2.h>

#include <algorithm>
#include <chrono>
#include <iterator>
#include <utility>

namespace {

using K = CGAL::Exact_predicates_inexact_constructions_kernel;

// Each timed function turns its points into kernel points first, reads a steady clock around the
// library's work and returns the seconds, passing a count or a sum out through a pointer.
// kernelPoints keeps the input's order and serves the functions that need positions alone; the two
// that must get from a vertex back to an index or a value pair each point with it instead. The
// free functions share no state between calls. CgalMesher2 does keep state: the segments go in
// first, refine then works on them, and trianglesInDomain reads the marks the refinement leaves.
std::vector<K::Point_2> kernelPoints(const std::vector<std::array<double, 2>>& points) {
    std::vector<K::Point_2> out;
    out.reserve(points.size());
    for (const auto& p : points) out.emplace_back(p[0], p[1]);
    return out;
}

// Seconds as a fraction, so 1.5 ms comes out as 0.0015. The steady clock cannot be set back, so a
// change of the system time does not disturb a figure.
double since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

using MeshVb = CGAL::Delaunay_mesh_vertex_base_2<K>;
using MeshFb = CGAL::Delaunay_mesh_face_base_2<K>;
using MeshTds = CGAL::Triangulation_data_structure_2<MeshVb, MeshFb>;
using CDT = CGAL::Constrained_Delaunay_triangulation_2<K, MeshTds, CGAL::Exact_predicates_tag>;
using Criteria = CGAL::Delaunay_mesh_size_criteria_2<CDT>;

}  // namespace

double cgalDelaunay2Seconds(const std::vector<std::array<double, 2>>& points, double* triangles) {
    const std::vector<K::Point_2> input = kernelPoints(points);
    const auto start = std::chrono::steady_clock::now();
    CGAL::Delaunay_triangulation_2<K> dt(input.begin(), input.end());
    // Read before the count below and before dt is destroyed, so neither is in the figure.
    const double seconds = since(start);
    *triangles = static_cast<double>(dt.number_of_faces());
    return seconds;
}

// The sorted form makes two triangulations comparable with ==: corners 7, 2, 5 become 2, 5, 7,
// which gives up their orientation. Coincident points share one vertex, so only one of their
// indices can appear.
std::vector<std::array<int, 3>> cgalDelaunay2Triangles(const std::vector<std::array<double, 2>>& points) {
    using Vb = CGAL::Triangulation_vertex_base_with_info_2<int, K>;
    using Tds = CGAL::Triangulation_data_structure_2<Vb>;
    using Indexed = CGAL::Delaunay_triangulation_2<K, Tds>;
    // The index travels with its point because the range insertion takes the points in a spatial
    // order of its own, so a vertex's place in dt says nothing of its place in the input.
    std::vector<std::pair<K::Point_2, int>> input;
    input.reserve(points.size());
    for (std::size_t i = 0; i < points.size(); ++i)
        input.emplace_back(K::Point_2(points[i][0], points[i][1]), static_cast<int>(i));
    Indexed dt(input.begin(), input.end());
    std::vector<std::array<int, 3>> triangles;
    triangles.reserve(dt.number_of_faces());
    for (auto f = dt.finite_faces_begin(); f != dt.finite_faces_end(); ++f) {
        std::array<int, 3> corners{f->vertex(0)->info(), f->vertex(1)->info(), f->vertex(2)->info()};
        std::sort(corners.begin(), corners.end());
        triangles.push_back(corners);
    }
    // Faces are walked in the order the triangulation stores them; sorting the list takes that
    // order out of the result.
    std::sort(triangles.begin(), triangles.end());
    return triangles;
}

double cgalNaturalNeighbourSeconds(const std::vector<std::array<double, 2>>& points,
                                   const std::vector<std::pair<double, double>>& targets, double* total) {
    const std::vector<K::Point_2> input = kernelPoints(points);
    CGAL::Delaunay_triangulation_2<K> dt(input.begin(), input.end());
    std::vector<std::pair<K::Point_2, K::FT>> coords;
    double sum = 0.0;
    const auto start = std::chrono::steady_clock::now();
    for (const auto& t : targets) {
        // The inserter appends, so the last target's coordinates must go first; the capacity stays
        // and later targets seldom allocate.
        coords.clear();
        const auto result =
            CGAL::natural_neighbor_coordinates_2(dt, K::Point_2(t.first, t.second), std::back_inserter(coords));
        // The second member is the normalising factor, the third a success flag.
        sum += result.second;
    }
    const double seconds = since(start);
    *total = sum;
    return seconds;
}

double cgalSibsonSeconds(const std::vector<std::array<double, 3>>& points,
                         const std::vector<std::pair<double, double>>& targets, double* sum) {
    using Vb = CGAL::Triangulation_vertex_base_with_info_2<double, K>;
    using Tds = CGAL::Triangulation_data_structure_2<Vb>;
    using Valued = CGAL::Delaunay_triangulation_2<K, Tds>;
    // The value rides on the vertex as its info, so the blend below reads it straight from the
    // vertex handle with no lookup by position.
    std::vector<std::pair<K::Point_2, double>> input;
    input.reserve(points.size());
    for (const auto& p : points) input.emplace_back(K::Point_2(p[0], p[1]), p[2]);
    using Coordinate = std::pair<Valued::Vertex_handle, K::FT>;
    std::vector<Coordinate> coords;
    double total = 0.0;
    const auto start = std::chrono::steady_clock::now();
    Valued dt(input.begin(), input.end());
    // Each location starts where the last ended, as a walk over targets
    // in order would.
    Valued::Face_handle near;
    for (const auto& t : targets) {
        coords.clear();
        const K::Point_2 p(t.first, t.second);
        near = dt.locate(p, near);
        // Identity leaves the output as vertex handles with their weights, where the plain
        // overload gives points, which carry no value.
        const auto result =
            CGAL::natural_neighbor_coordinates_2(dt, p, std::back_inserter(coords), CGAL::Identity<Coordinate>(), near);
        // A target outside the hull fails the flag. Written as a negation, the second test also
        // turns away a factor that is not a number, and it keeps the division below from dividing
        // by zero.
        if (!result.third || !(result.second > 0.0)) continue;
        double value = 0.0;
        for (const Coordinate& c : coords) value += c.second * c.first->info();
        // The weights are not normalised: weights 1 and 3 on values 10 and 20 give 70, and 70 / 4
        // = 17.5.
        total += value / result.second;
    }
    const double seconds = since(start);
    *sum = total;
    return seconds;
}

// Defined here so that the header needs only the name and its users compile none of the library's
// templates.
struct CgalMesher2::Triangulation {
    CDT cdt;
};

CgalMesher2::CgalMesher2() : cdt(std::make_unique<Triangulation>()) {}
// Defaulted here and not in the header, because unique_ptr needs the complete Triangulation to
// delete it.
CgalMesher2::~CgalMesher2() = default;

void CgalMesher2::insertSegment(double x0, double y0, double x1, double y1) {
    // Segments whose ends have equal coordinates meet in one vertex. The exact predicates tag lets
    // constraints cross; a crossing gets a vertex at a rounded position.
    cdt->cdt.insert_constraint(CDT::Point(x0, y0), CDT::Point(x1, y1));
}

void CgalMesher2::refine(double shapeBound, double size) {
    // The shape bound is the square of the smallest angle's sine: 0.125 has the root 0.354, the
    // sine of the angle the header gives. A size of 0 sets no length bound.
    CGAL::refine_Delaunay_mesh_2(cdt->cdt, Criteria(shapeBound, size));
}

// The refinement sets the domain marks, so this count has a meaning only after refine.
int CgalMesher2::trianglesInDomain() const {
    int count = 0;
    for (auto f = cdt->cdt.finite_faces_begin(); f != cdt->cdt.finite_faces_end(); ++f)
        if (f->is_in_domain()) ++count;
    return count;
}
