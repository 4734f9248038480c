// The transport material properties dialog: the rows a material's cells
// and the dispersion package offer, the values a material never given its
// own shows, assignment to the highlighted material's cells or to every
// cell, working copies through selections, OK by link and Cancel.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>

#include "data/datasets/material.h"
#include "ui/models/mt3d/dialogs/transport_material_properties.h"
#include "platform/controls/controls.h"
#include "toolkit/toolkit.h"
#include "dialogs_fixture.h"
#include "support/own_materials.h"

namespace transport_material_properties_test {
namespace {

using mtdialogtest::enabledItem;
using mtdialogtest::pickList;
using zuvtest::clickItem;
using zuvtest::typeInto;
using zuvtest::whenShown;

constexpr int kDialog = 211, kList = 3, kAssign = 9, kInUse = 27;
constexpr int checkOf(int row) { return 14 + 3 * row; }
constexpr int editOf(int row) { return 15 + 3 * row; }
enum { kTop, kThickness, kPorosity, kDispersivity };

std::string shown(int id) { return zuvtest::text(zuvtest::dialogItem(kDialog, id)); }
bool ticked(int id) { return SendMessageA(zuvtest::dialogItem(kDialog, id), BM_GETCHECK, 0, 0) == BST_CHECKED; }

// What a row offers: enabled (check, edit and label) and its use flag.
struct RowState {
    bool on, use;
    bool operator==(const RowState& o) const { return on == o.on && use == o.use; }
};
std::vector<RowState> rows() {
    std::vector<RowState> out;
    for (int r = 0; r < 4; ++r)
        out.push_back({enabledItem(kDialog, checkOf(r)) && enabledItem(kDialog, editOf(r)) &&
                           enabledItem(kDialog, editOf(r) + 1),
                       ticked(checkOf(r))});
    return out;
}
std::vector<std::string> values() {
    std::vector<std::string> out;
    for (int r = 0; r < 4; ++r) out.push_back(shown(editOf(r)));
    return out;
}

class TransportMaterialsTest : public mtdialogtest::DialogTest {
protected:
    std::optional<zuvtest::OwnMaterials> materials_;  // the test's own, the one found put back
    void SetUp() override {
        DialogTest::SetUp();
        defaults_ = mlDefaultMaterial;
        materials_.emplace();
    }
    void TearDown() override {
        DialogTest::TearDown();
        materials_.reset();
        mlDefaultMaterial = defaults_;
    }
    Material* material(const char* name) {
        Material* m = mlNewMaterial(mlMaterialList);
        std::snprintf(m->name, sizeof m->name, "%s", name);
        return m;
    }
    // 2 x 3 x 2 cells: "zeta" in layer 1, "mid" in layer 2, "alpha" and
    // material_1 on none; every cell's values differ by its index.
    void grid() {
        model(0);
        zeta_ = material("zeta");
        mid_ = material("mid");
        alpha_ = material("alpha");
        for (int n = 0; n < 12; ++n) {
            GridCell* c = gd3DGrid.cells[n];
            c->material = c->k == 1 ? zeta_ : mid_;
            TransportCellData& t = *c->modelData->transportValues;
            t.htop = 100 + n, t.thickness = 1 + n, t.porosity = 0.01 * n, t.longitudinalDispersivity = 2 * n;
        }
    }
    static TransportCellData& cellValues(int n) { return *gd3DGrid.cells[n]->modelData->transportValues; }
    static int firstCellOf(const Material* m, int layer = 0) {
        for (int n = 0; n < 12; ++n)
            if (gd3DGrid.cells[n]->material == m && (layer == 0 || gd3DGrid.cells[n]->k == layer)) return n;
        return -1;
    }
    // The row of a material in the dialog's list (names sorted).
    static int rowOf(const char* name) {
        const std::vector<std::string> rows = zuvtest::listRows(kDialog, kList);
        for (std::size_t r = 0; r < rows.size(); ++r)
            if (rows[r].find(name) != std::string::npos) return static_cast<int>(r);
        return -1;
    }
    static void run(std::vector<std::function<bool()>> steps) {
        mtdialogtest::runLogged(mtMaterialPropertiesDialog, std::move(steps));
    }
    // Opens the dialog, picks the material and records what it shows.
    void showOf(const char* name, std::string* status, std::vector<RowState>* state, std::vector<std::string>* shownValues) {
        run({whenShown(kDialog, [name] { pickList(kDialog, kList, rowOf(name)); }),
             whenShown(kDialog, [&] {
                 *status = shown(kInUse);
                 *state = rows();
                 if (shownValues) *shownValues = values();
                 clickItem(kDialog, 2);
             })});
    }

    Material* zeta_ = nullptr;
    Material* mid_ = nullptr;
    Material* alpha_ = nullptr;

private:
    MaterialProperties defaults_;
};

TEST_F(TransportMaterialsTest, TheMaterialsCellsAndTheDispersionPackageDecideTheRows) {
    const struct {
        const char* material;
        bool dispersion;
        const char* status;
        std::vector<RowState> rows;
    } cases[] = {
        {"alpha", false, "Not in use", {{false, false}, {false, false}, {false, false}, {false, false}}},
        {"mid", false, "In use", {{false, false}, {true, true}, {true, true}, {false, false}}},
        {"zeta", false, "In use", {{true, true}, {true, true}, {true, true}, {false, false}}},
        {"zeta", true, "In use", {{true, true}, {true, true}, {true, true}, {true, true}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.material << (c.dispersion ? " with dispersion" : ""));
        mlDeleteMaterialList();
        mlMaterialList = mlInitializeMaterialList();
        grid();
        if (c.dispersion) {
            ASSERT_TRUE(mtInitializeDispersion());
        }
        std::string status;
        std::vector<RowState> state;
        showOf(c.material, &status, &state, nullptr);
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(state, c.rows);
    }
}

// A material that still holds what every new material gets shows its
// cells' values; one given a value of its own shows its own.
TEST_F(TransportMaterialsTest, AMaterialNeverGivenValuesShowsItsCells) {
    const struct {
        const char* what;
        double defaultDispersivity;
        double porosity;  // of zeta, after it was made
        std::vector<std::string> shown;
    } cases[] = {
        {"the built-in defaults", 0.0, 0.0, {"100.00", "1.00", "0.00", "0.00"}},
        {"a dispersivity setting of 5", 5.0, 0.0, {"100.00", "1.00", "0.00", "0.00"}},
        {"a porosity of its own", 0.0, 0.3, {"0.00", "0.00", "0.30", "0.00"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        mlDeleteMaterialList();
        mlDefaultMaterial.longitudinalDispersivity = c.defaultDispersivity;
        mlMaterialList = mlInitializeMaterialList();
        grid();
        zeta_->properties.porosity = c.porosity;
        std::string status;
        std::vector<RowState> state;
        std::vector<std::string> shownValues;
        showOf("zeta", &status, &state, &shownValues);
        EXPECT_EQ(shownValues, c.shown);
    }
    // The HTOP shown is that of the material's first cell in layer 1.
    mlDeleteMaterialList();
    mlDefaultMaterial.longitudinalDispersivity = 0.0;
    mlMaterialList = mlInitializeMaterialList();
    grid();
    gd3DGrid.cells[firstCellOf(zeta_, 1)]->material = mid_;
    std::string status;
    std::vector<RowState> state;
    std::vector<std::string> shownValues;
    showOf("mid", &status, &state, &shownValues);
    char expected[32];
    std::snprintf(expected, sizeof expected, "%.2f", 100.0 + firstCellOf(mid_, 1));
    EXPECT_EQ(shownValues[kTop], expected);
    std::snprintf(expected, sizeof expected, "%.2f", 1.0 + firstCellOf(mid_));
    EXPECT_EQ(shownValues[kThickness], expected);
}

TEST_F(TransportMaterialsTest, AssignmentReachesTheCellsAtOnceAndOkTheMaterials) {
    grid();
    // Highlighted only on a material no cell has: nothing changes; then
    // zeta's values to its own cells; then mid's porosity to every cell.
    std::vector<RowState> zetaBack;
    std::vector<std::string> zetaValuesBack;
    run({whenShown(kDialog, [] { pickList(kDialog, kList, 0); }),  // alpha
         whenShown(kDialog, [] { clickItem(kDialog, kAssign); }),
         whenShown(kDialog, [] { pickList(kDialog, kList, rowOf("zeta")); }),
         whenShown(kDialog,
                   [] {
                       typeInto(kDialog, editOf(kThickness), "7");
                       typeInto(kDialog, editOf(kPorosity), "0.35");
                       clickItem(kDialog, kAssign);
                   }),
         whenShown(kDialog, [] { pickList(kDialog, kList, rowOf("mid")); }),
         whenShown(kDialog,
                   [] {
                       zuvtest::toggleCheck(kDialog, checkOf(kThickness));
                       typeInto(kDialog, editOf(kPorosity), "0.2");
                       zuvtest::chooseRadio(kDialog, 6, 7, 7);
                   }),
         whenShown(kDialog, [] { clickItem(kDialog, kAssign); }),
         whenShown(kDialog, [] { pickList(kDialog, kList, rowOf("zeta")); }),
         whenShown(kDialog,
                   [&] {
                       zetaBack = rows();
                       zetaValuesBack = values();
                       clickItem(kDialog, 2);
                   })});
    for (int n = 0; n < 12; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(cellValues(n).porosity, 0.2) << "every cell";
        EXPECT_EQ(cellValues(n).thickness, gd3DGrid.cells[n]->k == 1 ? 7.0 : 1.0 + n);
        EXPECT_EQ(cellValues(n).htop, gd3DGrid.cells[n]->k == 1 ? 100.0 : 100.0 + n);
    }
    EXPECT_EQ(zetaValuesBack[kThickness], "7.00") << "typed values stay in the copy";
    EXPECT_EQ(zetaBack[kThickness], (RowState{true, true})) << "use flags recomputed";
    // Cancel: the cells keep what was assigned, the materials are untouched.
    EXPECT_EQ(zeta_->properties.thickness, 0.0);
    EXPECT_EQ(mid_->properties.porosity, 0.0);

    // OK with names out of alphabetical order in the list: each material
    // receives what was typed under its name.
    run({whenShown(kDialog, [] { pickList(kDialog, kList, rowOf("zeta")); }),
         whenShown(kDialog, [] { typeInto(kDialog, editOf(kPorosity), "0.31"); }),
         whenShown(kDialog, [] { pickList(kDialog, kList, rowOf("mid")); }),
         whenShown(kDialog, [] { typeInto(kDialog, editOf(kPorosity), "0.12"); }),
         whenShown(kDialog, [] { clickItem(kDialog, 1); })});
    EXPECT_EQ(zeta_->properties.porosity, 0.31);
    EXPECT_EQ(zeta_->properties.usePorosity, 1);
    EXPECT_EQ(mid_->properties.porosity, 0.12);
    EXPECT_EQ(mid_->properties.useMt3dTopElevation, 0) << "mid is not in layer 1";
    EXPECT_EQ(alpha_->properties.porosity, 0.0);
    for (const Material* m = mlMaterialList->first; m; m = m->next) EXPECT_EQ(m->dialogLink, nullptr) << m->name;
}

}  // namespace
}  // namespace transport_material_properties_test
