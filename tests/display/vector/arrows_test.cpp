/*
 * Checks vector arrows from the geometry of a single arrow to the lines that reach the screen and
 * a DXF file. The arrow makers turn one position and vector into vertices and normals, the list
 * builder packs many arrows into one triangle list, a normals pass appends face normals to it, and
 * the drawing call outlines the result. These steps read the global vector options or the view, so
 * a test sets them before it builds or draws, and the fixture puts them back. Expected shapes are
 * worked out independently with small vector helpers, and drawn lines are counted through a
 * recording view.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "work/display/iso/triangle_normals.h"
#include "work/display/vector/arrows.h"
#include "ui/display/vector/arrows_ui.h"
#include "data/display/vector_options.h"
#include "foundation/geom2d.h"
#include "toolkit/drawing/dxf_color.h"
#include "ui/media/dxf_export.h"
#include "foundation/trilist.h"
#include "render/view_fixture.h"
#include "support/scratch.h"

namespace {

struct V3 {
    double x, y, z;
};
V3 sub(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
double dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
double norm(V3 a) { return std::sqrt(dot(a, a)); }
V3 cross(V3 a, V3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
// Divides by the length without a test, so the vector must not be zero.
V3 unit(V3 a) {
    const double n = norm(a);
    return {a.x / n, a.y / n, a.z / n};
}

// Options and view of each test, put back afterwards.
class ArrowTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedOptions_ = vectorOptions;
        savedZm_ = vwView.zMagnification;
        // Starts from the defaults, so thinning, scaling and colouring by magnitude are off unless
        // a test turns them on, and the form is the flat one. The length is in model units; the
        // three sizes after it are percentages of that length.
        vectorOptions = VectorOptions{};
        vectorOptions.arrowLength = 10.0;
        vectorOptions.headWidth = 30.0;
        vectorOptions.headLength = 25.0;
        vectorOptions.stemWidth = 4.0;
        vwView.zMagnification = 1.0;
    }
    void TearDown() override {
        vectorOptions = savedOptions_;
        vwView.zMagnification = savedZm_;
    }
    static void setView(V3 d) {
        vectorOptions.viewDirection[0] = d.x;
        vectorOptions.viewDirection[1] = d.y;
        vectorOptions.viewDirection[2] = d.z;
    }

private:
    VectorOptions savedOptions_;
    double savedZm_ = 1.0;
    // The geometry's degenerate-normal test reads the scene's tolerance,
    // which drawing a scene earlier in the run may have widened.
    GmToleranceScope tolerance_{1e-9};
};

// Vertex k of an arrow as an offset from P with the z rule undone.
V3 offset(const double* vertices, int k, V3 p, double zm) {
    // The makers divide the z offset by the magnification so that the arrow keeps its shape on
    // screen. With a magnification of 5 a true offset of 10 is stored as 2, and the product gives
    // 10 again.
    return {vertices[3 * k] - p.x, vertices[3 * k + 1] - p.y, (vertices[3 * k + 2] - p.z) * zm};
}

// Checks lengths and right angles rather than coordinates, so the expectations hold for whatever
// vector and view a trial draws.
TEST_F(ArrowTest, GeometryKeepsItsShapeForRandomVectorsViewsAndZMagnification) {
    // The fixed seed repeats the same trials from run to run, so a failing trial number can be
    // looked up again.
    std::mt19937 random(12345);
    std::uniform_real_distribution<double> any(-1.0, 1.0);
    const VectorOptions& o = vectorOptions;
    // Half widths, hence 0.005: with length 10 the head reaches 1.5 and the stem 0.2 to either
    // side of the axis. The head starts at (100 - 25) percent of the length, 7.5 from the tail.
    const double length = o.arrowLength, hw = o.headWidth * length * 0.005, sw = o.stemWidth * length * 0.005;
    const double stem = (100.0 - o.headLength) * length * 0.01;
    for (double zm : {1.0, 5.0}) {
        vwView.zMagnification = zm;
        for (int trial = 0; trial < 200; ++trial) {
            const V3 p{any(random) * 100, any(random) * 100, any(random) * 100};
            const float v[3] = {float(any(random) * 5), float(any(random) * 5), float(any(random) * 5)};
            V3 d = unit({any(random), any(random), any(random)});
            // Seen nearly edge-on, the flat stem shrinks towards no width, because its width
            // follows the view's z part. Such views are tilted up before they are used.
            if (std::fabs(d.z) < 0.1) d = unit({d.x, d.y, 0.5});
            setView(d);
            const double pos[3] = {p.x, p.y, p.z};
            // Room for the eleven vertices of the 3D form, three numbers each; the flat form fills
            // seven of them.
            double verts[33], normals[33];
            SCOPED_TRACE(testing::Message() << "zm " << zm << " trial " << trial);

            // 2D form: flat, the stem as wide as the view's vertical part allows.
            ASSERT_TRUE(ariMake2DArrow(pos, v, verts, normals));
            // The flat form ignores the vector's z, so its axis is the horizontal part alone.
            const V3 u2 = unit({v[0], v[1], 0.0});
            // Vertex 1 is the tip, at the full arrow length from the position.
            EXPECT_NEAR(norm(offset(verts, 1, p, zm)), length, 1e-9);
            // Vertex 0 is one side of the stem at the tail. It stands at right angles to the axis,
            // and a view with a z part of 0.5 halves its offset from 0.2 to 0.1.
            const V3 w2 = offset(verts, 0, p, zm);
            EXPECT_NEAR(norm(w2), std::fabs(d.z) * sw, 1e-9);
            EXPECT_NEAR(w2.z, 0.0, 1e-12);
            EXPECT_NEAR(dot(w2, u2), 0.0, 1e-9);
            // Vertex 2 is a corner of the head, measured from the point on the axis where the head
            // starts.
            const V3 h2 = sub(offset(verts, 2, p, zm), {u2.x * stem, u2.y * stem, 0.0});
            EXPECT_NEAR(norm(h2), hw, 1e-9);
            EXPECT_NEAR(dot(h2, u2), 0.0, 1e-9);
            for (int k = 0; k < 7; ++k) EXPECT_NEAR(verts[3 * k + 2], p.z, 1e-9) << "vertex " << k;

            // 3D form: a six-point rim around the axis, a stem turned to the viewer.
            ASSERT_TRUE(ariMake3DArrow(pos, v, verts, normals));
            const V3 u = unit({v[0], v[1], v[2]});
            EXPECT_NEAR(norm(offset(verts, 1, p, zm)), length, 1e-9);
            // The stem lies across both the axis and the view, so its width shows in full to the
            // viewer. Its offset shrinks with the sine of the angle between the two, which is the
            // length of the cross product of unit vectors.
            const V3 w = offset(verts, 0, p, zm);
            EXPECT_NEAR(norm(w), norm(cross(u, d)) * sw, 1e-9);
            EXPECT_NEAR(dot(w, u), 0.0, 1e-9);
            EXPECT_NEAR(dot(w, d), 0.0, 1e-9);
            const V3 h{u.x * stem, u.y * stem, u.z * stem};
            for (int k = 2; k <= 7; ++k) {
                const V3 r = sub(offset(verts, k, p, zm), h);
                // The rim closes on itself: after vertex 7 comes vertex 2.
                const V3 next = sub(offset(verts, k == 7 ? 2 : k + 1, p, zm), h);
                EXPECT_NEAR(norm(r), hw, 1e-9) << "rim " << k;
                EXPECT_NEAR(dot(r, u), 0.0, 1e-9) << "rim " << k;
                // Two radii of 1.5 at 60 degrees have the dot product 1.5 * 1.5 * 0.5 = 1.125.
                EXPECT_NEAR(dot(r, next), hw * hw * 0.5, 1e-9) << "60 degrees from rim " << k;
            }
            // Both ends of the stem are the same width apart.
            EXPECT_NEAR(norm(sub(offset(verts, 8, p, zm), offset(verts, 0, p, zm))), 2 * norm(w), 1e-9);
        }
    }
}

TEST_F(ArrowTest, VectorsThatGiveNoArrow) {
    setView({0.0, 0.0, 1.0});
    const double p[3] = {0, 0, 0};
    double verts[33], normals[33];
    struct Case {
        const char* what;
        float v[3];
        bool varyLength;
        double ratio;
        bool made2D, made3D;
    } cases[] = {
        {"zero vector", {0, 0, 0}, false, 1.0, false, false},
        {"vertical vector", {0, 0, 3}, false, 1.0, false, true},
        {"scaled below one unit", {0.5, 0, 0}, true, 1.0, true, false},
        {"scaled to one unit", {1.0, 0, 0}, true, 1.0, true, true},
        {"below 1e-20", {1e-21f, 0, 0}, false, 1.0, false, false},
    };
    for (const Case& c : cases) {
        // Set for every case, since the options would otherwise carry over from the case before.
        vectorOptions.varyLengthWithMagnitude = c.varyLength;
        vectorOptions.lengthRatio = c.ratio;
        EXPECT_EQ(ariMake2DArrow(p, c.v, verts, normals) != 0, c.made2D) << c.what;
        EXPECT_EQ(ariMake3DArrow(p, c.v, verts, normals) != 0, c.made3D) << c.what;
    }
}

// The vector is five times the view direction, so their cross product is zero and gives no
// direction across both. The stem then takes the view's components in turned order: (0.6, 0.8, 0)
// times 0.2 is an offset of (0.12, 0.16, 0).
TEST_F(ArrowTest, AVectorAlongTheViewUsesTheFallbackStemOffset) {
    const V3 d{0.0, 0.6, 0.8};
    setView(d);
    const double p[3] = {1, 2, 3};
    const float v[3] = {0.0f, 3.0f, 4.0f};
    double verts[33], normals[33];
    ASSERT_TRUE(ariMake3DArrow(p, v, verts, normals));
    const double sw = vectorOptions.stemWidth * vectorOptions.arrowLength * 0.005;
    // (D.y, D.z, D.x) scaled by the stem factor.
    EXPECT_NEAR(verts[0] - p[0], d.y * sw, 1e-12);
    EXPECT_NEAR(verts[1] - p[1], d.z * sw, 1e-12);
    EXPECT_NEAR(verts[2] - p[2], d.x * sw, 1e-12);
}

TEST_F(ArrowTest, ListsHoldTheTableOfTrianglesKindsNormalsAndMagnitudes) {
    setView({0.0, 0.0, 1.0});
    const float vectors[6] = {3, 4, 12, 0, 2, 0};
    const double positions[6] = {0, 0, 0, 10, 10, 0};
    struct Form {
        int form, verts, tris;
        // Each row holds three vertices and the kind: 1 for the two stem triangles, 0 for the
        // head. The 3D head is six faces that run from the tip, vertex 1, round the rim.
        std::vector<std::array<int, 4>> table;
        // The first vector is (3, 4, 12): the flat form measures 3 and 4 only and gives 5, the 3D
        // form takes all three and gives 13. The second vector has no z and gives 2 in both.
        double magnitude0;
    } forms[] = {
        {0, 7, 3, {{0, 4, 5, 1}, {5, 6, 0, 1}, {1, 3, 2, 0}}, 5.0},
        {1, 11, 8, {{0, 8, 9, 1}, {9, 10, 0, 1}, {1, 3, 2, 0}, {1, 4, 3, 0}, {1, 5, 4, 0}, {1, 6, 5, 0}, {1, 7, 6, 0}, {1, 2, 7, 0}}, 13.0},
    };
    for (const Form& f : forms) {
        vectorOptions.arrowForm = f.form;
        TriList* list = soInitTriList();
        ASSERT_TRUE(ariCreateArrowTrilist(2, list, vectors, positions));
        ASSERT_EQ(list->nverts, 2 * f.verts);
        ASSERT_EQ(list->ntris, 2 * f.tris);
        EXPECT_EQ(list->nnormals, list->nverts);
        // The list itself tells its form, which drawing relies on when the option has changed
        // since.
        EXPECT_EQ(arArrowFormOf(list), f.form);
        for (int a = 0; a < 2; ++a)
            for (int k = 0; k < f.tris; ++k) {
                const TriListTriangle& t = list->tris[a * f.tris + k];
                // Vertex numbers count through the whole list, so the first triangle of the second
                // flat arrow is 7, 11, 12.
                const int b = a * f.verts;
                EXPECT_EQ(t.vertex[0], b + f.table[k][0]);
                EXPECT_EQ(t.vertex[1], b + f.table[k][1]);
                EXPECT_EQ(t.vertex[2], b + f.table[k][2]);
                EXPECT_EQ(t.kind, f.table[k][3]);
                // Vertices and their normals run in parallel, so one index serves both until face
                // normals are appended.
                for (int j = 0; j < 3; ++j) EXPECT_EQ(t.vnormal[j], t.vertex[j]);
            }
        for (int k = 0; k < f.verts; ++k) {
            // Every vertex of an arrow carries that arrow's magnitude.
            EXPECT_DOUBLE_EQ(list->vertScalars[k], f.magnitude0);
            EXPECT_DOUBLE_EQ(list->vertScalars[f.verts + k], 2.0);
        }
        // Face normals follow the vertex normals; every face gets one.
        ASSERT_TRUE(isComputeTriangleNormals(list));
        EXPECT_GT(list->nnormals, list->nverts);
        for (int t = 0; t < list->ntris; ++t) {
            EXPECT_GE(list->tris[t].fnormal, list->nverts);
            EXPECT_LT(list->tris[t].fnormal, list->nnormals);
        }
        soFreeTriList(&list);
    }
}

// With every third item shown, items 0, 3 and 6 have their turn. Were unmade arrows left out of
// the count, the zero vector at item 3 would shift the choice to a later item.
TEST_F(ArrowTest, ThinningCountsEveryGatheredItemMadeOrNot) {
    setView({0.0, 0.0, 1.0});
    vectorOptions.displayEveryNth = 1;
    vectorOptions.nthValue = 3;
    // Seven items; item 3 is a zero vector and still takes its turn.
    std::vector<float> vectors;
    std::vector<double> positions;
    for (int i = 0; i < 7; ++i) {
        // Item i has magnitude i + 1, so the scalar of a vertex tells which item made it.
        const float x = i == 3 ? 0.0f : float(i + 1);
        vectors.insert(vectors.end(), {x, 0.0f, 0.0f});
        positions.insert(positions.end(), {double(i), 0.0, 0.0});
    }
    TriList* list = soInitTriList();
    ASSERT_TRUE(ariCreateArrowTrilist(7, list, vectors.data(), positions.data()));
    ASSERT_EQ(list->nverts, 14);  // items 0 and 6; item 3 made nothing
    EXPECT_DOUBLE_EQ(list->vertScalars[0], 1.0);
    EXPECT_DOUBLE_EQ(list->vertScalars[7], 7.0);
    EXPECT_EQ(list->ntris, 6);
    soFreeTriList(&list);

    // Element 9 is the x of item 3. Now that item gives an arrow too, and the three have
    // magnitudes 1, 4 and 7.
    vectors[9] = 4.0f;
    list = soInitTriList();
    ASSERT_TRUE(ariCreateArrowTrilist(7, list, vectors.data(), positions.data()));
    ASSERT_EQ(list->nverts, 21);
    EXPECT_DOUBLE_EQ(list->vertScalars[0], 1.0);
    EXPECT_DOUBLE_EQ(list->vertScalars[7], 4.0);
    EXPECT_DOUBLE_EQ(list->vertScalars[14], 7.0);
    soFreeTriList(&list);
}

TEST_F(ArrowTest, TriangleNormalsTurnOverFacesThatLookAwayFromTheirCorners) {
    EXPECT_FALSE(isComputeTriangleNormals(nullptr));
    TriList* empty = soInitTriList();
    EXPECT_FALSE(isComputeTriangleNormals(empty));
    soFreeTriList(&empty);

    // Two triangles in the plane z = 0 whose face, by the corner order,
    // looks down while every corner normal points up: the first (kind 0)
    // swaps its first two corners, the second (kind 1) its first and third.
    TriList* list = soInitTriList();
    list->verts = static_cast<Mpoint3*>(std::malloc(sizeof(Mpoint3) * 3));
    list->normals = static_cast<Mpoint3*>(std::malloc(sizeof(Mpoint3) * 3));
    // Zeroed, so the first triangle has kind 0 and only the second needs its kind set.
    list->tris = static_cast<TriListTriangle*>(std::calloc(2, sizeof(TriListTriangle)));
    // Seen from above, the corners run counter-clockwise, which the routine takes as facing down.
    // After the swap they run clockwise and the face agrees with its corner normals.
    list->verts[0] = {0, 0, 0};
    list->verts[1] = {1, 0, 0};
    list->verts[2] = {0, 1, 0};
    for (int i = 0; i < 3; ++i) list->normals[i] = {0, 0, 1};
    list->nverts = list->nnormals = 3;
    list->ntris = 2;
    for (int t = 0; t < 2; ++t) {
        list->tris[t].vertex[0] = list->tris[t].vnormal[0] = 0;
        list->tris[t].vertex[1] = list->tris[t].vnormal[1] = 1;
        list->tris[t].vertex[2] = list->tris[t].vnormal[2] = 2;
    }
    list->tris[1].kind = 1;
    ASSERT_TRUE(isComputeTriangleNormals(list));
    EXPECT_EQ(list->tris[0].vertex[0], 1);
    EXPECT_EQ(list->tris[0].vertex[1], 0);
    // The normal indices move with the corners, or each corner would be left with its neighbour's
    // normal.
    EXPECT_EQ(list->tris[0].vnormal[0], 1);
    // The diagonal of a stem lies between the third and first corner of its triangles, as in {0,
    // 4, 5} and {5, 6, 0}. Exchanging those two turns the face over and keeps the diagonal in that
    // place, where the outline leaves it open.
    EXPECT_EQ(list->tris[1].vertex[0], 2);
    EXPECT_EQ(list->tris[1].vertex[2], 0);
    ASSERT_EQ(list->nnormals, 4);  // both share the one face normal
    EXPECT_EQ(list->tris[0].fnormal, 3);
    EXPECT_EQ(list->tris[1].fnormal, 3);
    EXPECT_NEAR(list->normals[3].z, 1.0, 1e-12);
    soFreeTriList(&list);
}

// ---- Drawing ---------------------------------------------------------------------------------

class ArrowDrawTest : public ArrowTest {
protected:
    // Takes three numbers per vector and sets the arrows 20 apart along x. The form stays set in
    // the global options afterwards, and the caller frees the list. The check inside is an EXPECT
    // because an ASSERT cannot be used in a function that returns a value.
    TriList* build(int form, std::vector<float> vectors) {
        vectorOptions.arrowForm = form;
        std::vector<double> positions;
        for (std::size_t i = 0; i < vectors.size() / 3; ++i) positions.insert(positions.end(), {double(i) * 20, 0, 0});
        TriList* list = soInitTriList();
        EXPECT_TRUE(ariCreateArrowTrilist(int(vectors.size() / 3), list, vectors.data(), positions.data()));
        return list;
    }
};

TEST_F(ArrowDrawTest, OutlinesLeaveTheStemDiagonalOpenInBothForms) {
    RenderView view(0, 90, 1, {-50, 150, -50, 100});
    setView({0, 0, 1});
    struct Case {
        int form;
        // A flat arrow has 2 * 2 + 3 = 7 lines, a 3D one 2 * 2 + 6 * 3 = 22.
        int linesPerArrow;  // two open stem halves, the rest closed
    } cases[] = {{0, 2 * 2 + 1 * 3}, {1, 2 * 2 + 6 * 3}};
    for (const Case& c : cases) {
        TriList* list = build(c.form, {3, 4, 0, 1, 1, 1});
        view.recorder.clear();
        arDrawArrows(list, 7);
        EXPECT_EQ(view.recorder.count("line"), 2 * c.linesPerArrow) << "form " << c.form;
        // One colour call serves the whole list, not one for each arrow.
        ASSERT_EQ(view.recorder.only("color").size(), 1u);
        EXPECT_EQ(view.recorder.only("color")[0].n, 7);
        EXPECT_EQ(view.recorder.count("ramp"), 0);
        // -1 keeps the current colour.
        view.recorder.clear();
        arDrawArrows(list, -1);
        EXPECT_EQ(view.recorder.count("color"), 0);
        soFreeTriList(&list);
    }
    view.recorder.clear();
    arDrawArrows(nullptr, 3);
    EXPECT_TRUE(view.recorder.calls.empty());
}

TEST_F(ArrowDrawTest, ColourByMagnitudeGivesOneRampFractionPerArrow) {
    RenderView view(0, 90, 1, {-50, 150, -50, 100});
    setView({0, 0, 1});
    vectorOptions.varyColorWithMagnitude = 1;
    vectorOptions.useSpecifiedRange = 1;
    struct Case {
        double min, max;
        std::vector<double> fractions;
    } cases[] = {
        {0.0, 10.0, {0.5, 1.0}},  // 13 lies above the range: clamped
        {2.0, 2.0, {1.0, 1.0}},   // equal bounds: the top of the ramp
    };
    for (int form : {0, 1}) {
        for (const Case& c : cases) {
            vectorOptions.rangeMin = c.min;
            vectorOptions.rangeMax = c.max;
            // Magnitudes 5 and 13; the zero vector gives no arrow.
            TriList* list = build(form, {3, 4, 0, 5, 12, 0, 0, 0, 0});
            view.recorder.clear();
            arDrawArrows(list, 7);
            const auto ramps = view.recorder.only("ramp");
            ASSERT_EQ(ramps.size(), 2u) << "form " << form;
            EXPECT_DOUBLE_EQ(ramps[0].a, c.fractions[0]);
            EXPECT_DOUBLE_EQ(ramps[1].a, c.fractions[1]);
            // The colour passed in, 7, is not used while magnitudes choose the colours.
            EXPECT_EQ(view.recorder.count("color"), 0);
            soFreeTriList(&list);
        }
    }
}

TEST_F(ArrowDrawTest, EachListIsDrawnInTheFormItWasBuiltWith) {
    RenderView view(0, 90, 1, {-50, 150, -50, 100});
    setView({0, 0, 1});
    vectorOptions.varyColorWithMagnitude = 1;
    vectorOptions.useSpecifiedRange = 1;
    vectorOptions.rangeMin = 0;
    vectorOptions.rangeMax = 20;
    TriList* flat = build(0, {3, 4, 0, 6, 8, 0, 9, 12, 0});
    // Drawing must now go by the list. A flat arrow has 7 vertices and 3 triangles against 11 and
    // 8, so stepping through this list by the option would mix up the arrows.
    vectorOptions.arrowForm = 1;  // the form changed after the build
    view.recorder.clear();
    arDrawArrows(flat, 1);
    const auto ramps = view.recorder.only("ramp");
    ASSERT_EQ(ramps.size(), 3u);
    // Magnitudes 5, 10 and 15 over the range 0..20.
    EXPECT_DOUBLE_EQ(ramps[0].a, 0.25);
    EXPECT_DOUBLE_EQ(ramps[1].a, 0.5);
    EXPECT_DOUBLE_EQ(ramps[2].a, 0.75);
    EXPECT_EQ(view.recorder.count("line"), 3 * 7);
    soFreeTriList(&flat);
}

TEST_F(ArrowDrawTest, ADxfExportGetsALineForEveryEdgeDrawnInBothForms) {
    RenderView view(0, 90, 1, {-50, 150, -50, 100});
    setView({0, 0, 1});
    zuvtest::ScratchDir dir;
    for (int form : {0, 1}) {
        const std::string path = dir.file(form ? "solid.dxf" : "flat.dxf");
        ASSERT_EQ(dxiOpenExport(path.c_str()), 1);
        // While this flag is set, drawing also writes to the open export. It is cleared before the
        // export is ended, and the file is read only after that, when it is complete.
        dxExporting = 1;
        TriList* list = build(form, {3, 4, 0});
        view.recorder.clear();
        arDrawArrows(list, 2);
        dxExporting = 0;
        dxEndExport();
        std::string text;
        if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
            char buffer[4096];
            for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) text.append(buffer, n);
            std::fclose(f);
        }
        int lines = 0;
        // Counts LINE only where it fills a whole line of text, ended either way, so a longer word
        // that begins with it is passed over.
        for (std::size_t at = 0; (at = text.find("\nLINE", at)) != std::string::npos; ++at)
            if (text.compare(at + 5, 1, "\n") == 0 || text.compare(at + 5, 2, "\r\n") == 0) ++lines;
        EXPECT_EQ(lines, view.recorder.count("line")) << "form " << form;
        // Keeps the comparison above from passing with nothing drawn and nothing written.
        EXPECT_GT(lines, 0);
        soFreeTriList(&list);
    }
}

}  // namespace
