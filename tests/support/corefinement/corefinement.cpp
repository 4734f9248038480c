#include "corefinement.h"

#include <chrono>

#include "work/geology/solids/setops.h"

#ifdef ZUV_HAVE_COREFINEMENT
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_mesh_processing/corefinement.h>
#include <CGAL/Polygon_mesh_processing/measure.h>
#include <CGAL/Surface_mesh.h>

#include <vector>

namespace {

using K = CGAL::Exact_predicates_inexact_constructions_kernel;
using Mesh = CGAL::Surface_mesh<K::Point_3>;
namespace PMP = CGAL::Polygon_mesh_processing;

Mesh meshOf(const TriList* l) {
    Mesh m;
    std::vector<Mesh::Vertex_index> v;
    v.reserve(static_cast<std::size_t>(l->nverts));
    for (int i = 0; i < l->nverts; ++i) v.push_back(m.add_vertex(K::Point_3(l->verts[i].x, l->verts[i].y, l->verts[i].z)));
    for (int t = 0; t < l->ntris; ++t) m.add_face(v[l->tris[t].vertex[0]], v[l->tris[t].vertex[1]], v[l->tris[t].vertex[2]]);
    return m;
}

}  // namespace

bool zuvHaveCorefinement() { return true; }

CorefinementResult zuvCorefine(const TriList* a, const TriList* b, int operation) {
    CorefinementResult r;
    Mesh ma = meshOf(a), mb = meshOf(b), out;
    const auto start = std::chrono::steady_clock::now();
    if (operation == sgUnion) r.ok = PMP::corefine_and_compute_union(ma, mb, out);
    if (operation == sgIntersection) r.ok = PMP::corefine_and_compute_intersection(ma, mb, out);
    if (operation == sgDifference) r.ok = PMP::corefine_and_compute_difference(ma, mb, out);
    r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (r.ok) {
        r.faces = static_cast<int>(out.number_of_faces());
        r.volume = CGAL::to_double(PMP::volume(out));
        r.area = CGAL::to_double(PMP::area(out));
    }
    return r;
}

#else

bool zuvHaveCorefinement() { return false; }

CorefinementResult zuvCorefine(const TriList*, const TriList*, int) { return {}; }

#endif
