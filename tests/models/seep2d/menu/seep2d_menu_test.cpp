// The SEEP2D menu of the 2D mesh module in the program's own loop: its
// enabling, Node BC..., Flux BC..., Save, Delete, Read Simulation, Read
// Solution, and File > Open... of a super file.
#include <gtest/gtest.h>

#include "work/models/check/check_options.h"

#include <filesystem>

#include "../../../files/file_dialog_step.h"
#include "../seep2d_fixture.h"
#include "app/shell.h"
#include "ui/common/shell_services.h"
#include "work/files/project_file.h"
#include "data/mesh/mesh_file.h"
#include "render/view/view.h"
#include "support/dialog_driver.h"
#include "support/frame_runner.h"
#include "support/headless.h"
#include "toolkit/toolkit.h"
#include "ui/common/module_state.h"

namespace {

// The position of the SEEP2D menu; the picks and the enabling checks both use it.
constexpr int kSeep2dMenu = 7;
// Resource numbers of the dialogs that the scripts wait for. kRealInput asks for a single number
// and kInquiry puts a question, so neither belongs to SEEP2D alone.
constexpr int kNodeBC = 256, kSave = 260, kReadSolution = 275, kRealInput = 23, kInquiry = 17;

// Returns after the dialog opened by the item has closed, so a script that answers it has to exist
// before the call.
void pickMenuItem(int item) {
    BYTE quit = 0;
    gsiDo2DMeshMenu(&quit, kSeep2dMenu, item);
}

// The program's frame with the 2D mesh module's menus, and the view the
// selection markers are drawn in.
template <typename Body>
void inMenuProgram(Body body) {
    zuvtest::runWithFrame([&] {
        currentMenuIndex = 3;
        gsLoadModuleMenu(3);
        vwAllocViewMatrices();
        vwBuildViewMatrix();
        {
            // The fixture lives in its own block, so it is destroyed while the view matrices still
            // exist.
            seeptest::Seep2D f;
            body(f);
        }
        vwFreeViewMatrices();
    });
}

// Collects the enabled positions into one list, so a single comparison covers the whole menu and a
// failure prints which items differ.
std::vector<int> enabledItems() {
    std::vector<int> out;
    // Positions 6 and 9 are passed over, so they appear in none of the expected lists.
    for (int i = 0; i <= 13; ++i)
        if (i != 6 && i != 9 && gsMenuItemEnabled(kSeep2dMenu, i)) out.push_back(i);
    return out;
}

TEST(Seep2DMenu, EnablesTheReadsOnAnEmptyMeshAndTheRestWithAMesh) {
    inMenuProgram([](seeptest::Seep2D& f) {
        // The enabled states are worked out by this call, so it has to follow each change to the
        // mesh or the checker before the menu is looked at.
        spUpdateMenu();
        EXPECT_EQ(enabledItems(), (std::vector<int>{0, 4, 5}));
        // A lone node without elements already counts as a mesh and enables the rest of the menu.
        f.node(1, 0, 0);
        spUpdateMenu();
        EXPECT_EQ(enabledItems(), (std::vector<int>{0, 1, 2, 3, 4, 5, 7, 8, 10, 11, 12, 13}));
        // One checker window at a time: Check Simulation waits while any is open.
        modelCheckerKind = mckMt3d;
        spUpdateMenu();
        EXPECT_EQ(enabledItems(), (std::vector<int>{0, 1, 2, 4, 5, 7, 8, 10, 11, 12, 13}));
        // The checker kind is global; left as it is, it would keep Check Simulation disabled in
        // later tests.
        modelCheckerKind = mckNone;
    });
}

TEST(Seep2DMenu, NodeBCGivesEverySelectedNodeTheChosenCondition) {
    struct Case {
        const char* name;
        // The old kind is put on the first node alone, with the value 1.5, while the second starts
        // without a record. The dialog therefore has to give both nodes the same condition from
        // different beginnings.
        int firstKind;  // of the first selected node beforehand; -1 none
        // Button 9 chooses a head and 11 a flow rate. The value goes into a separate edit for
        // each: 3 for the head and 4 for the flow rate.
        int button;     // 0: no click
        const char* typed;
        int edit;
        int kind;
        double value;
    } cases[] = {
        {"flow rate typed", -1, 11, "3.25", 4, spFlowRate, 3.25},
        {"head typed", spFlowRate, 9, "-7.5", 3, spHead, -7.5},
        {"flux node kept without a click", spFlux, 0, nullptr, 0, spFlux, 1.5},
    };
    for (const Case& c : cases) {
        inMenuProgram([&](seeptest::Seep2D& f) {
            MeshNode* a = f.node(1, 0, 0);
            MeshNode* b = f.node(2, 1, 0);
            // In the last case nothing is clicked or typed, so the dialog must take flux and 1.5
            // from the first selected node, and OK then copies them to the second.
            if (c.firstKind >= 0) spSetNodeBC(a, c.firstKind, 1.5);
            // The order of insertion matters: a comes first, and its condition is the one the
            // dialog starts from.
            seInsertNodeIntoSelected(&seSelected2DNodes, a, 0);
            seInsertNodeIntoSelected(&seSelected2DNodes, b, 0);
            // The kind first: its edit is enabled once the dialog has seen the click.
            zuvtest::IdleScript script({zuvtest::whenShown(kNodeBC, [&] {
                                            if (c.button) zuvtest::chooseRadio(kNodeBC, 9, 11, c.button);
                                        }),
                                        [&] {
                if (c.typed) zuvtest::typeInto(kNodeBC, c.edit, c.typed);
                // The window to draw is found through its OK button. If the dialog has already
                // gone, null is passed instead of the parent of nothing.
                zuvtest::savePng(zuvtest::dialogItem(kNodeBC, 1) ? GetParent(zuvtest::dialogItem(kNodeBC, 1)) : nullptr,
                                 "seep2d_node_bc");
                zuvtest::clickItem(kNodeBC, 1);
                return true;
            }});
            pickMenuItem(11);
            // Both nodes are checked, since a dialog that changed just the first one would
            // otherwise pass.
            for (MeshNode* n : {a, b}) {
                ASSERT_NE(n->seep2dBC, nullptr) << c.name;
                EXPECT_EQ(n->seep2dBC->kind, c.kind) << c.name;
                EXPECT_DOUBLE_EQ(n->seep2dBC->value, c.value) << c.name;
            }
            // OK also empties the selection, so the next command does not act on these nodes by
            // surprise.
            EXPECT_EQ(seSelected2DNodes.first, nullptr) << c.name;
        });
    }
}

TEST(Seep2DMenu, FluxBCMakesAReversedStringAndAMiddleNodeBreaksIt) {
    inMenuProgram([](seeptest::Seep2D& f) {
        MeshNode* n[4];
        for (int i = 0; i < 4; ++i) n[i] = f.node(i + 1, i, 0);
        // The selection is built in the order 1, 2, 3, 4: the first node opens the string and the
        // loop appends the others.
        seStartNodeString(&seSelectedNodeStrings, n[0]);
        for (int i = 1; i < 4; ++i) seAddNodeToNodeString(&seSelectedNodeStrings, n[i]);
        zuvtest::IdleScript script({zuvtest::whenShown(kRealInput, [] {
            zuvtest::typeInto(kRealInput, 3, "0.625");
            zuvtest::clickItem(kRealInput, 1);
        })});
        pickMenuItem(12);
        // The flux string runs against the selection, so 1, 2, 3, 4 becomes 4, 3, 2, 1. The
        // segments join the same pairs either way.
        EXPECT_EQ(seeptest::fluxIds(), (std::vector<std::vector<int>>{{4, 3, 2, 1}}));
        for (MeshNode* x : n) EXPECT_EQ(x->seep2dBC->kind, spFlux);
        EXPECT_DOUBLE_EQ(n[2]->seep2dBC->value, 0.625);
        EXPECT_EQ(spiCountFluxSegments(), 3);
        // The selected string is used up: its nodes now belong to the flux string and no selection
        // remains.
        EXPECT_EQ(seSelectedNodeStrings, nullptr);
        // A head on node 2 takes the two segments beside it.
        spSetNodeBC(n[1], spHead, 1.0);
        // Of the segments 1-2, 2-3 and 3-4, the one between nodes 3 and 4 is left.
        EXPECT_EQ(spiCountFluxSegments(), 1);
    });
}

TEST(Seep2DMenu, SaveDeleteAndReadBackGiveTheSameRecords) {
    inMenuProgram([](seeptest::Seep2D& f) {
        MeshNode* a = f.node(1, 0, 0);
        MeshNode* b = f.node(2, 10, 0);
        MeshNode* c = f.node(3, 0, 10);
        // Material 2 with no material 1 makes the file carry a filler row for id 1. The element
        // must still come back with material 2.
        f.element(1, {a, b, c}, f.material(2));
        spSetNodeBC(c, spHead, 4.5);
        // A string of two nodes is a single segment, so it reads back as the same string. A longer
        // one would return split into pairs.
        f.fluxString({a, b}, 0.75);
        // The trailing slash is needed because the folder is put straight in front of file names,
        // here and in the paths checked below.
        const std::string folder = f.scratch.path().string() + "/";
        std::snprintf(seep2dModel.directory, sizeof seep2dModel.directory, "%s", folder.c_str());
        zuvtest::IdleScript save({zuvtest::whenShown(kSave, [] {
            zuvtest::typeInto(kSave, 5, "dam");
            zuvtest::clickItem(kSave, 4);
            zuvtest::savePng(GetParent(zuvtest::dialogItem(kSave, 1)), "seep2d_save_simulation");
            zuvtest::clickItem(kSave, 1);
        })});
        pickMenuItem(1);
        ASSERT_TRUE(std::filesystem::exists(folder + "dam.sps")) << ::testing::PrintToString(f.log.texts());
        // The super file begins with a word that identifies it and then lists one file per line.
        // The names carry no folder, although the simulation was saved into one.
        EXPECT_EQ(seeptest::slurp(folder + "dam.sps"),
                  "SEEPSUPER\nSEEP\t\"dam.s2d\"\nODAT\t\"dam.out\"\nOGEO\t\"dam.geo\"\nDSET\t\"dam.sol\"\n");
        // Kept in memory before the mesh is deleted, to be compared with what is saved after
        // reading back.
        const std::string geometry = seeptest::slurp(folder + "dam.s2d");
        zuvtest::IdleScript confirm({zuvtest::whenShown(kInquiry, [] { zuvtest::clickItem(kInquiry, 1); })});
        // The question is answered in its dialog, not by the recorder.
        const GnMessagePresenter recorder = gnSetMessagePresenter(nullptr);
        pickMenuItem(2);
        gnSetMessagePresenter(recorder);
        EXPECT_TRUE(confirm.finished());
        EXPECT_EQ(me2DMesh.nodes.first, nullptr);
        // Read Simulation..., answered in its open dialog.
        std::string title;
        // The script types the super file's path into the open dialog and also picks up the
        // dialog's title. The geometry is then found through the super file.
        zuvtest::IdleScript open({filestest::answerFileDialog(folder + "dam.sps", &title)});
        pickMenuItem(0);
        EXPECT_TRUE(open.finished());
        EXPECT_EQ(title, "Choose a Seep 2D file:");
        // Asserted, because the lines below follow pointers into the mesh without testing them.
        ASSERT_EQ(me2DMesh.nodes.count, 3);
        EXPECT_EQ(me2DMesh.elements.first->material->id, 2);
        EXPECT_DOUBLE_EQ(noFindNodeById(&me2DMesh.nodes, 3)->seep2dBC->value, 4.5);
        EXPECT_EQ(seeptest::fluxIds(), (std::vector<std::vector<int>>{{1, 2}}));
        // Saved again from what was read: the same geometry bytes.
        ASSERT_TRUE(spWriteSeep2DGeometry((folder + "again.s2d").c_str()));
        // Equal bytes show that nothing the file can hold was lost or reordered between saving,
        // deleting and reading.
        EXPECT_EQ(seeptest::slurp(folder + "again.s2d"), geometry);

        // File > Open... knows a super file by its first word.
        seClearAllSelections(1);
        // Called directly, so no question is asked this time. The selections are cleared first, so
        // none still refers to nodes that are about to go.
        spDeleteSeep2DData();
        ASSERT_EQ(me2DMesh.nodes.first, nullptr);
        zuvtest::IdleScript fileOpen({filestest::answerFileDialog(folder + "dam.sps")});
        BYTE quit = 0;
        // Menu 0, item 2 is File > Open..., which takes the general route to the reader and not
        // the SEEP2D menu's own. The same head and flux string must come out of both.
        gsiDo2DMeshMenu(&quit, 0, 2);
        EXPECT_TRUE(fileOpen.finished());
        ASSERT_EQ(me2DMesh.nodes.count, 3);
        EXPECT_DOUBLE_EQ(noFindNodeById(&me2DMesh.nodes, 3)->seep2dBC->value, 4.5);
        EXPECT_EQ(seeptest::fluxIds(), (std::vector<std::vector<int>>{{1, 2}}));
    });
}

// A missing geometry file is told before the question about the mesh it
// would replace, and that mesh stays.
TEST(Seep2DMenu, ReadSolutionStaysOpenUntilSomethingIsRead) {
    inMenuProgram([](seeptest::Seep2D& f) {
        f.element(1, {f.node(1, 0, 0), f.node(2, 10, 0), f.node(3, 0, 10)}, f.material(1));
        seep2dModel.unconfined = 1;
        seep2dModel.modelType = 0;
        // The path lies in the scratch folder but no file is made there, so reading the geometry
        // is bound to fail.
        std::snprintf(seep2dModel.outputGeometryFile, SP_NAME_SIZE, "%s",
                      f.scratch.file("missing.geo").c_str());
        int shown = 0;
        zuvtest::IdleScript script({zuvtest::whenShown(kReadSolution, [&] {
                                        ++shown;
                                        zuvtest::savePng(GetParent(zuvtest::dialogItem(kReadSolution, 1)),
                                                         "seep2d_read_solution");
                                        // Items 10 and 11 choose the solution and the geometry.
                                        // With the solution off, the missing geometry is the one
                                        // thing asked for, so the message can be about nothing
                                        // else.
                                        zuvtest::toggleCheck(kReadSolution, 10);  // solution off
                                        zuvtest::clickItem(kReadSolution, 1);     // the geometry is missing
                                    }),
                                    [&] {
                                        zuvtest::toggleCheck(kReadSolution, 11);  // geometry off too
                                        // With both off, OK has nothing to do and the dialog stays
                                        // open; the next step can press Cancel only because of
                                        // that.
                                        zuvtest::clickItem(kReadSolution, 1);     // nothing to read
                                        return true;
                                    },
                                    [&] {
                                        zuvtest::clickItem(kReadSolution, 2);
                                        return true;
                                    }});
        pickMenuItem(5);
        EXPECT_EQ(shown, 1);
        EXPECT_TRUE(f.hasText("does not exist")) << ::testing::PrintToString(f.log.texts());
        // The order of the checks is the point: asking first would have the user agree to lose the
        // mesh for a file that is not there.
        EXPECT_FALSE(f.hasText("delete existing mesh")) << ::testing::PrintToString(f.log.texts());
        EXPECT_TRUE(script.finished());
        // Three nodes and one element are what the test began with, so neither failed attempt
        // touched the mesh.
        EXPECT_EQ(me2DMesh.nodes.count, 3);
        EXPECT_EQ(me2DMesh.elements.count, 1);
    });
}

// The deformed mesh read back becomes the 2D mesh, and the project knows it
// by the chosen file's name: Save As offers that name for the 2D mesh.
TEST(Seep2DMenu, ReadSolutionGeometryReplacesTheMeshAndNamesIt) {
    inMenuProgram([](seeptest::Seep2D& f) {
        MeshNode* a = f.node(1, 0, 0);
        MeshNode* b = f.node(2, 10, 0);
        MeshNode* c = f.node(3, 0, 10);
        f.element(1, {a, b, c}, f.material(1));
        const std::string path = f.scratch.file("deformed.geo");
        // The file to read is made by the program's own mesh writer, and the mesh is then cleared.
        // The three nodes counted at the end therefore come from the file.
        ASSERT_TRUE(daWrite2DMeshData(path.c_str()));
        f.clearMesh();
        seep2dModel.unconfined = 1;
        seep2dModel.modelType = 0;
        std::snprintf(seep2dModel.outputGeometryFile, SP_NAME_SIZE, "%s", path.c_str());
        // A different name is set first, so the test can tell a name that was replaced from one
        // that was already right.
        daFileNames.components[pcMesh2D] = "untitled.2dm";
        zuvtest::IdleScript script({zuvtest::whenShown(kReadSolution, [&] {
            zuvtest::toggleCheck(kReadSolution, 10);  // solution off
            zuvtest::clickItem(kReadSolution, 1);
        })});
        pickMenuItem(5);
        EXPECT_TRUE(script.finished());
        EXPECT_EQ(me2DMesh.nodes.count, 3);
        // The name is the file's own without its folder, and the model's outputGeometryFile is
        // shortened from the full path in the same way.
        EXPECT_EQ(daFileNames.components[pcMesh2D], "deformed.geo");
        EXPECT_STREQ(seep2dModel.outputGeometryFile, "deformed.geo");
        // The project's file names are global and outlive the fixture, so they are reset for the
        // tests that follow.
        daResetFileNames();
    });
}

}  // namespace
