// Drawings written by an independent DXF library, drawn, traced, exported
// and converted as the library's own drawing front end draws them: bulged
// polylines closed on a bulge and raised to an elevation, layers frozen or
// off inside blocks, inserts under an extrusion, arrays of inserts, splines
// through fit points, spline-fit polylines and long texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "dxf_fixture.h"
#include "data/map/coverage/coverage.h"
#include "foundation/trilist.h"
#include "render/view_fixture.h"
#include "render/view/view.h"
#include "support/tool_run.h"
#include "toolkit/drawing/dxf_color.h"
#include "ui/map/dxf/dxf_trilists.h"
#include "ui/map/dxf/dxf_ui.h"
#include "ui/media/dxf_export.h"

namespace dxf_producers_test {
namespace {

using zuvtest::kPython;
using Seg = std::array<double, 6>;

// The chords of an arc, as the screen draws one.
constexpr int kChords = 16;

// What the library's front end draws, as lines in world coordinates: a
// recording back end whose curves are flattened to 0.01.
const char* const kRecorder = R"(
import sys, ezdxf
from ezdxf.addons.drawing import RenderContext, Frontend
from ezdxf.addons.drawing.backend import Backend
from ezdxf.tools.fonts import FontMeasurements

class Recorder(Backend):
    def __init__(self):
        super().__init__()
        self.lines = []
    def draw_point(self, pos, properties): pass
    def draw_line(self, start, end, properties): self.lines.append((start, end))
    def draw_filled_polygon(self, points, properties): pass
    def draw_text(self, text, transform, properties, cap_height): pass
    def get_font_measurements(self, cap_height, font=None):
        return FontMeasurements(baseline=0, cap_height=1, x_height=0.5, descender_height=0.2)
    def get_text_line_width(self, text, cap_height, font=None): return 0
    def set_background(self, color): pass
    def clear(self): pass
    def draw_path(self, path, properties):
        points = list(path.flattening(0.01))
        for a, b in zip(points, points[1:]): self.lines.append((a, b))

def drawn(doc):
    recorder = Recorder()
    Frontend(RenderContext(doc), recorder).draw_layout(doc.modelspace(), finalize=True)
    for a, b in recorder.lines:
        print("line", a.x, a.y, a.z, b.x, b.y, b.z)
)";

class DxfProducers : public DxfTest, public ::testing::WithParamInterface<const char*> {
protected:
    // Writes the drawing with the script (after the recorder) and reads it;
    // the script's output lines by their first word.
    std::multimap<std::string, std::vector<std::string>> readWritten(const char* script) {
        const std::string path = write("", std::string("producer_") + GetParam() + ".dxf");
        const zuvtest::ToolRun run =
            zuvtest::runToolArgv({kPython, "-c", std::string(kRecorder) + script, GetParam(), path}, "/tmp");
        EXPECT_EQ(run.status, 0) << run.errors;
        EXPECT_TRUE(dxReadDXFFile(path.c_str())) << (messages().empty() ? "" : messages()[0].text);
        std::multimap<std::string, std::vector<std::string>> out;
        std::istringstream in(run.output);
        for (std::string line; std::getline(in, line);) {
            std::istringstream l(line);
            std::string what, word;
            l >> what;
            std::vector<std::string> words;
            while (l >> word) words.push_back(word);
            out.emplace(what, words);
        }
        return out;
    }
    static std::vector<double> numbers(const std::vector<std::string>& words, std::size_t from = 0) {
        std::vector<double> v;
        for (std::size_t i = from; i < words.size(); ++i) v.push_back(std::stod(words[i]));
        return v;
    }
    static std::vector<Seg> referenceLines(const std::multimap<std::string, std::vector<std::string>>& out) {
        std::vector<Seg> v;
        auto [b, e] = out.equal_range("line");
        for (auto it = b; it != e; ++it) {
            const std::vector<double> n = numbers(it->second);
            v.push_back({n[0], n[1], n[2], n[3], n[4], n[5]});
        }
        return v;
    }

    // The segments of the ray tracer's lists.
    static std::vector<Seg> tracedSegments() {
        TriList* surfaces[20];
        TriList* segments[20];
        EXPECT_GE(dxCreateTrilists(surfaces, segments), 0);
        std::vector<Seg> out;
        for (TriList* l : segments)
            for (int t = 0; l && t < l->ntris; ++t) {
                const Mpoint3& a = l->verts[l->tris[t].vertex[0]];
                const Mpoint3& b = l->verts[l->tris[t].vertex[1]];
                out.push_back({a.x, a.y, a.z, b.x, b.y, b.z});
            }
        dxFreeTrilists(surfaces, segments);
        return out;
    }
    // The screen's segments in world x and y (a plan view).
    std::vector<Seg> screenSegments() {
        view.recorder.segments.clear();
        dxDisplayDXF();
        std::vector<Seg> out;
        for (const DrawnSegment& s : view.recorder.segments)
            out.push_back({vwScreenToWorldX(s.x0), vwScreenToWorldY(s.y0), 0, vwScreenToWorldX(s.x1),
                           vwScreenToWorldY(s.y1), 0});
        return out;
    }
    // The LINEs of the scene's DXF export of the drawing.
    std::vector<Seg> exportedLines() {
        const std::string path = write("", "export.dxf");
        EXPECT_EQ(dxiOpenExport(path.c_str()), 1);
        dxExporting = 1;
        dxDisplayDXF();
        dxExporting = 0;
        dxEndExport();
        std::ifstream in(path);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            lines.push_back(line);
        }
        std::vector<Seg> out;
        for (std::size_t i = 0; i + 1 < lines.size(); i += 2) {
            if (std::stoi(lines[i]) != 0 || lines[i + 1] != "LINE") continue;
            Seg s{};
            for (std::size_t k = i + 2; k + 1 < lines.size() && std::stoi(lines[k]) != 0; k += 2) {
                const int code = std::stoi(lines[k]);
                const int slot = code == 10 ? 0 : code == 20 ? 1 : code == 30 ? 2 : code == 11 ? 3 : code == 21 ? 4 : code == 31 ? 5 : -1;
                if (slot >= 0) s[static_cast<std::size_t>(slot)] = std::stod(lines[k + 1]);
            }
            out.push_back(s);
        }
        return out;
    }

    RenderView view{0, 90, 1, {-100, 500, -150, 300}};
};

bool near(const double* a, const double* b, int n, double tol) {
    for (int i = 0; i < n; ++i)
        if (std::fabs(a[i] - b[i]) > tol) return false;
    return true;
}

// Whether a segment has an end at the point (x, y and, with dims 3, z).
bool hasEnd(const std::vector<Seg>& segs, const double* p, int dims, double tol) {
    return std::any_of(segs.begin(), segs.end(),
                       [&](const Seg& s) { return near(s.data(), p, dims, tol) || near(s.data() + 3, p, dims, tol); });
}

// Whether the segment is among them, either way round, in x and y (dims 2)
// or in all three coordinates. Zero-long ones are no strokes.
bool hasSegment(const std::vector<Seg>& segs, const Seg& want, int dims, double tol) {
    const double back[6] = {want[3], want[4], want[5], want[0], want[1], want[2]};
    return std::any_of(segs.begin(), segs.end(), [&](const Seg& s) {
        return (near(s.data(), want.data(), dims, tol) && near(s.data() + 3, want.data() + 3, dims, tol)) ||
               (near(s.data(), back, dims, tol) && near(s.data() + 3, back + 3, dims, tol));
    });
}

std::vector<Seg> strokes(const std::vector<Seg>& segs) {
    std::vector<Seg> out;
    for (const Seg& s : segs)
        if (!near(s.data(), s.data() + 3, 3, 1e-9)) out.push_back(s);
    return out;
}

// ---- Bulges --------------------------------------------------------------------------------

// A circle of two bulged vertices and a rounded rectangle whose last
// corner is its closing bulge, both at elevation 7; for each the library's
// area and every arc's midpoint, radius and sweep.
const char* const kBulges = R"(
import math
from ezdxf.math import area, Vec3
version, file = sys.argv[1], sys.argv[2]
doc = ezdxf.new(version)
msp = doc.modelspace()
t = math.tan(math.pi / 8)
shapes = {"CIRCLE": [(40, 50, 0, 0, 1), (60, 50, 0, 0, 1)],
          "ROUNDED": [(110, 0, 0, 0, 0), (150, 0, 0, 0, t), (160, 10, 0, 0, 0), (160, 40, 0, 0, t),
                      (150, 50, 0, 0, 0), (110, 50, 0, 0, t), (100, 40, 0, 0, 0), (100, 10, 0, 0, t)]}
for layer, points in shapes.items():
    if version == "R12":
        p = msp.add_polyline2d([], dxfattribs={"layer": layer, "elevation": (0, 0, 7)})
        p.append_formatted_vertices(points, format="xyseb")
        p.close(True)
    else:
        p = msp.add_lwpolyline(points, format="xyseb", dxfattribs={"layer": layer, "elevation": 7, "closed": True})
doc.saveas(file)
doc = ezdxf.readfile(file)
for e in doc.modelspace():
    corners = [Vec3(p[0], p[1]) for p in (e.get_points() if version != "R12" else e.points())]
    arcs = [v for v in e.virtual_entities() if v.dxftype() == "ARC"]
    # The corners' polygon and the circular segment each arc adds to it.
    sweeps = [math.radians((a.dxf.end_angle - a.dxf.start_angle) % 360) for a in arcs]
    exact = area(corners) + sum(a.dxf.radius ** 2 / 2 * (s - math.sin(s)) for a, s in zip(arcs, sweeps))
    print("poly", e.dxf.layer, len(corners), len(arcs), exact)
    for a in arcs:
        sweep = (a.dxf.end_angle - a.dxf.start_angle) % 360
        mid = math.radians(a.dxf.start_angle + sweep / 2)
        ocs = a.ocs()
        c = a.dxf.center
        m = ocs.to_wcs(Vec3(c.x + a.dxf.radius * math.cos(mid), c.y + a.dxf.radius * math.sin(mid), c.z))
        print("arc", e.dxf.layer, m.x, m.y, m.z, a.dxf.radius, math.radians(sweep))
)";

// The area of the converted coverage arc's ring and its count of places.
std::pair<double, int> ringOf(const FeatureArc* a) {
    std::vector<std::array<double, 3>> ring{{a->beginNode->x, a->beginNode->y, a->beginNode->z}};
    for (const ArcVertex* v = a->vertices; v; v = v->next) ring.push_back({v->vertex->x, v->vertex->y, v->vertex->z});
    double twice = 0.0;
    for (std::size_t k = 0; k < ring.size(); ++k) {
        const auto& p = ring[k];
        const auto& q = ring[(k + 1) % ring.size()];
        twice += p[0] * q[1] - q[0] * p[1];
        EXPECT_EQ(p[2], 7.0) << "every place at the elevation";
    }
    return {std::fabs(twice) / 2.0, static_cast<int>(ring.size())};
}

TEST_P(DxfProducers, BulgedPolylinesCloseOnTheirLastBulgeAtTheirElevationEverywhere) {
    if (!zuvtest::requirePythonModule("ezdxf", "python3-ezdxf")) return;
    const auto out = readWritten(kBulges);
    ASSERT_FALSE(HasFailure());
    const std::vector<Seg> screen = screenSegments(), traced = tracedSegments(), exported = exportedLines();
    feInitCoverages();
    feInitFeatureData();
    dxiPolylinesToFeatureArcs();
    std::map<std::string, const FeatureArc*> converted;
    for (const FeatureArc* a = currentCoverage->arcs.head; a; a = a->next)
        converted[a->beginNode->x < 90 ? "CIRCLE" : "ROUNDED"] = a;
    ASSERT_EQ(converted.size(), 2u);
    std::map<std::string, double> deficit;  // between each arc and its chords
    auto [ab, ae] = out.equal_range("arc");
    int arcs = 0;
    for (auto it = ab; it != ae; ++it, ++arcs) {
        const std::string& layer = it->second[0];
        const std::vector<double> v = numbers(it->second, 1);
        SCOPED_TRACE(layer + " arc midpoint " + std::to_string(v[0]) + " " + std::to_string(v[1]));
        // Every arc, the closing one too, is drawn, traced and exported to
        // its midpoint at the elevation.
        EXPECT_DOUBLE_EQ(v[2], 7.0);
        EXPECT_TRUE(hasEnd(screen, v.data(), 2, 0.02));
        // Angles in degrees turn into radians by the drawing's own factor.
        EXPECT_TRUE(hasEnd(traced, v.data(), 3, 1e-5));
        EXPECT_TRUE(hasEnd(exported, v.data(), 3, 1e-5));
        const double r = v[3], sweep = v[4], n = kChords;
        deficit[layer] += r * r / 2 * (sweep - n * std::sin(sweep / n));
    }
    EXPECT_EQ(arcs, 6);
    auto [pb, pe] = out.equal_range("poly");
    for (auto it = pb; it != pe; ++it) {
        const std::string& layer = it->second[0];
        SCOPED_TRACE(layer);
        const int vertices = std::stoi(it->second[1]), bulges = std::stoi(it->second[2]);
        const double area = std::stod(it->second[3]);
        // The library's own: a circle of radius 10, a 60 x 50 rectangle
        // rounded by 10.
        EXPECT_NEAR(area, layer == "CIRCLE" ? M_PI * 100 : 3000 - (4 - M_PI) * 100, 1e-3);
        // The feature arc runs through the chords: its area is the
        // library's less what the chords cut off, its places the vertices
        // and the arcs' inner points.
        const auto [ours, places] = ringOf(converted.at(layer));
        EXPECT_EQ(places, vertices + bulges * (kChords - 1));
        EXPECT_NEAR(ours, area - deficit[layer], 1e-6 * area);
        EXPECT_LT(area - ours, 0.01 * area);
    }
    feFreeAllCoverages();
    feFreeFeatureData();
}

// ---- Layers --------------------------------------------------------------------------------

// Lines on a shown, a frozen and an off layer and on layer "0", in the
// drawing and in a block inserted on a shown layer and on layer "0".
const char* const kLayers = R"(
version, file = sys.argv[1], sys.argv[2]
doc = ezdxf.new(version)
doc.layers.add("ON", color=1)
doc.layers.add("ICE", color=2).freeze()
doc.layers.add("DARK", color=3).off()
block = doc.blocks.new("B")
msp = doc.modelspace()
for i, layer in enumerate(["ON", "ICE", "DARK", "0"]):
    block.add_line((0, i * 10), (40, i * 10), dxfattribs={"layer": layer})
    msp.add_line((0, 200 + i * 10), (40, 200 + i * 10), dxfattribs={"layer": layer})
msp.add_blockref("B", (100, 0), dxfattribs={"layer": "ON"})
msp.add_blockref("B", (200, 0), dxfattribs={"layer": "0"})
doc.saveas(file)
drawn(ezdxf.readfile(file))
)";

TEST_P(DxfProducers, FrozenAndOffLayersDrawNothingInsideBlocksToo) {
    if (!zuvtest::requirePythonModule("ezdxf", "python3-ezdxf")) return;
    const auto out = readWritten(kLayers);
    ASSERT_FALSE(HasFailure());
    const std::vector<Seg> want = referenceLines(out);
    // The drawing's lines on ON and 0; each block copy's on ON and 0 (its
    // layer-0 line on the insert's layer).
    ASSERT_EQ(want.size(), 6u);
    struct Picture {
        const char* what;
        std::vector<Seg> segs;
        int dims;
        double tol;
    };
    const Picture pictures[] = {
        {"screen", strokes(screenSegments()), 2, 0.02},
        {"ray tracer", tracedSegments(), 3, 1e-9},
        {"export", strokes(exportedLines()), 3, 1e-9},
    };
    for (const Picture& p : pictures) {
        SCOPED_TRACE(p.what);
        EXPECT_EQ(p.segs.size(), want.size());
        for (const Seg& s : want) EXPECT_TRUE(hasSegment(p.segs, s, p.dims, p.tol)) << s[0] << " " << s[1];
    }
    // The Display Options show a layer that was off, in blocks too.
    for (int i = 0; i < dxfLayerCount; ++i)
        if (std::strcmp(dxfLayers[i].name, "DARK") == 0) dxfLayers[i].shown = 1;
    EXPECT_EQ(tracedSegments().size(), want.size() + 3);
}

// ---- Inserts -------------------------------------------------------------------------------

// A block inserted under the extrusion (0, 0, -1), and as an array of
// three columns and two rows, turned and scaled.
const char* const kInserts = R"(
version, file = sys.argv[1], sys.argv[2]
doc = ezdxf.new(version)
block = doc.blocks.new("B")
block.add_line((0, 0), (10, 0))
block.add_line((0, 0), (0, 5))
msp = doc.modelspace()
msp.add_blockref("B", (30, 40, 0), dxfattribs={"extrusion": (0, 0, -1)})
array = msp.add_blockref("B", (200, 100), dxfattribs={"rotation": 30, "xscale": 2})
array.dxf.column_count = 3
array.dxf.row_count = 2
array.dxf.column_spacing = 20
array.dxf.row_spacing = 15
doc.saveas(file)
drawn(ezdxf.readfile(file))
)";

TEST_P(DxfProducers, InsertsTakeTheirExtrusionAndArraysDrawEveryCopy) {
    if (!zuvtest::requirePythonModule("ezdxf", "python3-ezdxf")) return;
    const auto out = readWritten(kInserts);
    ASSERT_FALSE(HasFailure());
    const std::vector<Seg> want = referenceLines(out);
    // Two lines a copy: one mirrored insert and six copies of the array.
    ASSERT_EQ(want.size(), 14u);
    const std::vector<Seg> screen = strokes(screenSegments()), traced = tracedSegments();
    EXPECT_EQ(screen.size(), want.size());
    EXPECT_EQ(traced.size(), want.size());
    for (const Seg& s : want) {
        EXPECT_TRUE(hasSegment(screen, s, 2, 0.02)) << s[0] << " " << s[1];
        // Angles in degrees turn into radians by the drawing's own factor.
        EXPECT_TRUE(hasSegment(traced, s, 3, 1e-6)) << s[0] << " " << s[1];
    }
    // The mirrored insert frames the view where it is drawn.
    double b[6] = {};
    BYTE first = 1, viewFirst = 1;
    dxGetDXFExtents(&b[0], &b[1], &b[2], &b[3], &b[4], &b[5], &first, &viewFirst);
    EXPECT_NEAR(b[0], -40.0, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Versions, DxfProducers, ::testing::Values("R12", "R2000"));

// ---- Splines and long texts ----------------------------------------------------------------

class DxfLaterProducers : public DxfProducers {};

// A spline given by fit points alone over 90 m, with the library's curve;
// a spline-fit polyline whose frame points come first; an MTEXT of 591
// characters with the library's plain text.
const char* const kCurves = R"(
version, file = sys.argv[1], sys.argv[2]
doc = ezdxf.new(version)
msp = doc.modelspace()
fit = [(0, 0), (20, 15), (45, 5), (70, 25), (90, 10)]
spline = msp.add_spline(fit, dxfattribs={"layer": "FIT"})
frame = msp.add_polyline2d([], dxfattribs={"layer": "FRAMED", "flags": 4})
for x, y, f in [(300, 0, 16), (310, 20, 16), (320, 0, 16), (300, 0, 8), (305, 8, 8), (310, 11, 8), (315, 8, 8), (320, 0, 8)]:
    frame.append_vertex((x, y), dxfattribs={"flags": f})
words = " ".join("word%03d" % i for i in range(74))[:591]
msp.add_mtext(words, dxfattribs={"layer": "NOTE", "char_height": 2, "insert": (0, -20)})
doc.saveas(file)
doc = ezdxf.readfile(file)
for e in doc.modelspace():
    if e.dxftype() == "SPLINE":
        for p in e.construction_tool().flattening(0.001):
            print("curve", p.x, p.y, p.z)
    elif e.dxftype() == "MTEXT":
        print("text", len(e.plain_text()), e.plain_text().replace(" ", "_"))
)";

// The distance from p to the polyline through the points.
double distanceToPolyline(const double* p, const std::vector<std::vector<double>>& line) {
    double best = 1e300;
    for (std::size_t k = 0; k + 1 < line.size(); ++k) {
        const double ax = line[k][0], ay = line[k][1], bx = line[k + 1][0], by = line[k + 1][1];
        const double dx = bx - ax, dy = by - ay, l2 = dx * dx + dy * dy;
        const double t = l2 > 0 ? std::clamp(((p[0] - ax) * dx + (p[1] - ay) * dy) / l2, 0.0, 1.0) : 0.0;
        best = std::min(best, std::hypot(p[0] - ax - t * dx, p[1] - ay - t * dy));
    }
    return best;
}

TEST_P(DxfLaterProducers, SplinesFollowTheirFitPointsAndLongTextsStayWhole) {
    if (!zuvtest::requirePythonModule("ezdxf", "python3-ezdxf")) return;
    const auto out = readWritten(kCurves);
    ASSERT_FALSE(HasFailure());
    std::vector<std::vector<double>> curve;
    auto [cb, ce] = out.equal_range("curve");
    for (auto it = cb; it != ce; ++it) curve.push_back(numbers(it->second));
    ASSERT_GT(curve.size(), 10u);
    const DxfPolyline* fit = nullptr;
    const DxfPolyline* framed = nullptr;
    for (const DxfPolyline* p = dxfDrawing->polylines; p; p = p->next)
        (std::strcmp(dxfLayers[p->layer].name, "FIT") == 0 ? fit : framed) = p;
    ASSERT_NE(fit, nullptr);
    ASSERT_NE(framed, nullptr);
    // Every point of ours on the library's curve over 90 m (which is drawn
    // to 1 mm), and no point of the curve farther from our chords than
    // sixteen a span leave it.
    double worst = 0.0, uncovered = 0.0;
    std::vector<std::vector<double>> ours;
    for (const DxfVertex* v = fit->vertices; v; v = v->next) {
        const double p[3] = {v->x, v->y, v->z};
        worst = std::max(worst, distanceToPolyline(p, curve));
        ours.push_back({v->x, v->y});
    }
    for (const std::vector<double>& c : curve) uncovered = std::max(uncovered, distanceToPolyline(c.data(), ours));
    EXPECT_LT(worst, 0.002);
    EXPECT_LT(uncovered, 0.05);
    // The spline-fit polyline is drawn through its fitted vertices alone,
    // from the first of them.
    const std::vector<Seg> screen = strokes(screenSegments());
    const double fitted[5][2] = {{300, 0}, {305, 8}, {310, 11}, {315, 8}, {320, 0}};
    int onFrame = 0;
    for (const Seg& s : screen)
        if (s[0] >= 299 && s[0] <= 321 && s[1] >= -1) {
            ++onFrame;
            const bool along = std::any_of(std::begin(fitted), std::end(fitted) - 1, [&](const double* f) {
                const double* g = f + 2;
                return near(s.data(), f, 2, 0.02) && near(s.data() + 3, g, 2, 0.02);
            });
            EXPECT_TRUE(along) << s[0] << " " << s[1] << " to " << s[3] << " " << s[4];
        }
    EXPECT_EQ(onFrame, 4);
    // The MTEXT keeps all its letters.
    const auto text = out.find("text");
    ASSERT_NE(text, out.end());
    EXPECT_EQ(text->second[0], "591");
    ASSERT_NE(dxfDrawing->texts, nullptr);
    std::string ourText(dxfDrawing->texts->text);
    std::replace(ourText.begin(), ourText.end(), ' ', '_');
    EXPECT_EQ(ourText, text->second[1]);
}

INSTANTIATE_TEST_SUITE_P(Versions, DxfLaterProducers, ::testing::Values("R2000"));

}  // namespace
}  // namespace dxf_producers_test
