// The Data Calculator dialog: the object's scalar data sets under their
// expression labels, the times of the selected one, template buttons that
// build the expression, and Compute.
#include <array>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "ui/datasets/browser/browser.h"
#include "data/datasets/calc/calc.h"
#include "data/datasets/dataset.h"
#include "ui/datasets/dataset_info.h"
#include "data/datasets/values.h"
#include "toolkit/controls/controls.h"
#include "foundation/messages.h"
#include "foundation/progress.h"
#include "toolkit/toolkit.h"
#include "data/common/module_codes.h"

std::int8_t fnCalcUseAllTimeSteps = 0;

namespace {

constexpr int kCalc = 204;
// One more than the longest expression, for the closing null.
constexpr std::size_t kExpressionSize = kCalcMaxExpression + 1;

void fniEnable(int id, bool on) {
    if (on)
        tkEnableControl(kCalc, id);
    else
        tkDisableControl(kCalc, id);
}

// The preset -1 stands for no selection when the toolkit writes no index.
int fniSelectedPosition(int id) {
    std::int32_t index = -1;
    tkGetSelection(kCalc, id, &index);
    return index;
}

// Reading the highlight also makes that data set the active one. With no highlight or a position
// past the end, the result is null and the active data set stays.
DataSet* fniSelectCalculatorDataSet(DataSetList* list) {
    if (!list) return nullptr;
    const int index = fniSelectedPosition(4);
    if (index < 0) return nullptr;
    DataSet* d = list->first;
    for (int k = 0; d && k < index; ++k) d = d->next;
    if (d) list->active = d;
    return d;
}

// Looks in the active data set, so fniSelectCalculatorDataSet must have run after a click on
// another name. With nothing highlighted the first step is returned but not made active.
DataSetTimeStep* fniSelectCalculatorTimeStep(DataSetList* list) {
    DataSet* d = list ? list->active : nullptr;
    if (!d) return nullptr;
    const int index = fniSelectedPosition(5);
    DataSetTimeStep* t = d->timeSteps;
    for (int k = 0; t && k < index; ++k) t = t->next;
    if (t && index >= 0) d->activeTimeStep = t;
    return t;
}

// Counts from 0; the position decides the label a data set has in expressions. A null d, like one
// that is not in the list, gives -1.
int fniPositionOf(const DataSetList* list, const DataSet* d) {
    int k = 0;
    for (const DataSet* e = list ? list->first : nullptr; e; e = e->next, ++k)
        if (e == d) return k;
    return -1;
}

void fniSetupDataCalculatorTimeStepWindow(DataSetList* list, DataSetList*) {
    // Takes the data set from the highlight of the name list, so that list must be filled and its
    // selection set before this runs.
    DataSet* d = fniSelectCalculatorDataSet(list);
    if (!d) {
        tkFillListBox(kCalc, 5, 0, nullptr);
        fniEnable(5, false);
        return;
    }
    std::vector<std::array<char, 255>> rows;
    int selected = 0;
    try {
        int k = 0;
        for (const DataSetTimeStep* s = d->timeSteps; s; s = s->next, ++k) {
            // The list box takes rows of exactly 255 characters, hence the fixed arrays in place
            // of strings.
            std::array<char, 255> row{};
            std::snprintf(row.data(), row.size(), "%.5f", s->time);
            rows.push_back(row);
            if (s == d->activeTimeStep) selected = k;
        }
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("fniSetupDataCalculatorTimeStepWindow");
        return;
    }
    tkEnableControl(kCalc, 5);
    tkFillListBox(kCalc, 5, static_cast<int>(rows.size()),
                  rows.empty() ? nullptr : reinterpret_cast<const char(*)[255]>(rows.data()));
    if (!rows.empty()) tkSetSelection(kCalc, 5, selected);
    // Picking a single time makes sense with two or more steps and while "Use all time steps" is
    // off; otherwise the times are shown greyed.
    fniEnable(5, d->numTimeSteps >= 2 && !fnCalcUseAllTimeSteps);
}

void fniSetupDataCalculatorDataSetWindow(DataSetList* list, DataSetList* vectors) {
    // Without scalar data sets both lists are emptied, and they are greyed together with the check
    // box for all time steps.
    if (!list || !list->first) {
        tkFillListBox(kCalc, 4, 0, nullptr);
        tkFillListBox(kCalc, 5, 0, nullptr);
        fniEnable(4, false);
        fniEnable(5, false);
        fniEnable(7, false);
        return;
    }
    std::vector<std::array<char, 255>> rows;
    try {
        int k = 0;
        for (const DataSet* d = list->first; d; d = d->next, ++k) {
            std::array<char, 255> row{};
            // The label follows from the position in the list, so deleting or inserting a data set
            // changes the labels of those behind it.
            std::snprintf(row.data(), row.size(), "%s. %s", fniCalcLabel(k).c_str(), d->name.c_str());
            rows.push_back(row);
        }
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("fniSetupDataCalculatorDataSetWindow");
        return;
    }
    tkEnableControl(kCalc, 4);
    tkFillListBox(kCalc, 4, static_cast<int>(rows.size()), reinterpret_cast<const char(*)[255]>(rows.data()));
    const int position = fniPositionOf(list, list->active);
    // If no active data set is found in the list, the first row is highlighted. The next call
    // reads this highlight back and makes that data set active, so the order of the two matters.
    tkSetSelection(kCalc, 4, position < 0 ? 0 : position);
    fniSetupDataCalculatorTimeStepWindow(list, vectors);
    // Comes last because the calls above may have changed the active data set.
    fniEnable(7, list->active && list->active->numTimeSteps >= 2);
}

// The text that names the selected data set in an expression.
std::string fniDataSetText(const DataSetList* list) {
    // A data set with one step is named by its label alone. With more steps, ":all" or ":" and the
    // active step's time follows. The text is empty when no data set is active.
    const DataSet* d = list ? list->active : nullptr;
    const int position = fniPositionOf(list, d);
    if (position < 0) return "";
    std::string text = fniCalcLabel(position);
    if (d->numTimeSteps >= 2) {
        if (fnCalcUseAllTimeSteps)
            text += ":all";
        else if (d->activeTimeStep)
            text += ":" + fniCalcTimeText(d->activeTimeStep->time);
    }
    return text;
}

// "?" "?" keeps the placeholders clear of trigraph warnings.
#define ZUV_PH "?" "?"
// Entry i belongs to button 11 + i: 11 inserts "+" and 25 the trunc template. The order must match
// the buttons of the dialog.
const char* const kTemplates[] = {"+", "-", "*", "/", "(", ")", "log(" ZUV_PH ")", "ln(" ZUV_PH ")", "^",
                                  "abs(" ZUV_PH ")", "sqrt(" ZUV_PH ")", "ave(" ZUV_PH "," ZUV_PH ")",
                                  "min(" ZUV_PH "," ZUV_PH ")", "max(" ZUV_PH "," ZUV_PH ")",
                                  "trunc(" ZUV_PH "," ZUV_PH "," ZUV_PH ")"};
#undef ZUV_PH

}  // namespace

// Works on what the field holds now, since the user may have typed since the last call; expression
// just receives the result. Text that is selected is replaced, otherwise the insertion is made at
// the caret.
bool fniInsertIntoExpression(char* expression, const char* text) {
    char current[kExpressionSize] = {};
    tkGetString(kCalc, 28, current, sizeof current);
    int start = 0, length = 0;
    tkGetEditSelection(kCalc, 28, &start, &length);
    const std::string old(current);
    // A caret outside the text is moved to its end, and a selection reaching past the end is cut
    // there, so the substr calls below stay in range.
    if (start < 0 || static_cast<std::size_t>(start) > old.size()) start = static_cast<int>(old.size());
    if (length < 0 || static_cast<std::size_t>(start + length) > old.size()) length = static_cast<int>(old.size()) - start;
    const bool placeholder = length == 2 && old.compare(start, 2, "??") == 0;
    const std::string inserted(text ? text : "");
    const std::string now = old.substr(0, start) + inserted + old.substr(start + length);
    // Checked before anything is written, so field and expression stay as they were.
    if (now.size() > static_cast<std::size_t>(kCalcMaxExpression)) {
        tkBeep();
        return false;
    }
    int selectStart = 0, selectLength = 0;
    const std::size_t next = now.find("??", static_cast<std::size_t>(start));
    if (next != std::string::npos) {
        selectStart = static_cast<int>(next);
        selectLength = 2;
    } else {
        selectStart = start + static_cast<int>(inserted.size());
        if (placeholder && static_cast<std::size_t>(selectStart) < now.size() && now[selectStart] == ')') ++selectStart;
    }
    std::snprintf(expression, kExpressionSize, "%s", now.c_str());
    tkSetText(kCalc, 28, expression);
    tkSetFocusEdit(kCalc, 28);
    tkSelectEditText(kCalc, 28, selectStart, selectLength);
    return true;
}

void fnDataCalculatorDialog(DataSetList* scalars, DataSetList* vectors, int /*valueCount*/) {
    // One list is enough to open the dialog. With vectors alone the lists stay empty and Compute
    // does nothing.
    if (!scalars && !vectors) {
        gnMessage(mkStop, "No data sets exist for current module");
        return;
    }
    char expression[kExpressionSize] = {};
    char result[kExpressionSize] = "new data set";
    fniSetupDataCalculatorDataSetWindow(scalars, vectors);
    tkBindCheck(kCalc, 7, &fnCalcUseAllTimeSteps);
    // The two fields are read when used rather than bound: a bound field is
    // written back when it loses the focus, which would lose the caret that
    // the template buttons insert at.
    tkSetText(kCalc, 28, expression);
    tkSetText(kCalc, 27, result);
    tkSetFocusEdit(kCalc, 28);
    for (;;) {
        int x = 0, y = 0, dialog = -1, window = -1, modifiers[6] = {};
        int n = kCalc;
        const int code = tkWaitEvent(0, &n, 1, nullptr, 0, &x, &y, &dialog, &window, modifiers);
        const bool doubleClick = modifiers[3] != 0;
        if (code == 3 || code == EV_CLOSE || code == EV_CANCEL) {
            // Closing in any of these ways, Cancel included, keeps the highlighted data set as the
            // active one and refreshes and redraws for it.
            if (fniSelectCalculatorDataSet(scalars)) {
                fnRefreshActiveFunction(false, ModuleCode);
                tkRequestRedraw(0);
            }
            if (fnHooks.obUpdateObservationDataSetLinks) fnHooks.obUpdateObservationDataSetLinks();
            break;
        }
        switch (code) {
            case 4:
                // Must come before the insertion: it makes the clicked data set active, and
                // fniDataSetText names the active one.
                fniSetupDataCalculatorTimeStepWindow(scalars, vectors);
                if (doubleClick) fniInsertIntoExpression(expression, fniDataSetText(scalars).c_str());
                fniEnable(7, scalars && scalars->active && scalars->active->numTimeSteps >= 2);
                break;
            case 5: {
                if (!scalars) {
                    tkBeep();
                    break;
                }
                DataSetTimeStep* t = fniSelectCalculatorTimeStep(scalars);
                if (doubleClick && t) {
                    // Names the clicked step by its time and does not go through fniDataSetText,
                    // which could answer ":all".
                    std::string text = fniCalcLabel(fniPositionOf(scalars, scalars->active));
                    if (scalars->active->numTimeSteps >= 2) text += ":" + fniCalcTimeText(t->time);
                    fniInsertIntoExpression(expression, text.c_str());
                }
                break;
            }
            case 6:
                // Does the same as a double click on a name, for the highlighted data set.
                if (fniSelectCalculatorDataSet(scalars)) fniInsertIntoExpression(expression, fniDataSetText(scalars).c_str());
                break;
            case 7:
                // The flag is read at once because the state of the times list depends on it.
                tkGetCheck(kCalc, 7, &fnCalcUseAllTimeSteps);
                fniEnable(5, !fnCalcUseAllTimeSteps && scalars && scalars->active && scalars->active->numTimeSteps >= 2);
                break;
            case 29:
                if (!scalars) break;
                tkGetString(kCalc, 28, expression, sizeof expression);
                tkGetString(kCalc, 27, result, sizeof result);
                // The name for the result travels in this global and must be set before the
                // computation starts.
                fnCalcResultName = result;
                // The lists are filled again after success, so that the result appears with its
                // label; after a failure they and the typed expression stay.
                if (fniComputeDataSet(expression, scalars)) fniSetupDataCalculatorDataSetWindow(scalars, vectors);
                break;
            case 32: {
                DataSet* d = fniSelectCalculatorDataSet(scalars);
                if (!d) break;
                int valueCount = 0, cellCount = 0;
                fnGetValueCounts(&valueCount, &cellCount);
                // The rows contain the names, so they are rebuilt when the info dialog reports a
                // change.
                if (fniDataSetInfoDialog(d, 1000, valueCount, cellCount)) fniSetupDataCalculatorDataSetWindow(scalars, vectors);
                break;
            }
            default:
                if (code >= 11 && code <= 25) fniInsertIntoExpression(expression, kTemplates[code - 11]);
                break;
        }
    }
    tkCloseWindow(kCalc);
}
