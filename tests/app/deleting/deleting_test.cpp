// Deleting in the real program, headless, as the user does it: the select
// tools pick with real presses, then the Delete key or Edit > Delete and
// Delete All. Contacts and regions of boreholes, 3D mesh elements and
// material zones with the FEMWATER records on them, polygons, the map's
// Delete All, and the attributes a double click of the map's select tools
// opens. After the 3D cases a script of its own reads the saved mesh and
// condition files and checks the boundary against them.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "../../select/feature_world.h"
#include "../../select/tools/logged_run.h"
#include "../selection/selection_steps.h"
#include "app/shell.h"
#include "ui/common/shell_options.h"
#include "data/datasets/dataset.h"
#include "data/datasets/material.h"
#include "ui/files/new_project.h"
#include "data/geology/borehole_options.h"
#include "data/geology/boreholes/borehole.h"
#include "ui/geology/boreholes/borehole_draw.h"
#include "data/grid/grid.h"
#include "data/grid/grid_create.h"
#include "data/grid/grid_frame.h"
#include "data/map/coverage/coverage.h"
#include "data/map/drawing/drawing_objects.h"
#include "data/map/dxf/dxf.h"
#include "data/mesh/mesh.h"
#include "data/mesh/mesh_boundary.h"
#include "data/mesh/mesh_file.h"
#include "data/models/femwater/canals/canal_network.h"
#include "data/models/femwater/conditions/conditions.h"
#include "data/models/femwater/femwater_model.h"
#include "work/models/femwater/files/bc_file.h"
#include "platform/window/window.h"
#include "support/dialog_driver.h"
#include "support/program_run.h"
#include "support/test_source_dir.h"
#include "support/tool_run.h"
#include "toolkit/toolkit.h"

namespace {

using zuvtest::menu;
using zuvtest::step;
using zuvtest::Steps;
using zuvtest::operator+;
using namespace featureworld;
using namespace selsteps;
using tooltest::useTool;
using tooltest::worldPixel;

// Dialog numbers as tkIsWindowShown, tkGetWindowHandle and clickItem take them. In both dialogs
// item 1 is OK; item 2 of the inquiry is Cancel.
constexpr int kInquiry = 17;
constexpr int kMessage = 16;

// The lines a message dialog shows, joined.
std::string dialogText(int n) {
    // Reads items 3 to 5 and joins the non-empty ones with one space, so the texts in the table
    // are written as one line wherever the dialog breaks them.
    std::string text;
    for (int id = 3; id <= 5; ++id) {
        // Starts empty, so an item that is missing or has no text adds nothing, not even a space.
        // Text beyond 511 characters would be cut.
        char line[512] = "";
        GetWindowTextA(GetDlgItem(tkGetWindowHandle(n), id), line, sizeof line);
        if (*line) text += (text.empty() ? "" : " ") + std::string(line);
    }
    return text;
}

// A step not ready yet: a move of the mouse keeps the loop that waits for
// the dialog turning until it shows.
bool keepGoing() {
    // Returning false keeps the caller's step current, so it is tried again; the injected move is
    // what gives the loop something to turn on.
    zuvtest::injectMove(graphics(), 2, 2);
    return false;
}

// Waits for the inquiry, keeps its text and answers it (1 OK, 2 Cancel).
Steps answerInquiry(int button, std::vector<std::string>* asked) {
    // The text is taken before the click, because the click closes the dialog. The step holds the
    // vector by pointer, so the vector must outlive the run.
    return {[button, asked] {
        if (!tkIsWindowShown(kInquiry)) return keepGoing();
        asked->push_back(dialogText(kInquiry));
        zuvtest::clickItem(kInquiry, button);
        return true;
    }};
}

// Waits for a message box, keeps its text and closes it.
Steps closeMessage(std::vector<std::string>* shown) {
    return {[shown] {
        if (!tkIsWindowShown(kMessage)) return keepGoing();
        shown->push_back(dialogText(kMessage));
        zuvtest::clickItem(kMessage, 1);
        return true;
    }};
}

// Shift goes down before the inner steps and up after them, so a click inside adds to the
// selection and later steps run without the key.
Steps withShift(const Steps& inner) { return keyHeld(VK_SHIFT, true) + inner + keyHeld(VK_SHIFT, false); }
// The settling lets the program handle the key before the next step looks at the result. A row
// whose deletion opens a dialog uses the bare key press instead, since the dialog has to be
// answered first.
Steps deleteKey() { return keyPress(VK_DELETE) + settle(); }

// ---- Boreholes ----------------------------------------------------------------------------------

Borehole* hole(double x, const std::vector<double>& depths) {
    // Makes a borehole at (x, 50) with one contact for each depth, listed from top to bottom. The
    // list must not be empty, since its front and back become the end points. Five depths give
    // five contacts and the four regions between them.
    Borehole* b = nullptr;
    if (!bhNewBorehole(&boreholeList, &b)) return nullptr;
    BoreholeContact* above = nullptr;
    for (double z : depths) {
        BoreholeContact* c = nullptr;
        // A failure here returns the hole with the contacts made so far and without its end
        // points; the row then fails on its count.
        if (!bhNewInterface(&c, b)) return b;
        c->x = x, c->y = 50, c->z = z;
        c->material = mlCurrentMaterial;
        // Links the contacts both ways: the first has no predecessor and hangs on the hole itself,
        // each later one hangs on the contact above it.
        c->prev = above;
        (above ? above->next : b->contacts) = c;
        above = c;
    }
    b->topPoint = Mpoint3{x, 50, depths.front()};
    b->bottomPoint = Mpoint3{x, 50, depths.back()};
    return b;
}

// Walks the chain from the top, so the depths come out in the order they were given to the hole. A
// null hole gives an empty list.
std::vector<double> depthsOf(const Borehole* b) {
    std::vector<double> z;
    for (const BoreholeContact* c = b ? b->contacts : nullptr; c; c = c->next) z.push_back(c->z);
    return z;
}

// Contacts of a hole share x and y and differ only in z, so they can be told apart, and clicked,
// only from the side. The view is set before its matrix is built, and the image is framed after
// the default widths are known.
void frameFront() {
    vwSetFrontView();
    vwBuildViewMatrix();
    bhComputeDefaultWidths();
    vwFrameImage();
    gsRedrawGraphicsWindow(0);
}

// ---- The 3D mesh -----------------------------------------------------------------------------

// A 2 x 2 x 2 block of hexahedra 100 apart, the lower layer of one
// material, the upper of another; zones, labels and boundary lists made.
struct Block {
    // Indexed [i][j][k] along x, y and z, so k = 0 is the lower layer. After a deletion some of
    // these pointers are stale; use them only for comparing, or for objects the row is known to
    // keep. A call of make fills every entry again.
    MeshNode* node[3][3][3] = {};
    Element* element[2][2][2] = {};
    Material* lower = nullptr;
    Material* upper = nullptr;

    // Needs an empty 3D mesh and a material list with at least one entry. It gives 27 nodes, 8
    // elements and 24 outer faces, four on each of the six sides.
    void make() {
        lower = mlMaterialList->first;
        // Takes the second material if the list has one and adds one otherwise, so the two layers
        // differ in any case.
        upper = lower->next ? lower->next : mlNewMaterial(mlMaterialList);
        for (int k = 0; k <= 2; ++k)
            for (int j = 0; j <= 2; ++j)
                for (int i = 0; i <= 2; ++i) {
                    noNewNode(&me3DMesh.nodes, &node[i][j][k]);
                    node[i][j][k]->x = 100.0 * i, node[i][j][k]->y = 100.0 * j, node[i][j][k]->z = 100.0 * k;
                }
        for (int k = 0; k < 2; ++k)
            for (int j = 0; j < 2; ++j)
                for (int i = 0; i < 2; ++i) {
                    Element* e = nullptr;
                    elNewElement(&me3DMesh.elements, &e, k == 0 ? lower : upper, 8);
                    // The four lower corners going round, then the four above them in the same
                    // order. For element [0][0][0] that is (0,0,0), (100,0,0), (100,100,0),
                    // (0,100,0) and the same at z = 100. The face numbers used below, 0 for the
                    // bottom and 1 for the top, depend on this order.
                    MeshNode* c[8] = {node[i][j][k],         node[i + 1][j][k],         node[i + 1][j + 1][k],
                                      node[i][j + 1][k],     node[i][j][k + 1],         node[i + 1][j][k + 1],
                                      node[i + 1][j + 1][k + 1], node[i][j + 1][k + 1]};
                    for (int q = 0; q < 8; ++q) e->nodes[q] = c[q];
                    // Linking and the centroid both work from the element's corners, so they come
                    // after the corners are filled in.
                    noLinkElementToNodes(e);
                    elComputeCentroid(e);
                    element[i][j][k] = e;
                }
        // An output of the calls below that the test has no use for.
        std::uint8_t created = 0;
        mlNewMaterialzone(&me3DMesh.materialZones, &me3DMesh.zoneCount, lower, &created);
        mlNewMaterialzone(&me3DMesh.materialZones, &me3DMesh.zoneCount, upper, &created);
        // Comes after the elements and both zones exist. The row that picks a zone clicks on its
        // label position.
        mlComputeMaterialzoneCentroids(&me3DMesh.elements, &me3DMesh.materialZones, &me3DMesh.zoneCount);
        // The elevations are a data set of their own: with the two that zonedBlock adds, the nodes
        // carry three.
        noBuildNodeElevationFunction(&me3DMesh.nodes, MODULE_3DMESH);
        // Last, on the finished mesh. faceOf searches the face list made here, and the head
        // conditions hang on the boundary nodes made here.
        bdBuildMeshboundaryList(&me3DMesh.boundaryNodes, &me3DMesh.boundaryFaces, 0);
    }
};

// Looks a face up by its element and its number in that element. Null means that the face is not
// on the boundary, for example because it lies between two elements.
BoundaryFace* faceOf(const Element* e, int face) {
    for (BoundaryFace* f = me3DMesh.boundaryFaces; f; f = f->next)
        if (f->element == e && f->face == face) return f;
    return nullptr;
}

// Puts a flux on one boundary face and returns null for an inner one. The boundary list must have
// been built, and a flow condition already on the face would be replaced without being freed.
FemwaterBC* fluxOn(const Element* e, int face) {
    BoundaryFace* f = faceOf(e, face);
    if (!f) return nullptr;
    f->flowCondition = fwNewBC("test");
    f->flowCondition->type = fwFaceFlux;
    f->flowCondition->value = 1.5;
    return f->flowCondition;
}

// Without the flag every boundary face counts; with it, only those carrying a flow or a transport
// condition, and a face with both counts once.
int countFaces(bool withCondition) {
    int n = 0;
    for (const BoundaryFace* f = me3DMesh.boundaryFaces; f; f = f->next)
        n += !withCondition || f->flowCondition || f->transportCondition;
    return n;
}

// The saved mesh and condition files read by the script beside this file:
// its one line, or its complaint.
std::string checkedByScript(const std::string& dir) {
    const std::string mesh = dir + "/block.3dm", bc = dir + "/block.3bc";
    // The condition file is tried only if the mesh was saved. The text returned here can't match a
    // line of the script, so a failed save shows up as such in the comparison.
    if (!daWrite3DMeshData(mesh.c_str()) || !fwWriteFemwaterBCData(bc.c_str())) return "not saved";
    const std::string script = std::string(ZUV_TEST_SOURCE_DIR) + "/mesh_boundary_check.py";
    const zuvtest::ToolRun run = zuvtest::runToolArgv({zuvtest::kPython, script, mesh, bc}, dir);
    // The script's line keeps its newline, which is why the expected texts end in one. Error
    // output is appended, so any complaint breaks the match too.
    return run.output + run.errors;
}

// ---- The map ----------------------------------------------------------------------------------

// Three squares side by side, each a polygon of the current coverage.
void threeSquares() {
    // The universal polygon is counted with the others: after this function the coverage has 4
    // polygons and 3 arcs.
    ensureUniversalPolygon();
    // The squares span x = 0 to 80, 100 to 180 and 200 to 280, with gaps between them, so a click
    // at (140, 40) hits the middle of the second one only.
    for (int i = 0; i < 3; ++i) polygonOf(squareArc(100.0 * i, 0, 100.0 * i + 80, 80), 0);
}

// 0 asks for the polygons, anything else for the arcs; -1 tells a missing coverage from an empty
// one.
int feature(int what) {
    const Coverage* c = currentCoverage;
    if (!c) return -1;
    return what == 0 ? c->polys.count : c->arcs.count;
}

// One row of the table: the project it starts from, what the user does,
// and what is seen afterwards against what should be.
struct Case {
    // The steps of a row are put together when the table is built, but setUp runs much later,
    // inside the program. Whatever act needs from the objects, such as a position on the screen,
    // must therefore be worked out when the step runs. seen is called right after act, before the
    // next row clears the project.
    std::string selection;
    std::function<void()> setUp;
    Steps act;
    std::function<std::vector<std::string>()> seen;
    std::vector<std::string> want;
};

std::string num(long n) { return std::to_string(n); }

class Deleting : public tooltest::LoggedRunTest {
protected:
    void SetUp() override {
        tooltest::LoggedRunTest::SetUp();
        // Otherwise each Delete would ask first. The program's start turns the confirmations on
        // again, so the rows repeat this.
        confirmDeletions = 0;
    }
    void TearDown() override {
        confirmDeletions = 1;
        tooltest::LoggedRunTest::TearDown();
    }
    // Messages of the steps, shown ones and recorded ones alike.
    std::vector<std::string> asked_, shown_;
    // Runs the steps with the message log on and then adds what was logged to shown_. Rows that
    // use it compare the text of a message without a closeMessage step.
    Steps quiet(const Steps& inner) {
        return logOn() + inner + logOff() + Steps{step([this] { shown_.insert(shown_.end(), seen_.begin(), seen_.end()); })};
    }
    // Questions come first, then messages, whatever their order in time.
    std::vector<std::string> said() {
        std::vector<std::string> all = asked_;
        all.insert(all.end(), shown_.begin(), shown_.end());
        return all;
    }
};

}  // namespace

// All rows are joined into one script and played in one run of the program. Each row clears the
// project, sets up, acts and stores what it sees; the comparison waits until the run is over.
TEST_F(Deleting, EachSelectionByTheRealToolsAndKeys) {
    Borehole *five = nullptr, *two = nullptr, *three = nullptr;
    // Takes the address of the hole's pointer, because the pointer is still null when the table is
    // built and is set by the row's setUp. The index counts from the top and must exist: in the
    // first hole 1 is the contact at 80 and 3 the one at 40.
    auto contactAt = [](Borehole** b, int index) {
        return [b, index] {
            const BoreholeContact* c = (*b)->contacts;
            for (int i = 0; i < index; ++i) c = c->next;
            return screenOf(c->x, c->y, c->z);
        };
    };
    auto holes = [&] {
        five = hole(50, {100, 80, 60, 40, 20});
        two = hole(150, {100, 50});
        three = hole(250, {100, 60, 20});
        frameFront();
    };
    Block block;
    const std::string dir = dir_;
    // The 3D mesh as the row leaves it.
    auto meshSeen = [&](std::vector<std::string> more) {
        // Elements, nodes, boundary faces and boundary faces with a condition, in that order, then
        // whatever the row adds.
        std::vector<std::string> out = {num(me3DMesh.elements.count), num(me3DMesh.nodes.count),
                                        num(countFaces(false)), num(countFaces(true))};
        out.insert(out.end(), more.begin(), more.end());
        return out;
    };
    // Remember the records on the upper layer. Afterwards they are only compared by address with
    // what is still in the lists, so this works even if a record was freed.
    FemwaterWell* highWell = nullptr;
    CanalReach* highReach = nullptr;
    // The two-material block with FEMWATER records on both layers and
    // three data sets on its nodes.
    auto zonedBlock = [&] {
        // The block comes first, since every record below refers to one of its nodes or faces.
        block.make();
        for (const char* name : {"head", "concentration"}) {
            DataSet* d = fnNewFunction(&me3DMesh.nodes.scalarDataSets);
            if (d) d->name = name;
        }
        fluxOn(block.element[0][0][0], 0);  // the bottom: goes
        fluxOn(block.element[0][0][1], 1);  // the top: stays
        // Two corners of the block, at z = 0 and z = 200, one for each layer. As outer nodes they
        // have a boundary node to carry the condition.
        for (MeshNode* n : {block.node[2][2][0], block.node[2][2][2]})
            n->boundaryNode->headCondition = fwNewBC("test");
        FemwaterWell* low = fwNewWell();
        low->node = block.node[1][1][0];
        low->flowRate = fwNewBC("test");
        highWell = fwNewWell();
        highWell->node = block.node[1][1][2];
        highWell->flowRate = fwNewBC("test");
        fwNewReach2(block.node[0][0][0], block.node[1][0][0], &fwReaches, -1);
        highReach = fwNewReach2(block.node[0][0][2], block.node[1][0][2], &fwReaches, -1);
        gsSwitchModule(MODULE_3DMESH);
        frameFront();
    };
    // The wells and reaches are named in list order. The upper ones are made last but expected
    // first, since new records go to the head of their lists.
    auto zoneSeen = [&] {
        std::vector<std::string> wells, reaches;
        for (const FemwaterWell* w = fwWells; w; w = w->next) wells.push_back(w == highWell ? "high well" : "well");
        for (const CanalReach* r = fwReaches; r; r = r->next) reaches.push_back(r == highReach ? "high reach" : "reach");
        std::vector<std::string> out = meshSeen({num(me3DMesh.nodes.scalarDataSets.count)});
        out.insert(out.end(), wells.begin(), wells.end());
        out.insert(out.end(), reaches.begin(), reaches.end());
        return out;
    };
    // Used as the click position itself, so it is evaluated when the click is due, after the zone
    // exists and the view is framed.
    auto lowerZoneLabel = [&] {
        for (const MaterialZone* z = me3DMesh.materialZones; z; z = z->next)
            if (z->material == block.lower) return screenOf(z->labelX, z->labelY, z->labelZ);
        return POINT{0, 0};
    };
    const std::string removedOne =
        "1 boundary condition(s) removed: their nodes or faces no longer lie on the mesh boundary.";
    // The two are the flux on the bottom face and the head at the lower corner. The lower well and
    // reach go as well but are not in this number.
    const std::string removedTwo =
        "2 boundary condition(s) removed: their nodes or faces no longer lie on the mesh boundary.";
    const std::string dataSets = "Deleting a node will delete all data sets.";
    // The bell count is taken just before the Delete key, so beeps from the steps before it don't
    // count.
    int bellsBefore = 0;
    // A 2 x 2 x 2 grid with one material zone. The row expects one beep, 8 cells and 1 zone: the
    // Delete key removes nothing here.
    auto gridZones = [&] {
        if (!fdBuildUnitGrid(2, 2, 2)) return;
        std::uint8_t created = 0;
        mlNewMaterialzone(&gd3DGrid.materialZones, &gd3DGrid.materialZoneCount, mlMaterialList->first, &created);
        gsSwitchModule(MODULE_3DGRID);
        tooltest::frame(true);
    };
    auto gridSeen = [&] {
        int cells = 0, nodes = 0;
        gdGet3DGridCellAndNodeCounts(&cells, &nodes);
        return std::vector<std::string>{num(bells() - bellsBefore), num(cells), num(gd3DGrid.materialZoneCount)};
    };
    auto squares = [&] {
        threeSquares();
        gsSwitchModule(MODULE_MAP);
        tooltest::frame(true);
    };
    // Polygons, then arcs. Deleting one square gives 3 and 3, deleting all gives 1 and 3: the
    // universal polygon stays, and so do the arcs.
    auto polysSeen = [&] { return std::vector<std::string>{num(feature(0)), num(feature(1))}; };
    std::string dxf;
    auto everythingOnTheMap = [&] {
        featurePoint(10, 10);
        squares();
        mwTextList = new MapText{};
        gridFrame = new GridFrame{};
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the reader opens it.
        std::ofstream(dxf = dir + "/drawing.dxf")
            << "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\nROADS\n10\n10\n20\n10\n11\n20\n21\n20\n0\nENDSEC\n0\nEOF\n";
        dxReadDXFFile(dxf.c_str());
        // This row wants the question. It works because setUp runs after the step that turns the
        // confirmations off.
        confirmDeletions = 1;
    };
    // Turns the confirmations off again, then gives an empty text for each thing that is gone.
    // Only the DXF drawing is expected to survive Delete All.
    auto mapSeen = [&] {
        confirmDeletions = 0;
        return std::vector<std::string>{feHasFeatureObjects() ? "features" : "", mwHasMapObjects() ? "drawing" : "",
                                        gridFrame ? "grid frame" : "", dxDXFDrawingExists() ? "DXF" : ""};
    };
    // A coverage of each type the double clicks try, all shown.
    std::vector<int> dialogs;
    // Waits for the dialog, notes its number and cancels it. The list then shows both that the
    // double click opened a dialog and which one.
    auto cancelDialog = [&](int n) {
        return [&dialogs, n] {
            if (!tkIsWindowShown(n)) return false;
            dialogs.push_back(n);
            zuvtest::clickItem(n, 2);
            return true;
        };
    };
    // Gives the current coverage its type, then the one kind of object that the row double clicks:
    // the squares, a point at (50, 50), or an arc from (0, 0) to (200, 100), whose middle (100,
    // 50) is the spot clicked.
    auto typed = [&](int type) {
        return [&, type] {
            currentCoverage->type = type;
            if (type == ctMfAreal) squares();
            if (type == ctGeneral) featurePoint(50, 50);
            if (type == ctMfLocal) featureArc(featurePoint(0, 0), featurePoint(200, 100));
            gsSwitchModule(MODULE_MAP);
            tooltest::frame(true);
        };
    };

    const std::vector<Case> cases = {
        {"2 contacts of a 5-contact hole", holes,
         useTool(MODULE_BOREHOLE, 10) + settle() + clickAt(contactAt(&five, 1)) +
             withShift(clickAt(contactAt(&five, 3))) + settle() + deleteKey(),
         [&] { return std::vector<std::string>{num(static_cast<long>(depthsOf(five).size()))}; }, {"3"}},
        {"1 contact of a 2-contact hole", holes,
         useTool(MODULE_BOREHOLE, 10) + settle() + clickAt(contactAt(&two, 0)) + settle() + quiet(deleteKey()),
         [&] {
             // The refusal comes first, then the count, which must still be 2.
             auto out = said();
             out.push_back(num(static_cast<long>(depthsOf(two).size())));
             return out;
         },
         {"One or more of the selections could not be deleted.  A borehole must have at least 3 contacts (2 "
          "regions) to delete a contact or region.",
          "2"}},
        {"1 region", holes,
         useTool(MODULE_BOREHOLE, 11) + settle() + clickAt(worldPixel(250, 50, 40)) + settle() + deleteKey(),
         [&] {
             // The click at z = 40 falls in the region between 60 and 20. Deleting it takes away
             // the contact at 60, so 100 and 20 are left.
             std::vector<std::string> z;
             for (double d : depthsOf(three)) z.push_back(num(static_cast<long>(d)));
             return z;
         },
         {"100", "20"}},
        // The upper corner hexahedron, picked from above: the flux on its
        // top face goes, the one on its neighbour's stays.
        {"corner hexahedron of a 2 x 2 x 2 block",
         [&] {
             // The corner element has three outer and three inner faces. Without it the three
             // inner ones of its neighbours become boundary, so the count stays 24 - 3 + 3 = 24.
             // The nodes stay at 27, even the corner that no element uses any more.
             block.make();
             fluxOn(block.element[0][0][1], 1);
             fluxOn(block.element[1][0][1], 1);
             gsSwitchModule(MODULE_3DMESH);
             tooltest::frame(true);
         },
         useTool(MODULE_3DMESH, 38) + settle() + clickAt(worldPixel(30, 30, 200)) + settle() + quiet(deleteKey()),
         [&] {
             auto out = meshSeen(said());
             out.push_back(faceOf(block.element[1][0][1], 1) && faceOf(block.element[1][0][1], 1)->flowCondition
                               ? "neighbour kept"
                               : "neighbour lost");
             out.push_back(checkedByScript(dir));
             return out;
         },
         {"7", "27", "24", "1", removedOne, "neighbour kept", "faces=24 face_conditions=1 node_conditions=0 wells=0\n"}},
        {"bottom zone of a two-material block, Cancel", zonedBlock,
         useTool(MODULE_3DMESH, 37) + settle() + clickAt(lowerZoneLabel) + settle() + keyPress(VK_DELETE) +
             answerInquiry(2, &asked_) + settle(),
         [&] { return zoneSeen(); },
         {"8", "27", "24", "2", "3", "high well", "well", "high reach", "reach"}},
        {"bottom zone of a two-material block, OK", zonedBlock,
         useTool(MODULE_3DMESH, 37) + settle() + clickAt(lowerZoneLabel) + settle() + keyPress(VK_DELETE) +
             answerInquiry(1, &asked_) + closeMessage(&shown_) + settle(),
         [&] {
             // What is left is one layer: 4 elements, 3 x 3 x 2 = 18 nodes and 4 + 4 + 8 = 16
             // boundary faces. Of the three data sets only one remains.
             auto out = zoneSeen();
             out.insert(out.end(), asked_.begin(), asked_.end());
             out.insert(out.end(), shown_.begin(), shown_.end());
             out.push_back(checkedByScript(dir));
             return out;
         },
         {"4", "18", "16", "1", "1", "high well", "high reach", dataSets, removedTwo,
          "faces=16 face_conditions=1 node_conditions=1 wells=1\n"}},
        {"tool 51 zone in the 3D grid module", gridZones,
         useTool(MODULE_3DGRID, 51) + settle() + menu({"Edit", "Select All"}) + settle() +
             Steps{step([&] { bellsBefore = bells(); })} + deleteKey(),
         gridSeen, {"1", "8", "1"}},
        {"1 of 3 polygons", squares,
         useTool(MODULE_MAP, 67) + settle() + clickAt(worldPixel(140, 40)) + settle() + deleteKey(), polysSeen,
         {"3", "3"}},
        {"all polygons", squares,
         useTool(MODULE_MAP, 67) + settle() + menu({"Edit", "Select All"}) + settle() + menu({"Edit", "Delete"}) + settle() +
             settle(),
         polysSeen, {"1", "3"}},
        {"map Delete All with coverages, drawing objects, grid frame, DXF", everythingOnTheMap,
         Steps{step([] { gsSwitchModule(MODULE_MAP); })} + settle() + menu({"Edit", "Delete All"}) +
             answerInquiry(1, &asked_) + settle(),
         [&] {
             auto out = mapSeen();
             out.insert(out.end(), asked_.begin(), asked_.end());
             return out;
         },
         {"", "", "", "DXF", "Are you sure you want to delete all Map Data?"}},
        {"double click tool 67 (areal)", typed(ctMfAreal),
         useTool(MODULE_MAP, 67) + settle() + doubleClickAt(worldPixel(140, 40)) + Steps{cancelDialog(241)} + settle(),
         [&] { return std::vector<std::string>{num(static_cast<long>(dialogs.size())), dialogs.empty() ? "" : num(dialogs.back())}; },
         {"1", "241"}},
        {"double click tool 64 (general)", typed(ctGeneral),
         useTool(MODULE_MAP, 64) + settle() + quiet(doubleClickAt(worldPixel(50, 50)) + settle()), [&] { return said(); },
         {"No attributes for this coverage type!"}},
        {"double click tool 66 (local sources/sinks)", typed(ctMfLocal),
         useTool(MODULE_MAP, 66) + settle() + doubleClickAt(worldPixel(100, 50)) + Steps{cancelDialog(201)} + settle(),
         [&] { return std::vector<std::string>{num(static_cast<long>(dialogs.size())), dialogs.empty() ? "" : num(dialogs.back())}; },
         {"1", "201"}},
    };

    // Sized before the steps are made, since each one writes to its own slot by reference. The
    // table, this vector and the locals captured above must all live until the run ends.
    std::vector<std::vector<std::string>> seen(cases.size());
    Steps steps;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        steps = steps + Steps{step([this, &c, &dialogs] {
                    // As File > New leaves the program.
                    seClearAllSelections(0);
                    // The selections are emptied before the project that holds the selected
                    // objects is replaced.
                    daNewProject();
                    fwInitializeModel();
                    // A fresh list for each row, so a material added by an earlier block is not
                    // carried over.
                    mlMaterialList = mlInitializeMaterialList();
                    // The settings turn the confirmations on at the start.
                    confirmDeletions = 0;
                    // Each row compares only its own questions, messages and dialogs.
                    asked_.clear();
                    shown_.clear();
                    dialogs.clear();
                    // Last in the step, so that a row can override the settings made above.
                    c.setUp();
                })} +
                settle() + c.act + Steps{step([&seen, &c, i] { seen[i] = c.seen(); })};
    }
    // If a step never gets done the later slots stay empty, so the comparison is made only after a
    // complete run.
    ASSERT_TRUE(run(steps));
    for (std::size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(seen[i], cases[i].want) << cases[i].selection;
}
