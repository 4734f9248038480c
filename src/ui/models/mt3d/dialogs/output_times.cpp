/*
 * Lets the user edit a table of output times and generate such a table from four growth rules. The
 * table dialog copies the caller's times into fixed text buffers that the sheet edits in place,
 * and parses them back into the caller's vector only on OK. Its Initialize button opens a second
 * dialog whose fields are bound straight to the global rules; the generated series travels back as
 * row texts, not as numbers. Whenever the buffers are replaced or grow, they must be shown again
 * before the next event is awaited, because the sheet works on pointers to them.
 */
#include "ui/models/mt3d/dialogs/output_times.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <new>

#include "toolkit/controls/controls.h"
#include "toolkit/services/messages.h"
#include "foundation/progress.h"
#include "toolkit/sheet/spreadsheet.h"
#include "toolkit/toolkit.h"

MtTimeSeriesRules mtTimeSeriesRules;

namespace {

constexpr int kTable = 70, kSheet = 5, kInitialize = 3, kCancel = 2;
constexpr int kRules = 84, kInitialStep = 3, kPercent = 4, kMaxStep = 5, kMaxTime = 6;
constexpr int kMinRows = 7;
constexpr std::size_t kRowText = 255;

std::string formatTime(double t, const char* format) {
    char text[kRowText];
    std::snprintf(text, sizeof text, format, t);
    return text;
}

// The rows the sheet edits in place: one fixed buffer a row, rebound
// whenever the rows are replaced or grow.
struct RowBuffers {
    std::vector<std::vector<char>> rows;
    // Pointers into rows, one per row, handed to the sheet. They are stale once rows is replaced,
    // until show() rebuilds them.
    std::vector<char*> bound;

    void load(const std::vector<std::string>& texts) {
        // Each buffer has 256 zeroed characters and the copy writes at most 255 of them with its
        // terminator, so a longer text is cut to 254 characters.
        rows.assign(texts.size(), std::vector<char>(kRowText + 1, '\0'));
        for (std::size_t r = 0; r < texts.size(); ++r) std::snprintf(rows[r].data(), kRowText, "%s", texts[r].c_str());
    }
    // The sheet shows an untouched cell as a single blank.
    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        out.reserve(rows.size());
        for (const std::vector<char>& r : rows) out.emplace_back(std::string(r.data()) == " " ? "" : r.data());
        return out;
    }
    int count() const { return static_cast<int>(rows.size()); }
    // Rows before titledFrom keep the titles they have: growing from 7 to 8 rows calls this with 7
    // and titles just the new row "8".
    void show(int titledFrom) {
        tkSetSheetSize(kTable, kSheet, 1, count());
        for (int r = titledFrom; r < count(); ++r)
            tkSetSheetRowTitle(kTable, kSheet, r, std::to_string(r + 1).c_str());
        bound.clear();
        for (std::vector<char>& r : rows) bound.push_back(r.data());
        char* const* columns[1] = {bound.data()};
        tkBindSheetStrings(kTable, kSheet, 1, count(), 0, 0, columns);
        tkRedrawControl(kTable, kSheet);
    }
};

bool isBlank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

}  // namespace

// With an initial step of 1, a factor of 0.5, a maximum step of 2 and a maximum time of 6 the
// times are 1, 1.5, 2.25, 3.375, 5.0625 and 6: the last step would be 2.53, is held to 2 and
// reaches 7.0625, which the maximum time replaces.
bool mtiGenerateTimeSeries(const MtTimeSeriesRules& rules, std::vector<double>& times) {
    times.clear();
    double t = rules.initialStep;
    times.push_back(t);
    // The loop runs at least once, so the series always ends on its own
    // row with the maximum time, even when that is not above the first.
    do {
        // A cut series is left in times with its full 100000 entries, and its last entry is the
        // time reached, not the maximum time.
        if (static_cast<int>(times.size()) >= MT_MAX_SERIES_TIMES) return false;
        double step = rules.percentChange * t;
        // Written as a negated comparison so that a step that is not a number also falls back to
        // the maximum step.
        if (!(step < rules.maxStep)) step = rules.maxStep;
        t += step;
        times.push_back(t);
    } while (!(t >= rules.maxTime));
    times.back() = rules.maxTime;
    return true;
}

// Reading goes on after a refused row, so times then holds the good rows from both sides of it.
// The rows "1", "", "x", "3" give 1 and 3, a bad row of 2 and a false result.
bool mtiReadTimeRows(const std::vector<std::string>& rows, std::vector<double>& times, int* badRow) {
    times.clear();
    bool ok = true;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const std::string& text = rows[r];
        if (text.empty()) continue;
        double t = 0.0;
        // The scan stops after the number, so the trailing blank that the table dialog writes
        // after each time does no harm. The finite test is needed because the scan also accepts
        // texts such as "inf" and "nan".
        if (std::sscanf(text.c_str(), "%lf", &t) != 1 || !std::isfinite(t)) {
            ok = false;
            if (badRow) *badRow = static_cast<int>(r);
            continue;
        }
        // A row typed after a blank reads as a number but is not a time.
        if (!isBlank(text[0])) times.push_back(t);
    }
    return ok;
}

bool mtiSpreadsheetInitDialog(std::vector<std::string>& rows, int& rowCount) {
    MtTimeSeriesRules& v = mtTimeSeriesRules;
    // The fields write into the global rules themselves, so this copy is what a cancelled or
    // failed run puts back.
    const MtTimeSeriesRules kept = v;
    const struct {
        int id;
        double* value;
    } fields[] = {{kInitialStep, &v.initialStep}, {kPercent, &v.percentChange}, {kMaxStep, &v.maxStep}, {kMaxTime, &v.maxTime}};
    for (const auto& f : fields) {
        tkBindReal(kRules, f.id, f.value, 3);
        tkSetRealLimits(kRules, f.id, 1e-37, 1e+37);
    }
    bool ok = false;
    for (;;) {
        int x = 0, y = 0, window = -1, control = -1, modifiers[6] = {};
        int dialog = kRules;
        const int code = tkWaitEvent(0, &dialog, 1, nullptr, 0, &x, &y, &window, &control, modifiers);
        if (code == EV_CANCEL || code == EV_CLOSE) break;
        if (code != EV_ENTER) continue;
        std::vector<double> series;
        try {
            // False still leaves a usable series, so the user is warned and the cut series goes
            // into the rows all the same.
            if (!mtiGenerateTimeSeries(v, series))
                gnMessage(mkWarning, gnFormatText("The series was cut off at %d times before reaching the maximum "
                                                  "simulation time.",
                                                  MT_MAX_SERIES_TIMES)
                                         .c_str());
            // The new rows are built apart and swapped in complete, so no half-filled table
            // reaches the caller.
            std::vector<std::string> made(std::max(series.size(), static_cast<std::size_t>(kMinRows)));
            for (std::size_t i = 0; i < series.size(); ++i) made[i] = formatTime(series[i], "%lf");
            rows.swap(made);
        } catch (const std::bad_alloc&) {
            gnOutOfMemory("mtiSpreadsheetInitDialog");
            // Empty rows with a false result tell the table dialog that memory ran out; Cancel
            // leaves the rows as they were.
            rows.clear();
            rowCount = 0;
            break;
        }
        rowCount = static_cast<int>(rows.size());
        ok = true;
        break;
    }
    tkCloseWindow(kRules);
    if (!ok) v = kept;
    return ok;
}

bool mtiSpreadsheetOptionsDialog(std::vector<double>& times, int& count) {
    gnBusyCursor(1);
    RowBuffers buffers;
    // The caller's count may disagree with the vector, so it is held to between 0 and the vector's
    // size before it is used as an index limit.
    const int known = std::clamp(count, 0, static_cast<int>(times.size()));
    try {
        std::vector<std::string> texts(static_cast<std::size_t>(std::max(known, kMinRows)));
        for (int i = 0; i < known; ++i) texts[static_cast<std::size_t>(i)] = formatTime(times[static_cast<std::size_t>(i)], "%lf ");
        buffers.load(texts);
    } catch (const std::bad_alloc&) {
        gnBusyCursor(0);
        gnOutOfMemory("mtiSpreadsheetOptionsDialog");
        return false;
    }
    tkSetSheetColumnTitle(kTable, kSheet, 0, "time");
    tkSetSheetGrowRows(kTable, kSheet, 1);
    buffers.show(0);

    bool busy = true, initialized = false, result = false;
    for (;;) {
        int x = 0, y = 0, window = -1, control = -1, modifiers[6] = {};
        int dialog = kTable;
        const int code = tkWaitEvent(0, &dialog, 1, nullptr, 0, &x, &y, &window, &control, modifiers);
        // The busy cursor set at the start stays until the dialog's first redraw event.
        if (busy && code == EV_DIALOG_REDRAW) {
            gnBusyCursor(0);
            busy = false;
        }
        int columns = 0, shown = 0;
        tkGetSheetSize(kTable, kSheet, &columns, &shown);
        // Checked on every event before its code is handled, so a row the user has just added has
        // its own buffer before OK or Initialize reads the texts.
        if (shown > buffers.count()) {
            // Moving below the last row adds an empty one.
            const int before = buffers.count();
            try {
                buffers.rows.resize(static_cast<std::size_t>(shown), std::vector<char>(kRowText + 1, '\0'));
            } catch (const std::bad_alloc&) {
                gnOutOfMemory("mtiSpreadsheetOptionsDialog");
                break;
            }
            buffers.show(before);
        }
        if (code == EV_CANCEL || code == EV_CLOSE) {
            result = initialized;
            break;
        }
        if (code == kInitialize) {
            try {
                std::vector<std::string> texts = buffers.texts();
                int rows = static_cast<int>(texts.size());
                if (mtiSpreadsheetInitDialog(texts, rows)) {
                    buffers.load(texts);
                    buffers.show(0);
                    tkSetLabel(kTable, kCancel, "Close");
                    initialized = true;
                } else if (texts.empty()) {
                    // The generator ran out of memory and cleared the texts, so the sheet is bound
                    // to an empty table to match.
                    buffers.load({});
                    buffers.show(0);
                }
            } catch (const std::bad_alloc&) {
                gnOutOfMemory("mtiSpreadsheetOptionsDialog");
                break;
            }
            continue;
        }
        if (code != EV_ENTER) continue;
        // Parsed into a local vector, so a refused row leaves the caller's times alone and the
        // dialog open at that row. A table of empty rows is accepted and stores no times.
        std::vector<double> read;
        int bad = -1;
        try {
            if (!mtiReadTimeRows(buffers.texts(), read, &bad)) {
                gnMessage(mkWarning, "All times must be valid. No preceding blanks or alpha characters.");
                tkSetSheetCurrentCell(kTable, kSheet, 0, bad);
                continue;
            }
        } catch (const std::bad_alloc&) {
            gnOutOfMemory("mtiSpreadsheetOptionsDialog");
            break;
        }
        read.shrink_to_fit();
        times.swap(read);
        count = static_cast<int>(times.size());
        result = true;
        break;
    }
    // The loop can end before any redraw event came, and the busy cursor would then stay on.
    if (busy) gnBusyCursor(0);
    // Undoes the "Close" label that a regenerated series put on the button.
    tkSetLabel(kTable, kCancel, "Cancel");
    tkCloseWindow(kTable);
    return result;
}
