/*
 * Checks isComputeTriangleNormals against a slow search that compares each face normal with the
 * ones kept so far. A builder makes a Shape, from a hand-made terrain or from the arrow code. The
 * reference works on a copy of it, while list() turns the same Shape into a heap-allocated TriList
 * that the tested function changes in place. Normals, face indices and corner order must then
 * agree exactly, so the order in which faces are visited is part of the result. The arrow builder
 * also sets global vector options and the view's z magnification, and puts them back before it
 * returns.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "work/display/iso/triangle_normals.h"
#include "work/display/vector/arrows.h"
#include "data/display/vector_options.h"
#include "foundation/trilist.h"
#include "render/view/view.h"

namespace {

// Two normals are one when every coordinate differs by less than this.
constexpr double kSame = 0.0001 * 0.001955;

// The block comes from malloc because it becomes part of a TriList that soFreeTriList later
// releases. An empty vector still gets room for one element, as malloc(0) may return null.
template <class T>
T* copyOf(const std::vector<T>& values) {
    T* block = static_cast<T*>(std::malloc(sizeof(T) * (values.empty() ? 1 : values.size())));
    if (!values.empty()) std::memcpy(block, values.data(), sizeof(T) * values.size());
    return block;
}

// The list a case starts from, kept apart so the reference can work on it.
struct Shape {
    std::vector<Mpoint3> verts, normals;
    std::vector<TriListTriangle> tris;

    // Each call gives a new list that shares nothing with the Shape, and the caller frees it.
    // Without normals the pointer stays null, which shapeOf checks for on the way back.
    TriList* list() const {
        TriList* l = soInitTriList();
        l->verts = copyOf(verts);
        l->normals = normals.empty() ? nullptr : copyOf(normals);
        l->tris = copyOf(tris);
        l->nverts = static_cast<int>(verts.size());
        l->nnormals = static_cast<int>(normals.size());
        l->ntris = static_cast<int>(tris.size());
        return l;
    }
};

Shape shapeOf(const TriList* l) {
    Shape s;
    s.verts.assign(l->verts, l->verts + l->nverts);
    if (l->normals) s.normals.assign(l->normals, l->normals + l->nnormals);
    s.tris.assign(l->tris, l->tris + l->ntris);
    return s;
}

// What the face normals must come to, worked out the slow way: every face's
// normal straight from its corners, matched against every normal kept so
// far one by one.
struct Expected {
    std::vector<TriListTriangle> tris;  // corners after any turning over
    std::vector<Mpoint3> normals;       // the list's normals afterwards
};

// Works on copies of the triangles and normals, so the Shape passed in stays as the comparison's
// starting point.
Expected reference(const Shape& s) {
    Expected e{s.tris, s.normals};
    const int base = static_cast<int>(s.normals.size());
    // Only normals present at the start count as corner normals. An index of -1, or one past them,
    // gives null, and the callers treat that corner as having no say.
    auto corner = [&](int c) -> const Mpoint3* {
        return c >= 0 && c < base ? &s.normals[static_cast<std::size_t>(c)] : nullptr;
    };
    for (TriListTriangle& t : e.tris) {
        const Mpoint3 &a = s.verts[t.vertex[0]], &b = s.verts[t.vertex[1]], &c = s.verts[t.vertex[2]];
        // Both edges run from the middle corner, so a triangle wound counterclockwise seen from
        // above gets a downward normal: (0,0), (1,0), (1,1) gives u = (-1,0), v = (0,1) and z =
        // -1*1 - 0*0 = -1.
        const double ux = a.x - b.x, uy = a.y - b.y, uz = a.z - b.z;
        const double vx = c.x - b.x, vy = c.y - b.y, vz = c.z - b.z;
        Mpoint3 n{uy * vz - uz * vy, uz * vx - ux * vz, ux * vy - uy * vx};
        const double length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
        const bool repeated = t.vertex[0] == t.vertex[1] || t.vertex[1] == t.vertex[2] || t.vertex[0] == t.vertex[2];
        // Written as a negation so that a NaN length also lands here. Such a face borrows its
        // first corner's normal unchanged, or the zero vector if that corner has none, and is not
        // turned over.
        if (repeated || !(length > 1e-300)) {
            const Mpoint3* first = corner(t.vnormal[0]);
            n = first ? *first : Mpoint3{0, 0, 0};
        } else {
            n = {n.x / length, n.y / length, n.z / length};
            int away = 0;
            for (int k = 0; k < 3; ++k) {
                const Mpoint3* m = corner(t.vnormal[k]);
                // Strictly negative: a corner normal at right angles to the face does not vote for
                // turning, and neither does a missing one. All three must point away.
                if (m && m->x * n.x + m->y * n.y + m->z * n.z < 0.0) ++away;
            }
            if (away == 3 && !s.normals.empty()) {
                // Either swap reverses the winding, but the choice decides which corner stays put:
                // corner 1 for kind 1, corner 2 otherwise. The corner normals move along with
                // their vertices.
                const int other = t.kind == 1 ? 2 : 1;
                std::swap(t.vertex[0], t.vertex[other]);
                std::swap(t.vnormal[0], t.vnormal[other]);
                n = {-n.x, -n.y, -n.z};
            }
        }
        int match = -1;
        // The search starts after the original normals, so a face never shares a corner normal's
        // entry, even an identical one. The first match wins and is kept as it is. Closeness does
        // not chain: with x values 0, 1.5e-7 and 3e-7 the second joins the first, but the third
        // becomes a new entry.
        for (std::size_t j = static_cast<std::size_t>(base); j < e.normals.size() && match < 0; ++j) {
            const Mpoint3& m = e.normals[j];
            if (std::fabs(m.x - n.x) < kSame && std::fabs(m.y - n.y) < kSame && std::fabs(m.z - n.z) < kSame)
                match = static_cast<int>(j);
        }
        if (match < 0) {
            match = static_cast<int>(e.normals.size());
            e.normals.push_back(n);
        }
        t.fnormal = match;
    }
    return e;
}

TriListTriangle triangle(int a, int b, int c, int kind = 0) {
    TriListTriangle t{};
    // One index serves for vertex and corner normal, which fits a shape that stores one normal per
    // vertex in the same order.
    t.vertex[0] = t.vnormal[0] = a;
    t.vertex[1] = t.vnormal[1] = b;
    t.vertex[2] = t.vnormal[2] = c;
    t.fnormal = -1;
    t.kind = kind;
    return t;
}

// A terrain of shared corners: flat stretches (many faces, one normal up to
// rounding), a ramp, faces wound both ways under upward corner normals so
// half of them turn over, and faces with no direction of their own.
Shape terrain() {
    Shape s;
    constexpr int n = 24;
    auto height = [](int i, int j) { return i < 8 ? 5.0 : i < 16 ? 5.0 + 0.37 * (i - 8) : 8.0 + 0.011 * i * j; };
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            // The row shift changes by 0.1, 0.1, -0.2 in turn, so the ramp's faces fall into two
            // directions instead of one.
            s.verts.push_back({i * 1.5 + 0.1 * (j % 3), j * 2.0, height(i, j)});
            s.normals.push_back({0, 0, 1});
        }
    auto at = [](int i, int j) { return j * n + i; };
    for (int j = 0; j + 1 < n; ++j)
        for (int i = 0; i + 1 < n; ++i) {
            // The first branch winds counterclockwise seen from above. Its computed normal points
            // down against the (0,0,1) corner normals, so these are the faces that turn over.
            const bool upward = (i + j) % 2 == 0;
            // Since 7i and i leave the same remainder by 3, kind 1 falls where i + j is a multiple
            // of 3. Among the turned faces both swaps therefore occur, kind 1 where i + j is a
            // multiple of 6.
            const int kind = (i * 7 + j) % 3 == 0 ? 1 : 0;
            if (upward) {
                s.tris.push_back(triangle(at(i, j), at(i + 1, j), at(i + 1, j + 1), kind));
                s.tris.push_back(triangle(at(i, j), at(i + 1, j + 1), at(i, j + 1), kind));
            } else {
                s.tris.push_back(triangle(at(i + 1, j), at(i, j), at(i + 1, j + 1), kind));
                s.tris.push_back(triangle(at(i + 1, j + 1), at(i, j), at(i, j + 1), kind));
            }
        }
    s.tris.push_back(triangle(0, 0, 5));                        // a repeated corner
    s.tris.push_back(triangle(0, 1, 2));                        // corners in a line
    TriListTriangle bare = triangle(3, 4, 5);                   // in a line, and no corner normal
    // Only the first corner is asked for a substitute, so this face ends with a zero normal
    // although its other two corners have one.
    bare.vnormal[0] = -1;
    s.tris.push_back(bare);
    TriListTriangle loose = triangle(at(9, 9), at(10, 9), at(10, 10));  // one corner normal missing
    // Two normals point away and the third is missing, so the face keeps its winding and its
    // downward normal.
    loose.vnormal[1] = -1;
    s.tris.push_back(loose);
    return s;
}

// A terrain whose list holds no normals yet: nothing to turn over.
Shape bareTerrain() {
    Shape s = terrain();
    s.normals.clear();
    for (TriListTriangle& t : s.tris)
        for (int& c : t.vnormal) c = -1;
    return s;
}

// Random arrows of either form, at z magnification 1 or 3.
Shape arrows(int form, double zMagnification, int count) {
    const VectorOptions savedOptions = vectorOptions;
    const double savedZm = vwView.zMagnification;
    // Starting from default options keeps the shape independent of whatever ran before.
    vectorOptions = VectorOptions{};
    vectorOptions.arrowForm = form;
    vectorOptions.arrowLength = 10.0;
    vectorOptions.headWidth = 30.0;
    vectorOptions.headLength = 25.0;
    vectorOptions.stemWidth = 4.0;
    vectorOptions.viewDirection[0] = 0.3;
    vectorOptions.viewDirection[1] = -0.4;
    vectorOptions.viewDirection[2] = 0.866;
    vwView.zMagnification = zMagnification;
    // The fixed seed repeats the same arrows on each run. Both 3D cases share it, so the magnified
    // one starts from the same vectors and positions as the other.
    std::mt19937 random(11 + form);
    std::uniform_real_distribution<double> any(-1.0, 1.0);
    std::vector<float> vectors;
    std::vector<double> positions;
    for (int i = 0; i < count; ++i) {
        // Every fifth arrow repeats an earlier one elsewhere: same faces.
        if (i % 5 == 4) {
            vectors.insert(vectors.end(), vectors.end() - 3, vectors.end());
        } else {
            vectors.insert(vectors.end(), {float(any(random)), float(any(random)), float(any(random))});
        }
        positions.insert(positions.end(), {any(random) * 1000, any(random) * 1000, any(random) * 100});
    }
    TriList* l = soInitTriList();
    ariCreateArrowTrilist(count, l, vectors.data(), positions.data());
    // The copy has to be taken before the list is freed.
    Shape s = shapeOf(l);
    soFreeTriList(&l);
    vectorOptions = savedOptions;
    vwView.zMagnification = savedZm;
    return s;
}

TEST(TriangleNormals, MatchTheOneByOneReference) {
    const struct {
        std::string name;
        std::function<Shape()> make;
    } cases[] = {
        {"terrain with corner normals", terrain},
        {"terrain without normals", bareTerrain},
        {"2D arrows", [] { return arrows(0, 1.0, 400); }},
        {"3D arrows", [] { return arrows(1, 1.0, 400); }},
        {"3D arrows, z magnified", [] { return arrows(1, 3.0, 250); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Shape shape = c.make();
        ASSERT_GT(shape.tris.size(), 64u);  // longer than any look-ahead
        const Expected want = reference(shape);
        TriList* list = shape.list();
        ASSERT_TRUE(isComputeTriangleNormals(list));
        // The counts are asserted, not just expected, because the loops below index the reference
        // by the list's own counts.
        ASSERT_EQ(list->nnormals, static_cast<int>(want.normals.size()));
        ASSERT_EQ(list->ntris, static_cast<int>(want.tris.size()));
        for (int i = 0; i < list->nnormals; ++i) {
            SCOPED_TRACE("normal " + std::to_string(i));
            // Exact equality, not a tolerance: keeping a later near-duplicate instead of the first
            // would differ in the last digits.
            EXPECT_EQ(list->normals[i].x, want.normals[i].x);
            EXPECT_EQ(list->normals[i].y, want.normals[i].y);
            EXPECT_EQ(list->normals[i].z, want.normals[i].z);
        }
        int turned = 0;
        for (int t = 0; t < list->ntris; ++t) {
            SCOPED_TRACE("triangle " + std::to_string(t));
            const TriListTriangle &got = list->tris[t], &w = want.tris[static_cast<std::size_t>(t)];
            EXPECT_EQ(got.fnormal, w.fnormal);
            for (int k = 0; k < 3; ++k) {
                EXPECT_EQ(got.vertex[k], w.vertex[k]);
                EXPECT_EQ(got.vnormal[k], w.vnormal[k]);
            }
            // Both swaps move corner 0, so a changed first vertex is enough to spot a turned face.
            if (got.vertex[0] != shape.tris[static_cast<std::size_t>(t)].vertex[0]) ++turned;
        }
        // The fixtures are only worth comparing when faces share normals;
        // the terrain also turns faces over.
        EXPECT_LT(list->nnormals - static_cast<int>(shape.normals.size()), list->ntris);
        if (c.name == "terrain with corner normals") {
            EXPECT_GT(turned, 0);
        }
        soFreeTriList(&list);
    }
}

TEST(TriangleNormals, NormalsAlreadyThereStayFirst) {
    // A second run appends its face normals after the first run's.
    const Shape shape = terrain();
    TriList* list = shape.list();
    ASSERT_TRUE(isComputeTriangleNormals(list));
    // Taken between the two runs, since the second changes the list in place. All normals of the
    // first run now count as already there, so the reference appends the face normals again
    // instead of reusing them.
    const Shape once = shapeOf(list);
    const Expected want = reference(once);
    ASSERT_TRUE(isComputeTriangleNormals(list));
    ASSERT_EQ(list->nnormals, static_cast<int>(want.normals.size()));
    for (int i = 0; i < list->nnormals; ++i) {
        EXPECT_EQ(list->normals[i].x, want.normals[i].x);
        EXPECT_EQ(list->normals[i].z, want.normals[i].z);
    }
    for (int t = 0; t < list->ntris; ++t) EXPECT_EQ(list->tris[t].fnormal, want.tris[static_cast<std::size_t>(t)].fnormal);
    soFreeTriList(&list);
}

}  // namespace
