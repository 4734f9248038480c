// The Active/Inactive Flags dialog: the key values edited one a row, then
// the current object's active scalar data set rewritten with their flags.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "data/datasets/dataset.h"
#include "data/datasets/dataset_objects.h"
#include "data/datasets/inactive_values.h"
#include "ui/datasets/inactive_flags_dialog.h"
#include "data/datasets/values.h"
#include "toolkit/controls/controls.h"
#include "foundation/messages.h"
#include "toolkit/sheet/spreadsheet.h"
#include "foundation/progress.h"
#include "toolkit/toolkit.h"
#include "data/common/module_codes.h"

namespace {

constexpr int kInactiveFlagsDialog = 189;
constexpr int kSheet = 11;
constexpr int kRowText = 255;

// The rows of the sheet as the user left them.
std::vector<std::string> fniReadRows() {
    int columns = 0, rows = 0;
    tkGetSheetSize(kInactiveFlagsDialog, kSheet, &columns, &rows);
    std::vector<std::vector<char>> buffers(static_cast<std::size_t>(std::max(rows, 0)), std::vector<char>(kRowText + 1));
    std::vector<char*> column;
    for (auto& b : buffers) column.push_back(b.data());
    char* const* columnsOf[1] = {column.data()};
    if (rows > 0) tkGetSheetStrings(kInactiveFlagsDialog, kSheet, 1, rows, 0, 0, columnsOf);
    std::vector<std::string> out;
    for (const auto& b : buffers) {
        std::string text(b.data());
        // The sheet shows an unset cell as one blank: that row is empty.
        if (text == " ") text.clear();
        out.push_back(text);
    }
    return out;
}

void fniTitleRows(int from, int to) {
    for (int r = from; r < to; ++r) tkSetSheetRowTitle(kInactiveFlagsDialog, kSheet, r, std::to_string(r + 1).c_str());
}

}  // namespace

void fniEditInactiveFlagsDialog() {
    const FnDataSetObject object = fnDataSetObjectOfModule(ModuleCode);
    if (!object.exists() || (object.kind != dok3DGrid && !object.scatter)) return;
    DataSet* d = object.scalars->active;
    if (!d || !d->activeTimeStep) return;
    std::vector<float> values;
    std::vector<std::uint8_t> flags;
    if (!fnGetScalarDataFromBinaryFile(d->fileName.c_str(), d->activeTimeStep->fileOffset, object.valueCount,
                                       object.cellCount, values, flags))
        return;
    const bool hasFlags = !flags.empty();
    fnInactiveFlagsExist = hasFlags ? 1 : 0;
    if (!hasFlags) fnInactiveFlagsMode = 1;

    const int rows = std::max(static_cast<int>(fnInactiveValues.size()), 5);
    tkSetSheetSize(kInactiveFlagsDialog, kSheet, 1, rows);
    tkSetSheetColumnTitle(kInactiveFlagsDialog, kSheet, 0, "value");
    fniTitleRows(0, rows);
    tkSetSheetGrowRows(kInactiveFlagsDialog, kSheet, 1);
    std::vector<std::string> texts(static_cast<std::size_t>(rows));
    for (std::size_t k = 0; k < fnInactiveValues.size(); ++k) {
        char text[64];
        std::snprintf(text, sizeof text, "%lf ", fnInactiveValues[k]);
        texts[k] = text;
    }
    std::vector<const char*> column;
    for (const auto& t : texts) column.push_back(t.c_str());
    const char* const* columnsOf[1] = {column.data()};
    tkSetSheetStrings(kInactiveFlagsDialog, kSheet, 1, rows, 0, 0, columnsOf);

    std::int32_t mode = fnInactiveFlagsMode;
    std::int32_t allSteps = 0;
    tkBindSelection(kInactiveFlagsDialog, 5, &mode);
    tkBindSelection(kInactiveFlagsDialog, 8, &allSteps);
    tkSetControlGreyed(kInactiveFlagsDialog, 6, hasFlags ? 0 : 1);
    if (d->numTimeSteps < 2) {
        for (int id = 8; id <= 10; ++id) tkSetControlGreyed(kInactiveFlagsDialog, id, 1);
    }
    tkSetControlGreyed(kInactiveFlagsDialog, kSheet, mode == 0 ? 1 : 0);

    int shownRows = rows;
    bool ok = false;
    for (;;) {
        int x = 0, y = 0, dialog = -1, window = -1, modifiers[6] = {};
        int n = kInactiveFlagsDialog;
        const int code = tkWaitEvent(0, &n, 1, nullptr, 0, &x, &y, &dialog, &window, modifiers);
        int columns = 0, now = 0;
        tkGetSheetSize(kInactiveFlagsDialog, kSheet, &columns, &now);
        if (now > shownRows) fniTitleRows(shownRows, now);
        shownRows = std::max(shownRows, now);
        if (code == 6 || code == 7) {
            mode = code == 6 ? 0 : 1;
            tkSetControlGreyed(kInactiveFlagsDialog, kSheet, mode == 0 ? 1 : 0);
        }
        if (code == EV_CANCEL || code == EV_CLOSE) break;
        if (code != EV_ENTER) continue;
        if (mode == 0) {
            fnInactiveFlagsExist = 0;
            ok = true;
            break;
        }
        std::vector<double> keys;
        int bad = -1;
        if (!fniParseInactiveValueRows(fniReadRows(), &keys, &bad)) {
            gnMessage(mkWarning, "All values must be valid. No preceeding blanks or alpha characters.");
            tkSetSheetCurrentCell(kInactiveFlagsDialog, kSheet, 0, bad);
            continue;
        }
        fnInactiveValues = std::move(keys);
        fnInactiveFlagsExist = fnInactiveValues.empty() ? 0 : 1;
        ok = true;
        break;
    }
    tkCloseWindow(kInactiveFlagsDialog);
    if (!ok) return;
    fnInactiveFlagsMode = mode;
    fniApplyInactiveFlags(object.valueCount, object.cellCount, allSteps == 1);
    if (object.kind == dok3DGrid) fnGridDisplayChanged(10);
}
