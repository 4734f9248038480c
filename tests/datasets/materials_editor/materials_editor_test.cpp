// The Materials Editor: copies named after their source, the write-back of
// the working list, and the dialog driven headless.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "../../foundation/recorder.h"
#include "data/datasets/material.h"
#include "ui/datasets/material_dialogs.h"
#include "platform/controls/controls.h"
#include "platform/window/window.h"
#include "support/dialog_driver.h"
#include "support/headless.h"
#include "data/tin/tin.h"
#include "toolkit/controls/controls.h"
#include "toolkit/pickers/pickers.h"
#include "foundation/messages.h"
#include "toolkit/toolkit.h"

namespace {

using zuvtest::clickItem;
using zuvtest::typeInto;
using zuvtest::whenShown;

// The items of this dialog used below: 1 OK, 2 Cancel, 3 New, 4 Delete, 5 Copy, 14 the pattern
// picker, 38 the name, 53 the list, 74 the fringe override, 75 the legend switch, 76 the opacity
// bar and 1001 its label.
constexpr int kDialog = 95;

// Names in list order. A null list gives an empty result, as an empty list does.
std::vector<std::string> names(const MaterialList* list) {
    std::vector<std::string> out;
    for (const Material* m = list ? list->first : nullptr; m; m = m->next) out.emplace_back(m->name);
    return out;
}

// Finds the first material of exactly this name, case included, in the global list and not in the
// dialog's working copy. Gives null when there is none.
Material* named(const char* name) {
    for (Material* m = mlMaterialList ? mlMaterialList->first : nullptr; m; m = m->next)
        if (std::strcmp(m->name, name) == 0) return m;
    return nullptr;
}

std::vector<std::string> listRows() {
    int count = 0;
    char (*rows)[255] = nullptr;
    tkGetListBoxStrings(kDialog, 53, &count, &rows);
    std::vector<std::string> out;
    for (int k = 0; k < count; ++k) out.emplace_back(rows[k]);
    // The toolkit call allocates the rows and leaves them to the caller. Had it allocated none,
    // rows is still null and the delete does nothing.
    delete[] rows;
    return out;
}

std::string editText(int id) {
    char text[256] = {};
    GetWindowTextA(zuvtest::dialogItem(kDialog, id), text, sizeof text);
    return text;
}

// A fresh global list: material_1 plus the named ones, each put at the head.
class MaterialsEditor : public ::testing::Test {
protected:
    void SetUp() override {
        mlDeleteMaterialList();
        mlMaterialList = mlInitializeMaterialList();
        ASSERT_NE(mlMaterialList, nullptr);
    }
    void TearDown() override {
        // The hook goes first, so that deleting the materials cannot call a function some test had
        // put there.
        mlHooks.freeTexture = nullptr;
        while (tnFirstTin) tnDeleteAllTins();
        // The TINs were deleted before this because they point to materials of the list.
        mlDeleteMaterialList();
        mlCurrentMaterial = mlDefaultListMaterial = nullptr;
    }
    Material* add(const char* name) {
        Material* m = mlNewMaterial(mlMaterialList);
        std::snprintf(m->name, sizeof m->name, "%s", name);
        // mlNewMaterial puts the material at the head under a default name, so the list is sorted
        // only after the real name is in.
        mlSortMaterialsByName(mlMaterialList);
        return m;
    }
};

TEST_F(MaterialsEditor, ACopyIsNamedAfterItsSourceAndKeepsOnlyItsDisplayAndFemwaterValues) {
    // "copy of " adds 8 characters. A source of 16 gives 24, which is still taken; one of 17 would
    // give 25, and the name is built from the source's id instead, "copy of material_2".
    const struct {
        const char* source;
        const char* copy;
    } cases[] = {
        {"sixteen_chars_ab", "copy of sixteen_chars_ab"},
        {"seventeen_chars_a", "copy of material_2"},
    };
    for (const auto& c : cases) {
        MaterialList working{};
        // mliDuplicateMaterial takes only the source and adds the copy to this global working
        // list, so the list must be set before the call and cleared before the local one goes out
        // of scope.
        mlDialogMaterialList = &working;
        Material* source = mlNewMaterial(&working);
        ASSERT_EQ(source->id, 1);
        // Moving the source to id 2 frees id 1 for the copy, and shows that the fallback name uses
        // the source's id and not the copy's.
        source->id = 2;
        std::snprintf(source->name, sizeof source->name, "%s", c.source);
        source->color = 11, source->pattern = 4, source->overrideFringe = 1, source->opacity = 0.25;
        source->properties.kxx = 7.0;
        source->properties.rateConstantAdsorbed = 3.0;
        source->saturatedMoistureContent = 0.4;
        // This and the next two values belong to other models and must not be carried over: the
        // copy gets the defaults for them, and zero for seepK1.
        source->properties.transmissivity = 99.0;  // MODFLOW
        source->properties.porosity = 0.9;         // MT3D
        source->seepK1 = 5.0;                      // SEEP2D

        Material* copy = mliDuplicateMaterial(source);
        ASSERT_NE(copy, nullptr);
        EXPECT_STREQ(copy->name, c.copy);
        EXPECT_EQ(copy->id, 1) << "the smallest id free in the working list";
        EXPECT_EQ(copy->color, 11);
        EXPECT_EQ(copy->pattern, 4);
        EXPECT_EQ(copy->overrideFringe, 1);
        EXPECT_NEAR(copy->opacity, 0.25, 1e-3);
        EXPECT_EQ(copy->properties.kxx, 7.0);
        EXPECT_EQ(copy->properties.rateConstantAdsorbed, 3.0);
        EXPECT_EQ(copy->saturatedMoistureContent, 0.4);
        EXPECT_EQ(copy->properties.transmissivity, mlDefaultMaterial.transmissivity);
        EXPECT_EQ(copy->properties.porosity, mlDefaultMaterial.porosity);
        EXPECT_EQ(copy->seepK1, 0.0);
        // The list itself is on the stack, so only its materials are deleted. Each deletion
        // unlinks the head, and the loop ends when none is left.
        while (working.first) {
            Material* m = working.first;
            mlDeleteMaterial(&working, &m);
        }
        mlDialogMaterialList = nullptr;
    }
}

TEST_F(MaterialsEditor, WriteBackKeepsTexturesDropsDeletedMaterialsAndAddsNewOnes) {
    Material* clay = add("clay");
    Material* sand = add("sand");
    // Static, so that the lambda below can count without a capture. It is set to 0 separately
    // because a static keeps its value if the test is run again.
    static int freed = 0;
    freed = 0;
    static int texture = 42;
    clay->texture = &texture;
    mlHooks.freeTexture = [](void*) { ++freed; };
    // Opening the dialog must carry the choice of current material over to the matching working
    // copy.
    mlCurrentMaterial = clay;
    zuvtest::runInToolkit([&] {
        ASSERT_TRUE(mliInitMaterialsDialog(kDialog));
        EXPECT_EQ(names(mlDialogMaterialList), (std::vector<std::string>{"clay", "material_1", "sand"}));
        EXPECT_EQ(listRows(), (std::vector<std::string>{" 2 clay", " 1 material_1", " 3 sand"}));
        Material* clayCopy = mlDialogMaterialList->first;
        EXPECT_EQ(mlDialogCurrentMaterial, clayCopy) << "the copy of the current material";
        // The texture stays with the original alone, so deleting a working copy cannot release it.
        EXPECT_EQ(clayCopy->texture, nullptr);
        std::snprintf(clayCopy->name, sizeof clayCopy->name, "gravel");
        clayCopy->color = 9;
        // dialogLink leads from a material of the global list to its working copy. On write-back a
        // linked material takes its copy's values, and one without a link is removed.
        Material* sandCopy = sand->dialogLink;
        mlDeleteMaterial(mlDialogMaterialList, &sandCopy);
        // The deletion cleared only the local pointer sandCopy, so the link is cleared by hand;
        // otherwise the write-back would follow it to a deleted copy.
        sand->dialogLink = nullptr;
        Material* fresh = mlNewMaterial(mlDialogMaterialList);
        mlDialogCurrentMaterial = fresh;
        const int freshId = fresh->id;
        // Frees the working list as well. clayCopy and fresh must not be used after this, which is
        // why the new id was kept in freshId.
        mliApplyMaterialsDialog();
        tkCloseWindow(kDialog);
        EXPECT_EQ(mlDialogMaterialList, nullptr);
        EXPECT_EQ(names(mlMaterialList), (std::vector<std::string>{"gravel", "material_1", "material_3"}));
        EXPECT_EQ(freshId, 3) << "sand's id is free again in the working list";
        // The dialog's current material was a working copy and must now be the record of the same
        // name in the global list.
        EXPECT_EQ(mlDialogCurrentMaterial, named("material_3"));
    });
    EXPECT_EQ(named("gravel"), clay) << "the material keeps its record and place for the objects using it";
    EXPECT_EQ(clay->texture, &texture);
    EXPECT_EQ(clay->color, 9);
    EXPECT_EQ(freed, 0);
    EXPECT_EQ(mlMaterialList->count, 3);
    // A link left standing would point into the freed working list the next time the dialog opens.
    for (const Material* m = mlMaterialList->first; m; m = m->next) EXPECT_EQ(m->dialogLink, nullptr) << m->name;
    int index = 0;
    for (const Material* m = mlMaterialList->first; m; m = m->next) EXPECT_EQ(m->listIndex, index++);
    // The texture is only a static int, so it is taken off before TearDown deletes the material.
    clay->texture = nullptr;
}

// Each refused name leaves the material as it was; the next event tests the
// edit again.
TEST_F(MaterialsEditor, NamesOfTwentyCharactersAreTakenLongerAndEmptyOnesRefused) {
    MessageRecorder messages;
    bool result = false;
    std::vector<std::string> seen;
    zuvtest::runInToolkit([&] {
        zuvtest::IdleScript script({
            whenShown(kDialog, [] { typeInto(kDialog, 38, "twenty_one_characters"); }),
            [&] {
                // The message shows that the 21 characters were tested and refused. Only then is
                // the name recorded, which must still be the old one, and the next edit made.
                if (MessageRecorder::messages().empty()) return false;
                seen.push_back(mlDialogCurrentMaterial->name);
                typeInto(kDialog, 38, "");
                return true;
            },
            [&] {
                // The recorder keeps the first message, so the refusal of the empty name shows as
                // a count of two.
                if (MessageRecorder::messages().size() < 2) return false;
                seen.push_back(mlDialogCurrentMaterial->name);
                typeInto(kDialog, 38, "twenty_characters_ab");
                return true;
            },
            [&] {
                if (std::strcmp(mlDialogCurrentMaterial->name, "twenty_characters_ab") != 0) return false;
                // The row is read before OK, so it shows that an accepted name reaches the list
                // box at once and not only on leaving the dialog.
                seen.push_back(listRows().at(0));
                clickItem(kDialog, 1);
                return true;
            },
        });
        result = mlMaterialsEditorDialog();
        EXPECT_TRUE(script.finished());
    });
    EXPECT_EQ(messages.texts(), (std::vector<std::string>{
                                    "Please refrain from using large names for material descriptions",
                                    "Please refrain from using blanks names for material descriptions"}));
    EXPECT_EQ(seen, (std::vector<std::string>{"material_1", "material_1", " 1 twenty_characters_ab"}));
    EXPECT_TRUE(result);
    EXPECT_STREQ(mlCurrentMaterial->name, "twenty_characters_ab");
    EXPECT_EQ(mlMaterialList->count, 1);
}

TEST_F(MaterialsEditor, OkWithARefusedNameStaysOpen) {
    MessageRecorder messages;
    int okClicks = 0;
    zuvtest::runInToolkit([&] {
        zuvtest::IdleScript script({
            whenShown(kDialog,
                      [&] {
                          // The text is set directly and OK clicked straight after, so the 27
                          // characters are still in the edit when OK is handled, and OK must test
                          // them itself.
                          SetWindowTextA(zuvtest::dialogItem(kDialog, 38), "a_name_far_too_long_to_keep");
                          clickItem(kDialog, 1);
                          ++okClicks;
                      }),
            [&] {
                // Both are needed: a message shows that the name was refused, and the shown window
                // that OK did not close the dialog.
                if (messages.silent() || !tkIsWindowShown(kDialog)) return false;
                typeInto(kDialog, 38, "short");
                clickItem(kDialog, 1);
                ++okClicks;
                return true;
            },
        });
        EXPECT_TRUE(mlMaterialsEditorDialog());
    });
    EXPECT_EQ(okClicks, 2);
    EXPECT_STREQ(mlMaterialList->first->name, "short");
}

TEST_F(MaterialsEditor, DeletionsOfTheLastAndOfAUsedMaterialAreRefused) {
    MessageRecorder messages;
    Tin* tin = tnNewTin();
    ASSERT_NE(tin, nullptr);
    zuvtest::runInToolkit([&] {
        zuvtest::IdleScript script({
            whenShown(kDialog, [] { clickItem(kDialog, 4); }),
            [&] {
                if (messages.silent()) return false;
                clickItem(kDialog, 3);  // New: a second material
                return true;
            },
            [&] {
                // The new material becomes the current one, so material_1 has to be picked again
                // before its deletion can be tried.
                if (mlDialogMaterialList->count < 2) return false;
                // material_1, which the TIN uses, back on show.
                zuvtest::clickAt(kDialog, 53, 10, 4);
                return true;
            },
            [&] {
                // The click on the first row must have taken effect; otherwise Delete would remove
                // material_2, which nothing uses.
                if (mlDialogCurrentMaterial->id != 1) return false;
                clickItem(kDialog, 4);
                return true;
            },
            [&] {
                if (MessageRecorder::messages().size() < 2) return false;
                clickItem(kDialog, 1);
                return true;
            },
        });
        // The TIN points to the record in the global list, while the dialog tries to delete a
        // working copy. The refusal therefore has to link the two, and it depends on this being
        // set before the dialog opens.
        tin->material = mlMaterialList->first;
        EXPECT_TRUE(mlMaterialsEditorDialog());
        EXPECT_TRUE(script.finished());
    });
    EXPECT_EQ(messages.texts(), (std::vector<std::string>{"At least one material must always exist.",
                                                          "One or more entities are currently using this material"}));
    EXPECT_EQ(names(mlMaterialList), (std::vector<std::string>{"material_1", "material_2"}));
    // After the write-back the TIN's pointer must still lead to the same record.
    EXPECT_EQ(tin->material, mlMaterialList->first);
}

TEST_F(MaterialsEditor, CancelAsksOnlyAfterChangesAndItsCancelKeepsTheDialogOpen) {
    add("clay");
    const BYTE legendBefore = mlDisplayMaterialLegend;
    int asked = 0;
    zuvtest::runInToolkit([&] {
        // Without changes (a visit to the name edit is none): closed at once.
        zuvtest::IdleScript quiet({whenShown(kDialog, [] {
            // Types back the text already there: the edit is visited but its content does not
            // change, so Cancel must not ask.
            typeInto(kDialog, 38, editText(38));
            clickItem(kDialog, 2);
        })});
        EXPECT_FALSE(mlMaterialsEditorDialog());
        EXPECT_TRUE(quiet.finished());

        zuvtest::IdleScript script({
            whenShown(kDialog,
                      [] {
                          clickItem(kDialog, 5);  // Copy
                          zuvtest::toggleCheck(kDialog, 75);
                      }),
            [] {
                // The copy is the third material after clay and material_1. Cancel waits for it,
                // so that there is a change to ask about.
                if (mlDialogMaterialList->count < 3) return false;
                clickItem(kDialog, 2);
                return true;
            },
            // The editor's Cancel is clicked again once the inquiry is gone.
            whenShown(17,
                      [&] {
                          ++asked;
                          // Item 2 of the inquiry takes back the Cancel, and the editor stays open
                          // with its changes.
                          clickItem(17, 2);
                          clickItem(kDialog, 2);
                      }),
            whenShown(17,
                      [&] {
                          ++asked;
                          // Item 1 confirms, and the editor closes without writing anything back.
                          clickItem(17, 1);
                      }),
        });
        // The result is false here as well, so the caller sees no difference between leaving an
        // unchanged dialog and dropping changes.
        EXPECT_FALSE(mlMaterialsEditorDialog());
        EXPECT_TRUE(script.finished());
    });
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(names(mlMaterialList), (std::vector<std::string>{"clay", "material_1"}));
    EXPECT_EQ(mlDisplayMaterialLegend, legendBefore) << "Cancel drops the legend switch with the rest";
    // The working list is freed on Cancel too, not only by the write-back.
    EXPECT_EQ(mlDialogMaterialList, nullptr);
}

TEST_F(MaterialsEditor, CopyPatternOpacityAndOverrideReachTheListThroughOk) {
    add("clay");
    // The editor opens on the current material, so Copy acts on clay without a click in the list.
    mlCurrentMaterial = named("clay");
    std::string opacityShown;
    zuvtest::runInToolkit([&] {
        zuvtest::IdleScript script({
            whenShown(kDialog,
                      [] {
                          EXPECT_EQ(editText(38), "clay");
                          clickItem(kDialog, 5);
                      }),
            [] {
                if (mlDialogMaterialList->count < 3) return false;
                // The copy becomes the current material at once, so the opacity, override and
                // pattern set below go to it and not to clay.
                EXPECT_EQ(editText(38), "copy of clay");
                // The bar's thumb dropped at a quarter; the label follows.
                SendMessageA(tkGetWindowHandle(kDialog), WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 2500),
                             reinterpret_cast<LPARAM>(zuvtest::dialogItem(kDialog, 76)));
                zuvtest::toggleCheck(kDialog, 74);
                return true;
            },
            [&] {
                char text[32] = {};
                GetWindowTextA(zuvtest::dialogItem(kDialog, 1001), text, sizeof text);
                // The label's trailing blanks are part of the comparison. Thumb position 2500
                // reads as 0.25, so the bar's full range stands for 10000 steps.
                if (std::strcmp(text, "0.25  ") != 0) return false;
                opacityShown = text;
                clickItem(kDialog, 14);
                return true;
            },
            whenShown(AP_COLOR_DIALOG, [] { zuvtest::clickSwatch(AP_COLOR_DIALOG, 3, 5); }),
            whenShown(AP_COLOR_DIALOG, [] { clickItem(AP_COLOR_DIALOG, 1); }),
            // Input queued meanwhile reaches the editor once the picker is gone.
            whenShown(kDialog, [] { clickItem(kDialog, 1); }),
        });
        EXPECT_TRUE(mlMaterialsEditorDialog());
        EXPECT_TRUE(script.finished());
    });
    EXPECT_EQ(opacityShown, "0.25  ");
    EXPECT_EQ(names(mlMaterialList), (std::vector<std::string>{"clay", "copy of clay", "material_1"}));
    Material* copy = named("copy of clay");
    ASSERT_NE(copy, nullptr);
    // The choice of material is written back along with the values, so the copy is the current one
    // after OK.
    EXPECT_EQ(mlCurrentMaterial, copy);
    // Picking a pattern must leave the colour the copy took from clay.
    EXPECT_EQ(copy->color, named("clay")->color);
    EXPECT_EQ(copy->pattern, 5);
    EXPECT_NEAR(copy->opacity, 0.25, 1e-3);
    EXPECT_EQ(copy->overrideFringe, 1);
    // clay has id 2 and material_1 has id 1, so 3 is the smallest id free for the copy, and OK
    // keeps it.
    EXPECT_EQ(copy->id, 3);
}

}  // namespace
