// A transport model on a small grid in the transport orientation, with the
// dialogs' own globals put back after each test, and the user's part in
// combo boxes and list boxes.
#pragma once

#include <string>
#include <vector>

#include "ui/models/mt3d/dialogs/basic_package_dialog.h"
#include "ui/models/mt3d/dialogs/define_species.h"
#include "ui/models/mt3d/dialogs/output_times.h"
#include "ui/models/mt3d/dialogs/rt3d_reaction_dialog.h"
#include "data/models/mt3d/source_sink_data.h"
#include "platform/controls/controls.h"
#include "platform/window/window.h"
#include "support/dialog_driver.h"
#include "support/headless.h"
#include "support/message_log.h"
#include "../files/btn_fixture.h"

namespace mtdialogtest {

constexpr int kInquiry = 17;

class DialogTest : public btntest::BtnTest {
protected:
    void TearDown() override {
        mtCurrentLayer = 1;
        mtCurrentSpeciesIndex = 0;
        mtTimeSeriesRules = MtTimeSeriesRules();
        mtAllParametersVariable = 0;
        mtRtBulkLayer = mtRtSorptionLayer = 1;
        BtnTest::TearDown();
    }
    // A model of kind `kind` with the basic package, output control and
    // source/sink mixing package on a grid of ni x nj x nk unit cells.
    void model(int kind, int ni = 2, int nj = 3, int nk = 2) {
        makeGrid(lines(nj), lines(ni), lines(nk));
        mtModelKind = kind;
        ASSERT_TRUE(mtInitializeCellData(ni * nj * nk));
        ASSERT_TRUE(mtInitializeBasic());
        ASSERT_TRUE(mtInitializeOutput());
        mtBasic->isDefault = 0;
        addPeriods(1);
        mtTrnop.sourceSink = 1;
        ASSERT_TRUE(mtInitializeSourceSink());
        mtResetArealSourceSinkArrays(0);
    }
    static std::vector<std::string> speciesNames() {
        std::vector<std::string> out;
        for (const Species* s = mtSpecies ? mtSpecies->head : nullptr; s; s = s->next) out.push_back(s->name);
        return out;
    }
    static int parameterCount() {
        int n = 0;
        for (const ReactionParameter* p = mtParameters ? mtParameters->head : nullptr; p; p = p->next) ++n;
        return n;
    }
};

// Runs a dialog with the steps playing the user and every message
// recorded (questions answered Cancel); the messages.
inline std::vector<std::string> runLogged(const std::function<void()>& dialog,
                                          std::vector<std::function<bool()>> steps) {
    std::vector<std::string> texts;
    zuvtest::runInToolkit([&] {
        zuvtest::MessageLog log;
        zuvtest::IdleScript script(std::move(steps));
        dialog();
        EXPECT_TRUE(script.finished());
        texts = log.texts();
    });
    return texts;
}

// The basic package of a benchmark input read in place of the test's
// model; the reader's messages.
inline std::vector<std::string> importBasic(const std::string& path) {
    std::vector<std::string> texts;
    zuvtest::runInToolkit([&] {
        zuvtest::MessageLog log;
        EXPECT_EQ(mtImportBasic(path.c_str()), 1);
        texts = log.texts();
    });
    return texts;
}

inline HWND item(int n, int id) { return zuvtest::dialogItem(n, id); }
inline bool enabledItem(int n, int id) { return zuvtest::enabled(item(n, id)); }

// A pick in a drop-down list as the user's selection reports it.
inline void pickCombo(int n, int id, int index) {
    HWND combo = item(n, id);
    SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    SendMessageA(GetParent(combo), WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
}
inline int comboSelection(int n, int id) { return static_cast<int>(SendMessageA(item(n, id), CB_GETCURSEL, 0, 0)); }
inline int comboCount(int n, int id) { return static_cast<int>(SendMessageA(item(n, id), CB_GETCOUNT, 0, 0)); }

// A click on a list box row as the user's selection reports it.
inline void pickList(int n, int id, int index) {
    HWND list = item(n, id);
    SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
    SendMessageA(GetParent(list), WM_COMMAND, MAKEWPARAM(id, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
}

}  // namespace mtdialogtest
