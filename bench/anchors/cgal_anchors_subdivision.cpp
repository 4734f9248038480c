// The Loop subdivision the 2D mesh refinement bench compares with.
#include "cgal_anchors.h"

#include <CGAL/Simple_cartesian.h>
#include <CGAL/Surface_mesh.h>
#include <CGAL/subdivision_method_3.h>

#include <chrono>

// Builds a surface mesh from the indexed triangles with the clock stopped, then times one Loop
// step that changes that mesh in place.
double cgalLoopSubdivisionSeconds(const std::vector<std::array<double, 3>>& points,
                                  const std::vector<std::array<int, 3>>& triangles) {
    using Kernel = CGAL::Simple_cartesian<double>;
    using SurfaceMesh = CGAL::Surface_mesh<Kernel::Point_3>;
    SurfaceMesh mesh;
    // Maps an index into points to its mesh vertex; at() throws on an index out of range, a
    // negative one included.
    std::vector<SurfaceMesh::Vertex_index> v;
    v.reserve(points.size());
    for (const auto& p : points) v.push_back(mesh.add_vertex(Kernel::Point_3(p[0], p[1], p[2])));
    for (const auto& t : triangles)
        mesh.add_face(v.at(static_cast<std::size_t>(t[0])), v.at(static_cast<std::size_t>(t[1])),
                      v.at(static_cast<std::size_t>(t[2])));
    const auto t0 = std::chrono::steady_clock::now();
    // One iteration splits each triangle into four, so 1,000 become 4,000.
    CGAL::Subdivision_method_3::Loop_subdivision(mesh, CGAL::parameters::number_of_iterations(1));
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}
