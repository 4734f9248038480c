// Contours drawn into a real graphics window the way the program shows
// them: a TIN of two hills carrying a data set, contoured with labelled
// lines, with curved strings and with colour fill, a 2D mesh of triangles
// and quadrilaterals filled in colour, and the labelled scene exported to
// DXF. Each scene is saved as a picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "../mesh/mesh_fixture.h"
#include "app/shell.h"
#include "data/datasets/dataset.h"
#include "data/datasets/values.h"
#include "work/display/contour/contour.h"
#include "ui/display/contour/contour_ui.h"
#include "data/display/contour_options.h"
#include "toolkit/drawing/dxf_color.h"
#include "ui/media/dxf_export.h"
#include "data/mesh/mesh.h"
#include "data/mesh/mesh_options.h"
#include "render/scene/legend_options.h"
#include "render/scene/scene.h"
#include "render/style/color_ramp_options.h"
#include "render/style/display_style.h"
#include "render/style/draw_calls.h"
#include "render/view/view.h"
#include "scene_window.h"
#include "support/dataset_scratch.h"
#include "data/tin/tin.h"
#include "data/tin/tin_options.h"
#include "tin_builder.h"
#include "toolkit/drawing/draw.h"
#include "data/common/module_codes.h"
#include "ui/common/module_state.h"

namespace {

// Two hills on a gentle slope over 1000 x 750 units: closed contours round
// each summit, open ones along the slope.
double hills(double x, double y) {
    const double a = ((x - 380) * (x - 380) + (y - 400) * (y - 400)) / (2 * 170.0 * 170.0);
    const double b = ((x - 760) * (x - 760) + (y - 260) * (y - 260)) / (2 * 110.0 * 110.0);
    return 50.0 * std::exp(-a) + 30.0 * std::exp(-b) + 0.01 * x;
}

// Counts the lines the scene draws while the current layer is an object's
// contour layer, and lets every call through to the canvas.
int contourLines = 0;

bool onContourLayer() {
    const std::string_view layer = dpCurrentLayerName();
    return layer.ends_with("_contours");
}

const RdDrawRecorder countingRecorder = [] {
    RdDrawRecorder r;
    r.moveTo = [](double x, double y) { drMoveTo(x, y); };
    r.lineTo = [](double x, double y) {
        if (onContourLayer()) ++contourLines;
        drLineTo(x, y);
    };
    return r;
}();

// The TIN of the hills with a "head" data set written to its file and
// loaded into the vertices as the program refreshes the active data set;
// contours shown in ramp colours, everything else of the scene off.
class HillTin {
public:
    HillTin()
        : tin_("hill", 50, 38, 1000.0, [](double, double) { return 0.0; }), savedTin_(tinDisplay),
          savedContours_(contourOptions), savedColor_(contourDrawColor), savedRamp_(colorRampOptions) {
        Tin* t = tin_.tin();
        std::vector<float> values(std::size_t(t->vertices.count), 0.0f);
        float lo = 1e30f, hi = -1e30f;
        for (TinVertex* v = t->vertices.first; v; v = v->next) {
            const float value = float(hills(v->x, v->y));
            values[std::size_t(v->id - 1)] = value;
            lo = std::min(lo, value);
            hi = std::max(hi, value);
        }
        fnNewFunctionToScalarList(&t->vertices.scalarDataSets, 3, "head", values.data(), t->vertices.count,
                                  t->vertices.count, lo, hi, nullptr);
        minimum = lo;
        maximum = hi;
        tinDisplay = TinDisplayOptions();
        tinDisplay.displayVertices = 0;
        tinDisplay.displayContours = 1;
        fnRefreshActiveFunction(false, 3);

        contourOptions = ContourOptions{};
        contourOptions.intervalOption = 1;
        contourOptions.contourInterval = 5.0;
        dpSetDisplayStyle(&contourOptions.lineStyle, dsLine, 4, 0, 1, 0);
        contourDrawColor = contourOptions.lineStyle.color;
        contourOptions.colorOption = 1;  // lines in their values' ramp colours
        contourOptions.boldContours = 1;
        contourOptions.boldNth = 2;
        contourOptions.labelContours = 1;
        contourOptions.labelNth = 2;
        contourOptions.labelDecimals = 0;
        contourOptions.labelSpacing = 900.0;
        dpSetDisplayStyle(&contourOptions.labelStyle, dsText, 0, 2, 0, 1);
        colorRampOptions.displayLegend = 0;
        triadStyle.display = 0;
        backgroundColor = 1;
        drSetWindowBackground(backgroundColor, 0, -1);
    }
    ~HillTin() {
        rdDrawRecorder = nullptr;
        Tin* t = tin_.tin();
        cnFreeContourLabelList(&t->contourLabels);
        fnDeleteAllFunctions(&t->vertices.scalarDataSets);
        tinDisplay = savedTin_;
        contourOptions = savedContours_;
        contourDrawColor = savedColor_;
        colorRampOptions = savedRamp_;
    }
    HillTin(const HillTin&) = delete;
    HillTin& operator=(const HillTin&) = delete;

    Tin* tin() const { return tin_.tin(); }
    int labels() const {
        int n = 0;
        for (const ContourLabel* l = tin_.tin()->contourLabels; l; l = l->next) ++n;
        return n;
    }
    // The scene drawn afresh (strings and labels built again), counting
    // the contour lines drawn.
    int drawAfresh() {
        cnInvalidateTinContours();
        return drawAgain();
    }
    int drawAgain() {
        contourLines = 0;
        rdDrawRecorder = &countingRecorder;
        EXPECT_EQ(dpDrawScene(), 0);
        rdDrawRecorder = nullptr;
        return contourLines;
    }

    double minimum = 0, maximum = 0;

private:
    zuvtest::DataSetScratch scratch_;
    TestTin tin_;
    TinDisplayOptions savedTin_;
    ContourOptions savedContours_;
    std::int32_t savedColor_;
    ColorRampOptions savedRamp_;
};

std::uint32_t packed(double r, double g, double b) {
    auto c = [](double v) { return std::uint32_t(std::lround(std::clamp(v, 0.0, 1.0) * 255.0)); };
    return (c(r) << 16) | (c(g) << 8) | c(b);
}

// The ramp the scene just drew with, finely sampled; the index of the
// sample nearest a pixel tells where on the ramp it lies.
class Ramp {
public:
    Ramp() {
        for (int k = 0; k <= kSteps; ++k) {
            double r, g, b;
            drGetRampColor(double(k) / kSteps, &r, &g, &b);
            colours_.push_back(packed(r, g, b));
        }
    }
    // -1 when the pixel is no ramp colour (within 3 a channel).
    int place(std::uint32_t pixel) const {
        for (int k = 0; k <= kSteps; ++k)
            if (close(pixel, colours_[std::size_t(k)])) return k;
        return -1;
    }
    static constexpr int kSteps = 512;

private:
    static bool close(std::uint32_t a, std::uint32_t b) {
        for (int shift : {0, 8, 16})
            if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 3) return false;
        return true;
    }
    std::vector<std::uint32_t> colours_;
};

std::uint32_t pixelAt(double x, double y) {
    double sx, sy;
    vwWorldToScreen(x, y, 0.0, &sx, &sy);
    return scenePixel(int(std::lround(sx)), int(std::lround(sy)));
}

// Share of a world rectangle's pixels in ramp colours (sampled on a
// 40 x 40 lattice).
double rampShare(const Ramp& ramp, double x0, double y0, double x1, double y1) {
    int inRamp = 0, all = 0;
    for (int j = 0; j < 40; ++j)
        for (int i = 0; i < 40; ++i) {
            ++all;
            if (ramp.place(pixelAt(x0 + (x1 - x0) * (i + 0.5) / 40, y0 + (y1 - y0) * (j + 0.5) / 40)) >= 0) ++inRamp;
        }
    return double(inRamp) / all;
}

// ---- DXF ---------------------------------------------------------------------------------------

struct DxfEntity {
    std::string type;
    std::multimap<int, std::string> fields;
    std::string field(int code) const {
        auto it = fields.find(code);
        return it == fields.end() ? std::string() : it->second;
    }
};

// The entities of the file's ENTITIES section, read as pairs of a group
// code line and a value line.
std::vector<DxfEntity> readDxfEntities(const std::string& path) {
    std::ifstream in(path);
    EXPECT_TRUE(in.good()) << path;
    std::vector<std::pair<int, std::string>> pairs;
    std::string code, value;
    while (std::getline(in, code) && std::getline(in, value)) {
        auto trim = [](std::string s) {
            while (!s.empty() && (s.back() == '\r' || s.back() == ' ')) s.pop_back();
            s.erase(0, s.find_first_not_of(' '));
            return s;
        };
        pairs.push_back({std::stoi(trim(code)), trim(value)});
    }
    std::vector<DxfEntity> entities;
    bool inEntities = false;
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        const auto& [c, v] = pairs[i];
        if (c == 2 && v == "ENTITIES") {
            inEntities = true;
            continue;
        }
        if (!inEntities) continue;
        if (c == 0) {
            if (v == "ENDSEC") break;
            entities.push_back({v, {}});
        } else if (!entities.empty()) {
            entities.back().fields.insert({c, v});
        }
    }
    EXPECT_TRUE(inEntities) << "no ENTITIES section in " << path;
    return entities;
}

std::vector<std::string> labelTexts(const Tin* tin) {
    std::vector<std::string> texts;
    for (const ContourLabel* l = tin->contourLabels; l; l = l->next) {
        char text[64];
        cnFormatContourLabel(l->value, text, sizeof text);
        texts.push_back(text);
    }
    std::sort(texts.begin(), texts.end());
    return texts;
}

}  // namespace

TEST(ContourPictures, LabelledLinesCurvedStringsAndColourFillOfATin) {
    runSceneWindow([](int width, int height) {
        HillTin hill;
        ASSERT_GT(hill.maximum - hill.minimum, 50.0);
        for (TinVertex* v = hill.tin()->vertices.first; v; v = v->next)
            ASSERT_NEAR(v->value, hills(v->x, v->y), 1e-4) << "the data set's values reach the vertices";
        ASSERT_TRUE(frameSceneView(0.0, 90.0, 1.0));

        // Labelled lines: the strings are traced once and leave their labels
        // on the TIN; a redraw draws the same contours triangle by triangle.
        const int stringLines = hill.drawAfresh();
        EXPECT_GT(stringLines, 500);
        const int labels = hill.labels();
        EXPECT_GT(labels, 5);
        EXPECT_EQ(hill.tin()->contoursCurrent, 1);
        const int labelledInk = sceneInkIn(0, 0, width, height);
        EXPECT_GT(labelledInk, width * height / 200);
        EXPECT_TRUE(keepScenePicture("contours-labelled"));
        // No level passes through a vertex here, so each string span is one
        // triangle's segment.
        EXPECT_EQ(hill.drawAgain(), stringLines);
        EXPECT_EQ(hill.labels(), labels) << "a redraw makes no new labels";

        // Curved strings: every span long enough is drawn in ten pieces.
        contourOptions.contouringMethod = 2;
        contourOptions.splineTension = 0.0;
        const int curveLines = hill.drawAfresh();
        EXPECT_GT(curveLines, 3 * stringLines);
        EXPECT_GT(hill.labels(), 5);
        EXPECT_GT(sceneInkIn(0, 0, width, height), width * height / 200);
        EXPECT_TRUE(keepScenePicture("contours-splines"));

        // Colour fill: the TIN's face is covered in ramp colours, the
        // summit higher on the ramp than the low corner.
        contourOptions.contouringMethod = 1;
        contourOptions.labelContours = 0;
        colorRampOptions.displayLegend = 1;
        hill.drawAfresh();
        const Ramp ramp;
        EXPECT_GT(rampShare(ramp, 20, 20, 980, 730), 0.9);
        const int summit = ramp.place(pixelAt(380, 400));
        const int lowCorner = ramp.place(pixelAt(15, 735));
        ASSERT_GE(summit, 0);
        ASSERT_GE(lowCorner, 0);
        EXPECT_GT(summit, lowCorner + Ramp::kSteps / 2);
        EXPECT_TRUE(keepScenePicture("contours-fill"));
    });
}

// The labelled scene exported as the program does it: the export is
// opened, the scene drawn, and the end of the drawing closes the file.
// Whether the strings are traced afresh or the contours redrawn triangle
// by triangle, the file holds one LINE for each contour line drawn and one
// TEXT, with the label's text, for each label.
TEST(ContourPictures, TheLabelledScenesDxfHasALinePerSegmentAndATextPerLabel) {
    runSceneWindow([](int, int) {
        HillTin hill;
        zuvtest::ScratchDir dir;
        ASSERT_TRUE(frameSceneView(0.0, 90.0, 1.0));
        struct Case {
            const char* name;
            bool afresh;
            int method;
        };
        const Case cases[] = {{"strings traced afresh", true, 0},
                              {"redrawn triangle by triangle", false, 0},
                              {"curved strings", true, 2}};
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            contourOptions.contouringMethod = c.method;
            if (!c.afresh) hill.drawAfresh();
            const std::string path = dir.file(std::string("scene-") + std::to_string(&c - cases) + ".dxf");
            ASSERT_EQ(dxiOpenExport(path.c_str()), 1);
            dxExporting = 1;
            const int lines = c.afresh ? hill.drawAfresh() : hill.drawAgain();
            EXPECT_EQ(dxExporting, 0) << "the end of the drawing closes the export";
            EXPECT_FALSE(dxExportOpen());
            ASSERT_GT(lines, 0);

            int contourLineEntities = 0;
            std::vector<std::string> texts;
            for (const DxfEntity& e : readDxfEntities(path)) {
                if (e.type == "LINE" && e.field(8) == "zuv_tin_hill_contours") ++contourLineEntities;
                if (e.type == "TEXT") {
                    EXPECT_EQ(e.field(8), "zuv_tin_hill_clabels");
                    texts.push_back(e.field(1));
                }
            }
            std::sort(texts.begin(), texts.end());
            EXPECT_EQ(contourLineEntities, lines);
            EXPECT_GT(hill.labels(), 5);
            EXPECT_EQ(texts, labelTexts(hill.tin()));
        }
    });
}

TEST(ContourPictures, A2DMeshOfTrianglesAndQuadrilateralsFilledInColour) {
    runSceneWindow([](int, int) {
        meshConnect();
        zuvtest::DataSetScratch scratch;
        meshtest::TestMesh m;
        // 12 x 8 cells of 10 units: quadrilaterals on the left half, each
        // cell of the right half split into two triangles.
        MeshNode* grid[13][9];
        for (int i = 0; i <= 12; ++i)
            for (int j = 0; j <= 8; ++j) grid[i][j] = m.node(i * 10.0, j * 10.0, 0.0);
        for (int i = 0; i < 12; ++i)
            for (int j = 0; j < 8; ++j) {
                if (i < 6) {
                    m.element({grid[i][j], grid[i + 1][j], grid[i + 1][j + 1], grid[i][j + 1]});
                } else {
                    m.element({grid[i][j], grid[i + 1][j], grid[i + 1][j + 1]});
                    m.element({grid[i][j], grid[i + 1][j + 1], grid[i][j + 1]});
                }
            }
        me2DMesh.nodes = m.nodes;
        me2DMesh.elements = m.elements;
        // A ridge across both halves, highest at (60, 40).
        auto field = [](double x, double y) {
            return 20.0 * std::exp(-((x - 60) * (x - 60) / 1800.0 + (y - 40) * (y - 40) / 600.0)) + 0.05 * x;
        };
        std::vector<float> values(std::size_t(me2DMesh.nodes.maxId), 0.0f);
        float lo = 1e30f, hi = -1e30f;
        for (MeshNode* n = me2DMesh.nodes.first; n; n = n->next) {
            const float v = float(field(n->x, n->y));
            values[std::size_t(n->id - 1)] = v;
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
        fnNewFunctionToScalarList(&me2DMesh.nodes.scalarDataSets, 6, "head", values.data(), me2DMesh.nodes.maxId,
                                  me2DMesh.elements.maxId, lo, hi, nullptr);
        currentModule = MODULE_2DMESH;
        const Mesh2DDisplayOptions savedMesh = mesh2DDisplay;
        const ContourOptions savedContours = contourOptions;
        const ColorRampOptions savedRamp = colorRampOptions;
        mesh2DDisplay.displayContours = 1;
        mesh2DDisplay.elements.display = 1;
        dpSetDisplayStyle(&mesh2DDisplay.elements, dsLine, 0, 0, 1, 0);
        mesh2DDisplay.nodes.display = 0;
        fnRefreshActiveFunction(false, 6);
        for (MeshNode* n = me2DMesh.nodes.first; n; n = n->next)
            ASSERT_NEAR(n->value, field(n->x, n->y), 1e-4) << "the data set's values reach the nodes";

        contourOptions = ContourOptions{};
        contourOptions.contouringMethod = 1;
        contourOptions.intervalOption = 1;
        contourOptions.contourInterval = 2.0;
        colorRampOptions.displayLegend = 1;
        triadStyle.display = 0;
        backgroundColor = 1;
        drSetWindowBackground(backgroundColor, 0, -1);
        ASSERT_TRUE(frameSceneView(0.0, 90.0, 1.0));
        ASSERT_EQ(dpDrawScene(), 0);

        // Both halves are filled in ramp colours (the element edges take
        // a little of each); the ridge's top sits high on the ramp, the
        // low left edge low.
        const Ramp ramp;
        EXPECT_GT(rampShare(ramp, 2, 2, 58, 78), 0.75) << "quadrilaterals";
        EXPECT_GT(rampShare(ramp, 62, 2, 118, 78), 0.75) << "triangles";
        const int ridge = ramp.place(pixelAt(63, 46));
        const int left = ramp.place(pixelAt(4, 6));
        ASSERT_GE(ridge, 0);
        ASSERT_GE(left, 0);
        EXPECT_GT(ridge, left + Ramp::kSteps / 2);
        EXPECT_TRUE(keepScenePicture("mesh-2d-contour-fill"));

        fnDeleteAllFunctions(&me2DMesh.nodes.scalarDataSets);
        mesh2DDisplay = savedMesh;
        contourOptions = savedContours;
        colorRampOptions = savedRamp;
        meClearMesh(&me2DMesh);
    });
}
