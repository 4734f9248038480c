// What the map command tests share: the warnings a step answers and
// counts, clicks into dialog fields, and a published model copied into the
// test's scratch folder with a super file that opens it.
#pragma once

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/window/input.h"
#include "platform/window/window.h"
#include "support/dialog_driver.h"
#include "support/headless.h"
#include "support/scratch.h"
#include "support/test_data.h"
#include "toolkit/toolkit.h"

namespace modelbuilding {

// A shown window with that title: the program's message box or the
// system's box raised over it.
inline HWND shownWindowTitled(const char* title) {
    for (HWND w : zuvtest::allWindows())
        if (IsWindowVisible(w) && zuvtest::text(w) == title) return w;
    return nullptr;
}

// The text of a message box of the program: its three lines joined.
inline std::string messageText(int dialog) {
    std::string out;
    for (int id = 3; id <= 5; ++id) {
        const std::string line = zuvtest::text(zuvtest::dialogItem(dialog, id));
        if (line.empty()) continue;
        out += (out.empty() ? "" : " ") + line;
    }
    return out;
}

// Steps that answer the message boxes of that title (Warning,
// Information, Stop) shown by then with Return, one a step, counting them
// and keeping the first text: a box that opens another as it closes is met
// by the next step. Room for more than the one expected, so that a second
// is counted rather than waited for.
inline std::vector<std::function<bool()>> answerMessages(const char* title, int* count, std::string* first) {
    std::vector<std::function<bool()>> steps;
    for (int n = 0; n < 4; ++n)
        steps.push_back([title, count, first] {
            if (!shownWindowTitled(title)) return true;
            if (++*count == 1 && first) *first = messageText(16);
            platform::wmInputKey(VK_RETURN, true);
            platform::wmInputKey(VK_RETURN, false);
            return true;
        });
    return steps;
}

inline std::vector<std::function<bool()>> answerWarnings(int* count, std::string* first) {
    return answerMessages("Warning", count, first);
}

// A press and release in the middle of a dialog's control, injected: the
// step returns before the program has handled it.
inline void clickField(int dialog, int id) {
    HWND h = zuvtest::dialogItem(dialog, id);
    if (!h) return;
    RECT r{};
    GetClientRect(h, &r);
    zuvtest::injectButton(h, r.right / 2, r.bottom / 2, zuvtest::kLeft, true);
    zuvtest::injectButton(h, r.right / 2, r.bottom / 2, zuvtest::kLeft, false);
}

// The published MODFLOW-88 problems in the test data folder.
inline const char* const kModflowProblem = "modflow-data/mf88/bcf2ss.bas";
inline std::filesystem::path modflowData() { return zuvtest::testData("modflow-data/mf88"); }

// The published problem bcf2ss (two layers of 15 x 10 cells, wells,
// rivers, recharge) copied into the scratch folder with a super file that
// names each of its packages; the super file's path.
inline std::string copyModel(const zuvtest::ScratchDir& scratch) {
    const std::filesystem::path to(scratch.path());
    for (const char* ext : {".bas", ".bcf", ".wel", ".riv", ".rch", ".oc", ".pcg"})
        std::filesystem::copy_file(modflowData() / (std::string("bcf2ss") + ext), to / (std::string("bcf2ss") + ext),
                                   std::filesystem::copy_options::overwrite_existing);
    std::ofstream(to / "run.mfs", std::ios::binary)
        << "MODSUP\nBAS1 5 bcf2ss.bas\nBCF3 11 bcf2ss.bcf\nWEL1 12 bcf2ss.wel\nRIV1 14 bcf2ss.riv\n"
           "RCH1 18 bcf2ss.rch\nOUT1 20 bcf2ss.oc\nPCG2 19 bcf2ss.pcg\n";
    return (to / "run.mfs").string();
}

}  // namespace modelbuilding
