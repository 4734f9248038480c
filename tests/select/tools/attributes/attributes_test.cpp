// Edit > Attributes by tool: the warnings of a missing or ambiguous
// selection, the renames of boreholes and scatter sets through the text
// input, and dialog 101 setting the material of borehole regions and of
// 3D mesh and 3D grid material zones through the Materials Editor.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "../../selection/selection_fixture.h"
#include "app/shell.h"
#include "data/datasets/material.h"
#include "ui/datasets/material_dialogs.h"
#include "ui/files/new_project.h"
#include "data/geology/boreholes/borehole.h"
#include "ui/geology/boreholes/borehole_commands.h"
#include "data/grid/grid.h"
#include "data/grid/grid_create.h"
#include "data/mesh/mesh.h"
#include "ui/select/selection/borehole_selection.h"
#include "ui/select/selection/boundary_selection.h"
#include "ui/select/selection/pick.h"
#include "ui/select/tools/attributes.h"
#include "support/dialog_driver.h"
#include "support/headless.h"
#include "platform/controls/controls.h"
#include "platform/window/window.h"
#include "toolkit/toolkit.h"
#include "data/common/module_codes.h"
#include "ui/common/module_state.h"
#include "support/own_materials.h"

namespace {

using seltest::messages;
using zuvtest::clickItem;
using zuvtest::typeInto;
using zuvtest::whenShown;

constexpr int kDialog = 101;
constexpr int kEditor = 95, kEditorList = 53;
constexpr int kInput = 49;

class Attributes : public seltest::SelectionTest {
protected:
    std::optional<zuvtest::OwnMaterials> materials_;  // the test's own, the one found put back
    void SetUp() override {
        SelectionTest::SetUp();
        materials_.emplace();
        ASSERT_NE(mlMaterialList, nullptr);
        clay_ = mlMaterialList->first;
        sand_ = mlNewMaterial(mlMaterialList);
        silt_ = mlNewMaterial(mlMaterialList);
        ASSERT_TRUE(sand_ && silt_);
    }
    void TearDown() override {
        seClearAllSelections(1);
        bhDeleteAllBoreholes();
        noClearNodeElementLinks(&me3DMesh.nodes);
        elFreeElementList(&me3DMesh.elements);
        noFreeNodeList(&me3DMesh.nodes);
        mlFreeMaterialzoneList(&me3DMesh.materialZones, &me3DMesh.zoneCount);
        mlFreeMaterialzoneList(&gd3DGrid.materialZones, &gd3DGrid.materialZoneCount);
        daDelete3DGrid();
        SelectionTest::TearDown();
        materials_.reset();
    }

    // A hole of contacts at the depths given, each of the material given.
    Borehole* hole(const char* name, const std::vector<std::pair<double, Material*>>& layers) {
        Borehole* b = nullptr;
        EXPECT_TRUE(bhNewBorehole(&boreholeList, &b));
        std::snprintf(b->name, sizeof b->name, "%s", name);
        BoreholeContact* above = nullptr;
        for (const auto& [z, material] : layers) {
            BoreholeContact* c = nullptr;
            EXPECT_TRUE(bhNewInterface(&c, b));
            c->z = z;
            c->material = material;
            c->prev = above;
            (above ? above->next : b->contacts) = c;
            above = c;
        }
        return b;
    }

    // Elements of the 3D mesh on four shared nodes, one per material given,
    // with a zone per material.
    void meshOf(const std::vector<Material*>& materials) {
        noInitNodeList(&me3DMesh.nodes);
        elInitElementList(&me3DMesh.elements);
        MeshNode* n[4];
        for (int i = 0; i < 4; ++i) {
            noNewNode(&me3DMesh.nodes, &n[i]);
            n[i]->x = i, n[i]->y = i % 2, n[i]->z = i / 2;
        }
        for (Material* m : materials) {
            Element* e = nullptr;
            elNewElement(&me3DMesh.elements, &e, m, 4);
            for (int k = 0; k < 4; ++k) e->nodes[k] = n[k];
            noLinkElementToNodes(e);
            elComputeCentroid(e);
            BYTE created = 0;
            mlNewMaterialzone(&me3DMesh.materialZones, &me3DMesh.zoneCount, m, &created);
        }
    }

    static MaterialZone* zoneOf(MaterialZone* zones, const Material* m) {
        for (MaterialZone* z = zones; z; z = z->next)
            if (z->material == m) return z;
        return nullptr;
    }

    // Script steps: in dialog 101 note the title and the material shown,
    // choose `pick` in the Materials Editor, note the name again and end
    // with OK or Cancel.
    struct Seen {
        std::string title, before, after;
    };
    std::vector<std::function<bool()>> chooseInDialog(Material* pick, bool ok, Seen* seen) {
        return {whenShown(kDialog,
                          [=] {
                              seen->title = zuvtest::text(tkGetWindowHandle(kDialog));
                              seen->before = zuvtest::text(zuvtest::dialogItem(kDialog, 6));
                              zuvtest::savePng(tkGetWindowHandle(kDialog), "attributes-dialog");
                              clickItem(kDialog, 3);
                          }),
                whenShown(kEditor,
                          [=] {
                              const std::vector<std::string> rows = zuvtest::listRows(kEditor, kEditorList);
                              int row = -1;
                              for (std::size_t i = 0; i < rows.size(); ++i)
                                  if (rows[i].find(pick->name) != std::string::npos) row = static_cast<int>(i);
                              ASSERT_GE(row, 0);
                              HWND box = zuvtest::dialogItem(kEditor, kEditorList);
                              RECT r{};
                              SendMessageA(box, LB_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&r));
                              zuvtest::clickAt(kEditor, kEditorList, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
                          }),
                [=] {
                    if (!mlDialogCurrentMaterial || mlDialogCurrentMaterial->id != pick->id) return false;
                    clickItem(kEditor, 1);
                    return true;
                },
                [] { return !tkIsWindowShown(kEditor); },
                whenShown(kDialog, [=] {
                    seen->after = zuvtest::text(zuvtest::dialogItem(kDialog, 6));
                    clickItem(kDialog, ok ? 1 : 2);
                })};
    }

    Material* clay_ = nullptr;
    Material* sand_ = nullptr;
    Material* silt_ = nullptr;
};

}  // namespace

// Every tool with an editor refuses to open it without a selection that
// fits, with its own warning, and changes nothing; tools without an editor
// (Create Vertices, Create Contact without a region) say nothing.
TEST_F(Attributes, AMissingOrAmbiguousSelectionIsToldAndChangesNothing) {
    struct Case {
        int module, tool;
        int tins, solids;  // how many of each are selected
        const char* told;  // null: nothing said
    };
    const Case cases[] = {
        {MODULE_TIN, 2, 0, 0, "You must first select a TIN in order to change its attributes."},
        {MODULE_TIN, 2, 2, 0, "You must select only one TIN to change the attributes."},
        {MODULE_BOREHOLE, 10, 0, 0, "You must first select a borehole contact in order to change its attributes."},
        {MODULE_BOREHOLE, 11, 0, 0, "You must first select a borehole region in order to change its attributes."},
        {MODULE_BOREHOLE, 12, 0, 0, "You must first select a borehole(s) in order to change its attributes."},
        {MODULE_SOLID, 13, 0, 0, "You must first select a solid in order to change its attributes."},
        {MODULE_SOLID, 13, 0, 2, "You must select only one solid to change the attributes."},
        {MODULE_2DMESH, 17, 0, 0, "You must first select a mesh element(s) in order to change its attributes."},
        {MODULE_2DGRID, 27, 0, 0, "You must first select a grid cell(s) in order to change its attributes."},
        {MODULE_2DSCAT, 32, 0, 0, "You must first select a 2D data set in order to change its attributes."},
        {MODULE_3DSCAT, 32, 0, 0, "You must first select a 3D data set in order to change its attributes."},
        {MODULE_3DMESH, 37, 0, 0, "You must first select a material zone in order to change its attributes."},
        {MODULE_3DMESH, 38, 0, 0, "You must first select a mesh element(s) in order to change its attributes."},
        {MODULE_3DGRID, 44, 0, 0, "You must first select a grid cell(s) in order to change its attributes."},
        {MODULE_3DGRID, 51, 0, 0, "You must first select a material zone in order to change its attributes."},
        {MODULE_BOREHOLE, 62, 0, 0, nullptr},
        {MODULE_TIN, 4, 1, 0, nullptr},
    };
    Tin* a = tinAt("a", 10, 10);
    Tin* b = tinAt("b", 50, 10);
    Solid* s = solidAt("s", 10, 10);
    Solid* t = solidAt("t", 50, 10);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tool);
        seClearAllSelections(1);
        messages().clear();
        currentModule = c.module;
        currentTool = c.tool;
        if (c.tins > 0) seInsertTinIntoSelectedTins(a, 0);
        if (c.tins > 1) seInsertTinIntoSelectedTins(b, 0);
        if (c.solids > 0) seInsertSolidIntoSelectedSolids(s, 0);
        if (c.solids > 1) seInsertSolidIntoSelectedSolids(t, 0);
        EXPECT_FALSE(gnChangeAttributes());
        EXPECT_EQ(messages(), c.told ? std::vector<std::string>{c.told} : std::vector<std::string>{});
        // The ambiguous selection stays as it was.
        EXPECT_EQ(seCountSelectedTins(), c.tins);
        EXPECT_EQ(seCountSelectedSolids(), c.solids);
    }
    EXPECT_STREQ(a->name, "a");
    EXPECT_STREQ(s->name, "s");
}

// Three selected boreholes take the one name typed and leave the selection;
// Cancel renames none. A scatter set's name is cut to its field.
TEST_F(Attributes, RenamesGoToEverySelectedBoreholeAndFitTheSetsField) {
    currentModule = MODULE_BOREHOLE;
    currentTool = 12;
    std::vector<Borehole*> holes = {hole("one", {{10, clay_}, {0, clay_}}), hole("two", {{10, clay_}, {0, clay_}}),
                                    hole("three", {{10, clay_}, {0, clay_}})};
    hole("other", {{10, clay_}, {0, clay_}});
    struct Case {
        bool ok;
        std::vector<std::string> names;
    };
    const Case cases[] = {{false, {"one", "two", "three"}}, {true, {"MW-7", "MW-7", "MW-7"}}};
    zuvtest::runInToolkit([&] {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.ok);
            for (Borehole* b : holes) seInsertBoreholeIntoSelectedBoreholes(&seSelectedBoreholes, b->contacts, 0);
            std::string prompt, preset;
            zuvtest::IdleScript script({whenShown(kInput, [&] {
                prompt = zuvtest::text(zuvtest::dialogItem(kInput, 6));
                preset = zuvtest::text(zuvtest::dialogItem(kInput, 3));
                typeInto(kInput, 3, "MW-7");
                clickItem(kInput, c.ok ? 1 : 2);
            })});
            EXPECT_EQ(gnChangeAttributes(), c.ok);
            EXPECT_TRUE(script.finished());
            EXPECT_EQ(prompt, "New name for selected borehole(s):");
            EXPECT_EQ(preset, "one");
            std::vector<std::string> names;
            for (Borehole* b : holes) names.push_back(b->name);
            EXPECT_EQ(names, c.names);
            EXPECT_EQ(seSelectedBoreholes.count, c.ok ? 0 : 3);
            seClearSelectedBoreholes(&seSelectedBoreholes, 0);
        }
        // The scatter set of the 2D module keeps what its field holds.
        currentModule = MODULE_2DSCAT;
        currentTool = 32;
        ScatterSet* set = scatterSetAt(&sc2DScatterSets, "wells", 0, 0);
        seInsertScatterSetIntoSelecteds(set, 0);
        const std::string typed(200, 'x');
        zuvtest::IdleScript script({whenShown(kInput, [&] {
            typeInto(kInput, 3, typed);
            clickItem(kInput, 1);
        })});
        EXPECT_TRUE(gnChangeAttributes());
        EXPECT_EQ(std::string(set->name), typed.substr(0, sizeof set->name - 1));
    });
    EXPECT_STREQ(boreholeList->next->next->next->name, "other");
}

// A region edited through the contact tool or the region tool takes the
// material chosen; the contact below takes it too only when it is the
// hole's last. Cancel changes nothing; the region selection ends empty.
TEST_F(Attributes, RegionsTakeTheChosenMaterialAndTheLastContactFollows) {
    currentModule = MODULE_BOREHOLE;
    struct Case {
        int tool;
        int contact;  // the region's (top) contact
        bool ok;
    };
    const Case cases[] = {{11, 0, true}, {11, 1, true}, {10, 1, true}, {10, 1, false}};
    zuvtest::runInToolkit([&] {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.contact);
            bhDeleteAllBoreholes();
            Borehole* b = hole("b", {{20, clay_}, {10, sand_}, {0, sand_}});
            BoreholeContact* contacts[3] = {b->contacts, b->contacts->next, b->contacts->next->next};
            currentTool = c.tool;
            if (c.tool == 10)
                seInsertInterfaceIntoSelectedInterfaces(contacts[c.contact], 0);
            else
                seInsertBhRegionIntoSelectedBhRegions(contacts[c.contact], 0);
            const Material* before[3] = {contacts[0]->material, contacts[1]->material, contacts[2]->material};
            Seen seen;
            zuvtest::IdleScript script(chooseInDialog(silt_, c.ok, &seen));
            EXPECT_EQ(gnChangeAttributes(), c.ok);
            EXPECT_TRUE(script.finished());
            EXPECT_EQ(seen.title, "Borehole Region Attributes");
            EXPECT_EQ(seen.before, std::string(before[c.contact]->name));
            EXPECT_EQ(seen.after, std::string(silt_->name));
            std::vector<const Material*> expected(before, before + 3);
            if (c.ok) {
                expected[static_cast<std::size_t>(c.contact)] = silt_;
                if (c.contact == 1) expected[2] = silt_;
            }
            EXPECT_EQ(std::vector<const Material*>(
                          {contacts[0]->material, contacts[1]->material, contacts[2]->material}),
                      expected);
            EXPECT_EQ(seSelectedBhRegions.count, 0);
            seClearAllSelections(1);
        }
    });
}

// Two selected zones of the 3D mesh recoloured to the material of a third:
// every element of theirs takes it and the three zones become one, with
// nothing selected after. The dialog opens on the last selected zone's
// material in list order.
TEST_F(Attributes, MeshZonesTakeTheMaterialAndMergeWithItsZone) {
    currentModule = MODULE_3DMESH;
    currentTool = 37;
    Seen seen;
    // The program's start empties the meshes: the mesh is made after it.
    zuvtest::runInToolkit([&] {
        meshOf({clay_, clay_, sand_, silt_});
        ASSERT_EQ(me3DMesh.zoneCount, 3);
        seInsertMaterialZoneIntoSelecteds(zoneOf(me3DMesh.materialZones, clay_), 0);
        seInsertMaterialZoneIntoSelecteds(zoneOf(me3DMesh.materialZones, sand_), 0);
        zuvtest::IdleScript script(chooseInDialog(silt_, true, &seen));
        EXPECT_TRUE(gnChangeAttributes());
        EXPECT_TRUE(script.finished());
    });
    EXPECT_EQ(seen.title, "3D Mesh Material Zone Attributes");
    // Zones are listed newest first: clay's is the last of the two.
    EXPECT_EQ(seen.before, std::string(clay_->name));
    for (const Element* e = me3DMesh.elements.first; e; e = e->next) EXPECT_EQ(e->material, silt_);
    ASSERT_EQ(me3DMesh.zoneCount, 1);
    EXPECT_EQ(me3DMesh.materialZones->material, silt_);
    EXPECT_FALSE(me3DMesh.materialZones->next);
    EXPECT_FALSE(seIsAnyMaterialZoneSelected());
}

// Edit > Attributes with the 3D grid's zone tool: the cells of the selected
// zone take the material; Cancel leaves cells and selection alone.
TEST_F(Attributes, GridZonesThroughTheEditMenu) {
    currentModule = MODULE_3DGRID;
    currentMenuIndex = 8;
    currentTool = 51;
    gd3DGrid.type = 0;
    gd3DGrid.codeI = 1, gd3DGrid.codeJ = 2, gd3DGrid.codeK = 3;
    ASSERT_TRUE(fdBuildUnitGrid(2, 1, 1));
    gdFind3DGridCellAtPositions(0, 1, 0, 1, 0, 1)->material = clay_;
    gdFind3DGridCellAtPositions(1, 2, 0, 1, 0, 1)->material = sand_;
    mlFreeMaterialzoneList(&gd3DGrid.materialZones, &gd3DGrid.materialZoneCount);
    BYTE created = 0;
    mlNewMaterialzone(&gd3DGrid.materialZones, &gd3DGrid.materialZoneCount, clay_, &created);
    MaterialZone* sandZone = mlNewMaterialzone(&gd3DGrid.materialZones, &gd3DGrid.materialZoneCount, sand_, &created);
    for (bool ok : {false, true}) {
        SCOPED_TRACE(ok);
        seInsertMaterialZoneIntoSelecteds(sandZone, 0);
        Seen seen;
        zuvtest::runInToolkit([&] {
            zuvtest::IdleScript script(chooseInDialog(silt_, ok, &seen));
            gsiDoEditMenu(8);
            EXPECT_TRUE(script.finished());
        });
        EXPECT_EQ(seen.title, "3D Grid Material Zone Attributes");
        EXPECT_EQ(seen.before, std::string(sand_->name));
        EXPECT_EQ(gdFind3DGridCellAtPositions(0, 1, 0, 1, 0, 1)->material, clay_);
        EXPECT_EQ(gdFind3DGridCellAtPositions(1, 2, 0, 1, 0, 1)->material, ok ? silt_ : sand_);
        EXPECT_EQ(sandZone->material, ok ? silt_ : sand_);
        EXPECT_EQ(seIsAnyMaterialZoneSelected(), !ok);
        seClearSelectedMaterialZones();
    }
}

// A double click on the active TIN opens its attributes; after OK the TIN
// selection is empty. On another TIN it makes that one active instead.
TEST_F(Attributes, ADoubleClickOnTheActiveTinOpensItsAttributes) {
    currentModule = MODULE_TIN;
    currentTool = 2;
    Tin* other = tinAt("other", 100, 100);
    Tin* active = tinAt("active", 10, 10);
    ASSERT_EQ(tnActiveTin, active);
    zuvtest::runInToolkit([&] {
        zuvtest::IdleScript script({whenShown(56, [] {
            typeInto(56, 3, "renamed");
            clickItem(56, 1);
        })});
        seClickSelectTin(seltest::screenX(10), seltest::screenY(10), 1);
        EXPECT_TRUE(script.finished());
    });
    EXPECT_STREQ(active->name, "renamed");
    EXPECT_EQ(seCountSelectedTins(), 0);
    seClickSelectTin(seltest::screenX(100), seltest::screenY(100), 1);
    EXPECT_EQ(tnActiveTin, other);
    EXPECT_STREQ(other->name, "other");
}
