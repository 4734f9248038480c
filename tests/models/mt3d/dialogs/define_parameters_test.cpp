// The Define Parameters dialog on the species dialog's window: variable
// parameters first, the mark moving a parameter into its group, names and
// ids, New and Delete, Import from a super file, Cancel with its question,
// and the parameters' spatial data rebuilt after OK.
#include <gtest/gtest.h>

#include "../../../files/file_dialog_step.h"
#include "ui/models/mt3d/dialogs/define_parameters.h"
#include "ui/models/mt3d/dialogs/rt3d_reaction_dialog.h"
#include "support/message_log.h"
#include "support/scratch.h"
#include "toolkit/toolkit.h"
#include "dialogs_fixture.h"

namespace define_parameters_test {
namespace {

using mtdialogtest::enabledItem;
using mtdialogtest::kInquiry;
using mtdialogtest::pickList;
using zuvtest::clickItem;
using zuvtest::listRows;
using zuvtest::whenShown;

// Window 282 is the one the species dialog uses too, so its title and the label of kBox depend on
// which dialog has opened it. Buttons 1 and 2 are OK and Cancel.
constexpr int kWindow = 282, kList = 3, kNew = 5, kDelete = 6, kImport = 7, kId = 9, kName = 11, kBox = 12;

std::string shown(int id) { return zuvtest::text(zuvtest::dialogItem(kWindow, id)); }

class DefineParametersTest : public mtdialogtest::DialogTest {
protected:
    // A user-defined RT3D reaction on a 2 x 3 x 2 grid with the parameters
    // named, marked variable where the name is in `variable`.
    void parameters(const std::vector<std::string>& names, const std::string& variable = "") {
        model(1);
        mtRT3DReactionType = 10;
        mtTrnop.reaction = 1;
        // Parameters are created in the order given and get the ids 1, 2, 3 and so on.
        for (const std::string& n : names) {
            ReactionParameter* p = mtNewParameter(mtParameters);
            p->name = n;
            // This is a substring search: "BD" marks B and D, and "P1P3" marks P1 and P3. No name
            // may be part of another marked name, since "P10" in the string would mark P1 as well.
            p->spatiallyVariable = variable.find(n) != std::string::npos ? 1 : 0;
        }
    }
    // Runs the dialog; its result and the messages (questions answered
    // Cancel when logged).
    bool run(std::vector<std::function<bool()>> steps, bool logged = true, std::vector<std::string>* texts = nullptr) {
        bool changed = false;
        zuvtest::runInToolkit([&] {
            std::unique_ptr<zuvtest::MessageLog> log;
            // With the log, a question is recorded and answered Cancel without a step of its own.
            // Without it the inquiry window really opens, and the steps have to answer it through
            // kInquiry.
            if (logged) log = std::make_unique<zuvtest::MessageLog>();
            zuvtest::IdleScript script(std::move(steps));
            changed = mtiDefineParametersDialog();
            // Fails when the dialog closed before every step had its turn, which would otherwise
            // leave later readings empty without a reason.
            EXPECT_TRUE(script.finished());
            // The texts are copied out here because the log ends with this lambda. In a run
            // without the log the caller's vector stays as it was.
            if (texts && log) *texts = log->texts();
        });
        return changed;
    }
    // Walks the linked list from its head, so the result is in list order, which need not be the
    // order of the ids.
    static std::vector<std::string> names() {
        std::vector<std::string> out;
        for (const ReactionParameter* p = mtParameters->head; p; p = p->next) out.push_back(p->name);
        return out;
    }
    static std::vector<int> ids() {
        std::vector<int> out;
        for (const ReactionParameter* p = mtParameters->head; p; p = p->next) out.push_back(p->id);
        return out;
    }
};

TEST_F(DefineParametersTest, VariableParametersComeFirstAndTheMarkMovesOneIntoItsGroup) {
    // B and D are variable, so the list opens as B, D, A, C and row 2, counted from 0, is A.
    parameters({"A", "B", "C", "D"}, "BD");
    std::vector<std::string> before, after;
    std::string title, label;
    const bool changed = run({whenShown(kWindow,
                                        [&] {
                                            before = listRows(kWindow, kList);
                                            title = zuvtest::text(tkGetWindowHandle(kWindow));
                                            label = shown(kBox);
                                            pickList(kWindow, kList, 2);  // A
                                        }),
                              whenShown(kWindow, [] { zuvtest::toggleCheck(kWindow, kBox); }),
                              whenShown(kWindow, [&] {
                                  after = listRows(kWindow, kList);
                                  clickItem(kWindow, 1);
                              })});
    EXPECT_TRUE(changed);
    EXPECT_EQ(title, "Define Parameters");
    EXPECT_EQ(label, "Spatially variable");
    EXPECT_EQ(before, (std::vector<std::string>{"B (variable)", "D (variable)", "A", "C"}));
    // A joins the end of the variable group, behind D and ahead of C.
    EXPECT_EQ(after, (std::vector<std::string>{"B (variable)", "D (variable)", "A (variable)", "C"}));
    EXPECT_EQ(names(), (std::vector<std::string>{"B", "D", "A", "C"}));
    // OK stores the parameters in the order of the list, but each keeps the id it was created
    // with: A 1, B 2, C 3, D 4. An id is therefore no index into the list.
    EXPECT_EQ(ids(), (std::vector<int>{2, 4, 1, 3}));
    // The window is the species dialog's again.
    std::string titleAfter, labelAfter;
    // The species dialog is opened on the same window to see that title and label were put back.
    // It needs its own script because run() opens the parameters dialog.
    zuvtest::runInToolkit([&] {
        zuvtest::IdleScript script({whenShown(kWindow, [&] {
            titleAfter = zuvtest::text(tkGetWindowHandle(kWindow));
            labelAfter = shown(kBox);
            clickItem(kWindow, 2);
        })});
        mtDefineSpeciesDialog();
        EXPECT_TRUE(script.finished());
    });
    EXPECT_EQ(titleAfter, "Define Species");
    EXPECT_EQ(labelAfter, "Mobile");
}

TEST_F(DefineParametersTest, NamesIdsNewAndDelete) {
    parameters({"A", "B", "C"});
    std::vector<std::string> texts;
    std::string refusedShows, newId;
    std::vector<int> greyedAfterLast;
    // The dialog opens with the first parameter selected, so the blank name is meant for A. It is
    // refused with a message, and the next step finds A in the box again and renames it.
    run({whenShown(kWindow, [] { zuvtest::typeInto(kWindow, kName, ""); }),
         whenShown(kWindow,
                   [&] {
                       refusedShows = shown(kName);
                       zuvtest::typeInto(kWindow, kName, "renamed");
                   }),
         whenShown(kWindow, [] { pickList(kWindow, kList, 1); }),  // B, id 2
         whenShown(kWindow, [] { clickItem(kWindow, kDelete); }),
         whenShown(kWindow, [] { clickItem(kWindow, kNew); }),
         whenShown(kWindow,
                   [&] {
                       newId = shown(kId);
                       clickItem(kWindow, 1);
                   })},
        true, &texts);
    EXPECT_EQ(texts,
              std::vector<std::string>{"Please refrain from using blank names for chemical reaction parameter descriptions"});
    EXPECT_EQ(refusedShows, "A");
    EXPECT_EQ(newId, "2") << "the lowest free id";
    // Deleting B frees id 2 and New takes it, but the new parameter goes to the end of the list,
    // so the ids read 1, 3, 2.
    EXPECT_EQ(names(), (std::vector<std::string>{"renamed", "C", "new parameter"}));
    EXPECT_EQ(ids(), (std::vector<int>{1, 3, 2}));

    // Deleting the last parameter greys what edits one.
    mtRenewParameterList();
    // One parameter is enough here: deleting it empties the list.
    mtNewParameter(mtParameters)->name = "only";
    run({whenShown(kWindow, [] { clickItem(kWindow, kDelete); }),
         whenShown(kWindow,
                   [&] {
                       // The ids are collected in the order of this loop, and the expectation
                       // below lists them in the same order.
                       for (int id : {kList, kName, kBox, kDelete})
                           if (!enabledItem(kWindow, id)) greyedAfterLast.push_back(id);
                       clickItem(kWindow, 1);
                   })});
    EXPECT_EQ(greyedAfterLast, (std::vector<int>{kList, kName, kBox, kDelete}));
    // OK accepts an empty list, so the head may be null after the dialog.
    EXPECT_EQ(mtParameters->head, nullptr);
}

TEST_F(DefineParametersTest, CancelAsksOnlyAfterAChange) {
    parameters({"A", "B"});
    std::vector<std::string> texts;
    // Nothing was changed, so Cancel closes at once and the result is false.
    EXPECT_FALSE(run({whenShown(kWindow, [] { clickItem(kWindow, 2); })}, true, &texts));
    EXPECT_TRUE(texts.empty());
    // After a change: the question; answered Cancel the dialog stays, and
    // answered OK the edits go.
    EXPECT_FALSE(run({whenShown(kWindow, [] { clickItem(kWindow, kNew); }),
                      whenShown(kWindow, [] { clickItem(kWindow, 2); }), whenShown(kInquiry, [] { clickItem(kInquiry, 2); }),
                      whenShown(kWindow, [] { clickItem(kWindow, 2); }),
                      whenShown(kInquiry, [] { clickItem(kInquiry, 1); })},
                     false));
    // The first Cancel to the inquiry kept the dialog open and the OK to the second one closed it.
    // The parameter made by New is gone from the list.
    EXPECT_EQ(names(), (std::vector<std::string>{"A", "B"}));
    // The question in its words; kept open, OK applies what was done.
    EXPECT_TRUE(run({whenShown(kWindow, [] { clickItem(kWindow, kNew); }), whenShown(kWindow, [] { clickItem(kWindow, 2); }),
                     whenShown(kWindow, [] { clickItem(kWindow, 1); })},
                    true, &texts));
    // The log answered the question with Cancel, so the dialog was still there for the third step,
    // whose OK kept the new parameter.
    EXPECT_EQ(texts, std::vector<std::string>{"Delete changes made to the parameter list?"});
    EXPECT_EQ(names(), (std::vector<std::string>{"A", "B", "new parameter"}));
}

TEST_F(DefineParametersTest, ImportReplacesTheListAtOnceUnlessCancelled) {
    parameters({"A"});
    zuvtest::ScratchDir scratch;
    // Each line gives a name, an id and a flag: alpha has flag 1 and shows as variable, beta has 0
    // and does not.
    const std::string rts = scratch.write("model.rts",
                                          "RXNPARAM \"alpha\" 1 1\r\n"
                                          "RXNPARAM \"beta\" 2 0\r\n");
    // The question answered Cancel: nothing happens.
    std::vector<std::string> texts;
    // The refused question stops Import before the file dialog, so the second step finds the
    // dialog itself and can click OK.
    run({whenShown(kWindow, [] { clickItem(kWindow, kImport); }), whenShown(kWindow, [] { clickItem(kWindow, 1); })},
        true, &texts);
    EXPECT_EQ(texts, std::vector<std::string>{"This will delete all parameters that are currently defined."});
    EXPECT_EQ(names(), std::vector<std::string>{"A"});
    std::vector<std::string> rows;
    // Run without the log, because here the question must be answered OK for the file dialog to
    // come up. The closing Cancel asks once more, since the import counts as a change.
    run({whenShown(kWindow, [] { clickItem(kWindow, kImport); }), whenShown(kInquiry, [] { clickItem(kInquiry, 1); }),
         filestest::answerFileDialog(rts),
         whenShown(kWindow,
                   [&] {
                       rows = listRows(kWindow, kList);
                       clickItem(kWindow, 2);
                   }),
         whenShown(kInquiry, [] { clickItem(kInquiry, 1); })},
        false);
    EXPECT_EQ(rows, (std::vector<std::string>{"alpha (variable)", "beta"}));
    // This differs from New, whose parameter disappears on Cancel: the import has already replaced
    // the list that Cancel goes back to.
    EXPECT_EQ(names(), (std::vector<std::string>{"alpha", "beta"})) << "Cancel does not bring the old list back";
}

// OK after any change rebuilds the spatial data: layer arrays at their
// defaults for the variable parameters and every cell's values zero, one
// per parameter, addressable after a deletion left the ids 1, 3, 4.
TEST_F(DefineParametersTest, OkRebuildsTheSpatialDataAndCellValuesStayAddressable) {
    parameters({"P1", "P2", "P3", "P4"}, "P1P3");
    mtiRtChemHandleVariableParams(true);
    // The grid has 2 x 3 x 2 = 12 cells with one value for each of the four parameters. The 9.0
    // here and the 3.0 below are marks that the rebuild has to wipe out.
    for (int c = 0; c < 12; ++c)
        for (int q = 0; q < 4; ++q) gd3DGrid.cells[c]->modelData->transportValues->reactionParameterValues[q] = 9.0;
    mtParameters->head->layers[0].cnstnt = 3.0;
    // Selection only, then OK: a change all the same.
    EXPECT_TRUE(run({whenShown(kWindow, [] { pickList(kWindow, kList, 1); }),
                     whenShown(kWindow, [] { clickItem(kWindow, 1); })}));
    // The mark 3.0 is back at the default 1.0 although the steps only selected a row, so opening
    // the dialog, picking a parameter and clicking OK costs the user's layer and cell values.
    EXPECT_DOUBLE_EQ(mtParameters->head->layers[0].cnstnt, 1.0);
    for (int c = 0; c < 12; ++c)
        for (int q = 0; q < 4; ++q)
            EXPECT_EQ(gd3DGrid.cells[c]->modelData->transportValues->reactionParameterValues[q], 0.0);

    // Delete P2 (id 2): ids 1, 3, 4 over three positions.
    run({whenShown(kWindow, [] { pickList(kWindow, kList, 2); }),  // P2
         whenShown(kWindow, [] { clickItem(kWindow, kDelete); }), whenShown(kWindow, [] { clickItem(kWindow, 1); })});
    EXPECT_EQ(ids(), (std::vector<int>{1, 3, 4}));
    EXPECT_EQ(mtParameters->count, 3);
    for (int id : {1, 3, 4}) {
        // Cell values are indexed by position and not by id. With three parameters the valid
        // indexes are 0 to 2, so id 4 used directly, or less one, would fall outside the array.
        const int at = mtParameterPosition(id);
        // Both bounds are asserted before the loop writes, so a wrong position ends the test and
        // does not write past the values.
        ASSERT_GE(at, 0);
        ASSERT_LT(at, mtParameters->count);
        for (int c = 0; c < 12; ++c)
            gd3DGrid.cells[c]->modelData->transportValues->reactionParameterValues[at] = id;
    }
    EXPECT_EQ(gd3DGrid.cells[5]->modelData->transportValues->reactionParameterValues[mtParameterPosition(4)], 4.0);
}

}  // namespace
}  // namespace define_parameters_test
