// Meshes > Refine Elements... of the 3D mesh through the menu handler, its
// two questions and the options dialog, on the headless display.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <utility>
#include <string>
#include <vector>

#include "app/shell.h"
#include "data/common/module_codes.h"
#include "data/datasets/dataset.h"
#include "data/datasets/material.h"
#include "data/mesh/mesh.h"
#include "data/mesh/element_topology.h"
#include "data/mesh/mesh_boundary.h"
#include "platform/system/process.h"
#include "ui/files/new_project.h"
#include "support/dialog_driver.h"
#include "support/frame_runner.h"
#include "support/headless.h"
#include "support/mesh_conformity.h"
#include "support/message_log.h"
#include "ui/common/module_state.h"
#include "ui/mesh/refine/mesh_refine_command.h"
#include "ui/select/selection/selection_lists.h"
#include "work/mesh/refine/mesh_refine.h"

namespace refine_3d_menu_test {
namespace {

constexpr int kInquiry = 17;
constexpr int kOptions = 209;

std::string inquiryText() {
    std::string text;
    for (int id = 3; id <= 5; ++id) text += zuvtest::text(zuvtest::dialogItem(kInquiry, id));
    return text;
}

// An n x n block of unit hexahedra in n layers (2 unless told), in place
// of whatever 3D mesh an earlier test left.
void buildBlock(int dataSets, int n = 2) {
    daDelete3DMesh();
    noInitNodeList(&me3DMesh.nodes);
    elInitElementList(&me3DMesh.elements);
    const int m = n + 1;
    std::vector<MeshNode*> nodes(static_cast<std::size_t>(m * m * m));
    const auto at = [&](int i, int j, int k) -> MeshNode*& { return nodes[static_cast<std::size_t>((i * m + j) * m + k)]; };
    for (int i = 0; i < m; ++i)
        for (int j = 0; j < m; ++j)
            for (int k = 0; k < m; ++k) {
                noNewNode(&me3DMesh.nodes, &at(i, j, k));
                at(i, j, k)->x = i, at(i, j, k)->y = j, at(i, j, k)->z = k;
            }
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            for (int k = 0; k < n; ++k) {
                Element* e = nullptr;
                elNewElement(&me3DMesh.elements, &e, nullptr, 8);
                MeshNode* h[8] = {at(i, j, k),     at(i + 1, j, k),     at(i + 1, j + 1, k),     at(i, j + 1, k),
                                  at(i, j, k + 1), at(i + 1, j, k + 1), at(i + 1, j + 1, k + 1), at(i, j + 1, k + 1)};
                for (int s = 0; s < 8; ++s) e->nodes[s] = h[s];
                noLinkElementToNodes(e);
                elComputeCentroid(e);
            }
    for (int i = 0; i < dataSets; ++i) fnNewElevationFunction(&me3DMesh.nodes.scalarDataSets);
}

void emptyBlock() {
    seClearAllSelections(1);
    // The boundary lists a refinement made point at the nodes freed below.
    bdFreeMeshboundaryList(&me3DMesh.boundaryNodes, &me3DMesh.boundaryFaces, 0);
    noClearNodeElementLinks(&me3DMesh.nodes);
    elFreeElementList(&me3DMesh.elements);
    noFreeNodeList(&me3DMesh.nodes);
    mlFreeMaterialzoneList(&me3DMesh.materialZones, &me3DMesh.zoneCount);
}

constexpr const char* kDataSets = "Refining elements will delete all data sets.";
constexpr const char* kConditions = "Refining elements will delete all boundary conditions.";

TEST(Refine3DMenu, QuestionsDialogAndModes) {
    struct Case {
        const char* name;
        std::vector<bool> answers;  // the questions in turn (true: OK)
        int dialog;                 // 0 not reached, 1 OK, 2 Cancel
        int method, fineness;       // the options the dialog opens with
        int elements;               // after
        int dataSets;               // scalar data sets after
    };
    const Case cases[] = {
        {"cancel the data sets", {false}, 0, 0, 1, 8, 2},
        {"cancel the conditions", {true, false}, 0, 0, 1, 8, 2},
        {"cancel the dialog", {true, true}, 2, 0, 1, 8, 2},
        {"vertical columns", {true, true}, 1, 0, 1, 32, 1},
        {"to tetrahedra, fine", {true, true}, 1, 1, 1, 8 * 48, 1},
        {"to tetrahedra, coarse", {true, true}, 1, 1, 0, -1, 1},
        {"retain kinds", {true, true}, 1, 2, 1, 64, 1},
    };
    zuvtest::runWithFrame([&cases] {
        currentMenuIndex = 6;
        currentModule = MODULE_3DMESH;
        ModuleCode = MODULE_3DMESH;
        EXPECT_TRUE(gsCommandBuilt(6, 5, 9));
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            buildBlock(2);
            refineMethod = c.method;
            refineFineness = c.fineness;
            refineScope = 0;
            const auto before = zuvtest::meshBefore(me3DMesh.nodes, me3DMesh.elements, true);
            std::vector<std::string> asked;
            std::vector<std::function<bool()>> steps;
            for (bool yes : c.answers)
                steps.push_back(zuvtest::whenShown(kInquiry, [&asked, yes] {
                    asked.push_back(inquiryText());
                    zuvtest::clickItem(kInquiry, yes ? 1 : 2);
                }));
            if (c.dialog)
                steps.push_back(zuvtest::whenShown(kOptions, [&c] { zuvtest::clickItem(kOptions, c.dialog); }));
            {
                zuvtest::IdleScript script(std::move(steps));
                BYTE quit = 0;
                gsiDo3DMeshMenu(&quit, 5, 9);
                EXPECT_TRUE(script.finished());
            }
            std::vector<std::string> expected{kDataSets, kConditions};
            expected.resize(c.answers.size());
            EXPECT_EQ(asked, expected);
            if (c.elements >= 0) {
                EXPECT_EQ(me3DMesh.elements.count, c.elements);
            } else {
                EXPECT_GT(me3DMesh.elements.count, 8);
            }
            EXPECT_EQ(me3DMesh.nodes.scalarDataSets.count, c.dataSets);
            EXPECT_EQ(ColumnArray.count, 0);
            EXPECT_EQ(mriTransArrayCount(), 0);
            if (c.dialog == 1) {
                zuvtest::ConformityOptions o;
                o.solid = true;
                o.keepMeasure = c.method != 2;
                const auto report = zuvtest::checkConformity(me3DMesh.nodes, me3DMesh.elements, before, o);
                EXPECT_TRUE(report.ok()) << report.text();
                EXPECT_NE(me3DMesh.boundaryFaces, nullptr);
            }
            emptyBlock();
        }
    });
}

// A hexahedron numbered inside out is named before it is refined; Cancel
// at that question leaves the mesh and its data sets as they were.
TEST(Refine3DMenu, AnInvertedElementIsNamedBeforeTheRefinement) {
    zuvtest::runWithFrame([] {
        buildBlock(2);
        Element* turned = me3DMesh.elements.first->next;
        noUnlinkElementFromNodes(turned);
        for (int k = 0; k < 4; ++k) std::swap(turned->nodes[k], turned->nodes[k + 4]);
        noLinkElementToNodes(turned);
        refineMethod = 2;
        refineFineness = 1;
        refineScope = 0;
        const auto before = zuvtest::meshBefore(me3DMesh.nodes, me3DMesh.elements, true);
        {
            zuvtest::MessageLog log;
            mrRefine3DMWithChosenOptions();
            EXPECT_EQ(log.texts(), std::vector<std::string>{"Element " + std::to_string(turned->id) +
                                                            " is turned inside out, flat or folded: the elements "
                                                            "refined from it would be so too.  Refine anyway?"});
        }
        EXPECT_EQ(me3DMesh.elements.count, 8);
        EXPECT_EQ(me3DMesh.nodes.count, 27);
        EXPECT_EQ(me3DMesh.nodes.scalarDataSets.count, 2);
        emptyBlock();
    });
}

// A refinement that needs more memory than is free says how many elements
// it makes and what memory they take, and Cancel keeps the mesh; OK with
// memory to spare asks nothing.
TEST(Refine3DMenu, ARefinementBeyondTheFreeMemoryIsAskedAbout) {
    zuvtest::runWithFrame([] {
        for (const bool tight : {true, false}) {
            SCOPED_TRACE(tight ? "4 MB free" : "plenty free");
            buildBlock(1, 10);
            refineMethod = 1;
            refineFineness = 1;
            refineScope = 0;
            platformLimitAvailableMemory(tight ? 4LL << 20 : 64LL << 30);
            {
                zuvtest::MessageLog log;
                mrRefine3DMWithChosenOptions();
                if (tight) {
                    ASSERT_EQ(log.texts().size(), 1u);
                    const std::string q = log.texts()[0];
                    EXPECT_EQ(q.rfind("The refinement makes about 48,000 elements and ", 0), 0u) << q;
                    EXPECT_NE(q.find(" MB of memory, more than the 4 MB that are free.  Refine anyway?"),
                              std::string::npos)
                        << q;
                } else {
                    EXPECT_TRUE(log.empty());
                }
            }
            platformLimitAvailableMemory(-1);
            EXPECT_EQ(me3DMesh.elements.count, tight ? 1000 : 48000);
            emptyBlock();
        }
    });
}

// The boundary lists the command rebuilds on what the column mode lends of
// its pieces' neighbours: the listed faces are those a search of the element
// chains finds open, each once, and nothing lent outlives the command.
TEST(Refine3DMenu, ColumnBoundaryFacesAreTheOpenFaces) {
    zuvtest::runWithFrame([] {
        buildBlock(1, 3);
        for (Element* e = me3DMesh.elements.first; e; e = e->next) e->selected = 1;
        std::int32_t count = 0;
        Element** columns = nullptr;
        ASSERT_EQ(mriIsVerticalColumnRefinementPossible(&count, &columns), 1);
        mriEmptyTransArray();
        for (Element* e = me3DMesh.elements.first; e; e = e->next) e->selected = 1;
        refineMethod = 0;
        refineScope = 0;
        mrRefine3DMWithChosenOptions();
        EXPECT_EQ(mriColumnFaceNeighbors(), nullptr);
        EXPECT_EQ(me3DMesh.elements.count, 27 * 4);
        std::set<std::pair<const Element*, int>> listed, open;
        for (const BoundaryFace* f = me3DMesh.boundaryFaces; f; f = f->next)
            EXPECT_TRUE(listed.insert({f->element, f->face}).second);
        for (const Element* e = me3DMesh.elements.first; e; e = e->next)
            for (int f = 0; f < elGetNumberOfFaces(e); ++f)
                if (!elGetFaceNeighbor(e, f)) open.insert({e, f});
        EXPECT_EQ(listed, open);
        // 6 x 6 quarter columns of three layers: top and bottom, four sides.
        EXPECT_EQ(open.size(), 2u * 36u + 4u * 18u);
        emptyBlock();
    });
}

}  // namespace
}  // namespace refine_3d_menu_test
