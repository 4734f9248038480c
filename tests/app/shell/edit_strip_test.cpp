// The edit strip when nothing is picked: no template text that looks like a
// value, at the start and after every module switch.
#include <gtest/gtest.h>

#include <string>

#include "app/shell.h"
#include "platform/window/window.h"
#include "shell_fixture.h"
#include "support/headless.h"
#include "support/program_body.h"
#include "toolkit/controls/controls.h"
#include "toolkit/toolkit.h"
#include "data/common/module_codes.h"
#include "ui/common/module_state.h"

namespace {

std::string textOf(int id) {
    HWND h = dialogItem(2, id);
    if (!h) return "<missing>";
    char buffer[64] = {};
    GetWindowTextA(h, buffer, sizeof buffer);
    return buffer;
}

bool enabled(int id) {
    HWND h = dialogItem(2, id);
    return h && IsWindowEnabled(h);
}

struct Field {
    int id;
    const char* text;  // what the field shows; greyed in every case
};

// Row 1 and row 2 read-outs blank; row 3 shows its greyed placeholders.
const Field kCleared[] = {
    {6, ""},  {9, ""},   {12, ""},  {15, ""},  {24, ""},   {18, ""},  {20, ""},  {22, ""},
    {4, "X:"}, {7, "Y:"}, {10, "Z:"}, {13, "F:"}, {17, "X:"}, {19, "Y:"}, {21, "Z:"}, {23, "F:"},
    {29, "I:"}, {31, "II"}, {32, "J:"}, {34, "JJ"}, {35, "K:"}, {37, "KK"}, {38, "#:"}, {40, "##"},
};

void expectCleared(const char* when) {
    for (const Field& f : kCleared) {
        EXPECT_EQ(textOf(f.id), f.text) << when << ": field " << f.id;
        EXPECT_FALSE(enabled(f.id)) << when << ": field " << f.id << " is not greyed";
    }
}

}  // namespace

TEST(EditStrip, ShowsNoTemplateValuesAtTheStartOrAfterAModuleSwitch) {
    zuvtest::runAsProgram([] {
        const int dialogs[] = {1, 2};
        const int windows[] = {0};
        zuvtest::IdleScript script({whenShown(1, [] { clickItem(1, 150); })});
        int x = 0, y = 0, dialog = -1, window = -1, modifiers[6] = {};
        tkWaitEvent(1, dialogs, 2, windows, 1, &x, &y, &dialog, &window, modifiers);
        // The template's texts, before the palette is set up.
        ASSERT_EQ(textOf(6), "xvalue");
        gsInitToolPalette();
        zuvtest::pumpUntilIdle();
        expectCleared("at the start");

        // Something writes into the strip, then the user switches module.
        SetWindowTextA(dialogItem(2, 6), "12.5");
        SetWindowTextA(dialogItem(2, 31), "3");
        tkEnableControl(2, 31);
        for (int module : {MODULE_2DGRID, MODULE_MAP}) {
            gsHandleToolPaletteButton(module);
            zuvtest::pumpUntilIdle();
            EXPECT_EQ(currentModule, module);
            expectCleared(module == MODULE_2DGRID ? "after the switch to the 2D grid" : "after the switch to the map");
        }
    });
}
