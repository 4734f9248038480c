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
#include "support/tool_run.h"

using namespace zuvtest;

namespace {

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

struct Expected {
    std::map<std::string, std::pair<int, int>> layers;
    std::map<std::string, int> counts;  // "KIND LAYER"
    std::vector<std::vector<double>> axes, lines;
};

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
            e.counts[kind + " " + layer] = n;
        } else if (what == "axes" || what == "line") {
            std::vector<double> v;
            double d;
            while (l >> d) v.push_back(d);
            (what == "axes" ? e.axes : e.lines).push_back(v);
        }
    }
    return e;
}

class DxfEzdxfTest : public DxfTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(DxfEzdxfTest, OurReadingAgreesWithTheLibrarys) {
    if (!requirePythonModule("ezdxf", "python3-ezdxf")) return;
    DrawRecorder recorder;  // a palette for the colour mapping
    const std::string path = write("", std::string("ez_") + GetParam() + ".dxf");
    const ToolRun run = runToolArgv({kPython, "-c", kWriter, GetParam(), path}, "/tmp");
    ASSERT_EQ(run.status, 0) << run.errors;
    const Expected ex = parse(run.output);
    ASSERT_TRUE(dxReadDXFFile(path.c_str())) << (messages().empty() ? "" : messages()[0].text);

    // Layers: colour and flags of every named layer.
    for (const auto& [name, cf] : ex.layers) {
        SCOPED_TRACE(name);
        const DxfLayer* found = nullptr;
        for (int i = 0; i < dxfLayerCount; ++i)
            if (name == dxfLayers[i].name) found = &dxfLayers[i];
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->color, cf.first);
        EXPECT_EQ(found->flags & 1, cf.second & 1);
    }
    // Counts per kind and layer of the model space.
    std::map<std::string, int> ours;
    auto count = [&](const char* kind, auto* r) {
        for (; r; r = r->next) ++ours[std::string(kind) + " " + dxfLayers[r->layer].name];
    };
    count("CIRCLE", dxfDrawing->circles);
    count("ARC", dxfDrawing->arcs);
    count("LINE", dxfDrawing->lines);
    count("POINT", dxfDrawing->points);
    count("TEXT", dxfDrawing->texts);
    count("INSERT", dxfDrawing->inserts);
    count("POLYLINE", dxfDrawing->polylines);
    count("3DFACE", dxfDrawing->faces);
    count("SOLID", dxfDrawing->solids);
    count("TRACE", dxfDrawing->traces);
    EXPECT_EQ(ours, ex.counts);
    // Polylines: the closed one with its bulges, the mesh closed in M.
    int meshes = 0;
    for (const DxfPolyline* p = dxfDrawing->polylines; p; p = p->next)
        if (p->flags & 16) {
            ++meshes;
            EXPECT_EQ(p->flags, 17);
            EXPECT_EQ(p->mCount * p->nCount, dxfCount(p->vertices));
        }
    EXPECT_EQ(meshes, 1);
    EXPECT_EQ(dxfDrawing->faces->edgeFlags, 5);
    // Object axes.
    ASSERT_EQ(ex.axes.size(), 6u);
    for (const auto& a : ex.axes) {
        double x[3], y[3];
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
    ASSERT_GT(dxCreateTrilists(surfaces, segments), 0);
    std::vector<std::vector<double>> segs;
    for (TriList* l : segments)
        for (int t = 0; t < l->ntris; ++t) {
            const Mpoint3& a = l->verts[l->tris[t].vertex[0]];
            const Mpoint3& b = l->verts[l->tris[t].vertex[1]];
            segs.push_back({a.x, a.y, a.z, b.x, b.y, b.z});
        }
    dxFreeTrilists(surfaces, segments);
    ASSERT_EQ(ex.lines.size(), 5u);
    for (const auto& want : ex.lines) {
        const bool found = std::any_of(segs.begin(), segs.end(), [&](const std::vector<double>& s) {
            for (int i = 0; i < 6; ++i)
                if (std::fabs(s[i] - want[i]) > 1e-6) return false;
            return true;
        });
        EXPECT_TRUE(found) << want[0] << " " << want[1] << " " << want[3] << " " << want[4];
    }
}

INSTANTIATE_TEST_SUITE_P(Versions, DxfEzdxfTest, ::testing::Values("R12", "R2000"));

}  // namespace
