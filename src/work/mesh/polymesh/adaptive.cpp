// The adaptive mesher's run: the loops oriented, the foreground mesh and the
// quad-tree, the polylines forced in, the outside removed, relaxation and
// merging with the strings held by temporary tags, the refine rosettes, the
// map materials, the clean-up and numbering.
#include <cmath>
#include <string>

#include "data/common/module_codes.h"
#include "data/common/pool.h"
#include "data/datasets/dataset.h"
#include "data/mesh/edit/mesh_edit.h"
#include "data/mesh/element_topology.h"
#include "data/mesh/mesh.h"
#include "data/mesh/mesh_options.h"
#include "data/map/coverage/coverage.h"
#include "foundation/geom2d.h"
#include "foundation/messages.h"
#include "foundation/progress.h"
#include "work/mesh/polymesh/polymesh.h"
#include "work/mesh/polymesh/relax.h"
#include "work/mesh/triangulate/mesh_triangulate.h"

namespace {

constexpr const char* kMeshingTitle = "Meshing polygons...";

// The run's stop: the pools' shortages when it began, and whether Escape
// ended it.
std::size_t myiShortagesAtStart = 0;
bool myiStoppedByUser = false;

// The strings' nodes, the mesh boundary and the nodes at fixed points stay.
void myiMarkRelaxableNodes(const MyNodeStrings& breaklines, const MyNodeStrings& loops) {
    for (MeshNode* n = me2DMesh.nodes.first; n; n = n->next) n->relax = 1;
    for (int i = 0; i < myFixedPointCount; ++i) {
        const FeaturePoint* p = myFixedPoints[i];
        if (!p) continue;
        const double point[3] = {p->x, p->y, p->z};
        MeshNode* n = nullptr;
        noFindNearestNode(&me2DMesh.nodes, point, &n);
        if (n && gmPointsEqual2D(n->x, n->y, p->x, p->y)) n->relax = 0;
    }
    for (MeshNode* n = me2DMesh.nodes.first; n; n = n->next)
        if (meIsBoundaryNode(n)) n->relax = 0;
    for (const MyNodeStrings* strings : {&breaklines, &loops})
        for (const auto& s : *strings)
            for (MeshNode* n : s) n->relax = 0;
}

int myiElementCount() {
    int count = 0;
    for (const Element* e = me2DMesh.elements.first; e; e = e->next) ++count;
    return count;
}

void myiPrompt(const char* text) { myiShowPrompt(text); }

// The missing elements beside the strings, each kind once, with its count.
void myiTellStringFaults() {
    const struct {
        int count;
        const char* what;
    } faults[] = {
        {myStringFaults.outerNull, "outelem"},
        {myStringFaults.innerNull, "inelem"},
        {myStringFaults.spreadOuterNull, "currelem (out)"},
        {myStringFaults.spreadInnerNull, "currelem (in)"},
    };
    for (const auto& f : faults) {
        if (!f.count) continue;
        tkBeep();
        const std::string text = gnFormatText(
            "Error in myiRemoveOuterElements.  %s is null (%d times).  Please save the result and report the problem.",
            f.what, f.count);
        gnMessage(mkStop, text.c_str());
    }
    myStringFaults = MyStringFaults{};
}

// The run ends early: the bar closed, the busy cursor off. Memory that ran
// out outside the pools (which said so themselves) is told here.
bool myiEndEarly(const char* where) {
    if (where && !myiMemoryRanOut() && !myiStoppedByUser) gnOutOfMemory(where);
    gnProgress(1.0, kMeshingTitle, 2);
    myiPrompt("");
    gnBusyCursor(0);
    return false;
}

}  // namespace

void myiBeginRunChecks() {
    myiShortagesAtStart = gmShortageCount();
    myiStoppedByUser = false;
}

bool myiMemoryRanOut() { return gmShortageCount() != myiShortagesAtStart; }

bool myiRunMustStop(bool poll) {
    if (myiMemoryRanOut()) return true;
    if (poll && !myiStoppedByUser && gnCheckAbort()) myiStoppedByUser = true;
    return myiStoppedByUser;
}

bool myiRunStoppedByUser() { return myiStoppedByUser; }

void myiNoteUserStop() { myiStoppedByUser = true; }

bool myiOrientLoopsByNesting() {
    // Depth 0 (inside no loop) and every even depth: an outer boundary; odd:
    // a hole. An island in a hole is an outer boundary of its own.
    for (Polystruct* loop = myLoopList; loop; loop = loop->next) {
        if (loop->count < 1) continue;
        int depth = 0;
        for (const Polystruct* other = myLoopList; other; other = other->next)
            if (other != loop && myiPointInLoop(loop->points[0].x, loop->points[0].y, other) == 1) ++depth;
        if (depth % 2 == 0)
            myiOrientCounterclockwise(loop);
        else
            myiOrientClockwise(loop);
    }
    return true;
}

bool myiRelaxAndMerge(const MyNodeStrings& breaklines, const MyNodeStrings& loops, int display) {
    myiMarkRelaxableNodes(breaklines, loops);
    int aborted = 0;
    for (int round = 0; round < 5 && !aborted; ++round) {
        gnProgress(0.5 + 0.1 * round, kMeshingTitle, 1);
        mdiSmoothNodesByArea(3, 0);
        mdiRelaxNodes(0, display);
        mdSwapAllEdges(&me2DMesh.elements, display, &aborted);
    }
    if (myMeshingSettings.mergeAfterMeshing && !aborted) {
        const double angle = myMeshingSettings.minInteriorAngle;
        const double step = (90.0 - angle) / 10.0;
        for (int pass = 0; pass < 4; ++pass) {
            const int before = myiElementCount();
            mesh2DOptions.minimumInteriorQuadAngle = 90.0;
            for (int k = 0; k < 10; ++k) {
                mesh2DOptions.minimumInteriorQuadAngle -= step;
                myiMergeAllTriangles();
            }
            mdiRelaxNodes(0, display);
            if (myiElementCount() == before) break;
        }
        mesh2DOptions.minimumInteriorQuadAngle = angle;
    }
    for (MeshNode* n = me2DMesh.nodes.first; n; n = n->next) n->relax = 0;
    return !aborted;
}

bool myiTesselateAdaptively() {
    const int display = myMeshingSettings.displayMeshingProcess ? 1 : 0;
    myStringFaults = MyStringFaults{};
    if (display) {
        myiClearGraphicsWindow();
        myiDrawPolystructs(myLoopList);
        myiDrawPolystructs(myBreaklineList);
        myiDrawPolystructs(myRefineList);
    }
    gnBusyCursor(1);
    myiBeginRunChecks();
    myiOrientLoopsByNesting();
    gnProgress(0.0, kMeshingTitle, 0);

    myiPrompt("Making foreground mesh...");
    if (!myiMakeForegroundGrid()) return myiEndEarly("myiMakeForegroundGrid");
    for (int i = 0; i < myFixedPointCount; ++i) {
        const FeaturePoint* p = myFixedPoints[i];
        if (!p) continue;
        bool existing = false;
        Element* containing = nullptr;
        MeshNode* n = myiFindOrCreateNode(p->x, p->y, p->z, &existing, &containing);
        if (n && !existing && containing)
            mdInsertNodeIntoTriangulation(&me2DMesh.nodes, &me2DMesh.elements, &n, containing, display);
        if (myiRunMustStop(i % 256 == 255)) return myiEndEarly(nullptr);
    }
    myiComputePointSizes();
    if (!myiFillByQuadtree(0.0, 0.3, kMeshingTitle)) return myiEndEarly(nullptr);
    gnProgress(0.3, kMeshingTitle, 1);

    // Until the relaxation a stopped run has no mesh to give: Escape and
    // memory running out end it, and the caller keeps the old mesh.
    myiPrompt("Forcing boundary vertices into mesh...");
    MyNodeStrings loops, breaklines, refines;
    if (!(myiForceVerticesIntoMesh(myLoopList, &loops) && myiForceVerticesIntoMesh(myBreaklineList, &breaklines) &&
          myiForceVerticesIntoMesh(myRefineList, &refines)) ||
        myiRunMustStop(true))
        return myiEndEarly("myiNewPolystruct");
    gnProgress(0.35, kMeshingTitle, 1);

    myiPrompt("Forcing edges...");
    MyNodeStrings outlines = loops;
    outlines.insert(outlines.end(), refines.begin(), refines.end());
    bool made = myiForceStringEdges(&outlines, display);
    loops.assign(outlines.begin(), outlines.begin() + static_cast<long>(loops.size()));
    refines.assign(outlines.begin() + static_cast<long>(loops.size()), outlines.end());
    if (!made || myiRunMustStop(true)) return myiEndEarly(nullptr);
    gnProgress(0.4, kMeshingTitle, 1);
    myiRemoveElementsOutsideMap();
    myiRemoveOuterElements(refines);
    if (!breaklines.empty()) made = myiForceStringEdges(&breaklines, display);
    if (!made || myiRunMustStop(true)) return myiEndEarly(nullptr);
    tkRequestRedraw(0);

    MyTags tags;
    if (!breaklines.empty()) {
        myiResetElementMaterials();
        myiMarkChainElements(breaklines, &tags);
        myiMarkChainElements(loops, &tags);
    }
    myiPrompt("Relaxing mesh...");
    // Escape here ends only the relaxation: the mesh is whole already.
    myiRelaxAndMerge(breaklines, loops, display);
    made = myiFillRefinePoints(refines) && !myiMemoryRanOut();
    if (!made) {
        // The run's tags go before the run's records do.
        myiResetElementMaterials();
        return myiEndEarly("myiFillRefinePoints");
    }
    elComputeAllCentroids(&me2DMesh.elements);
    // The tags go before the run's records do.
    myiResetElementMaterials();
    myiAssignMaterialsFromMap();
    tags.clear();

    myiDeleteUnusedNodes();
    myiRenumberMesh();
    // The foreground's data sets are deleted, not just forgotten: each
    // holds a scratch file.
    fnDeleteAllFunctions(&me2DMesh.nodes.scalarDataSets);
    fnDeleteAllFunctions(&me2DMesh.nodes.vectorDataSets);
    fnNewElevationFunction(&me2DMesh.nodes.scalarDataSets);
    noBuildNodeElevationFunction(&me2DMesh.nodes, MODULE_2DMESH);
    me2DMesh.nodes.elevationStale = 0;
    me2DMesh.nodes.dataSetsCurrent = 1;

    gnProgress(1.0, kMeshingTitle, 2);
    tkRequestRedraw(0);
    myiPrompt("");
    gnBusyCursor(0);
    myiTellStringFaults();
    return made;
}
