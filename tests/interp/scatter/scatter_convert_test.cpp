// Grids and TINs made into scatter sets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/shell.h"
#include "data/grid/grid.h"
#include "data/grid/grid_create.h"
#include "data/datasets/dataset.h"
#include "data/mesh/mesh.h"
#include "data/interp/scatter/scatter.h"
#include "ui/interp/scatter/scatter_convert.h"
#include "ui/files/new_project.h"
#include "platform/window/window.h"
#include "support/dialog_driver.h"
#include "support/frame_runner.h"
#include "support/headless.h"
#include "foundation/messages.h"
#include "data/tin/tin.h"
#include "data/common/module_codes.h"
#include "ui/common/module_state.h"

// The module popups' handlers of the program.

namespace {

// Answers the name prompt with the name (OK), or cancels it.
std::function<bool()> answerName(const char* name) {
    // The lambda keeps the pointer, not a copy of the text, so the name must live until the dialog
    // has been answered; string literals do. The text is set before OK is clicked, because the
    // click ends the dialog.
    return zuvtest::whenShown(49, [name] {
        if (name) {
            SetWindowTextA(zuvtest::dialogItem(49, 3), name);
            zuvtest::clickItem(49, 1);
        } else {
            zuvtest::clickItem(49, 2);
        }
    });
}

// Collects the texts of messages instead of showing them, for as long as the object lives. The
// presenter lambda captures nothing, so it reaches the texts through a static list; two recorders
// alive at once would share that list, and the constructor empties it for each new one.
struct MessageRecorderLite {
    MessageRecorderLite() {
        texts_().clear();
        previous = gnSetMessagePresenter([](int, const char* text) { texts_().push_back(text ? text : ""); });
    }
    // Puts back the presenter found at construction, so recorders must end in the reverse order of
    // their creation.
    ~MessageRecorderLite() { gnSetMessagePresenter(previous); }
    static std::vector<std::string>& texts_() {
        static std::vector<std::string> t;
        return t;
    }
    std::vector<std::string>& texts = texts_();
    GnMessagePresenter previous = nullptr;
};

// The vertex list runs from the newest point to the oldest. Inserting at the front turns it round,
// so the labels come out in the order the points were made.
std::vector<int> labels(const ScatterSet* set) {
    std::vector<int> out;
    for (const TinVertex* v = set->vertices.first; v; v = v->next) out.insert(out.begin(), v->labelId);
    return out;
}

// The same grid of 3 by 2 cells gives (3 + 1) * (2 + 1) = 12 points as type 0, one for each node,
// and 3 * 2 = 6 as type 1, one for each cell. The labels must count up from 1 without gaps in the
// order of creation.
TEST(ScatterConversions, GridsGiveOnePointPerCellOrNode) {
    zuvtest::runWithFrame([] {
        struct Case {
            int type;
            std::size_t points;
        };
        for (const Case c : {Case{0, 12}, Case{1, 6}}) {
            SCOPED_TRACE(c.type);
            gd2DGrid = GridHeader{};
            gd2DGrid.type = c.type, gd2DGrid.codeI = 1, gd2DGrid.codeJ = 2;
            GridCreationParams p{0, 0, 0, 3, 2, 0, 0, 1, 1, 1, 3, 2, 0, 1, 1, 1, 1, 1, 1, 0, 0, 0};
            ASSERT_TRUE(fdiBuild2DGrid(&p, 1, nullptr, nullptr, nullptr, false));
            // The answer has to be in place before the conversion is called, because that call
            // does not return until the name prompt is closed.
            zuvtest::IdleScript script({answerName("grid pts")});
            ASSERT_TRUE(scConvert2DGridToData());
            const ScatterSet* set = sc2DScatterSets.first;
            ASSERT_NE(set, nullptr);
            EXPECT_STREQ(set->name, "grid pts");
            EXPECT_EQ(sc2DScatterSets.active, set);
            std::vector<int> expected;
            for (std::size_t i = 1; i <= c.points; ++i) expected.push_back(static_cast<int>(i));
            EXPECT_EQ(labels(set), expected);
            for (const TinVertex* v = set->vertices.first; v; v = v->next) EXPECT_EQ(v->active, 1);
            // Set and grid both go at the end of each pass; the next one takes the first set of
            // the list for its own, and would find this one there.
            scDeleteAllScatteredDataSets(&sc2DScatterSets);
            daDelete2DGrid();
        }
    });
}

// The 2 x 2 x 1 grid has four cells. The one at index 1 is switched off, so the second point made
// must be inactive: 1, 0, 1, 1. An inactive cell still gives a point, which keeps points and cells
// in step.
TEST(ScatterConversions, Inactive3DCellsGiveInactivePointsAndCancelMakesNothing) {
    zuvtest::runWithFrame([] {
        gd3DGrid = GridHeader{};
        gd3DGrid.type = 1, gd3DGrid.codeI = 1, gd3DGrid.codeJ = 2, gd3DGrid.codeK = 3;
        ASSERT_TRUE(fdBuildUnitGrid(2, 2, 1));
        gd3DGrid.cells[1]->active = 0;
        {
            // The cancelled run goes first, while the list is still empty, so that a set made in
            // spite of the cancel would be seen. The braces end its script before the next one is
            // set up.
            zuvtest::IdleScript script({answerName(nullptr)});
            EXPECT_FALSE(scConvert3DGridToData());
            EXPECT_EQ(sc3DScatterSets.first, nullptr);
        }
        zuvtest::IdleScript script({answerName("cells")});
        ASSERT_TRUE(scConvert3DGridToData());
        const ScatterSet* set = sc3DScatterSets.first;
        ASSERT_EQ(set->vertices.count, 4);
        std::vector<int> active;
        for (const TinVertex* v = set->vertices.first; v; v = v->next) active.insert(active.begin(), v->active);
        EXPECT_EQ(active, (std::vector<int>{1, 0, 1, 1}));
        scDeleteAllScatteredDataSets(&sc3DScatterSets);
        daDelete3DGrid();
    });
}

// Of the ids 1 to 6 the corners are 1, 3 and 5. They become three points labelled 1, 2, 3, with x
// = 1, 3, 5 and the values 1, 3, 5. The data set has to be thinned out in the same way as the
// nodes, or the values would slide onto the wrong points.
TEST(ScatterConversions, AQuadraticMeshGivesItsCornerNodesWithReducedDataSets) {
    zuvtest::runWithFrame([] {
        NodeList& nodes = me2DMesh.nodes;
        noInitNodeList(&nodes);
        // Six nodes of a quadratic triangle: ids 2, 4 and 6 are midside nodes.
        for (int i = 1; i <= 6; ++i) {
            MeshNode* n = nullptr;
            noNewNode(&nodes, &n);
            ASSERT_NE(n, nullptr);
            n->x = i;
            n->y = 10 * i;
            n->midside = i % 2 == 0;
        }
        const float values[6] = {1, 2, 3, 4, 5, 6};
        // Six values for six nodes, midside nodes included; value i belongs to node i, which makes
        // the picked ones easy to tell.
        fnNewFunctionToScalarList(&nodes.scalarDataSets, MODULE_2DMESH, "head", values, 6, 6, 1, 6, nullptr);
        ASSERT_EQ(nodes.scalarDataSets.count, 1);
        // The conversion takes no argument for its source, so the mesh module is made the current
        // one before the call.
        currentModule = MODULE_2DMESH;
        zuvtest::IdleScript script({answerName("corners")});
        ASSERT_TRUE(scConvertNodeListToData());
        const ScatterSet* set = sc2DScatterSets.first;
        ASSERT_EQ(set->vertices.count, 3);
        EXPECT_EQ(labels(set), (std::vector<int>{1, 2, 3}));
        std::vector<double> xs;
        for (const TinVertex* v = set->vertices.first; v; v = v->next) xs.insert(xs.begin(), v->x);
        EXPECT_EQ(xs, (std::vector<double>{1, 3, 5}));
        const DataSet* d = set->vertices.scalarDataSets.first;
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->name, "head");
        std::vector<float> got;
        std::vector<std::uint8_t> flags;
        // Reads the values back from the data set's file, at the offset of its active step, and
        // asks for 3 of them: the count of the new set, not of the mesh. They stand there in
        // creation order, so unlike the vertex list they need no turning round.
        ASSERT_TRUE(fnGetScalarDataFromBinaryFile(d->fileName.c_str(), d->activeTimeStep->fileOffset, 3, 0, got, flags));
        EXPECT_EQ(got, (std::vector<float>{1, 3, 5}));
        scDeleteAllScatteredDataSets(&sc2DScatterSets);
        noFreeNodeList(&nodes);
    });
}

// The Yes/No question of the message services, answered by its button.
std::function<bool()> answerInquiry(bool yes) {
    return zuvtest::whenShown(17, [yes] { zuvtest::clickItem(17, yes ? 1 : 2); });
}

// Build TIN > TIN -> 2D Scatter Points and Build Mesh > Mesh -> 2D Scatter
// Points from their menu handlers: the points are made, the object goes
// only on Yes, and without an object a warning says so.
TEST(ScatterConversions, TinAndMeshMenusMakeScatterSetsAndMayDeleteTheSource) {
    zuvtest::runWithFrame([] {
        // The Build TIN menu is the TIN module's.
        currentModule = MODULE_TIN;
        currentMenuIndex = MODULE_TIN - 3;
        // Each answer gets a source of its own, since Yes deletes it. The scatter set must be made
        // whichever way the question is answered.
        for (const bool yes : {false, true}) {
            SCOPED_TRACE(yes);
            Tin* tin = tnNewTin();
            tnSetActiveTin(tin);
            for (int i = 0; i < 3; ++i) {
                TinVertex* v = nullptr;
                vrNewVertex(&tin->vertices, &v);
                v->x = i;
                v->y = i * i;
            }
            // Both dialogs come up within the one menu call, so both answers are prepared
            // beforehand.
            zuvtest::IdleScript script({answerName("vertices"), answerInquiry(yes)});
            gsiDoBuildTinMenu(6);
            ASSERT_NE(sc2DScatterSets.first, nullptr);
            EXPECT_STREQ(sc2DScatterSets.first->name, "vertices");
            EXPECT_EQ(sc2DScatterSets.first->vertices.count, 3);
            // The TIN is gone exactly when the answer was Yes: the comparison fails both for a TIN
            // deleted on No and for one kept on Yes.
            EXPECT_EQ(tnFirstTin == nullptr, yes);
            scDeleteAllScatteredDataSets(&sc2DScatterSets);
            // After No the TIN is still there and is removed here, so that each pass starts, and
            // the check for missing data further down runs, without one.
            tnDeleteAllTins();
        }
        for (const bool yes : {false, true}) {
            SCOPED_TRACE(yes);
            NodeList& nodes = me2DMesh.nodes;
            noInitNodeList(&nodes);
            for (int i = 1; i <= 4; ++i) {
                MeshNode* n = nullptr;
                noNewNode(&nodes, &n);
                n->x = i;
                n->y = -i;
            }
            // The TIN passes left their own module current; the mesh menu is run with the mesh
            // module.
            currentModule = MODULE_2DMESH;
            zuvtest::IdleScript script({answerName("nodes"), answerInquiry(yes)});
            gsiDoBuildMeshMenu(8);
            ASSERT_NE(sc2DScatterSets.first, nullptr);
            EXPECT_EQ(sc2DScatterSets.first->vertices.count, 4);
            EXPECT_EQ(me2DMesh.nodes.count == 0, yes);
            scDeleteAllScatteredDataSets(&sc2DScatterSets);
            daDelete2DMesh();
        }
        {
            // By now neither a TIN nor a mesh is left. No script is running here, so the handlers
            // have to stop at the warning, before a name prompt that nobody would answer. The
            // whole list is compared, which allows one message for each call, in the order of the
            // calls.
            MessageRecorderLite log;
            gsiDoBuildTinMenu(6);
            gsiDoBuildMeshMenu(8);
            EXPECT_EQ(log.texts, (std::vector<std::string>{"There must be TIN data to perform this operation.",
                                                           "There must be 2D mesh data to perform this operation."}));
            EXPECT_EQ(sc2DScatterSets.first, nullptr);
        }
        EXPECT_TRUE(gsCommandBuilt(0, 5, 6));
        EXPECT_TRUE(gsCommandBuilt(3, 5, 8));
        EXPECT_TRUE(gsCommandBuilt(6, 5, 11));
    });
}

}  // namespace
