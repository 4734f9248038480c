// Drawings written by an independent DXF library, as R12 and as R2000, read
// by our reader and compared with what that library computes: counts per
// kind and layer, layer colours and flags, object axes, and the world
// points of the lines that inserts place.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "dxf_fixture.h"
#include "render/draw_recorder.h"
#include "foundation/trilist.h"
#include "ui/map/dxf/dxf_trilists.h"
#include "support/tool_run.h"

using namespace zuvtest;

namespace {

// The script takes the DXF version and the file path, saves the drawing, then reads it back from
// disk, so what it prints describes the stored file. It prints one record a line: "layer",
// "count", "axes" or "line", then the values, which parse() below splits on white space. explode()
// calls itself for an insert found inside an insert, so the lines of INNER within OUTER come out
// in world coordinates too. Colours are printed as absolute values, because DXF marks a layer that
// is off by a negative colour.
const char* const kWriter = R"(
import sys, math, random, ezdxf
from ezdxf.math import OCS, Vec3
version, path = sys.argv[1], sys.argv[2]
doc = ezdxf.new(version)
doc.layers.add("WALLS", color=1, linetype="DASHED")
doc.layers.add("GREEN", color=3)
doc.layers.add("ICE", color=5).freeze()
inner = doc.blocks.new("INNER", base_point=(1, 1, 0))
inner.add_line((1, 1, 0), (3, 1, 0), dxfattribs={"layer": "WALLS", "color": 0})
inner.add_line((1, 1, 0), (1, 2, 0), dxfattribs={"layer": "WALLS", "color": 2})
outer = doc.blocks.new("OUTER", base_point=(0, 0, 0))
outer.add_line((0, 0, 0), (1, 0, 0), dxfattribs={"layer": "GREEN"})
outer.add_blockref("INNER", (5, 5, 0), dxfattribs={"xscale": 2, "yscale": 3, "rotation": 30})
msp = doc.modelspace()
msp.add_blockref("INNER", (10, 0, 0), dxfattribs={"xscale": 2, "yscale": 2, "rotation": 90, "layer": "GREEN"})
msp.add_blockref("OUTER", (20, 20, 0), dxfattribs={"layer": "GREEN", "xscale": 2, "yscale": 2, "rotation": 45})
random.seed(4)
extrusions = [(0, 0, 1), (0, 0, -1), (0.6, 0, 0.8)]
for i in range(3):
    v = Vec3(random.uniform(-1, 1), random.uniform(-1, 1), random.uniform(-1, 1)).normalize()
    extrusions.append((v.x, v.y, v.z))
for i, e in enumerate(extrusions):
    msp.add_circle((i, 0, 0), 1, dxfattribs={"layer": "WALLS", "extrusion": e})
    msp.add_arc((i, 1, 0), 1, 10, 80, dxfattribs={"layer": "GREEN", "extrusion": e})
for flags, pts in [(1, [(0, 0, 0, 0, 0, 0.5), (1, 0, 0, 0, 0, -1), (1, 1, 0, 0, 0, 0)]),
                   (0, [(0, 5, 0, 0, 0, 1), (2, 5, 0, 0, 0, 0)])]:
    p = msp.add_polyline2d([], dxfattribs={"layer": "WALLS"})
    p.append_formatted_vertices(pts, format="xyseb")
    if flags & 1: p.close(True)
msp.add_polyline3d([(0, 0, 0), (1, 2, 3), (4, 5, 6)], dxfattribs={"layer": "ICE"})
mesh = msp.add_polymesh((3, 4), dxfattribs={"layer": "GREEN"})
for m in range(3):
    for n in range(4):
        mesh.set_mesh_vertex((m, n), (m, n, m * n))
mesh.close(True, False)
msp.add_3dface([(0, 0, 0), (1, 0, 0), (1, 1, 1), (0, 1, 1)], dxfattribs={"layer": "GREEN", "invisible": 5})
msp.add_text("Hello", dxfattribs={"layer": "WALLS", "height": 2, "insert": (3, 4), "rotation": 15})
msp.add_point((7, 8, 9), dxfattribs={"layer": "ICE"})
msp.add_solid([(0, 0), (1, 0), (0, 1)], dxfattribs={"layer": "GREEN"})
msp.add_trace([(0, 0), (1, 0), (0, 1), (1, 1)], dxfattribs={"layer": "GREEN"})
doc.saveas(path)

doc = ezdxf.readfile(path)
for layer in doc.layers:
    print("layer", layer.dxf.name, abs(layer.dxf.color), layer.dxf.flags)
counts = {}
for e in doc.modelspace():
    key = (e.dxftype(), e.dxf.layer)
    counts[key] = counts.get(key, 0) + 1
for (kind, layer), n in sorted(counts.items()):
    print("count", kind, layer, n)
for e in extrusions:
    ocs = OCS(e)
    print("axes", *e, *ocs.ux, *ocs.uy)
def explode(ref):
    for v in ref.virtual_entities():
        if v.dxftype() == "LINE":
            print("line", *v.dxf.start, *v.dxf.end)
        elif v.dxftype() == "INSERT":
            explode(v)
for ref in doc.modelspace().query("INSERT"):
    explode(ref)
)";

// What the script printed, kept in the shape the test compares: maps for what is looked up by
// name, plain rows of numbers for geometry.
struct Expected {
    // Layer name to its colour and its flag bits, in that order.
    std::map<std::string, std::pair<int, int>> layers;
    std::map<std::string, int> counts;  // "KIND LAYER"
    // A row of axes is nine numbers: the extrusion at 0 to 2, the x axis at 3 to 5, the y axis at
    // 6 to 8. A row of lines is six: the start, then the end.
    std::vector<std::vector<double>> axes, lines;
};

// Sorts the script's output by the first word of a line and passes over lines with any other first
// word. Fields are taken with >>, so layer names in the script must hold no blanks; a name of two
// words would shift the numbers after it.
Expected parse(const std::string& out) {
    Expected e;
    std::istringstream in(out);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream l(line);
        std::string what;
        l >> what;
        if (what == "layer") {
            std::string name;
            int color, flags;
            l >> name >> color >> flags;
            e.layers[name] = {color, flags};
        } else if (what == "count") {
            std::string kind, layer;
            int n;
            l >> kind >> layer >> n;
            // The same "KIND LAYER" key that the count lambda of the test builds, so the two maps
            // can be compared whole.
            e.counts[kind + " " + layer] = n;
        } else if (what == "axes" || what == "line") {
            // Takes numbers until one fails to parse, which at the end of the line leaves nine for
            // axes and six for a line.
            std::vector<double> v;
            double d;
            while (l >> d) v.push_back(d);
            (what == "axes" ? e.axes : e.lines).push_back(v);
        }
    }
    return e;
}

// The parameter is the version name handed to ezdxf.new(), and it also becomes part of the file's
// name.
class DxfEzdxfTest : public DxfTest, public ::testing::WithParamInterface<const char*> {};

// The library writes the file and states what it holds; our reader then reads the same file into
// dxfDrawing and dxfLayers, and the checks below walk those global records. The order matters:
// nothing of ours can be compared before dxReadDXFFile has succeeded.
TEST_P(DxfEzdxfTest, OurReadingAgreesWithTheLibrarys) {
    // Without the Python module there is nothing to compare with, so the body ends here.
    if (!requirePythonModule("ezdxf", "python3-ezdxf")) return;
    DrawRecorder recorder;  // a palette for the colour mapping
    // Writing an empty file is a way to get a path inside the test's own directory, which TearDown
    // removes; the script then saves over it.
    const std::string path = write("", std::string("ez_") + GetParam() + ".dxf");
    // With -c Python puts "-c" itself in sys.argv[0], so the version arrives as sys.argv[1] and
    // the path as sys.argv[2].
    const ToolRun run = runToolArgv({kPython, "-c", kWriter, GetParam(), path}, "/tmp");
    // A script that failed may have printed only some of its records, so the test stops with the
    // script's error text before parsing them.
    ASSERT_EQ(run.status, 0) << run.errors;
    const Expected ex = parse(run.output);
    // A failed read need not have shown a message, hence the test for an empty list before the
    // first one is taken.
    ASSERT_TRUE(dxReadDXFFile(path.c_str())) << (messages().empty() ? "" : messages()[0].text);

    // Layers: colour and flags of every named layer.
    for (const auto& [name, cf] : ex.layers) {
        SCOPED_TRACE(name);
        const DxfLayer* found = nullptr;
        for (int i = 0; i < dxfLayerCount; ++i)
            if (name == dxfLayers[i].name) found = &dxfLayers[i];
        // Must end the test when the layer is missing, since the next lines read through the
        // pointer.
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->color, cf.first);
        // Only bit 1, frozen, is compared; ICE is the layer the script freezes. Differences in the
        // other flag bits do not matter here.
        EXPECT_EQ(found->flags & 1, cf.second & 1);
    }
    // Counts per kind and layer of the model space.
    std::map<std::string, int> ours;
    // Works on any record list that has next and layer. An empty list adds no key, just as the
    // script counts only kinds it met, so absent kinds agree without zero entries.
    auto count = [&](const char* kind, auto* r) {
        for (; r; r = r->next) ++ours[std::string(kind) + " " + dxfLayers[r->layer].name];
    };
    count("CIRCLE", dxfDrawing->circles);
    count("ARC", dxfDrawing->arcs);
    // The script draws lines only inside blocks, so no LINE key is expected. A block's line that
    // ended up in the drawing's own list would add one and break the comparison.
    count("LINE", dxfDrawing->lines);
    count("POINT", dxfDrawing->points);
    count("TEXT", dxfDrawing->texts);
    count("INSERT", dxfDrawing->inserts);
    // All polyline forms share this list and count as POLYLINE: two flat ones on WALLS, the 3D one
    // on ICE and the mesh on GREEN.
    count("POLYLINE", dxfDrawing->polylines);
    count("3DFACE", dxfDrawing->faces);
    count("SOLID", dxfDrawing->solids);
    count("TRACE", dxfDrawing->traces);
    // Comparing whole maps catches an entity missing on either side as well as one filed under the
    // wrong layer.
    EXPECT_EQ(ours, ex.counts);
    // Polylines: the closed one with its bulges, the mesh closed in M.
    int meshes = 0;
    // Bit 16 marks a polygon mesh and bit 1 a closed polyline, so the mesh closed in M but not in
    // N must carry 16 + 1 = 17. Its 3 by 4 grid must also own 12 vertex records.
    for (const DxfPolyline* p = dxfDrawing->polylines; p; p = p->next)
        if (p->flags & 16) {
            ++meshes;
            EXPECT_EQ(p->flags, 17);
            EXPECT_EQ(p->mCount * p->nCount, dxfCount(p->vertices));
        }
    // Guards the loop above, which would pass without checking anything if no polyline had the
    // mesh bit.
    EXPECT_EQ(meshes, 1);
    // The script's "invisible" value must arrive unchanged: 5 is 1 + 4, the bits of the first and
    // the third edge.
    EXPECT_EQ(dxfDrawing->faces->edgeFlags, 5);
    // Object axes.
    ASSERT_EQ(ex.axes.size(), 6u);
    // Six extrusions were printed, three fixed and three random from a fixed seed. For (0.6, 0,
    // 0.8) the arbitrary axis rule gives x = (0, 1, 0) and y = (-0.8, 0, 0.6). For (0, 0, -1),
    // which is close to the world Z axis, it takes its other branch and gives x = (-1, 0, 0) and y
    // = (0, 1, 0).
    for (const auto& a : ex.axes) {
        double x[3], y[3];
        // Only the first three numbers of the row are the input; the other six are the library's
        // answer.
        dxComputeArbitraryAxes(a.data(), x, y);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(x[i], a[3 + i], 1e-9);
            EXPECT_NEAR(y[i], a[6 + i], 1e-9);
        }
    }
    // Lines placed by inserts: our segment lists hold their world points.
    // The frozen layer keeps nothing of ours there; the library's lines are
    // all on shown layers.
    TriList* surfaces[20];
    TriList* segments[20];
    // A count above zero is required, because the search below needs lists to look through.
    ASSERT_GT(dxCreateTrilists(surfaces, segments), 0);
    std::vector<std::vector<double>> segs;
    for (TriList* l : segments)
        for (int t = 0; t < l->ntris; ++t) {
            // A segment is stored as a triangle record whose first two vertex indexes name its
            // ends; the third is not used here.
            const Mpoint3& a = l->verts[l->tris[t].vertex[0]];
            const Mpoint3& b = l->verts[l->tris[t].vertex[1]];
            segs.push_back({a.x, a.y, a.z, b.x, b.y, b.z});
        }
    // The coordinates were copied into segs first, because the references taken in the loop point
    // into the lists freed here.
    dxFreeTrilists(surfaces, segments);
    // INNER placed directly gives two lines. OUTER gives its own line and the two of the INNER
    // inside it, which makes five.
    ASSERT_EQ(ex.lines.size(), 5u);
    // Our lists may hold other segments too, so each wanted line is searched for among them. For
    // INNER at (10, 0), scale 2 and rotation 90, the line (1, 1) to (3, 1) loses the base point
    // (1, 1), grows to length 4, turns upward and must run from (10, 0) to (10, 4).
    for (const auto& want : ex.lines) {
        const bool found = std::any_of(segs.begin(), segs.end(), [&](const std::vector<double>& s) {
            // Start is compared with start and end with end, so a segment stored the other way
            // round does not count as found.
            for (int i = 0; i < 6; ++i)
                if (std::fabs(s[i] - want[i]) > 1e-6) return false;
            return true;
        });
        // On failure the x and y of both ends are printed, enough to tell which line is absent.
        EXPECT_TRUE(found) << want[0] << " " << want[1] << " " << want[3] << " " << want[4];
    }
}

// Both versions go through the same checks, so a difference between the two file layouts must not
// change what our reader makes of them.
INSTANTIATE_TEST_SUITE_P(Versions, DxfEzdxfTest, ::testing::Values("R12", "R2000"));

// Entities of R2000 and later, each on a layer of its own, and what the
// library computes of them: a lightweight polyline's vertices, widths and
// bulges; an ellipse's and a spline's points at the parameters we sample
// them at; an MTEXT's plain text, place, height and turn; a polyface
// mesh's faces; and the kinds we pass over, which are named once.
const char* const kLaterWriter = R"(
import sys, math, ezdxf
from ezdxf.math import Vec3
version, path = sys.argv[1], sys.argv[2]
doc = ezdxf.new(version)
msp = doc.modelspace()
lw = msp.add_lwpolyline([(0, 0, 0.5, 0.2, 0.3), (4, 0, 0, 0, -1), (4, 3, 0, 0, 0), (0, 3, 1, 1, 0)],
                        format="xyseb", dxfattribs={"layer": "LW", "elevation": 2.5, "const_width": 0.1})
lw.closed = True
msp.add_lwpolyline([(10, 10), (12, 11)], dxfattribs={"layer": "LWOPEN"})
msp.add_ellipse((1, 2, 3), major_axis=(4, 1, 0), ratio=0.5, dxfattribs={"layer": "ELL"})
msp.add_ellipse((0, 0, 0), major_axis=(0, 3, 0), ratio=0.25, start_param=0.3, end_param=2.0,
                dxfattribs={"layer": "ARCELL", "extrusion": (0.6, 0, 0.8)})
msp.add_rational_spline([(0, 0, 0), (1, 2, 0), (3, 1, 1), (4, 4, 0), (6, 0, 0)], [1, 2, 0.5, 1, 1], degree=3,
                        dxfattribs={"layer": "SPL"})
msp.add_open_spline([(0, 0, 0), (1, 2, 0), (3, 1, 1), (4, 4, 0), (6, 0, 0)], degree=2, dxfattribs={"layer": "SPL2"})
msp.add_spline(fit_points=[(0, 0), (1, 2), (3, 1), (4, 4)], dxfattribs={"layer": "FIT"})
m = msp.add_mtext("First line\\PSecond {\\H2x;big} %%d {\\C1;red}", dxfattribs={"layer": "MT", "char_height": 1.5,
                  "insert": (1, 2, 0)})
m.set_rotation(30)
pf = msp.add_polyface(dxfattribs={"layer": "PF"})
pf.append_face([(0, 0, 0), (1, 0, 0), (1, 1, 1), (0, 1, 1)])
pf.append_face([(1, 0, 0), (2, 0, 0), (1, 1, 1)])
msp.add_line((0, 0), (1, 1), dxfattribs={"layer": "LINE"})
msp.add_ray((0, 0, 0), (1, 0, 0))
msp.add_xline((0, 0, 0), (0, 1, 0))
msp.add_xline((1, 0, 0), (0, 1, 0))
h = msp.add_hatch(color=2)
h.paths.add_polyline_path([(0, 0), (1, 0), (1, 1)], is_closed=True)
doc.saveas(path)

doc = ezdxf.readfile(path)
msp = doc.modelspace()
for e in msp.query("LWPOLYLINE"):
    print("lw", e.dxf.layer, int(e.closed), e.dxf.elevation, e.dxf.get("const_width", 0))
    for x, y, sw, ew, b in e.get_points("xyseb"):
        print("lwv", e.dxf.layer, x, y, sw, ew, b)
for e in msp.query("ELLIPSE"):
    ct = e.construction_tool()
    sweep = ct.param_span
    n = max(4, math.ceil(sweep / (math.pi / 36)))
    whole = abs(sweep - 2 * math.pi) < 1e-9
    params = [ct.start_param + sweep * i / n for i in range(n + (0 if whole else 1))]
    for v in ct.vertices(params):
        print("pt", e.dxf.layer, v.x, v.y, v.z)
for e in msp.query("SPLINE"):
    if not e.control_points:
        # The library's cubic through the fit points, each fit point and
        # fifteen points between it and the next.
        ct = e.construction_tool()
        u = list(ct.knots())[3:-3]
        for k in range(len(u) - 1):
            for i in range(16):
                v = e.fit_points[0] if k == i == 0 else ct.point(u[k] + (u[k + 1] - u[k]) * i / 16)
                print("pt", e.dxf.layer, v[0], v[1], v[2])
        v = e.fit_points[-1]
        print("pt", e.dxf.layer, v[0], v[1], v[2])
        continue
    ct = e.construction_tool()
    knots, degree, count = list(e.knots), e.dxf.degree, len(e.control_points)
    a, b = knots[degree], knots[count]
    spans = sum(1 for k in range(degree, count) if knots[k + 1] > knots[k])
    n = min(16 * spans, 4096)
    for i in range(n + 1):
        v = ct.point(b if i == n else a + (b - a) * i / n)
        print("pt", e.dxf.layer, v.x, v.y, v.z)
for e in msp.query("MTEXT"):
    ins = e.dxf.insert
    print("mt", e.dxf.layer, ins.x, ins.y, ins.z, e.dxf.char_height, e.get_rotation(), e.plain_text().replace("\n", " "))
for e in msp.query("POLYLINE"):
    for f in e.faces():
        print("face", e.dxf.layer, *[c for v in f[:-1] for c in v.dxf.location])
skipped = {}
for e in msp:
    if e.dxftype() in ("RAY", "XLINE", "HATCH"):
        skipped[e.dxftype()] = skipped.get(e.dxftype(), 0) + 1
print("skipped", ", ".join("%d %s" % (n, k) for k, n in sorted(skipped.items())))
)";

// Each polyline's vertices, by its layer's name.
std::map<std::string, std::vector<const DxfVertex*>> polylinesByLayer(const DxfPolyline** last = nullptr) {
    // The vertex pointers belong to dxfDrawing and are good only until the DXF data is freed. Two
    // polylines on one layer would have their vertices joined in list order, so a drawing read
    // through this map needs a layer for each polyline.
    std::map<std::string, std::vector<const DxfVertex*>> out;
    for (const DxfPolyline* p = dxfDrawing->polylines; p; p = p->next) {
        std::vector<const DxfVertex*>& v = out[dxfLayers[p->layer].name];
        for (const DxfVertex* q = p->vertices; q; q = q->next) v.push_back(q);
        if (last) *last = p;
    }
    return out;
}

// Gives the first polyline in the list on that layer, or null when there is none; the test also
// uses the null to prove that a polyface mesh left no polyline behind.
const DxfPolyline* polylineOn(const std::string& layer) {
    for (const DxfPolyline* p = dxfDrawing->polylines; p; p = p->next)
        if (layer == dxfLayers[p->layer].name) return p;
    return nullptr;
}

class DxfLaterEntities : public DxfTest, public ::testing::WithParamInterface<const char*> {};

// Checks the script's records as they are read, except for curve points and faces, which are
// gathered and compared after the loop. That is because they need a whole list on both sides
// before sizes and order can be compared.
TEST_P(DxfLaterEntities, ReadAsTheLibraryReadsThem) {
    if (!requirePythonModule("ezdxf", "python3-ezdxf")) return;
    const std::string path = write("", std::string("later_") + GetParam() + ".dxf");
    const ToolRun run = runToolArgv({kPython, "-c", kLaterWriter, GetParam(), path}, "/tmp");
    ASSERT_EQ(run.status, 0) << run.errors;
    ASSERT_TRUE(dxReadDXFFile(path.c_str())) << (messages().empty() ? "" : messages()[0].text);
    // Built once after the read; the lwv and pt comparisons index into it.
    const auto ours = polylinesByLayer();
    std::map<std::string, std::vector<std::vector<double>>> points;  // ellipse and spline points by layer
    std::vector<std::vector<double>> faces;
    std::istringstream in(run.output);
    std::string line;
    // lwVertex is the place within the polyline of the latest "lw" record, so the script must
    // print a polyline's "lwv" lines directly after its "lw" line.
    int lwVertex = 0, mtexts = 0;
    while (std::getline(in, line)) {
        std::istringstream l(line);
        std::string what, layer;
        l >> what;
        // Handled before the layer is read, because this record has no layer: its next words are
        // already counts and kinds.
        if (what == "skipped") {
            std::string kinds;
            std::getline(l, kinds);
            // Once, a warning naming each kind passed over with its count.
            ASSERT_EQ(messages().size(), 1u);
            EXPECT_EQ(messages()[0].kind, mkWarning);
            // kinds still begins with the blank that followed "skipped", which supplies the blank
            // after the colon. For one hatch, one ray and two xlines the text ends in "not drawn:
            // 1 HATCH, 1 RAY, 2 XLINE."
            EXPECT_EQ(messages()[0].text, std::string("later_") + GetParam() +
                                              ".dxf: these entities were not read and are not drawn:" + kinds + ".");
            continue;
        }
        l >> layer;
        SCOPED_TRACE(line);
        std::vector<double> v;
        double d;
        if (what == "lw") {
            const DxfPolyline* p = polylineOn(layer);
            ASSERT_NE(p, nullptr);
            int closed;
            double elevation, width;
            l >> closed >> elevation >> width;
            EXPECT_EQ(p->flags & 1, closed);
            // Bit 8 would make it a 3D polyline and bit 16 a mesh; a lightweight polyline must
            // come out as a plain flat one.
            EXPECT_EQ(p->flags & (8 | 16), 0);
            // Exact comparison works because Python prints a double with enough digits to give the
            // same double back when parsed.
            EXPECT_EQ(p->elevation, elevation);
            EXPECT_EQ(p->startWidth, width);
            // A closed polyline has one more segment, from the last vertex to the first: four
            // vertices on LW give four segments, two on LWOPEN give one.
            EXPECT_EQ(p->segmentCount, closed ? dxfCount(p->vertices) : dxfCount(p->vertices) - 1);
            lwVertex = 0;
        } else if (what == "lwv") {
            while (l >> d) v.push_back(d);
            const std::vector<const DxfVertex*>& vs = ours.at(layer);
            // Stops before indexing past our vertices when the library lists more of them than we
            // read.
            ASSERT_LT(static_cast<std::size_t>(lwVertex), vs.size());
            const DxfVertex* q = vs[static_cast<std::size_t>(lwVertex++)];
            EXPECT_EQ(q->x, v[0]);
            EXPECT_EQ(q->y, v[1]);
            EXPECT_EQ(q->startWidth, v[2]);
            EXPECT_EQ(q->endWidth, v[3]);
            // The bulge keeps its sign, which holds the direction of the arc: the -1 on LW is a
            // half circle run clockwise.
            EXPECT_EQ(q->bulge, v[4]);
        } else if (what == "pt") {
            while (l >> d) v.push_back(d);
            points[layer].push_back(v);
        } else if (what == "mt") {
            double x, y, z, height, rotation;
            l >> x >> y >> z >> height >> rotation;
            std::string text;
            std::getline(l, text);
            // Reading the rotation stops at the blank before the text, so that one blank has to go
            // before comparing.
            text.erase(0, 1);
            const DxfText* t = dxfDrawing->texts;
            ASSERT_NE(t, nullptr);
            EXPECT_STREQ(dxfLayers[t->layer].name, layer.c_str());
            EXPECT_NEAR(t->x, x, 1e-12);
            EXPECT_NEAR(t->y, y, 1e-12);
            EXPECT_NEAR(t->z, z, 1e-12);
            EXPECT_EQ(t->height, height);
            EXPECT_NEAR(t->rotation, rotation, 1e-9);
            // The script prints the paragraph break as a blank to keep the record on one line, so
            // our text must have a blank there as well, with the formatting codes gone.
            EXPECT_EQ(std::string(t->text), text);
            ++mtexts;
        } else if (what == "face") {
            while (l >> d) v.push_back(d);
            faces.push_back(v);
        }
    }
    // Shows that vertex records did arrive; without them the counter would still be 0 and the
    // checks above would never have run.
    EXPECT_EQ(lwVertex, 2);  // the open one last
    EXPECT_EQ(mtexts, 1);
    // Ellipses and splines: our 3D polylines through the library's points.
    ASSERT_EQ(points.size(), 5u);
    // The points must agree in number and order, not just lie on the curve. ARCELL spans 2.0 - 0.3
    // = 1.7 in steps of at most pi/36, so 20 steps and 21 points. SPL, with five control points of
    // degree 3, has two knot spans of 16 steps, so 33 points.
    for (const auto& [layer, want] : points) {
        SCOPED_TRACE(layer);
        const DxfPolyline* p = polylineOn(layer);
        ASSERT_NE(p, nullptr);
        // Bit 8 marks a 3D polyline, whose vertices carry their own z.
        EXPECT_EQ(p->flags & 8, 8);
        const std::vector<const DxfVertex*>& got = ours.at(layer);
        ASSERT_EQ(got.size(), want.size());
        for (std::size_t k = 0; k < got.size(); ++k) {
            EXPECT_NEAR(got[k]->x, want[k][0], 1e-9) << k;
            EXPECT_NEAR(got[k]->y, want[k][1], 1e-9) << k;
            EXPECT_NEAR(got[k]->z, want[k][2], 1e-9) << k;
        }
    }
    // The whole ellipse closes on itself; the arc of one does not.
    EXPECT_EQ(polylineOn("ELL")->flags & 1, 1);
    EXPECT_EQ(polylineOn("ARCELL")->flags & 1, 0);
    // The polyface mesh: 3D faces, a triangle's fourth corner its third;
    // no polyline is left of it.
    EXPECT_EQ(polylineOn("PF"), nullptr);
    std::vector<std::vector<double>> ourFaces;
    for (const Dxf3DFace* f = dxfDrawing->faces; f; f = f->next) {
        std::vector<double> c;
        // Exact equality is right here, since a triangle's fourth corner repeats the third. The
        // face (1, 0, 0), (2, 0, 0), (1, 1, 1) thus gives three corners and nine numbers, as the
        // script prints it, while the other face gives twelve.
        const bool triangle = f->corner[3][0] == f->corner[2][0] && f->corner[3][1] == f->corner[2][1] &&
                              f->corner[3][2] == f->corner[2][2];
        for (int k = 0; k < (triangle ? 3 : 4); ++k) c.insert(c.end(), f->corner[k], f->corner[k] + 3);
        EXPECT_STREQ(dxfLayers[f->layer].name, "PF");
        ourFaces.insert(ourFaces.begin(), c);  // the list runs newest first
    }
    EXPECT_EQ(ourFaces, faces);
}

INSTANTIATE_TEST_SUITE_P(Versions, DxfLaterEntities, ::testing::Values("R2000", "R2018"));

}  // namespace
