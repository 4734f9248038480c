// The drawing objects written into a DXF export of the scene, read back by
// an independent DXF reader and by GDAL.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>

#include "drawing_fixture.h"
#include "ui/map/drawing/drawing_plane.h"
#include "toolkit/drawing/dxf_color.h"
#include "ui/media/dxf_export.h"
#include "platform/gdi/gdi.h"
#include "render/scene/scene.h"
#include "render/scene/scene_extents.h"
#include "render/view/view.h"
#include "support/dialog_driver.h"
#include "support/headless.h"
#include "support/scratch.h"
#include "support/tool_run.h"
#include "toolkit/drawing/draw.h"
#include "foundation/messages.h"

using namespace zuvtest;

namespace {

// Counts by layer and type, every LINE end point, the texts with their
// insertion points, and what the audit found.
const char* const kReader = R"(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
auditor = doc.audit()
print("errors", len(auditor.errors))
counts = {}
for e in doc.modelspace():
    key = (e.dxf.layer, e.dxftype())
    counts[key] = counts.get(key, 0) + 1
    if e.dxftype() == "LINE":
        s, t = e.dxf.start, e.dxf.end
        print("line", e.dxf.layer, "%.3f %.3f %.3f %.3f %.3f %.3f" % (s.x, s.y, s.z, t.x, t.y, t.z))
    if e.dxftype() == "TEXT":
        p = e.dxf.insert
        print("text", e.dxf.layer, e.dxf.text, "%.3f %.3f %.3f" % (p.x, p.y, p.z))
for (layer, kind), n in sorted(counts.items()):
    print("count", layer, kind, n)
)";

// The scene is drawn once with the export on, then the file is judged from outside: kReader prints
// one line per finding, the loop below turns these into counts and flags, and ogrinfo counts the
// entities again.
TEST_F(DrawingObjects, TheDxfExportHoldsEverySegmentHeadEdgeAndText) {
    if (!requirePythonModule("ezdxf", "python3-ezdxf")) return;
    ScratchDir dir;
    const std::string dxf = dir.file("drawing.dxf");
    useHeadless();
    ASSERT_TRUE(platform::gdiSetDisplayDepth(32));
    gnSetMessagePresenter([](int, const char*) {});
    runInToolkit([&] {
        ASSERT_TRUE(vwAllocViewMatrices());
        // Arrow type 3 puts a head on both ends, which gives the two times twelve edges in the
        // LINE count below.
        addLine({{300, 200, 4}, {100, 200, 4}}, 3);
        MapShape* rect = addShape(1, {100, 300, 4}, {100, 250, 4}, {200, 250, 4}, {200, 300, 4});
        // The fill must add no entity of its own: the layer still counts four LINEs for this
        // rectangle, and the total of 102 at the end leaves no room for another kind.
        rect->fillPattern = 0;
        rect->fillColour = 3;
        addShape(2, {250, 300, 4}, {250, 250, 4}, {350, 250, 4}, {350, 300, 4});
        MapText* text = addText("Well 12", {120, 150, 4});
        text->filled = 1;
        ASSERT_TRUE(frameSceneAt(0, 90));
        // The export is opened before the flag is raised and the scene drawn; the flag must be
        // down again after the draw.
        ASSERT_EQ(dxiOpenExport(dxf.c_str()), 1);
        dxExporting = 1;
        EXPECT_EQ(dpDrawScene(), 0);
        EXPECT_EQ(dxExporting, 0);
        vwFreeViewMatrices();
    });
    gnSetMessagePresenter(nullptr);

    // With -c, Python's sys.argv[0] is "-c", so the path of the file arrives as sys.argv[1].
    const ToolRun run = runToolArgv({kPython, "-c", kReader, dxf}, dir.file(""));
    ASSERT_EQ(run.status, 0) << run.errors;
    std::map<std::string, int> counts;
    std::string texts;
    // Starts at -1 so that a reader that prints no errors line fails the check for 0.
    int errors = -1;
    bool segment = false, tip = false;
    std::istringstream in(run.output);
    for (std::string word; in >> word;) {
        if (word == "errors") in >> errors;
        if (word == "count") {
            std::string layer, kind;
            int n = 0;
            in >> layer >> kind >> n;
            counts[layer + " " + kind] = n;
        }
        if (word == "line") {
            std::string layer;
            double a[6];
            in >> layer >> a[0] >> a[1] >> a[2] >> a[3] >> a[4] >> a[5];
            // The start is in a[0] to a[2] and the end in a[3] to a[5], so this is the shaft from
            // x 300 to x 100.
            if (layer == "zuv_map_tools_lines" && a[0] == 300 && a[3] == 100 && a[1] == 200 && a[2] == 4) segment = true;
            // An edge leaving (100, 200) towards larger x runs back along the line, so a head has
            // its tip on the vertex itself.
            if (layer == "zuv_map_tools_lines" && a[0] == 100 && a[1] == 200 && a[3] > 100) tip = true;
        }
        if (word == "text") {
            std::string layer, line;
            // The text holds spaces, so the rest of the line is taken whole; layer stays empty and
            // its name stands at the front of line.
            std::getline(in, line);
            texts += layer + line;
        }
    }
    EXPECT_EQ(errors, 0);
    // One segment and twelve edges for each of the two heads.
    EXPECT_EQ(counts["zuv_map_tools_lines LINE"], 1 + 2 * 12);
    // Four rectangle edges and the oval's 72 segments.
    EXPECT_EQ(counts["zuv_map_tools_rects LINE"], 4 + 72);
    EXPECT_EQ(counts["zuv_map_tools_text TEXT"], 1);
    EXPECT_TRUE(segment);
    EXPECT_TRUE(tip);
    EXPECT_NE(texts.find("Well 12 120.000 150.000 4.000"), std::string::npos) << texts;

    if (!requireTool("/usr/bin/ogrinfo", "gdal-bin")) return;
    const ToolRun ogr = runToolArgv({"/usr/bin/ogrinfo", "-ro", "-al", "-so", dxf}, dir.file(""));
    ASSERT_EQ(ogr.status, 0) << ogr.errors;
    EXPECT_NE(ogr.output.find("Feature Count: " + std::to_string(25 + 76 + 1)), std::string::npos) << ogr.output;
}

}  // namespace
