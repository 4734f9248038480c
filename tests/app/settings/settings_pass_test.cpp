// The two passes as a whole: file names, modes, section order, the calls
// into other modules and the state a fresh start resets.
#include <algorithm>
#include <functional>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "ui/common/shell_options.h"
#include "ui/files/new_project.h"
#include "data/datasets/dataset_options.h"
#include "data/datasets/material_options.h"
#include "data/tin/edge_hash.h"
#include "data/tin/tin.h"
#include "data/display/isosurface_data.h"
#include "data/geology/borehole_options.h"
#include "data/grid/grid.h"
#include "data/grid/grid_display_options.h"
#include "data/mesh/mesh.h"
#include "data/grid/grid_frame.h"
#include "data/map/drawing/drawing_objects.h"
#include "data/mesh/mesh_options.h"
#include "data/mesh/meshgen_options.h"
#include "work/models/modpath/check/modpath_check.h"
#include "data/models/check/mesh_quality.h"
#include "work/models/check/check_options.h"
#include "data/models/femwater/femwater_display_options.h"
#include "work/models/femwater/files/super_file.h"
#include "ui/models/modflow/dialogs/check_options_dialog.h"
#include "data/models/modflow/modflow_options.h"
#include "data/models/modpath/modpath_options.h"
#include "ui/models/modpath/particles/pathline_display.h"
#include "render/style/color_ramp_options.h"
#include "render/shading/lighting_options.h"
#include "render/view/view_options.h"
#include "ui/select/marks/markers.h"
#include "ui/select/selection/selection_options.h"
#include "data/series/observation_options.h"
#include "settings_fixture.h"
#include "support/unprivileged.h"
#include "support/file_watch.h"
#include "app/shell.h"
#include "toolkit/services/messages.h"
#include "toolkit/drawing/draw.h"
#include "work/media/film/film_options.h"

namespace {

using SettingsPass = SettingsTest;

// Headings are returned in file order and repeats are kept, so a section that was written in two
// places appears twice and breaks a comparison with the expected list.
std::vector<std::string> sectionsOf(const std::string& text) {
    std::vector<std::string> names;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        // A last line without a newline runs to the end of the text; pos then becomes size + 1 and
        // the loop ends.
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(pos, end - pos);
        // The length test refuses "[]", which has no name. For "[Viewing]", 9 characters long, the
        // 7 between the brackets are taken.
        if (line.size() > 2 && line.front() == '[' && line.back() == ']') names.push_back(line.substr(1, line.size() - 2));
        pos = end + 1;
    }
    return names;
}

// Each writer of another module marks its place with the first section it
// writes.
#define MARK(section) [](const char* f, int) { WritePrivateProfileStringA(section, "written", "1", f); }

// The profile service puts a new section at the end of the file, so in a file that did not exist
// before, the order of headings is the order in which the writers first ran.
TEST_F(SettingsPass, AFreshFileHoldsTheSectionsInTheWritersOrder) {
    SettingsHooks& h = gsSettingsHooks;
    // The fixture empties the hooks, so without this one the grid creation section would be
    // missing from the file. The mark shows at which point of the save the hook is called.
    h.fdWriteGridCreationDefaults = MARK("Create Finite Difference Grid");
    std::string file = projectFile("fresh.ini");
    ASSERT_TRUE(gsSaveDefaults(file.c_str()));
    // The vectors are compared element by element, so a missing, extra, repeated or moved section
    // fails. A new section has to be entered here at the place where its writer runs.
    const std::vector<std::string> expected = {
        "Viewing", "Lighting/Shading", "Materials", "Images", "Film Loop Options", "Drawing Grid Options",
        "DXF Options", "Miscellaneous", "Solids", "TINS", "TIN Display Options",
        "2D Scatter Point Sets Display Options", "3D Scatter Point Sets Display Options",
        "2D Scatter Interpolation Options", "2D Interpolation Options", "2D IDW Interpolation Options",
        "2D Subset Definition", "Natural Neighbor Options", "3D Interpolation Options", "3D IDW Interpolation Options",
        "3D Subset Definition", "Kriging Options", "Variogram Plot Options",
        "2D Grid Display Options", "3D Grid Display Options", "Create Finite Difference Grid", "2D Meshes",
        "Mesh From Poly Options", "Fill Poly With Mesh Options", "Adaptive Tess. Options",
        "2D Mesh Display Options", "3D Meshes", "3D Mesh Display Options",
        "MESH QUALITY CHECK set up", "Contour Options", "Contour Label Options", "Vector Options",
        "Color Ramp Options", "Fringe Options", "2D Data Color Options", "3D Data Color Options",
        "Iso-surface Options", "Borehole Display Options", "Cross Section Options", "MODPATH Display Options",
        "Modpath File Numbers", "Modpath General Options", "Modpath Layer Data", "Modpath Output Options",
        "Modpath Particle Options", "Modpath ITOP Default", "MODPATH CHECK set up", "MT3D Display Options", "MT3D basic package",
        "MT3D advection package", "MT3D ssm package", "MT3D chemical package", "MT3D output control",
        "MT3D CHECK set up", "MODFLOW Display Options", "MODFLOW basic package", "Stress Periods Init.",
        "MODFLOW block centered flow package", "MODFLOW river package", "MODFLOW stream package",
        "MODFLOW drain package", "MODFLOW general head boundary package", "MODFLOW well package",
        "MODFLOW recharge package", "MODFLOW evapotranspiration package", "MODFLOW SIP Package",
        "MODFLOW PCG2 Package", "MODFLOW SSOR Package", "MODFLOW output control", "MODFLOW IUNIT set up",
        "MODFLOW CHECK set up", "File Formats", "BC Display Options", "Ray Tracing Options", "FEMWATER CHECK set up",
        "SEEP2D CHECK set up", "Run Option Parameters", "Iteration Parameters",
        "Particle Tracking Parameters", "Time Control", "Output Control", "Initialize time steps", "Fluid Properties",
        "Fluid Coefficients", "Rainfall/evaporation RS3", "XY Growth/Decay", "XY Simple Harmonic", "Feature Stuff", "Observation Tools",
        "Map Draw Tools", "Plot Axes Options", "Seep2D BC Display Options", "Model Programs",
    };
    EXPECT_EQ(sectionsOf(readText(file)), expected);
}

TEST_F(SettingsPass, KeysWithinASectionKeepTheWritersOrder) {
    std::string file = projectFile("order.ini");
    gsSaveDefaults(file.c_str());
    std::string text = readText(file);
    // The newline in front and the equals sign behind keep a key from matching inside a longer
    // name. The search covers the whole text, so a name used in several sections gives the first
    // of them. A missing key gives npos, which is greater than any real position.
    auto at = [&](const char* key) { return text.find(std::string("\n") + key + "="); };
    // "Z Magnification Factor" third in "Viewing"; the opacity keys last in
    // "TIN Display Options" but first in "2D Grid Display Options".
    EXPECT_LT(at("Oblique View Alpha"), at("Z Magnification Factor"));
    EXPECT_LT(at("Z Magnification Factor"), at("X World Maximum"));
    EXPECT_LT(at("Vector Color"), at("TIN Opacity"));
    EXPECT_LT(at("Default Opacity"), at("Display Grid Nodes"));
    // The package slots follow an order of their own, which is neither alphabetical nor to be
    // tidied: GHB1, CHD1, RCH1 and further on PCG2, STR1, GFD1.
    EXPECT_LT(at("GHB1"), at("CHD1"));
    EXPECT_LT(at("CHD1"), at("RCH1"));
    EXPECT_LT(at("PCG2"), at("STR1"));
    EXPECT_LT(at("STR1"), at("GFD1"));
    // Cap numbers start at 0 and end at 12, one more than the last surface number, 11, so this
    // looks for the last cap.
    EXPECT_NE(text.find("\nIsocap 12 Exists="), std::string::npos);
}

// A save changes keys inside the existing file instead of building a new one from the registry, so
// text it does not know has to stay where it was.
TEST_F(SettingsPass, AnUnknownSectionAndUnknownKeysSurviveASave) {
    std::string file = projectFile("kept.ini");
    writeText(file, "[Own Notes]\nremember=this\n[Lighting/Shading]\nAmbient Light=0.5\nHand Written=yes\n");
    gsInitializeGlobalVariables(file.c_str());
    gsSaveDefaults(file.c_str());
    std::string text = readText(file);
    EXPECT_NE(text.find("[Own Notes]\nremember=this\n"), std::string::npos);
    EXPECT_NE(text.find("Hand Written=yes"), std::string::npos);
    // A double is written with 15 decimals and an exponent. The value is still 0.5, but its text
    // in the file is replaced by this form, which shows that the key was rewritten and not just
    // left.
    EXPECT_NE(text.find("Ambient Light=5.000000000000000e-01"), std::string::npos);
}

// The prefix is put straight in front of the file name. Whether the result lands in the settings
// folder depends on whether the prefix makes it a path.
TEST_F(SettingsPass, TheDefaultFileLivesInTheSettingsFolderBehindTheIniPrefix) {
    EXPECT_EQ(gsDefaultSettingsFileName(), "ZUV.INI");
    gsSaveDefaults(nullptr);
    EXPECT_TRUE(std::filesystem::exists(configDir() + "/ZUV.INI"));

    gsSetIniPrefix("test");
    EXPECT_EQ(gsDefaultSettingsFileName(), "testZUV.INI");
    gsSaveDefaults(nullptr);
    EXPECT_TRUE(std::filesystem::exists(configDir() + "/testZUV.INI"));

    std::string run = projectFile("run/");
    std::filesystem::create_directories(run);
    // This prefix ends in a slash, so prefix and name together form a full path, and the file goes
    // there and not into the settings folder.
    gsSetIniPrefix(run.c_str());
    gsSaveDefaults(nullptr);
    EXPECT_TRUE(std::filesystem::exists(run + "ZUV.INI"));

    // This text is treated as no prefix at all, so the plain name comes back even though a prefix
    // was set just before.
    gsSetIniPrefix("__NOT_DEFINED__");
    EXPECT_EQ(gsDefaultSettingsFileName(), "ZUV.INI");
    // A prefix is cut at 255 characters. Only the name is checked, not a save: with ZUV.INI added
    // it has 262 characters, more than Linux file systems usually allow.
    gsSetIniPrefix(std::string(300, 'p').c_str());
    EXPECT_EQ(gsDefaultSettingsFileName(), std::string(255, 'p') + "ZUV.INI");
}

// The file is really read, as the ambient light 0.9 and the last oblique theta 33 show; only the
// current angles and the world limits in it are passed over.
TEST_F(SettingsPass, DefaultsModeSetsPlanViewWhateverTheFileHolds) {
    writeText(configDir() + "/ZUV.INI",
              "[Lighting/Shading]\nAmbient Light=0.9\n[Viewing]\nOblique View Theta=30\nOblique View Alpha=10\n"
              "X World Maximum=500\nLast Oblique View Theta=33\n");
    // Three values for theta are kept apart: 12 from before, 30 in the file and the 0 that must
    // result. For xMax the 7 from before has to survive the 500 in the file.
    vwStoredView.theta = 12;
    vwStoredView.xMax = 7;
    gsInitializeGlobalVariables(nullptr);
    EXPECT_EQ(ambientLight, 0.9);
    EXPECT_EQ(vwStoredView.theta, 0.0);
    EXPECT_EQ(vwStoredView.alpha, 90.0);
    EXPECT_EQ(vwStoredView.planView, 1);
    EXPECT_EQ(vwStoredView.xMax, 7.0);
    EXPECT_EQ(vwStoredView.lastObliqueTheta, 33.0);
}

// The flags are worked out from the two angles after the read: 0 and 90 give plan, 90 and 0 side,
// 0 and 0 front. Other angles, such as 30 and 20, give none of the three.
TEST_F(SettingsPass, ProjectModeReadsTheStoredViewAndDerivesItsFlags) {
    struct Case {
        const char* angles;
        BYTE plan, side, front;
    };
    const Case cases[] = {
        {"Oblique View Theta=0\nOblique View Alpha=90\n", 1, 0, 0},
        {"Oblique View Theta=90\nOblique View Alpha=0\n", 0, 1, 0},
        {"Oblique View Theta=0\nOblique View Alpha=0\n", 0, 0, 1},
        {"Oblique View Theta=30\nOblique View Alpha=20\n", 0, 0, 0},
    };
    std::string file = projectFile("view.ini");
    for (const Case& c : cases) {
        // The world minimum is included because a project read takes the world limits from the
        // file, which a defaults read does not.
        writeText(file, std::string("[Viewing]\n") + c.angles + "Y World Minimum=-4\n");
        gsInitializeGlobalVariables(file.c_str());
        EXPECT_EQ(vwStoredView.planView, c.plan) << c.angles;
        EXPECT_EQ(vwStoredView.sideView, c.side) << c.angles;
        EXPECT_EQ(vwStoredView.frontView, c.front) << c.angles;
        EXPECT_EQ(vwStoredView.yMin, -4.0);
    }
    // Without the angles they stay as they were, and the flags follow them.
    vwStoredView.theta = 90;
    vwStoredView.alpha = 0;
    writeText(file, "[Viewing]\n");
    gsInitializeGlobalVariables(file.c_str());
    // The angle keys have no default to fall back on, so 90 and 0 stay. The side flag must follow
    // from them, as the last case of the loop had cleared it.
    EXPECT_EQ(vwStoredView.theta, 90.0);
    EXPECT_EQ(vwStoredView.sideView, 1);
}

TEST_F(SettingsPass, TheViewModuleLoadsAndTakesTheStoredView) {
    // The hooks take no captures, so the view they share with the test needs static storage; the
    // next line clears what an earlier run in the same process may have left.
    static StoredView current;
    current = StoredView{};
    current.theta = 45;
    current.alpha = 30;
    current.zMagnification = 2.5;
    // The save calls loadView to fetch the view before writing it, and the read calls applyView to
    // hand over what it found. Together they let the test follow a view through the file and back.
    gsSettingsHooks.loadView = [](StoredView* v) { *v = current; };
    gsSettingsHooks.applyView = [](const StoredView* v) { current = *v; };
    std::string file = projectFile("viewhooks.ini");
    gsSaveDefaults(file.c_str());
    // Clearing the view between save and read means that 45, 30 and 2.5 can only come from the
    // file.
    current = StoredView{};
    gsInitializeGlobalVariables(file.c_str());
    EXPECT_EQ(current.theta, 45.0);
    EXPECT_EQ(current.alpha, 30.0);
    EXPECT_EQ(current.zMagnification, 2.5);
    EXPECT_EQ(current.planView, 0);
}

// Cap n reaches from surface n - 1 to surface n. With values 10 and 20, cap 1 runs from 10 to 20
// and cap 2 from 20 to 1e37, the value of a surface the file does not set. Thus 12 surfaces bound
// 13 caps.
TEST_F(SettingsPass, IsoCapsRunBetweenTheIsoSurfaceValues) {
    std::string file = projectFile("iso.ini");
    writeText(file, "[Iso-surface Options]\nIsosurface 0 Value=10\nIsosurface 1 Value=20\nIsocap 12 Exists=1\n"
                    "Isocap 1 Exists=1\n");
    gsInitializeGlobalVariables(file.c_str());
    const IsoSurfaceData& d = isoSurfaceData;
    // The lines below follow the cap and surface pointers, so the test has to stop here when the
    // records were not made.
    ASSERT_EQ(d.initialised, 1);
    EXPECT_EQ(d.caps[0]->upper, 10.0);
    EXPECT_EQ(d.caps[1]->lower, 10.0);
    EXPECT_EQ(d.caps[1]->upper, 20.0);
    EXPECT_EQ(d.caps[2]->lower, 20.0);
    EXPECT_EQ(d.caps[2]->upper, 1e37);
    EXPECT_EQ(d.caps[12]->lower, 1e37);
    EXPECT_EQ(d.caps[1]->shown, 1);
    EXPECT_EQ(d.caps[12]->shown, 1);
    EXPECT_EQ(d.caps[0]->shown, 0);
    // A cap is marked for rebuilding even if it is not shown or its limits are still 1e37, because
    // a read may have moved the limits of any of them.
    for (const IsoCapRange* c : d.caps) EXPECT_EQ(c->rebuild, 1);
    EXPECT_EQ(d.surfaces[11]->value, 1e37);
}

TEST_F(SettingsPass, IsoSurfacesAreRebuiltForTheObjectThatShowsThem) {
    // A 3D mesh of one node with an active data set, and a 3D grid that has
    // nodes but no cells to build on.
    // The owner chosen depends on which objects exist: none but these.
    daDelete3DGrid();
    daDelete3DMesh();
    MeshNode node{};
    node.id = 1;
    DataSet set{};
    me3DMesh.nodes.first = &node;
    // The list's first and active pointers both name the one data set and the count agrees with
    // them, so the mesh has an active set to take surfaces from.
    me3DMesh.nodes.scalarDataSets.first = me3DMesh.nodes.scalarDataSets.active = &set;
    me3DMesh.nodes.scalarDataSets.count = 1;
    // One null entry is enough: the array only serves to make gd3DGrid.nodes non-null, which is
    // what lets the grid count as present.
    GridNode* gridNodes[1] = {};
    std::string file = projectFile("isoupdate.ini");
    // Both objects ask for iso-surfaces, so the display flags do not decide between them; only
    // which of the two exists does.
    writeText(file, "[3D Grid Display Options]\nDisplay Isosurfaces=1\n[3D Mesh Display Options]\nDisplay Isosurfaces=1\n"
                    "[Iso-surface Options]\nIsosurface 0 Value=10\n");
    isoSurfaceData.owner = ioNone;
    gsInitializeGlobalVariables(file.c_str());
    EXPECT_EQ(isoSurfaceData.owner, ioMesh);  // no grid: the mesh's surfaces
    isoSurfaceData.owner = ioNone;
    // Now both objects exist and the grid goes before the mesh. The owner was set back to ioNone
    // just above, so the mesh's earlier turn cannot be mistaken for a result of this read.
    gd3DGrid.nodes = gridNodes;
    gsInitializeGlobalVariables(file.c_str());
    // The grid's turn, which builds nothing on a grid without cells.
    EXPECT_EQ(isoSurfaceData.owner, ioNone);
    // The surface keeps its rebuild mark, since the grid had no cells from which to build it.
    EXPECT_EQ(isoSurfaceData.surfaces[0]->rebuild, 1);
    // The node, the data set and the array live on the stack of this test. The global grid and
    // mesh must let go of them before it returns, or later tests would follow dangling pointers.
    gd3DGrid.nodes = nullptr;
    me3DMesh.nodes.first = nullptr;
    me3DMesh.nodes.scalarDataSets = DataSetList{};
}

// std::srand with the same seed always starts the same sequence, so the first number after a read
// tells whether the read seeded the generator.
TEST_F(SettingsPass, EveryReadSeedsTheRandomGenerator) {
    gsSetRandomSeed(42);
    gsInitializeGlobalVariables(nullptr);
    int first = std::rand();
    std::srand(42);
    EXPECT_EQ(first, std::rand());
    // Two numbers of the sequence have been used by now, so only a new seeding can make the next
    // one equal the first again. The named file does not exist, which must not keep the read from
    // seeding.
    std::rand();
    gsInitializeGlobalVariables(projectFile("none.ini").c_str());
    EXPECT_EQ(std::rand(), first);
}

// The readers of other modules get the pass's own file, and the ones of a
// fresh start only run in defaults mode.
std::vector<std::string> calls;

// The grid hook stays filled for both reads but may be called only by the first: a defaults read
// calls it with the prefixed name, a project read not at all.
TEST_F(SettingsPass, ModuleReadersGetThePassesFile) {
    calls.clear();
    SettingsHooks& h = gsSettingsHooks;
    h.fdRead2DGridDefaults = [](const char* f) { calls.push_back(std::string("grid2d ") + f); };
    // The edge hash is emptied on a fresh start (its record, which the
    // emptying does not free, is known here through the free list).
    TinVertex a{}, b{};
    TinEdge* record = nullptr;
    // The record is made and freed at once so that egAddEdge takes it from the free list again.
    // kept then holds the address of the very record that sits in the hash, which the test needs
    // in order to free it later.
    egNewEdge(&record);
    TinEdge* kept = record;
    egFreeEdge(&record);
    // The hash now refers to two vertices on the stack, so it has to be empty before the test
    // ends.
    egAddEdge(&a, &b, 0);
    // The fresh start empties the drawing-object lists.
    mwInsertMapText(new MapText);
    // With a prefix of its own, the name the hook receives can be told from the plain default. It
    // arrives as a bare file name, without the settings folder.
    gsSetIniPrefix("p");
    gsInitializeGlobalVariables(nullptr);
    EXPECT_EQ(calls, (std::vector<std::string>{"grid2d pZUV.INI"}));
    EXPECT_EQ(mwTextList, nullptr);
    TinEdge* left = nullptr;
    // Collecting from an emptied hash leaves the pointer null, which is the sign that the fresh
    // start has cleared it.
    egCollectEdges(&left);
    EXPECT_EQ(left, nullptr);
    // The record goes back to the free list first, and the pool is released after it; the other
    // way round, a record would be put into a pool already given up.
    egFreeEdge(&kept);
    egFreeEdgePool();
    calls.clear();
    std::string file = projectFile("mode.ini");
    // The film loop's section is read from the pass's file too.
    writeText(file, "[Lighting/Shading]\nBackground Color=7\n[Film Loop Options]\nNumber Of Frames=30\n");
    gsInitializeGlobalVariables(file.c_str());
    EXPECT_EQ(calls, std::vector<std::string>{});
    EXPECT_EQ(flLoopOptions.frameCount, 30);
    // The frame count read from the file is taken back, so that later tests do not start with a
    // loop of 30 frames.
    flLoopOptions = FilmLoopOptions{};
    EXPECT_EQ(backgroundColor, 7);
}

// The fixture has emptied the hooks, so a pass must list those it found unfilled. Only two names
// are looked up, which leaves the list free to hold others and in any order.
TEST_F(SettingsPass, EmptyHooksAreNamed) {
    gsInitializeGlobalVariables(nullptr);
    const std::vector<std::string>& empty = gsEmptySettingsHooks();
    for (const char* name : {"getStartDirectory", "setGeometricTolerances"})
        EXPECT_NE(std::find(empty.begin(), empty.end(), name), empty.end()) << name;
}

// A fresh start and a project read are compared on the same state. Each variable first gets a
// value that differs from its reset value, so that a reset left out would show.
TEST_F(SettingsPass, AFreshStartResetsModuleState) {
    // One hook supplies the start directory for several modules; both the MODPATH and the FEMWATER
    // directory are expected to take its text unchanged.
    gsSettingsHooks.getStartDirectory = [](std::string& d) { d = "/start/here/"; };
    ttTolerances[0] = 5;
    seMarkerStyle.color = 9;
    tinSelectionState.selectedVertexCount = 4;
    meshSelectionState.elementsSelected = 1;
    modelCheckerKind = mckModflow;
    layerContoursValid = 1;
    ptCodeLegendShown = 1;
    activityFlagOption = 2;
    // Zero is the odd value here: this option goes back to 1, while most of the flags around it go
    // back to 0.
    printImageOption = 0;
    mfBasicImportValues.values = {1, 2, 3};
    mfBasicImportValues.count = 3;
    std::snprintf(mwDefaultText.string, sizeof mwDefaultText.string, "%s", "old");
    mwDefaultLine.selected = 1;
    gsInitializeGlobalVariables(nullptr);
    EXPECT_EQ(ttTolerances[0], 1e-9);
    // The kind is checked along with the width, because the width is read from the line member of
    // a union and means nothing for another kind of style.
    EXPECT_EQ(seMarkerStyle.kind, dsLine);
    EXPECT_EQ(seMarkerStyle.color, 0);
    EXPECT_EQ(seMarkerStyle.u.line.width, 1);
    EXPECT_EQ(tinSelectionState.selectedVertexCount, 0);
    EXPECT_EQ(meshSelectionState.elementsSelected, 0);
    EXPECT_EQ(modelCheckerKind, mckNone);
    EXPECT_EQ(layerContoursValid, 0);
    EXPECT_EQ(ptCodeLegendShown, 0);
    EXPECT_EQ(activityFlagOption, 0);
    EXPECT_EQ(printImageOption, 1);
    EXPECT_EQ(mfBasicImportValues.count, 0);
    EXPECT_TRUE(mfBasicImportValues.values.empty());
    EXPECT_STREQ(mwDefaultText.string, "text");
    EXPECT_EQ(mwDefaultText.line.kind, laText);
    EXPECT_EQ(mwDefaultLine.selected, 0);
    EXPECT_STREQ(mpDirectory, "/start/here/");
    EXPECT_STREQ(fwFemwaterDirectory, "/start/here/");
    // The test did not set the ramp direction or the observation styles beforehand, so these three
    // lines check what a fresh start leaves there, whatever an earlier test did.
    EXPECT_EQ(rampReversed, 1);
    EXPECT_EQ(obDisplayOptions.arcVertices.u.symbol.size, 4);
    EXPECT_EQ(obDisplayOptions.arcIds.u.text.font, 2);

    // A project's settings leave them alone.
    mfBasicImportValues.count = 3;
    std::snprintf(mwDefaultText.string, sizeof mwDefaultText.string, "%s", "old");
    std::snprintf(mpDirectory, sizeof mpDirectory, "%s", "/proj/");
    tinSelectionState.selectedVertexCount = 4;
    activityFlagOption = 2;
    // The named file does not exist, so the keys take their defaults, but module state outside the
    // keys must keep the values just given to it.
    gsInitializeGlobalVariables(projectFile("p.ini").c_str());
    EXPECT_EQ(mfBasicImportValues.count, 3);
    EXPECT_STREQ(mwDefaultText.string, "old");
    EXPECT_STREQ(mpDirectory, "/proj/");
    EXPECT_EQ(tinSelectionState.selectedVertexCount, 4);
    EXPECT_EQ(activityFlagOption, 2);
    // The fresh start had set this already and nothing has changed it since, so it must simply
    // still be so after the project read.
    EXPECT_EQ(modelCheckerKind, mckNone);
}

// The same line, WEL1=17, is offered twice: in a project file, where it must be ignored and the
// slot stays 2, and in the default file, where it counts.
TEST_F(SettingsPass, ANamedFileLeavesTheIunitSlots) {
    std::string file = projectFile("iunit.ini");
    writeText(file, "[MODFLOW IUNIT set up]\nWEL1=17\n");
    // The slots read here are put back: later tests place packages by them.
    const MfIunitSlots slots = mfIunitSlots;
    mfIunitSlots.wel1 = 2;  // as a fresh start has it, whatever an earlier test read
    gsInitializeGlobalVariables(file.c_str());
    EXPECT_EQ(mfIunitSlots.wel1, 2);
    writeText(configDir() + "/ZUV.INI", "[MODFLOW IUNIT set up]\nWEL1=17\n");
    gsInitializeGlobalVariables(nullptr);
    EXPECT_EQ(mfIunitSlots.wel1, 17);
    // This slot is not in the file at all, so the defaults read gives it its default, 24.
    EXPECT_EQ(mfIunitSlots.bcf1, 24);
    mfIunitSlots = slots;
}

// A save takes the material values through the hook, not from the default material, while a read
// puts them into the default material. The value 42 has to make that whole way through the file.
TEST_F(SettingsPass, MaterialsAreWrittenFromTheCurrentMaterial) {
    // The hook is a plain function pointer and its lambda cannot capture, so the material it
    // returns must be static.
    static MaterialProperties current;
    current.kxx = 42.0;
    current.porosity = 0.3;
    // The material list's own hook and the defaults read here are put
    // back, as later tests (and fresh material lists) find them.
    MaterialProperties* (*const listHook)() = mlCurrentMaterialProperties;
    const MaterialProperties defaults = mlDefaultMaterial;
    mlCurrentMaterialProperties = [] { return &current; };
    std::string file = projectFile("materials.ini");
    gsSaveDefaults(file.c_str());
    // The hook has to be back in place before the read, so that the read finds the program's own
    // material list and not the test's record.
    mlCurrentMaterialProperties = listHook;
    gsInitializeGlobalVariables(file.c_str());
    EXPECT_EQ(mlDefaultMaterial.kxx, 42.0);
    // The current material has porosity 0.3, but the key is not written, so the read finds nothing
    // and the default material keeps 0.
    EXPECT_EQ(mlDefaultMaterial.porosity, 0.0);
    EXPECT_EQ(readText(file).find("Porosity"), std::string::npos);
    mlDefaultMaterial = defaults;
}

// The first read runs with no frame and must pass over the frame's keys; the second finds a frame
// and fills it. Colour 25 is no palette entry and becomes 13, width 3 is taken, and the style,
// missing from the file, stays 1.
TEST_F(SettingsPass, GridFrameKeysOnlyWhileAFrameExists) {
    std::string file = projectFile("frame.ini");
    writeText(file, "[Feature Stuff]\nGrid Frame Color=25\nGrid Frame Width=3\n");
    gsInitializeGlobalVariables(file.c_str());
    gridFrame = new GridFrame;
    gridFrame->line.colour = 5;
    gridFrame->line.style = 1;
    gsInitializeGlobalVariables(file.c_str());
    EXPECT_EQ(gridFrame->line.colour, 13);
    EXPECT_EQ(gridFrame->line.width, 3);
    EXPECT_EQ(gridFrame->line.style, 1);
    gdDeleteGridFrame();
    std::string empty = projectFile("noframe.ini");
    // A new file name is needed here: saving over the earlier file would leave its frame keys in
    // place and hide whether any were written.
    gsSaveDefaults(empty.c_str());
    EXPECT_EQ(readText(empty).find("Grid Frame"), std::string::npos);
    // There is no frame now, so the save writes none of its keys, but it does not remove those
    // already in the file either.
    gsSaveDefaults(file.c_str());
    EXPECT_NE(readText(file).find("Grid Frame Width=3"), std::string::npos);
}

// Most keys return to a default when the file lacks them; these fill flags do not. The reach flag
// is set by the first file and the node flag stays 0. After the empty file the reach flag still
// holds 1.
TEST_F(SettingsPass, AMissingCanalFillFlagKeepsItsValue) {
    std::string file = projectFile("canal.ini");
    writeText(file, "[BC Display Options]\nCanal Reach Id Fill=1\n");
    fwReachIdStyle.u.text.fill = 0;
    fwReachNodeIdStyle.u.text.fill = 0;
    gsInitializeGlobalVariables(file.c_str());
    EXPECT_EQ(fwReachIdStyle.u.text.fill, 1);
    EXPECT_EQ(fwReachNodeIdStyle.u.text.fill, 0);
    writeText(file, "");
    gsInitializeGlobalVariables(file.c_str());
    EXPECT_EQ(fwReachIdStyle.u.text.fill, 1);
}

TEST_F(SettingsPass, SaveDefaultsReplacesTheFileOnce) {
    // The watch has to stand before the save starts, or the replacement it is to count would
    // already be over.
    FileReplacements renames(configDir());
    ASSERT_TRUE(renames.watching());
    // Another module's writer joins the same replace.
    std::string message = "untouched";
    ASSERT_TRUE(gsSaveDefaults(nullptr, &message));
    // The message is for failures only; a successful save must leave the caller's text alone.
    EXPECT_EQ(message, "untouched");
    // The whole save, other modules' writers included, goes to disk as one replacement of the
    // file. A replacement for each key would be slow and could leave a half-written set behind.
    EXPECT_EQ(renames.onto("ZUV.INI"), 1);
    const std::string text = readText(configDir() + "/ZUV.INI");
    EXPECT_NE(text.find("[Viewing]\n"), std::string::npos);
    // The text runs across the line break, so BASIC must be the first key after its heading.
    EXPECT_NE(text.find("[MODFLOW CHECK set up]\nBASIC=1\n"), std::string::npos);

    // Saving the same settings again changes nothing on disk.
    ASSERT_TRUE(gsSaveDefaults(nullptr));
    // Each call of onto counts only what has happened since the one before, so 0 means that the
    // second save replaced nothing.
    EXPECT_EQ(renames.onto("ZUV.INI"), 0);
}

// Defaults saved, read back and saved again give the same file: the text
// fonts ("2", the stock default) read back as the fonts they were, where
// each second save turned them to "1"; and from a state no settings read
// made (a program part that saves before any read, or after a New project
// freed the iso-surface records), the iso-surface keys are written the first
// time too and a width the read refuses is written as the read's value.
TEST_F(SettingsPass, SavedDefaultsReadBackAndSavedAgainAreTheSameFile) {
    const auto lines = [](const std::string& text) {
        std::vector<std::string> out;
        for (std::size_t a = 0; a < text.size();) {
            const std::size_t e = text.find('\n', a);
            // Without a further newline e is npos; substr then stops at the end of the text, and
            // the loop is left before a is moved on. Text that ends in a newline gives no empty
            // last line.
            out.push_back(text.substr(a, e - a));
            if (e == std::string::npos) break;
            a = e + 1;
        }
        return out;
    };
    const struct {
        const char* what;
        // Runs after a fresh read and just before the first save, so each case starts from known
        // settings and changes only what it is about.
        std::function<void()> before;  // the state of the first save
        // Two equal files could both lack a key, so comparing them is not enough; these lines must
        // be present in each.
        std::vector<std::string> kept;  // lines both saves hold
    } cases[] = {
        {"the defaults", [] {}, {"Hole Name Font=2", "Sample Data Plot Line Width=1"}},
        {"iso values and caps of the user's",
         [] {
             // The first and last surface and the last cap are changed, so an index that is off by
             // one at either end would lose a value. 12.5 must appear as 1.250000000000000e+01.
             isoSurfaceData.surfaces[0]->value = 12.5;
             isoSurfaceData.surfaces[11]->value = -4.25;
             isoSurfaceData.caps[12]->shown = 1;
         },
         {"Isosurface 0 Value=1.250000000000000e+01", "Isosurface 11 Value=-4.250000000000000e+00",
          "Isocap 12 Exists=1"}},
        {"no iso-surface records", [] { isFreeIsoSurfaces(); },
         {"Isosurface 0 Value=1.000000000000000e+37", "Isosurface 11 Value=1.000000000000000e+37",
          "Isocap 0 Exists=0", "Isocap 12 Exists=0"}},
        {"a width the read refuses", [] { boreholeDisplay.samplePlotCurve.u.line.width = 0; },
         {"Sample Data Plot Line Width=1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case writes a file of its own: keys an earlier save left would
        // stand in for keys this one failed to write.
        std::filesystem::remove(configDir() + "/ZUV.INI");
        gsInitializeGlobalVariables(nullptr);
        c.before();
        ASSERT_TRUE(gsSaveDefaults(nullptr));
        const std::string first = readText(configDir() + "/ZUV.INI");
        // Memory is filled anew from the first file here, so the second save can write only what
        // survived the reading.
        gsInitializeGlobalVariables(nullptr);
        ASSERT_TRUE(gsSaveDefaults(nullptr));
        const std::string second = readText(configDir() + "/ZUV.INI");
        const std::vector<std::string> a = lines(first), b = lines(second);
        std::vector<std::string> changed;
        for (std::size_t n = 0; n < std::max(a.size(), b.size()); ++n) {
            const std::string la = n < a.size() ? a[n] : "<none>", lb = n < b.size() ? b[n] : "<none>";
            if (la != lb) changed.push_back(la + " -> " + lb);
            // Five differences are enough to recognise the fault. One lost line shifts those after
            // it, which would otherwise fill the report.
            if (changed.size() == 5) break;
        }
        EXPECT_EQ(changed, std::vector<std::string>{});
        for (const std::string& line : c.kept) {
            EXPECT_NE(std::find(a.begin(), a.end(), line), a.end()) << "first save: " << line;
            EXPECT_NE(std::find(b.begin(), b.end(), line), b.end()) << "second save: " << line;
        }
    }
}

// Both tests start with a small settings file of known text and a presenter that records messages
// instead of showing them, so a failed save can be judged by what is left on disk and what the
// user was told.
class SaveDefaultsFailure : public SettingsPass {
protected:
    void SetUp() override {
        // The base must run first: ini() builds its path from the scratch folder, which is made
        // there.
        SettingsPass::SetUp();
        // The presenter is called through a plain function pointer, so it can reach only the
        // static list. Kind and text are joined by a colon, and the former presenter is kept for
        // TearDown.
        previous = gnSetMessagePresenter([](int kind, const char* text) {
            shown.push_back(std::to_string(kind) + ":" + text);
        });
        // The list is shared by the tests of this class, so messages left by an earlier one are
        // cleared before they can be counted.
        shown.clear();
        writeText(ini(), kOld);
    }
    void TearDown() override {
        // Put back before the folder goes, so that no later message ends up in the list of this
        // test.
        gnSetMessagePresenter(previous);
        SettingsPass::TearDown();
    }

    // The old file is intact and the user was told once which file failed.
    void expectReportedAndKept(const std::string& message) {
        // The name must appear in full, with its folder and in quotes, so that the user can tell
        // which file was not written.
        EXPECT_NE(message.find("\"" + ini() + "\""), std::string::npos) << message;
        EXPECT_EQ(readText(ini()), kOld);
        // One entry means the settings file alone: a failed save may not leave a temporary file
        // beside it.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(configDir()), {}), 1);
    }

    // The comment line and the short 0.25 are there to show any rewriting: a save would at least
    // turn the number into its long form.
    static constexpr const char* kOld = "; mine\n[Lighting/Shading]\nAmbient Light=0.25\n";
    static inline std::vector<std::string> shown;
    GnMessagePresenter previous = nullptr;
    std::string ini() const { return configDir() + "/ZUV.INI"; }
};

TEST_F(SaveDefaultsFailure, AFullDiskIsReportedAndTheOldFileKept) {
    std::string message;
    {
        // The limit lasts as long as this object, so the braces lift it before the files are read
        // and checked.
        FileSizeLimit full(64);
        EXPECT_FALSE(gsSaveDefaults(nullptr, &message));
    }
    expectReportedAndKept(message);

    // The File menu's Save Defaults shows the same message as a Stop.
    {
        FileSizeLimit full(64);
        // Choice 8 is Save Defaults. No message string is passed on this way, so the menu has to
        // present the failure itself.
        gsiDoFileMenu(8, nullptr);
    }
    // Exactly one message for two failed saves: the direct call only filled the caller's string
    // and showed nothing, and the menu showed its failure once.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], std::to_string(mkStop) + ":" + message);
    expectReportedAndKept(shown[0]);
}

TEST_F(SaveDefaultsFailure, AReadOnlyFolderIsReportedAndTheOldFileKept) {
    // Root may write to a folder whatever its mode bits say, so the test body has to run without
    // those rights for the save to fail. projectFile("") is the scratch folder itself, handed over
    // for that run.
    zuvtest::runUnprivileged({projectFile("")}, [&] {
        // Without write permission on the folder, no new file can be made in it and none renamed,
        // even though the old file itself could still be read.
        ASSERT_EQ(::chmod(configDir().c_str(), 0500), 0);
        std::string message;
        EXPECT_FALSE(gsSaveDefaults(nullptr, &message));
        // The permission comes back before the checks, which may end the test early, because the
        // fixture has to be able to remove the folder's contents.
        ASSERT_EQ(::chmod(configDir().c_str(), 0700), 0);
        expectReportedAndKept(message);
    });
}

}  // namespace

// The model check's options are read only on a fresh start, from the file
// Save Defaults wrote; a project's settings file leaves them alone.
TEST_F(SettingsPass, CheckOptionsSurviveSaveDefaultsAndAFreshStart) {
    const ModflowCheckOptions kept = modflowCheckOptions;
    // Starting from the type's own initial values makes checkWell, which is not changed here, a
    // known 1 at the end.
    modflowCheckOptions = ModflowCheckOptions{};
    modflowCheckOptions.checkRiver = 0;
    modflowCheckOptions.suppressWarnings = 1;
    modflowCheckOptions.maxRepeatedErrors = 321;
    ASSERT_TRUE(gsSaveDefaults(nullptr));
    // The options are wiped between save and read, so the three changed values can return only
    // through the default file.
    modflowCheckOptions = ModflowCheckOptions{};
    gsInitializeGlobalVariables(nullptr);
    EXPECT_EQ(modflowCheckOptions.checkRiver, 0);
    EXPECT_EQ(modflowCheckOptions.suppressWarnings, 1);
    EXPECT_EQ(modflowCheckOptions.maxRepeatedErrors, 321);
    EXPECT_EQ(modflowCheckOptions.checkWell, 1);

    const std::string project = projectFile("project.ini");
    // A different value, 9, is offered in a project file; 321 must remain, since project reads do
    // not take this section.
    writeText(project, "[MODFLOW CHECK set up]\nMAXDISPLAY=9\n");
    gsInitializeGlobalVariables(project.c_str());
    EXPECT_EQ(modflowCheckOptions.maxRepeatedErrors, 321);
    modflowCheckOptions = kept;
}

// Only the tetrahedron's mesh quality keys are saved: the others come back
// as the settings file has them.
TEST_F(SettingsPass, MeshQualityTetrahedronKeysSurviveARestart) {
    const MeshQualityCheckerOptions kept = meshQualityOptions;
    // Two tetrahedron settings and two of other shapes are moved away from their defaults, so the
    // saved ones can be told from those that are not.
    meshQualityOptions.checkTetrahedra = 0;
    meshQualityOptions.tetrahedronAlphaLimit = 3.5;
    meshQualityOptions.pyramidAlphaLimit = 2.0;
    meshQualityOptions.checkWedges = 0;
    ASSERT_TRUE(gsSaveDefaults(nullptr));
    meshQualityOptions = MeshQualityCheckerOptions{};
    gsInitializeGlobalVariables(nullptr);
    EXPECT_EQ(meshQualityOptions.checkTetrahedra, 0);
    EXPECT_EQ(meshQualityOptions.tetrahedronAlphaLimit, 3.5);
    // The pyramid limit 2.0 and the cleared wedge check are not in the file, so after the restart
    // they show their defaults, 4.0 and 1, again.
    EXPECT_EQ(meshQualityOptions.pyramidAlphaLimit, 4.0);
    EXPECT_EQ(meshQualityOptions.checkWedges, 1);
    meshQualityOptions = kept;
}

// The particle-tracking checker's choices are saved like every other
// checker's, and read back by a fresh start.
TEST_F(SettingsPass, ModpathCheckOptionsSurviveSaveDefaultsAndAFreshStart) {
    const ModpathCheckerOptions kept = modpathCheckerOptions;
    // The values go in by member order: warnings suppressed, display mode 0, maximum 77.
    // Reordering the members of the struct would change what this line sets.
    modpathCheckerOptions = {1, 0, 77};
    ASSERT_TRUE(gsSaveDefaults(nullptr));
    modpathCheckerOptions = ModpathCheckerOptions{};
    gsInitializeGlobalVariables(nullptr);
    EXPECT_EQ(modpathCheckerOptions.suppressWarnings, 1);
    EXPECT_EQ(modpathCheckerOptions.displayMode, 0);
    EXPECT_EQ(modpathCheckerOptions.maximum, 77);
    modpathCheckerOptions = kept;
}
