/*
 * Checks how materials are created, coloured, numbered, sorted, copied, marked as used and grouped
 * into zones. The fixture gives each test a fresh global list and resets the colour counter and
 * the background, since both steer the colours handed out. New materials and new zones go to the
 * head of their linked lists, so expected sequences often run against the order of creation. Tests
 * that need another start delete the global list and build their own, and the test that lends
 * local grid cells and a TIN to globals takes them back before it returns.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "data/datasets/dataset.h"
#include "data/datasets/material.h"
#include "data/grid/grid.h"
#include "data/mesh/mesh.h"
#include "data/tin/tin.h"
#include "toolkit/drawing/draw.h"
#include "support/own_materials.h"

namespace {

// Gives each test its own mlMaterialList, and reads that list back either as plain names or as the
// rows shown to the user.
class Materials : public ::testing::Test {
protected:
    // Optional, so that the list is made in SetUp after the counter and the background are set,
    // and given back in TearDown, rather than with the fixture object.
    std::optional<zuvtest::OwnMaterials> materials_;  // the test's own, the one found put back
    void SetUp() override {
        mlColorCounter = 5;  // as the program starts
        backgroundColor = 0;
        materials_.emplace();
        ASSERT_NE(mlMaterialList, nullptr);
    }
    void TearDown() override { materials_.reset(); }

    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const Material* m = mlMaterialList->first; m; m = m->next) out.push_back(m->name);
        return out;
    }
    std::vector<std::string> lines() const {
        const std::size_t n = static_cast<std::size_t>(mlMaterialList->count);
        // mlMaterialListLines fills one row per material, so the array is sized from the list's
        // count. A row holds 254 characters and the terminator.
        std::unique_ptr<char[][255]> rows(new char[n][255]);
        mlMaterialListLines(mlMaterialList, rows.get());
        std::vector<std::string> out;
        for (std::size_t i = 0; i < n; ++i) out.emplace_back(rows[i]);
        return out;
    }
};

TEST_F(Materials, AFreshListHoldsMaterialOne) {
    ASSERT_EQ(mlMaterialList->count, 1);
    const Material* m = mlMaterialList->first;
    EXPECT_EQ(m->id, 1);
    EXPECT_STREQ(m->name, "material_1");
    // Light grey, not palette 1 (black): a surface of it shades in every picture.
    EXPECT_EQ(m->color, kMlLightDefaultColor);
    EXPECT_EQ(m->pattern, 0);
    EXPECT_EQ(m->listIndex, 0);
    EXPECT_EQ(m->opacity, 1.0);
    EXPECT_EQ(m->properties.kxx, 0.03);
    EXPECT_EQ(m->properties.kyy, 0.03);
    EXPECT_EQ(m->properties.kzz, 0.01);
    EXPECT_EQ(m->properties.tortuosity, 1.0);
    EXPECT_EQ(m->properties.porosity, 0.0);
    EXPECT_EQ(m->saturatedMoistureContent, 0.0);
    EXPECT_EQ(m->vanGenuchtenAlpha, 0.0);
    EXPECT_EQ(m->texture, nullptr);
    EXPECT_EQ(mlCurrentMaterial, m);
    EXPECT_EQ(mlDefaultListMaterial, m);
    // Save Defaults records the current material's properties.
    ASSERT_NE(mlCurrentMaterialProperties, nullptr);
    // Addresses are compared: the hook must give the current material's own properties, not a copy
    // of them.
    EXPECT_EQ(mlCurrentMaterialProperties(), &mlCurrentMaterial->properties);
}

// The fresh list's material and material 0 made for a file: light grey,
// or light yellow over a light grey background.
TEST_F(Materials, TheDefaultColourIsLightAndNeverTheBackgrounds) {
    const int kept = backgroundColor;
    for (const auto& [background, colour] : {std::pair{3, kMlLightDefaultColor}, std::pair{kMlLightDefaultColor, 5}}) {
        mlDeleteMaterialList();
        // The background has to be set before the list is made, because the colour is chosen at
        // creation and not looked up later.
        backgroundColor = background;
        mlMaterialList = mlInitializeMaterialList();
        std::uint8_t created = 0;
        EXPECT_EQ(mlMaterialList->first->color, colour) << "background " << background;
        // The fresh list holds only material 1, so asking for id 0 creates a material and its
        // colour is chosen at this moment.
        EXPECT_EQ(mlGetMaterialById(0, &created)->color, colour) << "background " << background;
    }
    backgroundColor = kept;
}

TEST_F(Materials, ColoursStepByTwoSkippingTheBackground) {
    // From 5, making the list takes the step to 7, so over background 0 the new materials get 7,
    // 9, 11. Background 7 is passed over, giving 9, 11, 13, and background 11 drops out between 9
    // and 13.
    const struct {
        int background;
        std::vector<int> colours;
    } cases[] = {{0, {7, 9, 11}}, {7, {9, 11, 13}}, {11, {7, 9, 13}}};
    for (const auto& c : cases) {
        mlDeleteMaterialList();
        // The counter is global and would run on from the previous case, so it goes back to 5
        // before each list is made.
        mlColorCounter = 5;
        backgroundColor = c.background;
        mlMaterialList = mlInitializeMaterialList();
        std::vector<int> colours;
        for (int i = 0; i < 3; ++i) colours.push_back(mlNewMaterial(mlMaterialList)->color);
        EXPECT_EQ(colours, c.colours) << "background " << c.background;
    }
    // The counter wraps at 20.
    mlColorCounter = 19;
    backgroundColor = 0;
    // The counter's value is handed out first and stepped afterwards: 19 comes back as it is, then
    // 19 + 2 = 21 wraps to 1.
    EXPECT_EQ(mlNewMaterial(mlMaterialList)->color, 19);
    EXPECT_EQ(mlNewMaterial(mlMaterialList)->color, 1);
}

TEST_F(Materials, IdsFillTheFirstGapAndAreCreatedOnDemand) {
    Material* two = mlNewMaterial(mlMaterialList);
    Material* three = mlNewMaterial(mlMaterialList);
    // Moving id 3 to 4 leaves 1, 2, 4 in use, so the next material must get 3, the first gap, and
    // not 5.
    three->id = 4;
    EXPECT_EQ(two->id, 2);
    EXPECT_EQ(mlNewMaterial(mlMaterialList)->id, 3);
    Material* one = mlFindMaterialById(mlMaterialList, 1);
    // The pointer is passed by address because a successful deletion sets it to null.
    mlDeleteMaterial(mlMaterialList, &one);
    EXPECT_EQ(one, nullptr);
    EXPECT_EQ(mlNewMaterial(mlMaterialList)->id, 1);

    // Starts at 9, so that both the 1 and the later 0 must have been written by the call.
    std::uint8_t created = 9;
    Material* seven = mlGetMaterialById(7, &created);
    ASSERT_NE(seven, nullptr);
    EXPECT_EQ(created, 1);
    EXPECT_EQ(seven->id, 7);
    EXPECT_STREQ(seven->name, "material_7");
    EXPECT_EQ(mlGetMaterialById(7, &created), seven);
    EXPECT_EQ(created, 0);
    // Id 0 exists only on request: mlNewMaterial starts its search for a free id at 1.
    Material* zero = mlGetMaterialById(0, &created);
    EXPECT_EQ(created, 1);
    EXPECT_STREQ(zero->name, "material_0");
    EXPECT_EQ(zero->color, kMlLightDefaultColor);

    // A material not in the list is left alone.
    Material stray{};
    Material* strayPointer = &stray;
    const int count = mlMaterialList->count;
    // The stray lives on the stack, so it must not be freed; its pointer staying set and the count
    // staying the same show that nothing was done.
    mlDeleteMaterial(mlMaterialList, &strayPointer);
    EXPECT_EQ(strayPointer, &stray);
    EXPECT_EQ(mlMaterialList->count, count);
}

TEST_F(Materials, SortingByNameIsStableAndCaseSensitive) {
    // Ids record the order before sorting. For b, a, a they are 1, 2, 3, and a stable sort gives
    // 2, 3, 1, with the first a still ahead of the second. B sorts before a because capitals have
    // the lower character codes.
    const struct {
        std::vector<const char*> names;  // in list order
        std::vector<std::string> sorted;
        std::vector<int> ids;  // ids in sorted order (creation order 1, 2, ...)
    } cases[] = {
        {{"b", "a", "a"}, {"a", "a", "b"}, {2, 3, 1}},
        {{"a", "B"}, {"B", "a"}, {2, 1}},
        {{"c", "b", "a"}, {"a", "b", "c"}, {3, 2, 1}},
    };
    for (const auto& c : cases) {
        mlDeleteMaterialList();
        // An empty list, not an initialized one, which would bring a material_1 of its own into
        // the order.
        mlMaterialList = new MaterialList{};
        // New materials go to the head: create backwards to list in order.
        std::vector<Material*> made(c.names.size());
        for (std::size_t i = c.names.size(); i-- > 0;) made[i] = mlNewMaterial(mlMaterialList);
        for (std::size_t i = 0; i < made.size(); ++i) {
            std::snprintf(made[i]->name, sizeof made[i]->name, "%s", c.names[i]);
            made[i]->id = static_cast<int>(i) + 1;
        }
        mlSortMaterialsByName(mlMaterialList);
        EXPECT_EQ(names(), c.sorted);
        std::vector<int> ids, indices;
        for (const Material* m = mlMaterialList->first; m; m = m->next) {
            ids.push_back(m->id);
            indices.push_back(m->listIndex);
        }
        EXPECT_EQ(ids, c.ids);
        // Sorting also renumbers listIndex, which must run from 0 without gaps in the new order.
        for (std::size_t i = 0; i < indices.size(); ++i) EXPECT_EQ(indices[i], static_cast<int>(i));
    }
}

TEST_F(Materials, UsedMaterialsAreMarkedInTheListLinesByIdAlsoForCopies) {
    Material* sand = mlNewMaterial(mlMaterialList);  // id 2
    std::snprintf(sand->name, sizeof sand->name, "sand");
    Material* clay = mlNewMaterial(mlMaterialList);  // id 3
    std::snprintf(clay->name, sizeof clay->name, "clay");
    // A 3D grid of two cells, both of clay; a TIN of material_1.
    gd3DGrid = GridHeader{};
    gd3DGrid.codeI = 1;
    gd3DGrid.codeJ = 2;
    gd3DGrid.codeK = 3;
    gd3DGrid.countX = 2;
    gd3DGrid.countY = gd3DGrid.countZ = 1;
    GridCell cells[2] = {};
    GridCell* table[2] = {&cells[0], &cells[1]};
    cells[0].material = cells[1].material = clay;
    // The grid and the TIN below live on the stack and are only lent to the globals, so both
    // globals must be cleared before the test ends.
    gd3DGrid.cells = table;
    Tin tin{};
    tin.material = mlFindMaterialById(mlMaterialList, 1);
    tnFirstTin = &tin;

    EXPECT_TRUE(mlIsMaterialUsed(clay, mkcAll));
    EXPECT_TRUE(mlIsMaterialUsed(clay, mkc3DGrid));
    EXPECT_FALSE(mlIsMaterialUsed(clay, mkc2DGrid));
    EXPECT_FALSE(mlIsMaterialUsed(sand, mkcAll));
    EXPECT_TRUE(mlIsMaterialUsed(tin.material, mkcTins));
    clay->properties.porosity = 0.3;
    clay->properties.usePorosity = clay->properties.useThickness = 1;
    // The copy keeps id 3, so the list now holds that id twice. Use is matched by id, which is why
    // the copy counts as used although no cell points to it.
    Material* copy = mlCopyMaterial(mlMaterialList, clay);
    EXPECT_EQ(copy->id, clay->id);
    // The transport values come along, their use flags do not.
    EXPECT_DOUBLE_EQ(copy->properties.porosity, 0.3);
    EXPECT_EQ(copy->properties.usePorosity, 0);
    EXPECT_EQ(copy->properties.useThickness, 0);
    EXPECT_STREQ(copy->name, "clay");
    EXPECT_EQ(copy->color, clay->color);
    EXPECT_TRUE(mlIsMaterialUsed(copy, mkcAll));

    // Head first: the copy, made last, then clay, sand and material_1. Only sand has nothing using
    // it and lacks the mark.
    EXPECT_EQ(lines(), (std::vector<std::string>{" 3 clay (used)", " 3 clay (used)", " 2 sand", " 1 material_1 (used)"}));
    // A long name is held to the 254 characters of a line.
    std::memset(sand->name, 's', 254);
    sand->name[254] = '\0';
    EXPECT_EQ(lines()[2].size(), 254u);

    tnFirstTin = nullptr;
    gd3DGrid = GridHeader{};
}

TEST_F(Materials, ZonesHoldOneZonePerMaterial) {
    Material* a = mlFindMaterialById(mlMaterialList, 1);
    Material* b = mlNewMaterial(mlMaterialList);
    MaterialZone* zones = nullptr;
    std::int32_t count = 0;
    std::uint8_t created = 0;
    // Returns the zone the material already has, or makes one and sets created. Null counts as a
    // material here, so elements without one share a single zone.
    MaterialZone* za = mlNewMaterialzone(&zones, &count, a, &created);
    EXPECT_EQ(created, 1);
    EXPECT_EQ(za->visible, 1);
    EXPECT_EQ(mlNewMaterialzone(&zones, &count, a, &created), za);
    EXPECT_EQ(created, 0);
    MaterialZone* zb = mlNewMaterialzone(&zones, &count, b, &created);
    MaterialZone* none = mlNewMaterialzone(&zones, &count, nullptr, &created);
    EXPECT_EQ(created, 1);
    EXPECT_EQ(mlNewMaterialzone(&zones, &count, nullptr, &created), none);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(zones, none);  // new zones go to the head

    // Two elements of a with one of b between them: each label is the mean
    // centroid of its own elements; the zone of no material goes.
    Element e1{}, e2{}, e3{};
    e1.material = e2.material = a;
    e3.material = b;
    e1.centroidX = 1;
    e2.centroidX = 3;
    e3.centroidX = 10;
    e1.centroidZ = e2.centroidZ = 5;
    // The elements are linked e1, e3, e2, so the two of material a are not neighbours and their
    // mean cannot depend on a run of equal materials.
    e1.next = &e3;
    e3.next = &e2;
    ElementList elements{};
    elements.first = &e1;
    elements.count = 3;
    // The list head is passed by address because it may change: the zone without a material is the
    // head here and is removed. For a the label is (1 + 3) / 2 = 2 in x and 5 in z.
    mlComputeMaterialzoneCentroids(&elements, &zones, &count);
    EXPECT_EQ(count, 2);
    ASSERT_EQ(zones, zb);
    EXPECT_EQ(zb->next, za);
    EXPECT_EQ(za->labelX, 2.0);
    EXPECT_EQ(za->labelZ, 5.0);
    EXPECT_EQ(zb->labelX, 10.0);
    // Without b's element, b's zone goes too.
    e1.next = &e2;
    elements.count = 2;
    mlComputeMaterialzoneCentroids(&elements, &zones, &count);
    EXPECT_EQ(count, 1);
    ASSERT_EQ(zones, za);
    // Still 2 after a second pass: the mean is worked out afresh and not added to the earlier
    // label.
    EXPECT_EQ(za->labelX, 2.0);
    mlFreeMaterialzoneList(&zones, &count);
    EXPECT_EQ(zones, nullptr);
    EXPECT_EQ(count, 0);
}

}  // namespace
