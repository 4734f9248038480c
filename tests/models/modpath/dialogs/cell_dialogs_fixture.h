// A 3 x 3 x 3 grid of unit columns and 10-thick layers (or fewer layers)
// with the flow model's basic, BCF and output-control packages, one
// stress period and the particle-tracking simulation, for the layer and
// cell dialogs in the program's loop; and the helpers that read what a
// dialog shows.
#pragma once

#include <string>

#include "app/shell.h"
#include "program_fixture.h"
#include "ui/models/modpath/modpath_menu.h"
#include "data/models/modflow/modflow_packages.h"
#include "data/models/modflow/stress_periods.h"
#include "platform/backend/headless/headless.h"
#include "platform/controls/controls.h"
#include "platform/window/input.h"
#include "platform/window/window.h"
#include "support/dialog_driver.h"
#include "support/headless.h"
#include "support/message_log.h"
#include "toolkit/controls/controls.h"
#include "toolkit/sheet/spreadsheet.h"
#include "toolkit/toolkit.h"

namespace mptest {

class CellDialogsTest : public ModpathProgramTest {
protected:
    void cube(int layers = 3) {
        makeGrid(even(3), even(3), even(layers, 10.0));
        addFlowValues();
        ASSERT_EQ(mfInitializeBasic(&mfBasic), 1);
        mfBasic->iunit[mfIunitSlots.bcf3] = 11;
        ASSERT_TRUE(mfInitializeBCF());
        ASSERT_TRUE(mfInitializeOutput());
        ASSERT_NE(mfInsertSP(nullptr, 1.0, 1, 1.0, 0.0, 0, 3), nullptr);
        ASSERT_TRUE(mpInitializeModel());
        mpModelDefined = 1;
    }
    static void select(int i, int j, int k) { seSelect3DGridCellByIndex(gdGet3DGridCell(i, j, k)->id, 0); }
    // Picks an item of the MODPATH menu with the user's steps in the
    // dialog it opens.
    static void pickWith(int item, std::vector<std::function<bool()>> steps) {
        zuvtest::IdleScript script(std::move(steps));
        BYTE quit = 0;
        gsiDo3DGridMenu(&quit, kMpMenuPopup, item);
        EXPECT_TRUE(script.finished());
    }
};

inline bool enabled(int n, int id) {
    HWND w = zuvtest::dialogItem(n, id);
    return w && IsWindowEnabled(w);
}
inline bool mixed(int n, int id) {
    int state = 0;
    tkIsMixedState(n, id, &state);
    return state != 0;
}
inline std::string shown(int n, int id) { return zuvtest::text(zuvtest::dialogItem(n, id)); }
inline std::string caption(int n) { return zuvtest::text(tkGetWindowHandle(n)); }

// Sheet cells as the user sees them.
inline SheetCell& sheetCell(int n, int id, int column, int row) {
    return ssCells(ssGetSpreadsheetWindow(n, id))[column][row];
}
inline bool isProtected(int n, int id, int column, int row) {
    return (sheetCell(n, id, column, row).state & CS_PROTECTED) != 0;
}

// A script step that acts at once.
inline std::function<bool()> act(std::function<void()> f) {
    return [f = std::move(f)] {
        f();
        return true;
    };
}
inline void pressKey(UINT vk) {
    platform::wmInputKey(vk, true);
    platform::wmInputKey(vk, false);
}
// Steps that type a text into a sheet cell and commit it with Enter.
inline std::vector<std::function<bool()>> typeIntoCell(int n, int id, int column, int row, std::string text) {
    return {act([=] { ssOpenCellEditor(ssGetSpreadsheetWindow(n, id), row, column, false); }), act([=] {
                SendMessageA(ssState(ssGetSpreadsheetWindow(n, id))->editor, EM_SETSEL, 0, -1);
                for (char ch : text) platform::wmInputChar(static_cast<unsigned char>(ch));
            }),
            act([] { pressKey(VK_RETURN); })};
}

}  // namespace mptest
