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
#include "raytrace/rt_picture.h"
#include "render/raytrace/rt_convert.h"
#include "render/raytrace/voxel_space.h"
#include "render/shading/raytrace_options.h"
#include "render/shading/shaded_render.h"
#include "tin_builder.h"
#include "toolkit/drawing/draw.h"
#include "ui/map/drawing/drawing_overlays.h"
#include "ui/tin/tin_shade.h"

namespace {

// Python script that writes the drawing to the path in its first argument. FIELD holds three WELL
// blocks at scales 1, 1.5 and 2, turned by 0, 40 and 80 degrees. Its second insertion adds a scale
// of 1.5 and a turn of 60, so the last well there ends up 3 times its size and turned by 140
// degrees. A bulge of 1 is a half circle, so the two arcs of the ring, out to x = 850 and back,
// close a circle 150 across.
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
    // The drawing cannot be written without the module, so the test ends here when it is not
    // available.
    if (!zuvtest::requirePythonModule("ezdxf", "python3-ezdxf")) return;
    const zuvtest::ScratchDir scratch;
    const std::string path = scratch.file("zuv_dxf_picture.dxf");
    // With -c, the argument after the script text becomes sys.argv[1], the name the script saves
    // to.
    const zuvtest::ToolRun run = zuvtest::runToolArgv({zuvtest::kPython, "-c", kWriter, path}, scratch.path().string());
    ASSERT_EQ(run.status, 0) << run.errors;
    runSceneWindow([&](int width, int height) {
        TestTin tin("hills", 20, 15, 1000.0, [](double x, double y) {
            return 40.0 * std::sin(x / 160.0) * std::cos(y / 130.0);
        });
        // The display options are global, so they are copied here and put back at the end for the
        // tests that follow.
        const TinDisplayOptions saved = tinDisplay;
        tinDisplay = TinDisplayOptions();
        tinDisplay.triangles.display = 1;
        tinDisplay.boundary.display = 1;
        // Setting the style leaves the display flag alone, so the boundary switched on above stays
        // shown, now as a solid line of width 2 in colour 13.
        dpSetDisplayStyle(&tinDisplay.boundary, dsLine, 13, 0, 2, 0);
        tinDisplay.displayVertices = 0;
        backgroundColor = 3;
        drSetWindowBackground(backgroundColor, 0, -1);
        // Drops any drawing loaded earlier, so that only the one read next is in the picture.
        dxFreeDXFData();
        ASSERT_TRUE(dxReadDXFFile(path.c_str()));
        ASSERT_TRUE(frameSceneView(0.0, 90.0, 1.0));
        EXPECT_EQ(dpDrawScene(), 0);
        // Asks for ink on more than a fiftieth of the canvas: 9600 pixels if it is 800 by 600.
        EXPECT_GT(sceneInkIn(0, 0, width, height), width * height / 50);
        EXPECT_TRUE(keepScenePicture("dxf-over-tin"));
        dxFreeDXFData();
        tinDisplay = saved;
    });
}

// A DXF overlay that gives the tracer nothing (every layer frozen, or
// survey points without thickness) leaves the rest of the picture to be
// traced: the TIN is there, and the drawing's lists are freed.
TEST(DxfPicture, ATracedTinUnderADrawingWithNothingToTrace) {
    struct Case {
        const char* what;
        const char* dxf;
    };
    // The texts alternate a group code line with a value line. In the first, flag 1 after code 70
    // in the layer's record marks it frozen, and both entities are on that layer. In the second,
    // the points carry no code 39, the thickness.
    const Case cases[] = {
        {"every layer frozen",
         "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n70\n1\n"
         "0\nLAYER\n2\nFROZEN\n70\n1\n62\n1\n6\nCONTINUOUS\n0\nENDTAB\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n"
         "0\n3DFACE\n8\nFROZEN\n10\n0\n20\n0\n30\n50\n11\n900\n21\n0\n31\n50\n12\n900\n22\n900\n32\n50\n"
         "0\nLINE\n8\nFROZEN\n10\n0\n20\n0\n30\n60\n11\n900\n21\n900\n31\n60\n0\nENDSEC\n0\nEOF\n"},
        {"points without thickness",
         "0\nSECTION\n2\nENTITIES\n0\nPOINT\n8\nSURVEY\n10\n100\n20\n100\n30\n5\n"
         "0\nPOINT\n8\nSURVEY\n10\n800\n20\n700\n30\n9\n0\nENDSEC\n0\nEOF\n"},
    };
    const zuvtest::ScratchDir scratch;
    runSceneWindow([&](int width, int height) {
        rtpicture::SavedTracerState saved;
        tnConnectShading();
        mwConnectShading();
        const TinDisplayOptions tinOptions = tinDisplay;
        const RtSettings settings = rtSettings;
        const std::int32_t method = sdShadingMethod;
        tinDisplay.triangles.display = 1;
        // A gently tilted plane: at x = y = 900 it is 27 high, below the frozen face at 50, which
        // would cover part of the TIN from above if it were traced.
        TestTin tin("hills", 12, 12, 1000.0, [](double x, double y) { return 0.02 * x + 0.01 * y; });
        rtSettings.doSurfaceRayTrace = 1;
        rtSettings.doVolumeRayTrace = 0;
        rtSettings.computeShadows = 0;
        RtOptions* o = rtGetRayTraceOptions();
        o->sampling.showRows = 1;
        o->sampling.method = 0;
        o->sampling.subdivisions = 0;
        // Limits the tracing to the middle fifth of the view in each direction. The ink check
        // below must stay inside this part.
        o->viewX0 = o->viewY0 = 0.4;
        o->viewX1 = o->viewY1 = 0.6;
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            const std::string path = scratch.file("zuv_nothing_to_trace.dxf");
            {
                // The inner block closes the file before it is read. Each case writes over the
                // same name.
                std::FILE* f = std::fopen(path.c_str(), "wb");
                ASSERT_NE(f, nullptr);
                std::fputs(c.dxf, f);
                std::fclose(f);
            }
            dxFreeDXFData();
            ASSERT_TRUE(dxReadDXFFile(path.c_str()));
            ASSERT_TRUE(frameSceneView(0.0, 90.0, 1.0));
            // Converts the scene once just to look at the result: the only node must be the TIN,
            // so the drawing added none. The count is asserted before nodes[0] is read, and the
            // scene is freed before the render below.
            ASSERT_EQ(rtConvertSceneForRayTracer(), 0);
            RtNode* nodes = nullptr;
            const int count = vxGetNodes(&nodes);
            ASSERT_EQ(count, 1);
            EXPECT_STREQ(nodes[0].name, "hills");
            rtFreeRayTraceScene(901);

            drSetWindowBackground(0, 0, -1);
            sdShadingMethod = 3;
            // What the render prints is captured and dropped, which keeps it out of the test
            // output.
            testing::internal::CaptureStdout();
            EXPECT_EQ(sdRenderScene(), 0);
            testing::internal::GetCapturedStdout();
            // Looks at 0.45 to 0.55 of the canvas each way, within the traced 0.4 to 0.6. On 800
            // by 600 that is 80 by 60 = 4800 pixels, of which more than 600 must have ink.
            EXPECT_GT(sceneInkIn(width * 9 / 20, height * 9 / 20, width * 11 / 20, height * 11 / 20),
                      width * height / 800);
        }
        dxFreeDXFData();
        rtSettings = settings;
        sdShadingMethod = method;
        tinDisplay = tinOptions;
    });
}

}  // namespace
