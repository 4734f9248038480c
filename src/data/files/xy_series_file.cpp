/*
 * Turns the text of XY cards into time series and writes series back to files, with the file
 * dialogs for both directions. A card is read in a fixed order: header fields, as many point lines
 * as the header counts, generation values, then xyAddTimeSeries to put the result in the list. The
 * embedded reader handles one XY1 card whose card word is already taken; the file reader finds the
 * card words itself, counts lines for its messages and drives the progress bar. Both collect
 * points in local vectors first, so a card that breaks off adds nothing to the list.
 */
#include "data/files/xy_series_file.h"

#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "data/files/card_file.h"
#include "platform/system/atomic_file.h"
#include "data/series/xy/xy_series.h"
#include "foundation/file_names.h"
#include "foundation/messages.h"
#include "foundation/progress.h"

TimeSeries* daReadXYseriesBlock(DaLine& line, TimeSeriesList* list, std::FILE* file) {
    DaLine point("daReadXYseriesData");
    return daReadXYseriesBlock(line, list, file, point);
}

TimeSeries* daReadXYseriesBlock(DaLine& line, TimeSeriesList* list, std::FILE* file, DaLine& point) {
    if (!list || !file) return nullptr;
    int id = 0, count = 0, xMode = 0, yMode = 0, repeat = 0;
    double cycleStart = 0.0;
    std::string name;
    // The fields are taken in card order, each call going on where the one before stopped in
    // `line`, so these calls cannot be reordered.
    daGetIntToken(line, &id);
    daGetIntToken(line, &count);
    daGetIntToken(line, &xMode);
    daGetIntToken(line, &yMode);
    daGetIntToken(line, &repeat);
    daGetDoubleToken(line, &cycleStart);
    daGetToken(line, name);
    // Leaving before a point line is read keeps the file at the line after the card. Past this
    // test both vectors end with at least one value, so xyDeriveGeneration is not called on an
    // empty column.
    if (count <= 0) return nullptr;

    // Room grows with the lines actually there, whatever the header claims.
    std::vector<double> x, y;
    for (int i = 0; i < count; ++i) {
        double px = 0.0, py = 0.0;
        if (!daReadLine(point, file)) {
            // Running out of memory is no fault of the card, so the Stop about its XY fields is
            // left out here.
            if (point.outOfMemory) return nullptr;
            tkBeep();
            gnMessage(mkStop, "Error reading XY fields of XY1 card.");
            return nullptr;
        }
        // x is taken first and y from what is left of the same line, so a line with a single
        // number fails on the second call.
        if (!daTakeCheckedDouble(point, &px, nullptr) || !daTakeCheckedDouble(point, &py, nullptr)) {
            tkBeep();
            gnMessage(mkStop, "Error reading XY fields of XY1 card.");
            return nullptr;
        }
        try {
            x.push_back(px);
            y.push_back(py);
        } catch (const std::bad_alloc&) {
            gnOutOfMemory("daReadXYseriesData");
            return nullptr;
        }
    }
    // Every failure has returned above, so x and y hold exactly count values here. An XY1 card
    // does not carry begin, increment and growth; they are derived from the values, for each axis
    // on its own.
    double xBegin, xIncrement, xGrowth, yBegin, yIncrement, yGrowth;
    xyDeriveGeneration(x.data(), count, &xBegin, &xIncrement, &xGrowth);
    xyDeriveGeneration(y.data(), count, &yBegin, &yIncrement, &yGrowth);
    return xyAddTimeSeries(list, x.data(), y.data(), count, name.c_str(), xMode, xBegin, xIncrement, xGrowth, yMode,
                           yBegin, yIncrement, yGrowth, repeat, cycleStart, id, 4, 4);
}

// ---- Series files ------------------------------------------------------------------------------

namespace {

constexpr const char* kReader = "daReadXYseriesData";

// A message about a card names the file after its line number.
std::string inFile(const std::string& text, const char* fileName) {
    if (!fileName || !*fileName) return text;
    return text + " in " + fileName;
}

void complain(int kind, const std::string& text, const char* fileName) {
    tkBeep();
    gnMessage(kind, inFile(text, fileName).c_str());
}

// The header of an XY1 or XY2 card: id, count, x mode, y mode, repeat,
// cycle start and name; false when fewer than seven fields are there.
struct CardHeader {
    int id = 0, count = 0, xMode = 0, yMode = 0, repeat = 0;
    // Only an XY3 header fills these three. For XY1 and XY2 the defaults stay here, and the reader
    // replaces its own copies with values derived from the x column.
    double xBegin = 0.0, xIncrement = 1.0, xGrowth = 0.0;
    double cycleStart = 0.0;
    std::string name;
};

// The pointer is passed by reference, so each take leaves it behind the field just read and the
// next take goes on from there.
bool takeInt(const char*& p, int* out) { return daTakeCheckedInt(p, out, nullptr); }
bool takeReal(const char*& p, double* out) { return daTakeCheckedDouble(p, out, nullptr); }

// The chain of || keeps the fields in card order and ends at the first one that cannot be read, so
// after false `h` may be partly filled and must not be used. An XY3 header has ten fields, with x
// begin, increment and growth standing between the count and the x mode.
bool readHeader(const char* p, int kind, CardHeader* h) {
    if (kind == 3) {
        if (!takeInt(p, &h->id) || !takeInt(p, &h->count) || !takeReal(p, &h->xBegin) ||
            !takeReal(p, &h->xIncrement) || !takeReal(p, &h->xGrowth) || !takeInt(p, &h->xMode) ||
            !takeInt(p, &h->yMode) || !takeInt(p, &h->repeat) || !takeReal(p, &h->cycleStart))
            return false;
    } else if (!takeInt(p, &h->id) || !takeInt(p, &h->count) || !takeInt(p, &h->xMode) || !takeInt(p, &h->yMode) ||
               !takeInt(p, &h->repeat) || !takeReal(p, &h->cycleStart)) {
        return false;
    }
    // The name: a word, or a quoted text whose quotes go.
    return daGetToken(p, h->name) == 1;
}

// True when the line starts with the card word of the kind, in capitals
// or in small letters (not mixed).
bool isCard(const char* text, int kind) {
    const char digit = static_cast<char>('0' + kind);
    // The digit is looked at only once both letters match, so a line shorter than the card word is
    // not read past its end. Blanks in front of the word make the line no card.
    return (std::strncmp(text, "XY", 2) == 0 || std::strncmp(text, "xy", 2) == 0) && text[2] == digit;
}

}  // namespace

std::string daXYseriesProgressTitle(const char* fileName) {
    return gnFormatText("Reading XY Series Data File (%s)", fileName ? fileName : "");
}

int daReadXYseriesData(TimeSeriesList* list, std::FILE* file, const char* fileName) {
    if (!list || !file) return 0;
    // A list kind outside 1 to 3 is read as XY1; list->kind itself is not changed.
    const int kind = list->kind >= 1 && list->kind <= 3 ? list->kind : 1;
    const long size = daGetFileSize(file);
    const bool progress = size > 30000;
    const std::string title = daXYseriesProgressTitle(fileName);
    if (progress) gnProgress(0.0, title.c_str(), 0);
    // Ends the bar on every way out, the early returns included. It refers to `title`, which is
    // declared before it and therefore outlives it.
    struct EndBar {
        bool shown;
        const std::string& title;
        ~EndBar() {
            if (shown) gnProgress(1.0, title.c_str(), 2);
        }
    } endBar{progress, title};

    DaLine line(kReader);
    int lineNo = 0;
    int added = 0;
    bool stopped = false;  // after the first bad card no header is read
    double nextStep = 0.05;
    // False only when the user breaks off. The bar is redrawn when the fraction reaches the next
    // 5% step: at 0.12 with nextStep 0.05, nextStep moves to about 0.15, so a jump over several
    // steps costs one redraw. Point lines do not come through here, so Escape takes effect between
    // cards.
    const auto advance = [&]() -> bool {
        if (!progress) return true;
        double fraction = 0.0;
        daGetFileFraction(file, size, &fraction);
        if (fraction < nextStep) return true;
        while (nextStep <= fraction) nextStep += 0.05;
        if (gnProgress(fraction, title.c_str(), 1) == 0) {
            endBar.shown = false;  // Escape has ended the bar already
            return false;
        }
        return true;
    };

    const char cardDigit = static_cast<char>('0' + kind);
    while (daReadLine(line, file)) {
        ++lineNo;
        if (!advance()) return added;
        // After a bad card the remaining lines are still read, which moves the bar on, but none of
        // them is taken as a header.
        if (stopped || !isCard(line.text(), kind)) continue;
        const int headerLine = lineNo;
        CardHeader h;
        // isCard has matched three characters, so + 3 lands behind the card word, at the latest on
        // the closing null.
        if (!readHeader(line.text() + 3, kind, &h)) {
            complain(mkWarning, gnFormatText("Check format of XY%c card on line %d", cardDigit, headerLine),
                     fileName);
            stopped = true;
            continue;
        }
        // A card without points is passed over with no message, and the search goes on at the next
        // line.
        if (h.count <= 0) continue;

        // Room grows with the lines actually there, whatever the header
        // claims.
        std::vector<double> x, y;
        bool bad = false;
        // Points are read into the same `line` as the header, whose text is gone after the first
        // read; `h` holds what is still needed. When the count is too high, the next card's header
        // line is taken as a point line.
        for (int i = 0; i < h.count; ++i) {
            if (!daReadLine(line, file)) {
                if (line.outOfMemory) return added;
                bad = true;
                ++lineNo;
                break;
            }
            ++lineNo;
            double px = 0.0, py = 0.0;
            // An XY3 point line holds y alone. px stays 0 and only keeps x as long as y until the
            // series generates its own x values.
            const bool ok = kind == 3 ? daTakeCheckedDouble(line, &py, nullptr)
                                      : daTakeCheckedDouble(line, &px, nullptr) && daTakeCheckedDouble(line, &py, nullptr);
            if (!ok) {
                bad = true;
                break;
            }
            try {
                x.push_back(px);
                y.push_back(py);
            } catch (const std::bad_alloc&) {
                gnOutOfMemory(kReader);
                return added;
            }
        }
        if (bad) {
            complain(mkStop,
                     kind == 3 ? gnFormatText("Error reading XY3 card on line %d", lineNo)
                               : gnFormatText("Error reading XY fields of XY%c card on line %d", cardDigit, lineNo),
                     fileName);
            stopped = true;
            continue;
        }
        double xBegin = h.xBegin, xIncrement = h.xIncrement, xGrowth = h.xGrowth;
        double yBegin, yIncrement, yGrowth;
        // For XY3 the header's values must stand: x holds only zeros there, and deriving from them
        // would lose what the card says.
        if (kind != 3) xyDeriveGeneration(x.data(), h.count, &xBegin, &xIncrement, &xGrowth);
        xyDeriveGeneration(y.data(), h.count, &yBegin, &yIncrement, &yGrowth);
        TimeSeries* s = xyAddTimeSeries(list, x.data(), y.data(), h.count, h.name.c_str(), h.xMode, xBegin,
                                        xIncrement, xGrowth, h.yMode, yBegin, yIncrement, yGrowth, h.repeat,
                                        h.cycleStart, h.id, 4, 4);
        if (!s) return added;
        // An XY3 card holds no x: the series makes them from its header.
        if (kind == 3) xyGenerateTimeSeriesValues(s, 1, 0);
        ++added;
    }
    if (added == 0) {
        tkBeep();
        gnMessage(mkWarning, gnFormatText("No XY%c type cards found in this file", cardDigit).c_str());
    }
    return added;
}

bool daImportXYseriesFile(TimeSeriesList* list) {
    if (!list) return false;
    std::string directory, name = "*.xys";
    ouGetStartDirectory(directory);
    // `name` goes in as the pattern and comes back as the chosen file, to be joined to `directory`
    // below. Cancel returns before the list is touched.
    if (!ouGetOpenFileName("Choose a file containing XY series data", directory, name, 86, "*.xys")) return false;
    const std::string path = directory + name;
    DaFile file(std::fopen(path.c_str(), "rb"));
    int count = 0;
    if (!file) {
        tkBeep();
        gnMessage(mkStop, gnFormatText("Error: the file %s does not exist", name.c_str()).c_str());
    } else {
        count = daReadXYseriesData(list, file.get(), name.c_str());
    }
    return count > 0;
}

std::string daXYseriesFileName(const char* seriesName) {
    // The cut comes before the blanks are replaced: "Pump test 1" becomes "Pump tes" and then
    // "Pump_tes.xys". A null or empty series name gives just ".xys".
    std::string name = seriesName ? seriesName : "";
    if (name.size() > 8) name.resize(8);
    for (char& c : name)
        if (c == ' ') c = '_';
    return name + ".xys";
}

std::string daChooseXYseriesFileName(const char* seriesName) {
    std::string directory, name = daXYseriesFileName(seriesName);
    ouGetStartDirectory(directory);
    // The empty string is the only sign of Cancel, so a caller must test for it before writing.
    if (!ouGetSaveFileName("Enter XY series file name", directory, name, 86)) return std::string();
    return directory + name;
}

bool daWriteXYseriesFile(const char* path, const TimeSeries* first, bool all, int kind) {
    PlatformAtomicFile file;
    if (!gnBeginSave(file, path ? path : "")) return false;
    // Without `all` the step yields null and the loop ends after `first`. A series that cannot be
    // written marks the file as failed and the loop goes on; the caller learns the outcome from
    // gnCommitSave.
    for (const TimeSeries* s = first; s; s = all ? s->next : nullptr)
        if (!xyWriteTimeSeries(file.file(), s, kind)) file.fail(0);
    return gnCommitSave(file);
}
