// "Element Attributes" on the selected mesh elements: the title, id text
// and material of the first selected element; OK gives every selected
// element the material chosen in the materials editor, Cancel none.
#include <gtest/gtest.h>

#include <string>

#include "data/datasets/material.h"
#include "ui/datasets/material_dialogs.h"
#include "data/mesh/display/mesh_display.h"
#include "ui/mesh/display/mesh_display_ui.h"
#include "data/mesh/mesh.h"
#include "support/dialog_driver.h"
#include "support/frame_runner.h"
#include "support/headless.h"
#include "platform/controls/controls.h"
#include "platform/window/window.h"
#include "toolkit/toolkit.h"
#include "support/own_materials.h"

namespace {

// In dialog 98 the test reads the label from item 4, the element id from item 5 and the material
// name from item 6. Item 3 opens the materials editor, and items 1 and 2 are OK and Cancel.
constexpr int kDialog = 98;
constexpr int kEditor = 95, kEditorList = 53;

// Elements of the mesh: three triangles of material a on shared nodes, the
// first two selected.
void build(Mesh& mesh, Material* a) {
    noInitNodeList(&mesh.nodes);
    elInitElementList(&mesh.elements);
    MeshNode* n[5];
    for (int i = 0; i < 5; ++i) {
        noNewNode(&mesh.nodes, &n[i]);
        // The nodes zigzag between y = 0 and y = 1, so three consecutive ones form a real
        // triangle: (0,0), (1,1), (2,0) for the first.
        n[i]->x = i, n[i]->y = i % 2;
    }
    for (int i = 0; i < 3; ++i) {
        Element* e = nullptr;
        elNewElement(&mesh.elements, &e, a, 3);
        e->nodes[0] = n[i], e->nodes[1] = n[i + 1], e->nodes[2] = n[i + 2];
        e->selected = i < 2;
        // Linking and the centroid both depend on the node pointers, so they follow the assignment
        // above.
        noLinkElementToNodes(e);
        elComputeCentroid(e);
        std::uint8_t created = 0;
        // Runs once per element with the same material, yet the Cancel cases expect a zoneCount of
        // 1: a material that already has a zone gets no second one.
        mlNewMaterialzone(&mesh.materialZones, &mesh.zoneCount, a, &created);
    }
}

// Takes the mesh apart from the outside in: the nodes' links to elements go first, then the
// elements, which point at nodes, then the nodes. The global mesh is left ready for the next case.
void empty(Mesh& mesh) {
    noClearNodeElementLinks(&mesh.nodes);
    elFreeElementList(&mesh.elements);
    noFreeNodeList(&mesh.nodes);
    mlFreeMaterialzoneList(&mesh.materialZones, &mesh.zoneCount);
}

}  // namespace

// Runs the dialog on the 2D mesh (kind 0) and the 3D mesh (kind 2), closing it once with OK and
// once with Cancel. The dialog call returns only after the dialog has closed, so the script that
// works it is prepared beforehand and runs during the call. Its steps go in order: read the dialog
// and open the editor, pick material b, wait for the editor to close, then read the name again and
// finish.
TEST(ElementAttributes, SelectedElementsTakeTheChosenMaterial) {
    struct Case {
        const char* what;
        int kind;
        bool ok;
    };
    const Case cases[] = {{"2D, OK", 0, true}, {"2D, Cancel", 0, false}, {"3D, OK", 2, true}, {"3D, Cancel", 2, false}};
    zuvtest::runWithFrame([&] {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            const zuvtest::OwnMaterials materials;
            MaterialList* list = mlMaterialList;
            ASSERT_NE(list, nullptr);
            Material* a = mlNewMaterial(list);
            // b is created after a, which makes it the newest material and so the editor's last
            // row.
            Material* b = mlNewMaterial(list);
            Mesh& mesh = c.kind == 0 ? me2DMesh : me3DMesh;
            build(mesh, a);
            int firstId = 0;
            // The search follows list order and stops at the first non-zero id, so it relies on
            // element ids not being zero.
            for (const Element* e = mesh.elements.first; e && !firstId; e = e->next)
                if (e->selected) firstId = e->id;
            std::string title, label, id, before, after;
            zuvtest::IdleScript script({zuvtest::whenShown(kDialog,
                                                           [&] {
                                                               title = zuvtest::text(tkGetWindowHandle(kDialog));
                                                               label = zuvtest::text(zuvtest::dialogItem(kDialog, 4));
                                                               id = zuvtest::text(zuvtest::dialogItem(kDialog, 5));
                                                               before = zuvtest::text(zuvtest::dialogItem(kDialog, 6));
                                                               zuvtest::clickItem(kDialog, 3);
                                                           }),
                                        // The Materials Editor: the newest material shown, then OK.
                                        zuvtest::whenShown(kEditor,
                                                           [&] {
                                                               HWND box = zuvtest::dialogItem(kEditor, kEditorList);
                                                               // The newest material is the last row.
                                                               const LRESULT last = SendMessageA(box, LB_GETCOUNT, 0, 0) - 1;
                                                               RECT r{};
                                                               // The list box gives the row's rectangle in its own
                                                               // client coordinates, and the click goes to the
                                                               // middle of it.
                                                               SendMessageA(box, LB_GETITEMRECT, static_cast<WPARAM>(last),
                                                                            reinterpret_cast<LPARAM>(&r));
                                                               zuvtest::clickAt(kEditor, kEditorList, (r.left + r.right) / 2,
                                                                                (r.top + r.bottom) / 2);
                                                           }),
                                        [&] {
                                            // OK waits until the editor has taken up the click;
                                            // pressed earlier, it could confirm another material.
                                            // The pointer may still be null at this point, so it
                                            // is tested before the id is read.
                                            if (!mlDialogCurrentMaterial || mlDialogCurrentMaterial->id != b->id)
                                                return false;
                                            zuvtest::clickItem(kEditor, 1);
                                            return true;
                                        },
                                        [] { return !tkIsWindowShown(kEditor); },
                                        zuvtest::whenShown(kDialog, [&] {
                                            after = zuvtest::text(zuvtest::dialogItem(kDialog, 6));
                                            zuvtest::clickItem(kDialog, c.ok ? 1 : 2);
                                        })});
            // Starting from 2, which is neither answer, shows that the dialog sets the value on
            // Cancel as well as on OK.
            BYTE accepted = 2;
            mdElementAttributesDialog(c.kind, &accepted);
            EXPECT_EQ(accepted, c.ok ? 1 : 0);
            EXPECT_EQ(title, c.kind == 0 ? "2D Mesh Element Attributes" : "3D Mesh Element Attributes");
            EXPECT_EQ(label, "Element Id:");
            // The id text ends in a space, which the comparison has to include.
            EXPECT_EQ(id, std::to_string(firstId) + " ");
            EXPECT_EQ(before, std::string(a->name));
            // The name is read before the dialog closes, so it shows b even when Cancel follows.
            EXPECT_EQ(after, std::string(b->name));
            // The editor's choice stays current either way.
            EXPECT_EQ(mlCurrentMaterial, b);
            int ofB = 0, selected = 0;
            for (const Element* e = mesh.elements.first; e; e = e->next) {
                ofB += e->material == b;
                selected += e->selected;
            }
            // OK moves the two selected triangles to b and clears the selection. The third keeps
            // a, so the mesh ends with two zones. After Cancel no element has b and both stay
            // selected.
            EXPECT_EQ(ofB, c.ok ? 2 : 0);
            EXPECT_EQ(selected, c.ok ? 0 : 2);
            EXPECT_EQ(mesh.zoneCount, c.ok ? 2 : 1);
            empty(mesh);
        }
    });
}
