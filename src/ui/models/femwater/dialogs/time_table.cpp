/*
 * Edits a list of times in a one-column sheet and can fill it from a rule of growing steps. The
 * times become cell texts in CellBuffers, the sheet writes the user's typing into those buffers,
 * and on OK parseCells turns them back into numbers. The caller's list is replaced only then, in
 * one swap. The second dialog edits the step rule in FemwaterModel and hands back new cell texts,
 * after which the buffers have to be bound to the sheet again.
 */
#include "ui/models/femwater/dialogs/time_table.h"

#include <algorithm>
#include <cstdio>
#include <new>

#include "data/models/femwater/femwater_model.h"
#include "toolkit/controls/controls.h"
#include "foundation/messages.h"
#include "foundation/progress.h"
#include "toolkit/sheet/spreadsheet.h"
#include "toolkit/toolkit.h"

namespace {

constexpr int kTable = 70;
constexpr int kSheet = 5;
constexpr int kInitialize = 3;
constexpr int kCancel = 2;
// The table opens with at least this many rows, so a short or empty list still has blank cells to
// type in.
constexpr int kMinRows = 7;
constexpr int kCellText = 255;

constexpr int kRules = 84;
constexpr int kInitialStep = 3;
constexpr int kPercent = 4;
constexpr int kMaxStep = 5;
constexpr int kMaxTime = 6;
constexpr int kDigits = 3;

std::string timeText(double t, const char* format) {
    char text[kCellText];
    std::snprintf(text, sizeof text, format, t);
    return text;
}

// The cell texts while the table is open: one buffer a row, bound to the
// sheet, which writes what the user types into it.
class CellBuffers {
public:
    // Replaces every buffer, which leaves the pointers the sheet was given invalid. bind has to
    // follow before the sheet is used again, as showCells does.
    void assign(const std::vector<std::string>& cells) {
        rows_.assign(cells.size(), std::vector<char>(kCellText + 1, '\0'));
        for (std::size_t r = 0; r < cells.size(); ++r)
            std::snprintf(rows_[r].data(), kCellText, "%s", cells[r].c_str());
    }
    // Existing rows keep their text. The new rows are unknown to the sheet until bind passes the
    // longer pointer list.
    void grow(int rows) {
        while (static_cast<int>(rows_.size()) < rows) rows_.emplace_back(kCellText + 1, '\0');
    }
    int rows() const { return static_cast<int>(rows_.size()); }
    // The texts; a cell the sheet shows as one blank is empty.
    std::vector<std::string> cells() const {
        std::vector<std::string> out;
        for (const auto& b : rows_) {
            std::string text(b.data());
            if (text == " ") text.clear();
            out.push_back(std::move(text));
        }
        return out;
    }
    void bind() {
        // The pointer list is rebuilt from scratch and kept in a member, so it lives as long as
        // the buffers it points to.
        pointers_.clear();
        for (auto& b : rows_) pointers_.push_back(b.data());
        char* const* columnsOf[1] = {pointers_.data()};
        tkBindSheetStrings(kTable, kSheet, 1, rows(), 0, 0, columnsOf);
    }

private:
    std::vector<std::vector<char>> rows_;
    std::vector<char*> pointers_;
};

void titleRows(int from, int to) {
    for (int r = from; r < to; ++r) tkSetSheetRowTitle(kTable, kSheet, r, std::to_string(r + 1).c_str());
}

// The sheet gets its new size before the buffers are bound, so the row counts agree, and it is
// redrawn last.
void showCells(CellBuffers& buffers) {
    tkSetSheetSize(kTable, kSheet, 1, buffers.rows());
    titleRows(0, buffers.rows());
    buffers.bind();
    tkRedrawControl(kTable, kSheet);
}

// The times of the non-empty cells in row order; false with the last
// failing row when a cell begins with a blank or holds no number.
bool parseCells(const std::vector<std::string>& cells, std::vector<double>& times, int* badRow) {
    bool ok = true;
    for (std::size_t r = 0; r < cells.size(); ++r) {
        const std::string& c = cells[r];
        if (c.empty()) continue;
        double t = 0.0;
        // Text after the number is accepted, which lets the trailing blank of the opening cells
        // pass. Cells "", "5" and "x" give the time 5, a false result and bad row 2.
        if (c[0] == ' ' || c[0] == '\t' || std::sscanf(c.c_str(), "%lf", &t) != 1) {
            ok = false;
            *badRow = static_cast<int>(r);
            continue;
        }
        times.push_back(t);
    }
    return ok;
}

}  // namespace

// Returns 0 when maxTime was reached, 1 for an unusable first step and 2 when the list was cut
// off. With a first step of 1, a change of 50 percent, a largest step of 2 and an end at 6, the
// steps are 1, 1.5, 2 and 2. The sums are 1, 2.5, 4.5 and 6.5, and the last becomes 6.
int fwGenerateTimeSteps(double initialStep, double percentChange, double maxStep, double maxTime,
                        std::vector<double>& times) {
    times.clear();
    // Written as a negation so that NaN is refused as well as zero and negative steps.
    if (!(initialStep > 0.0)) return 1;
    double step = initialStep;
    double total = initialStep;
    times.push_back(total);
    // The first time always stands alone; the loop adds at least one more.
    do {
        // This limit also ends a rule that never gets there: with steps of 1 halving each time,
        // the sum stays below 2 and an end of 10 is out of reach. The times made so far remain in
        // the list.
        if (static_cast<int>(times.size()) >= FW_MAX_GENERATED_TIMES) return 2;
        step = (percentChange + 100.0) * step / 100.0;
        if (step >= maxStep) step = maxStep;
        total += step;
        times.push_back(total);
    } while (!(total >= maxTime));
    // The last sum usually overshoots, so it is replaced and the list ends exactly at maxTime.
    times.back() = maxTime;
    return 0;
}

bool fwiSpreadsheetInitDialog(std::vector<std::string>& cells, int& rows) {
    FemwaterModelRecord& m = FemwaterModel;
    // The edits write straight into the model, so the old values are kept here and put back by
    // hand on any exit without OK.
    const double saved[4] = {m.initialStepSize, m.stepChangePercent, m.maxStepSize, m.maxSimulationTime};
    tkBindReal(kRules, kInitialStep, &m.initialStepSize, kDigits);
    tkBindReal(kRules, kPercent, &m.stepChangePercent, kDigits);
    // The lower limit keeps the growth factor above zero: -99.99 percent gives 0.0001. At -100 the
    // step would vanish.
    tkSetRealLimits(kRules, kPercent, -99.99, 1e37);
    tkBindReal(kRules, kMaxStep, &m.maxStepSize, kDigits);
    // The Time Control dialog edits this same field, so an accepted change here shows up there
    // too.
    tkBindReal(kRules, kMaxTime, &m.maxSimulationTime, kDigits);
    bool ok = false;
    for (;;) {
        int x = 0, y = 0, dialog = -1, window = -1, modifiers[6] = {};
        int n = kRules;
        const int code = tkWaitEvent(0, &n, 1, nullptr, 0, &x, &y, &dialog, &window, modifiers);
        if (code == EV_CANCEL || code == EV_CLOSE) break;
        if (code != EV_ENTER) continue;
        std::vector<double> times;
        int status = 0;
        try {
            status = fwGenerateTimeSteps(m.initialStepSize, m.stepChangePercent, m.maxStepSize,
                                         m.maxSimulationTime, times);
        } catch (const std::bad_alloc&) {
            gnOutOfMemory("fwiSpreadsheetInitDialog");
            break;
        }
        if (status == 1) {
            gnMessage(mkWarning, "The initial time step size must be greater than 0.");
            continue;
        }
        if (status == 2)
            gnMessage(mkWarning,
                      gnFormatText("The times were cut off at %d before reaching the maximum simulation time.",
                                   FW_MAX_GENERATED_TIMES)
                          .c_str());
        try {
            // Built aside and swapped in afterwards, so running out of memory leaves the caller's
            // cells untouched. Three times give seven cells, the last four empty.
            std::vector<std::string> made(std::max(times.size(), static_cast<std::size_t>(kMinRows)));
            for (std::size_t i = 0; i < times.size(); ++i) made[i] = timeText(times[i], "%lf");
            cells.swap(made);
        } catch (const std::bad_alloc&) {
            gnOutOfMemory("fwiSpreadsheetInitDialog");
            break;
        }
        rows = static_cast<int>(cells.size());
        ok = true;
        break;
    }
    tkCloseWindow(kRules);
    if (!ok) {
        m.initialStepSize = saved[0];
        m.stepChangePercent = saved[1];
        m.maxStepSize = saved[2];
        m.maxSimulationTime = saved[3];
    }
    return ok;
}

// Returns true when the caller has something Cancel cannot undo: a new list of times, or step
// rules accepted in the second dialog. The list and its count change only on OK.
bool fwSpreadsheetOptionsDialog(std::vector<double>& times, int& count) {
    gnBusyCursor(1);
    CellBuffers buffers;
    // The count and the vector may disagree, so the smaller one is used: a count of 10 with 4
    // times shows 4, and a negative count shows none.
    const int known = std::clamp(count, 0, static_cast<int>(times.size()));
    try {
        std::vector<std::string> cells(static_cast<std::size_t>(std::max(known, kMinRows)));
        for (int i = 0; i < known; ++i)
            cells[static_cast<std::size_t>(i)] = timeText(times[static_cast<std::size_t>(i)], "%lf ");
        buffers.assign(cells);
    } catch (const std::bad_alloc&) {
        gnBusyCursor(0);
        gnOutOfMemory("fwSpreadsheetOptionsDialog");
        return false;
    }
    tkSetSheetColumnTitle(kTable, kSheet, 0, "time");
    tkSetSheetGrowRows(kTable, kSheet, 1);
    showCells(buffers);

    bool regenerated = false;
    bool busy = true;
    bool result = false;
    for (;;) {
        int x = 0, y = 0, dialog = -1, window = -1, modifiers[6] = {};
        int n = kTable;
        const int code = tkWaitEvent(0, &n, 1, nullptr, 0, &x, &y, &dialog, &window, modifiers);
        if (busy && code == EV_DIALOG_REDRAW) {
            gnBusyCursor(0);
            busy = false;
        }
        // Checked on every event before the event is handled, so rows the sheet has just added
        // have buffers before OK reads the cells.
        int columns = 0, now = 0;
        tkGetSheetSize(kTable, kSheet, &columns, &now);
        if (now > buffers.rows()) {
            // The cursor went below the last row: the new rows get their
            // numbers and buffers of their own.
            const int before = buffers.rows();
            try {
                buffers.grow(now);
            } catch (const std::bad_alloc&) {
                gnOutOfMemory("fwSpreadsheetOptionsDialog");
                break;
            }
            titleRows(before, now);
            buffers.bind();
            tkRedrawControl(kTable, kSheet);
        }
        if (code == EV_CANCEL || code == EV_CLOSE) {
            // The times stay as they were, but accepted step rules remain in the model, and the
            // caller learns of that through this result.
            result = regenerated;
            break;
        }
        if (code == kInitialize) {
            try {
                std::vector<std::string> current = buffers.cells();
                int rows = static_cast<int>(current.size());
                if (fwiSpreadsheetInitDialog(current, rows)) {
                    // Assigning frees the buffers the sheet is bound to, so showCells has to
                    // follow at once.
                    buffers.assign(current);
                    showCells(buffers);
                    tkSetLabel(kTable, kCancel, "Close");
                    regenerated = true;
                }
            } catch (const std::bad_alloc&) {
                gnOutOfMemory("fwSpreadsheetOptionsDialog");
                break;
            }
            continue;
        }
        if (code != EV_ENTER) continue;
        // The cells are parsed into a separate list, so an invalid cell leaves the caller's times
        // alone and the user can correct it.
        std::vector<double> edited;
        int bad = -1;
        try {
            if (!parseCells(buffers.cells(), edited, &bad)) {
                gnMessage(mkWarning, "All times must be valid. No preceding blanks or alpha characters.");
                tkSetSheetCurrentCell(kTable, kSheet, 0, bad);
                continue;
            }
        } catch (const std::bad_alloc&) {
            gnOutOfMemory("fwSpreadsheetOptionsDialog");
            break;
        }
        edited.shrink_to_fit();
        // Empty cells are skipped, so a table cleared completely gives an empty list and a count
        // of 0.
        times.swap(edited);
        count = static_cast<int>(times.size());
        result = true;
        break;
    }
    // The loop can end before the first redraw has reset the cursor, so the busy cursor is taken
    // back here in that case.
    if (busy) gnBusyCursor(0);
    tkCloseWindow(kTable);
    return result;
}
