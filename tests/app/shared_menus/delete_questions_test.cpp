// The questions of Delete, answered in the inquiry dialog.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/delete_selection.h"
#include "app/shell.h"
#include "ui/common/shell_options.h"
#include "support/headless.h"
#include "toolkit/toolkit.h"
#include "view_dialogs_fixture.h"
#include "data/common/module_codes.h"
#include "ui/common/module_state.h"

namespace {

std::vector<std::string> deleted;
bool verticesSelected = false;
bool textsSelected = false;

std::function<bool()> answer(int button) {
    return [button] {
        if (!tkIsWindowShown(17)) return false;
        zuvtest::clickItem(17, button);
        return true;
    };
}

TEST(DeleteQuestions, CancelEndsTheCommandOrSkipsOnlyTheDataSetRow) {
    runProgram([] {
        deleted.clear();
        currentModule = MODULE_TIN;
        GsDeleteRow& vertices = gsDeleteHooks.rows[GS_DELETE_VERTICES];
        vertices.selected = [] { return verticesSelected; };
        vertices.remove = [] { deleted.push_back("vertices"); };
        vertices.dataSetCount = [] { return 2; };
        GsExtraDeleteRow& texts = gsDeleteHooks.extras[GS_DELETE_TEXTS];
        texts.selected = [] { return textsSelected; };
        texts.remove = [] { deleted.push_back("texts"); };
        verticesSelected = textsSelected = true;

        // Cancel on "Are you sure": nothing at all.
        confirmDeletions = 1;
        {
            zuvtest::IdleScript script({answer(2)});
            gsDeleteSelection();
            EXPECT_TRUE(script.finished());
        }
        EXPECT_TRUE(deleted.empty());

        // OK there, Cancel on the data set question: the vertices stay, the
        // texts still go.
        {
            zuvtest::IdleScript script({answer(1), answer(2)});
            gsDeleteSelection();
            EXPECT_TRUE(script.finished());
        }
        EXPECT_EQ(deleted, std::vector<std::string>{"texts"});

        // Confirmations off: only the data set question is asked.
        deleted.clear();
        confirmDeletions = 0;
        {
            zuvtest::IdleScript script({answer(1)});
            gsDeleteSelection();
            EXPECT_TRUE(script.finished());
        }
        EXPECT_EQ(deleted, (std::vector<std::string>{"vertices", "texts"}));
        gsDeleteHooks = GsDeleteHooks();
        confirmDeletions = 1;
        currentModule = 0;
    });
}

}  // namespace
