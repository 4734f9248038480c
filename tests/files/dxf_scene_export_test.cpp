// File > Export > "DXF file" of a small scene, the save dialog answered:
// the entities the scene's TIN implies, per type and layer, which other DXF
// readers find too (ezdxf's recovering reader with nothing to report or
// mend, each colour number's colour in its drawing colour's hue sector;
// GDAL's ogrinfo), and the next export offering the same folder and name;
// an export stopped by Escape still ends its file so that other readers
// take it; one to a folder that is not there says so.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "../render/scene_window.h"
#include "app/shell.h"
#include "data/datasets/material.h"
#include "data/map/dxf/dxf.h"
#include "data/tin/tin.h"
#include "data/tin/tin_options.h"
#include "file_dialog_step.h"
#include "foundation/messages.h"
#include "render/scene/scene.h"
#include "render/style/display_style.h"
#include "support/dialog_driver.h"
#include "support/headless.h"
#include "support/scratch.h"
#include "support/tool_run.h"
#include "toolkit/drawing/dxf_color.h"
#include "ui/files/import_export.h"
#include "ui/files/new_project.h"
#include "ui/media/dxf_export.h"

namespace dxf_scene_export_test {
namespace {

constexpr int kExportDialog = 207;

// Four triangles round a peak: eight edges, four on the boundary.
const char* const kTin =
    "TIN\nBEGT\nTNAM hill\nVERT 5\n0 0 0\n10 0 1\n10 10 2\n0 10 1\n5 5 6\nTRI 4\n1 2 5\n2 3 5\n3 4 5\n4 1 5\nENDT\n";

// The entities of the ENTITIES section by type and layer; the vertices of
// a polyline belong to it.
std::map<std::pair<std::string, std::string>, int> entitiesOf(const std::string& path,
                                                              std::map<std::string, std::set<int>>* colours = nullptr) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    std::map<std::pair<std::string, std::string>, int> counts;
    bool inEntities = false;
    for (std::size_t i = 0; i + 1 < lines.size(); i += 2) {
        const std::string code = lines[i], value = lines[i + 1];
        if (code == "  2" && value == "ENTITIES") inEntities = true;
        if (!inEntities || code != "  0" || value == "VERTEX" || value == "SEQEND" || value == "ENDSEC" ||
            value == "EOF")
            continue;
        std::string layer;
        for (std::size_t j = i + 2; j + 1 < lines.size() && lines[j] != "  0"; j += 2) {
            if (lines[j] == "  8") layer = lines[j + 1];
            if (lines[j] == " 62" && colours) (*colours)[value].insert(std::stoi(lines[j + 1]));
        }
        ++counts[{value, layer}];
    }
    return counts;
}

// What ogrinfo reads: features per layer name.
bool ogrCounts(const std::string& path, std::map<std::string, int>& perLayer) {
    const std::string command = "ogrinfo -ro -al '" + path + "' 2>&1";
    FILE* p = popen(command.c_str(), "r");
    if (!p) return false;
    std::string out;
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, p)) out.append(buffer, n);
    if (pclose(p) != 0) return false;
    const std::regex layer(R"(\n\s*Layer \(String\) = ([^\n]*))");
    for (std::sregex_iterator it(out.begin(), out.end(), layer), end; it != end; ++it) ++perLayer[(*it)[1]];
    return true;
}

// What ezdxf's recovering reader makes of each file (one Python for all):
// the errors its audit found and the fixes it made, and each model-space
// entity with its colour number and that number's colour as hue (degrees)
// and saturation.
struct EzdxfRead {
    bool ran = false;
    int errors = -1, fixes = -1;
    std::map<std::pair<std::string, std::string>, int> counts;
    struct Entity {
        std::string type;
        int colour;
        double hue, saturation;
    };
    std::vector<Entity> entities;
};

std::vector<EzdxfRead> readWithEzdxf(const std::vector<std::string>& paths) {
    static const char* const kScript = R"(
import sys, colorsys
from ezdxf import recover
from ezdxf.colors import aci2rgb
for path in sys.argv[1:]:
    doc, auditor = recover.readfile(path)
    print('audit', len(auditor.errors), len(auditor.fixes))
    for e in doc.modelspace():
        r, g, b = aci2rgb(e.dxf.color)
        h, s, v = colorsys.rgb_to_hsv(r / 255, g / 255, b / 255)
        print('entity', e.dxftype(), e.dxf.layer, e.dxf.color, h * 360, s)
)";
    std::vector<EzdxfRead> out;
    std::vector<std::string> argv = {zuvtest::kPython, "-c", kScript};
    argv.insert(argv.end(), paths.begin(), paths.end());
    const zuvtest::ToolRun run = zuvtest::runToolArgv(argv, ".");
    EXPECT_EQ(run.status, 0) << run.errors;
    std::istringstream lines(run.output);
    for (std::string word; lines >> word;) {
        if (word == "audit") {
            out.emplace_back();
            lines >> out.back().errors >> out.back().fixes;
            out.back().ran = true;
        } else if (word == "entity" && !out.empty()) {
            EzdxfRead::Entity e;
            std::string layer;
            lines >> e.type >> layer >> e.colour >> e.hue >> e.saturation;
            ++out.back().counts[{e.type, layer}];
            out.back().entities.push_back(e);
        }
    }
    return out;
}

}  // namespace

TEST(DxfSceneExport, TheExportedTinReadsBackAsItsEntitiesPerLayer) {
    if (!zuvtest::requirePythonModule("ezdxf", "python3-ezdxf")) return;
    if (std::system("ogrinfo --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "gdal-bin is missing (tools/install-deps)";
    zuvtest::ScratchDir scratch;
    const std::filesystem::path dir = scratch.path();
    std::ofstream(dir / "hill.tin", std::ios::binary) << kTin;
    std::ofstream(dir / "site.sup", std::ios::binary) << "SUPER\nTIN \"hill.tin\"\n";
    const std::string path = (dir / "hill.dxf").string();
    std::string proposedAgain;
    const std::string stoppedPath = (dir / "stopped.dxf").string();
    int stoppedResult = -1;
    std::vector<std::pair<int, std::string>> stoppedTold, unwritableTold;
    const std::string unwritablePath = (dir / "missing" / "hill.dxf").string();
    std::map<std::pair<std::string, std::string>, int> readBack;
    runSceneWindow([&](int, int) {
        std::vector<std::pair<int, std::string>> told;
        static auto* sink = &told;
        gnSetMessagePresenter([](int kind, const char* text) { sink->emplace_back(kind, text ? text : ""); });
        // Only what the startup file holds is in the scene.
        daNewProject();
        if (!mlMaterialList) mlMaterialList = mlInitializeMaterialList();
        startupFiles = {(dir / "site.sup").string()};
        gsOpenStartupFiles();
        ASSERT_NE(tnFirstTin, nullptr);
        // Drawing colours of their own: the faces in the TIN's material
        // colour, palette red; the vertices in palette blue.
        static Material red{};
        red.color = 9;
        tnFirstTin->material = &red;
        tinDisplay.unlockedVertices.color = tinDisplay.lockedVertices.color = 15;
        tinDisplay.triangles.display = 1;
        dpSetDisplayStyle(&tinDisplay.triangles, dsLine, 5, 0, 1, 0);
        tinDisplay.boundary.display = 0;
        ASSERT_TRUE(frameSceneView(0.0, 90.0, 1.0));

        daExportKind = 9;
        {
            zuvtest::IdleScript script({zuvtest::whenShown(kExportDialog, [] { zuvtest::clickItem(kExportDialog, 1); }),
                                        filestest::answerFileDialog(path)});
            ASSERT_TRUE(daExportFile());
            EXPECT_TRUE(script.finished());
        }
        EXPECT_TRUE(dxExportOpen());
        // The redraw the command asks for writes the scene and ends the file.
        ASSERT_EQ(dpDrawScene(), 0);
        EXPECT_FALSE(dxExportOpen());
        EXPECT_EQ(dxExporting, 0);

        // A second export offers the same folder and name; cancelled, it
        // writes nothing and leaves the first file alone.
        {
            zuvtest::IdleScript script({zuvtest::whenShown(kExportDialog, [] { zuvtest::clickItem(kExportDialog, 1); }),
                                        filestest::answerFileDialog("", nullptr, &proposedAgain)});
            EXPECT_FALSE(daExportFile());
            EXPECT_TRUE(script.finished());
        }
        EXPECT_FALSE(dxExportOpen());

        // The program's own DXF reader (File > Open in the map module) finds
        // the faces and points on their layers.
        ASSERT_TRUE(dxReadDXFFile(path.c_str()));
        ASSERT_NE(dxfDrawing, nullptr);
        auto layerName = [](int layer) {
            return layer >= 0 && layer < dxfLayerCount ? std::string(dxfLayers[layer].name) : std::string("?");
        };
        for (const Dxf3DFace* f = dxfDrawing->faces; f; f = f->next) ++readBack[{"3DFACE", layerName(f->layer)}];
        for (const DxfPoint* q = dxfDrawing->points; q; q = q->next) ++readBack[{"POINT", layerName(q->layer)}];
        dxFreeDXFData();
        EXPECT_TRUE(told.empty()) << told.front().second;

        // An export stopped by Escape: the file is ended all the same, and
        // the user told it holds only part of the scene.
        {
            zuvtest::IdleScript script({zuvtest::whenShown(kExportDialog, [] { zuvtest::clickItem(kExportDialog, 1); }),
                                        filestest::answerFileDialog(stoppedPath)});
            ASSERT_TRUE(daExportFile());
            EXPECT_TRUE(script.finished());
        }
        zuvtest::keyDown(VK_ESCAPE);
        stoppedResult = dpDrawScene();
        zuvtest::keyUp(VK_ESCAPE);
        EXPECT_FALSE(dxExportOpen());
        EXPECT_EQ(dxExporting, 0);
        stoppedTold = told;
        told.clear();

        // A folder that cannot be written: a Stop naming the file, the
        // command reports failure and nothing is left open or on disk.
        {
            zuvtest::IdleScript script({zuvtest::whenShown(kExportDialog, [] { zuvtest::clickItem(kExportDialog, 1); }),
                                        filestest::answerFileDialog(unwritablePath)});
            EXPECT_FALSE(daExportFile());
            EXPECT_TRUE(script.finished());
        }
        EXPECT_FALSE(dxExportOpen());
        EXPECT_EQ(dxExporting, 0);
        unwritableTold = told;
        told.clear();
        daNewProject();
        gnSetMessagePresenter([](int, const char*) {});
    });
    ASSERT_TRUE(std::filesystem::exists(path));
    std::map<std::string, std::set<int>> colours;
    const auto counts = entitiesOf(path, &colours);
    // The TIN's four triangles as faces and its five vertices as points,
    // each on a layer named after the TIN and what it draws.
    const std::map<std::pair<std::string, std::string>, int> implied = {
        {{"3DFACE", "zuv_tin_hill_triangles"}, 4}, {{"POINT", "zuv_tin_hill_nodes"}, 5}};
    EXPECT_EQ(counts, implied);
    EXPECT_EQ(readBack, implied);
    // Each entity's colour number is that of its drawing colour's hue
    // sector: red (hue 0) 10, blue (hue 240) 170.
    EXPECT_EQ(colours["3DFACE"], std::set<int>{10});
    EXPECT_EQ(colours["POINT"], std::set<int>{170});
    std::map<std::string, int> perLayer;
    for (const auto& [key, n] : counts) perLayer[key.second] += n;
    std::map<std::string, int> ogr;
    ASSERT_TRUE(ogrCounts(path, ogr));
    EXPECT_EQ(ogr, perLayer);
    EXPECT_NE(proposedAgain.find("hill.dxf"), std::string::npos) << proposedAgain;
    EXPECT_NE(stoppedResult, 0) << "Escape stops the drawing";
    ASSERT_EQ(stoppedTold.size(), 1u);
    EXPECT_NE(stoppedTold[0].second.find("cancelled"), std::string::npos) << stoppedTold[0].second;
    EXPECT_NE(stoppedTold[0].second.find(stoppedPath), std::string::npos) << stoppedTold[0].second;
    ASSERT_EQ(unwritableTold.size(), 1u);
    EXPECT_EQ(unwritableTold[0].first, mkStop);
    EXPECT_NE(unwritableTold[0].second.find(unwritablePath), std::string::npos) << unwritableTold[0].second;
    EXPECT_FALSE(std::filesystem::exists(unwritablePath));
    std::map<std::string, int> ogrStopped;
    EXPECT_TRUE(ogrCounts(stoppedPath, ogrStopped)) << "another reader takes the stopped file";

    // ezdxf reads the file as it is, finds the entities the scene implies,
    // and each colour number's colour lies in the hue sector (15 degrees
    // wide) of its drawing colour: the faces red (hue 0), the points blue
    // (hue 240).
    const std::vector<EzdxfRead> read = readWithEzdxf({path, stoppedPath});
    ASSERT_EQ(read.size(), 2u) << "ezdxf takes both files";
    const EzdxfRead& ez = read[0];
    EXPECT_EQ(ez.errors, 0);
    EXPECT_EQ(ez.fixes, 0);
    EXPECT_EQ(ez.counts, implied);
    const std::map<std::string, double> drawnHue = {{"3DFACE", 0.0}, {"POINT", 240.0}};
    for (const EzdxfRead::Entity& e : ez.entities) {
        SCOPED_TRACE(e.type + " colour " + std::to_string(e.colour));
        ASSERT_TRUE(drawnHue.count(e.type));
        const double off = std::fabs(std::remainder(e.hue - drawnHue.at(e.type), 360.0));
        EXPECT_LE(off, 7.5);
        EXPECT_GT(e.saturation, 0.5) << "a colour, not a grey";
    }
    EXPECT_EQ(read[1].errors, 0) << "the stopped file";
}

}  // namespace dxf_scene_export_test
