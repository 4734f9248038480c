// A DXF drawing written by an independent library (coloured layers, nested
// blocks with scales and rotations, polylines with bulges, texts) drawn over
// a TIN in plan view and framed with it, saved as a picture.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "data/map/dxf/dxf.h"
#include "render/scene/scene.h"
#include "scene_window.h"
#include "support/scratch.h"
#include "support/tool_run.h"
#include "data/tin/tin_options.h"
#include "tin_builder.h"
#include "toolkit/drawing/draw.h"

namespace {

const char* const kWriter = R"(
import sys, ezdxf
doc = ezdxf.new("R12")
doc.layers.add("ROADS", color=1)
doc.layers.add("WELLS", color=5)
doc.layers.add("NOTES", color=3)
well = doc.blocks.new("WELL", base_point=(0, 0, 0))
well.add_circle((0, 0), 6, dxfattribs={"layer": "WELLS"})
well.add_line((-9, 0), (9, 0), dxfattribs={"layer": "WELLS"})
well.add_line((0, -9), (0, 9), dxfattribs={"layer": "WELLS"})
field = doc.blocks.new("FIELD", base_point=(0, 0, 0))
for x in (0, 40, 80):
    field.add_blockref("WELL", (x, 0), dxfattribs={"xscale": 1 + x / 80, "yscale": 1 + x / 80, "rotation": x})
msp = doc.modelspace()
msp.add_blockref("FIELD", (200, 500), dxfattribs={"layer": "WELLS"})
msp.add_blockref("FIELD", (650, 200), dxfattribs={"layer": "WELLS", "rotation": 60, "xscale": 1.5, "yscale": 1.5})
road = msp.add_polyline2d([], dxfattribs={"layer": "ROADS"})
road.append_formatted_vertices([(50, 100, 0.4), (350, 150, -0.6), (600, 420, 0.3), (950, 500, 0)], format="xyb")
ring = msp.add_polyline2d([], dxfattribs={"layer": "ROADS"})
ring.append_formatted_vertices([(700, 550, 1), (850, 550, 1), (700, 550, 0)], format="xyb")
msp.add_text("North field", dxfattribs={"layer": "NOTES", "height": 24, "insert": (160, 570)})
msp.add_text("Ring road", dxfattribs={"layer": "NOTES", "height": 20, "insert": (700, 640), "rotation": 10})
doc.saveas(sys.argv[1])
)";

TEST(DxfPicture, ADrawingWithLayersBlocksBulgesAndTextsOverATin) {
    if (!zuvtest::requirePythonModule("ezdxf", "python3-ezdxf")) return;
    const zuvtest::ScratchDir scratch;
    const std::string path = scratch.file("zuv_dxf_picture.dxf");
    const zuvtest::ToolRun run = zuvtest::runToolArgv({zuvtest::kPython, "-c", kWriter, path}, scratch.path().string());
    ASSERT_EQ(run.status, 0) << run.errors;
    runSceneWindow([&](int width, int height) {
        TestTin tin("hills", 20, 15, 1000.0, [](double x, double y) {
            return 40.0 * std::sin(x / 160.0) * std::cos(y / 130.0);
        });
        const TinDisplayOptions saved = tinDisplay;
        tinDisplay = TinDisplayOptions();
        tinDisplay.triangles.display = 1;
        tinDisplay.boundary.display = 1;
        dpSetDisplayStyle(&tinDisplay.boundary, dsLine, 13, 0, 2, 0);
        tinDisplay.displayVertices = 0;
        backgroundColor = 3;
        drSetWindowBackground(backgroundColor, 0, -1);
        dxFreeDXFData();
        ASSERT_TRUE(dxReadDXFFile(path.c_str()));
        ASSERT_TRUE(frameSceneView(0.0, 90.0, 1.0));
        EXPECT_EQ(dpDrawScene(), 0);
        EXPECT_GT(sceneInkIn(0, 0, width, height), width * height / 50);
        EXPECT_TRUE(keepScenePicture("dxf-over-tin"));
        dxFreeDXFData();
        tinDisplay = saved;
    });
}

}  // namespace
