// Calibration targets of the three colours, with both arrows, beside their
// points over a contoured 2D mesh, and an observation arc with its side
// arrows, drawn on a real canvas (docs/calibration-targets.png with
// ZUV_DOCS_PICTURES).
#include <gtest/gtest.h>

#include <vector>

#include "../../datasets/scratch.h"
#include "../../render/scene_window.h"
#include "mesh_cleanup.h"
#include "data/common/module_codes.h"
#include "data/map/attributes/feature_attributes.h"
#include "data/map/coverage/coverage.h"
#include "data/map/feature_display_options.h"
#include "data/mesh/mesh.h"
#include "data/mesh/mesh_options.h"
#include "data/series/observation/observation_upkeep.h"
#include "data/series/observation_options.h"
#include "foundation/heap.h"
#include "render/scene/scene.h"
#include "render/style/draw_calls.h"
#include "toolkit/drawing/draw.h"
#include "ui/common/module_state.h"
#include "ui/map/coverage/map_menus.h"
#include "ui/series/observation/observation_connect.h"
#include "ui/series/observation/observation_curves.h"
#include "ui/series/observation/observation_import.h"

namespace targets_picture_test {
namespace {

// Draws a contoured mesh with four calibration targets and an observation arc in a scene window,
// then checks that enough of the canvas is inked and that the picture can be kept. The mesh, its
// data set, the coverage and the display options are global state that the drawing reads, so they
// are all set up before the scene is drawn. The arc's side arrows are added by a separate call on
// top of the finished scene. At the end the display options are put back and the global data is
// freed.
TEST(TargetsPicture, TargetsOfEachColourAndAnArcWithItsSideArrows) {
    runSceneWindow([](int width, int height) {
        zuvtest::DataSetScratch scratch;
        meshConnect();
        obConnectObservations();
        feInitCoverages();
        feInitFeatureData();
        noInitNodeList(&me2DMesh.nodes);
        elInitElementList(&me2DMesh.elements);
        // Seven by five nodes at a spacing of 10 give 24 square elements over 60 x 40.
        MeshNode* grid[7][5];
        for (int i = 0; i <= 6; ++i)
            for (int j = 0; j <= 4; ++j) {
                noNewNode(&me2DMesh.nodes, &grid[i][j]);
                grid[i][j]->x = i * 10.0, grid[i][j]->y = j * 10.0, grid[i][j]->z = 0.0;
            }
        for (int i = 0; i < 6; ++i)
            for (int j = 0; j < 4; ++j) {
                Element* e = nullptr;
                elNewElement(&me2DMesh.elements, &e, nullptr, 4);
                e->nodes[0] = grid[i][j], e->nodes[1] = grid[i + 1][j], e->nodes[2] = grid[i + 1][j + 1];
                e->nodes[3] = grid[i][j + 1];
                noLinkElementToNodes(e);
                elComputeCentroid(e);
            }
        // Heads falling to the right, which the contours show.
        std::vector<float> heads(me2DMesh.nodes.maxId);
        for (MeshNode* n = me2DMesh.nodes.first; n; n = n->next) {
            // Each value goes to the node and to the data set alike. Along the bottom edge it
            // falls from 20 at x = 0 to 8 at x = 60.
            n->value = static_cast<float>(20.0 - 0.2 * n->x + 0.05 * n->y);
            heads[n->id - 1] = n->value;
        }
        DataSet* d = makeDataSet(&me2DMesh.nodes.scalarDataSets, "heads", {{0.0, heads, {}}}, 0, dok2DMesh);
        ASSERT_NE(d, nullptr);
        me2DMesh.nodes.scalarDataSets.active = d;
        currentModule = MODULE_2DMESH;
        // Both option structs are copied whole, so the changes below can be undone in one
        // assignment each.
        const Mesh2DDisplayOptions savedMesh = mesh2DDisplay;
        const ObservationDisplayOptions savedObs = obDisplayOptions;
        mesh2DDisplay.displayContours = 1;
        obDisplayOptions.pointSymbols.display = 1;
        obDisplayOptions.displayTargets = 1;
        obDisplayOptions.targetScale = 1.5;

        Coverage* c = currentCoverage;
        c->type = ctObserve;
        c->observationSettings = utNew<ObservationSettings>();
        // The only measurement type of the coverage, which is why each point below gets exactly
        // one measurement.
        obiAddMeasurementType(c, "head", 0);
        c->observationSettings->objectKind = 0;
        // Computed 18, 16, 14 and 12.25 at the points: errors of 0.5, 1.5,
        // 3 and -3 widths of 1.
        struct Well {
            double x, y, observed;
        };
        // The error is computed minus observed. The field is linear, so its formula holds between
        // the nodes too: at (15, 20) it gives 20 - 3 + 1 = 18, and 18 - 17.5 = 0.5. The last well
        // has 12.25 - 15.25 = -3, which turns its arrow the other way.
        const Well wells[] = {{15, 20, 17.5}, {25, 20, 14.5}, {35, 20, 11.0}, {45, 25, 15.25}};
        for (const Well& w : wells) {
            FeaturePoint* p = nullptr;
            feNewFeaturePoint(c, &p, 'p');
            p->x = w.x, p->y = w.y, p->shown = 1;
            // The observation record must exist before its measurements can be sized, and the
            // element at index 0 exists only after the resizing.
            feCreateFpointAtts(&p->nodeData->atts, apObservation);
            obResizeMeasurements(p->nodeData->atts.observation, 1);
            ObservationMeasurement& m = p->nodeData->atts.observation->measurements[0];
            // In the measurement, observed is a flag that a value is present; the number itself
            // goes into value.
            m.observed = 1;
            m.value = w.observed;
            // With an interval of 1 the errors in widths equal the plain differences.
            m.interval = 1.0;
        }
        FeaturePoint* a = nullptr;
        FeaturePoint* b = nullptr;
        feNewFeaturePoint(c, &a, 'n');
        feNewFeaturePoint(c, &b, 'n');
        a->x = 5, a->y = 35, b->x = 55, b->y = 32, a->shown = b->shown = 1;
        FeatureArc* arc = nullptr;
        feNewFeatureArc(c, &arc);
        // The end nodes are set first because the linking works from them.
        arc->beginNode = a, arc->endNode = b, arc->shown = 1;
        feLinkArcToNodes(arc);
        feCreateArcAtts(&arc->atts, apObservation);

        backgroundColor = 0;
        drSetWindowBackground(backgroundColor, 0, -1);
        ASSERT_TRUE(frameSceneView(0.0, 90.0, 1.0));
        ASSERT_EQ(dpDrawScene(), 0);
        // The colour is set here because the arrows are drawn outside dpDrawScene.
        rdSetColor(1);
        obDrawArcSideArrows(arc);
        // Pending drawing has to reach the canvas before its ink is counted.
        drFlush();
        // At least one pixel in a hundred must be inked; on an 800 x 600 canvas that means more
        // than 4800.
        EXPECT_GT(sceneInkIn(0, 0, width, height), width * height / 100);
        EXPECT_TRUE(keepScenePicture("calibration-targets"));

        mesh2DDisplay = savedMesh;
        obDisplayOptions = savedObs;
        // Cleared before the mesh goes, so the global list does not keep pointing at this test's
        // data set.
        me2DMesh.nodes.scalarDataSets.active = nullptr;
        feFreeAllCoverages();
        feFreeFeatureData();
        obtest::free2DMesh();
    });
}

}  // namespace
}  // namespace targets_picture_test
