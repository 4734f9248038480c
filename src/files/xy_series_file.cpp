/*
 * Reads one XY1 card embedded in another card file and adds it to a list as a time series. Header
 * fields come from the rest of the card line, then one x, y pair from each following line; the
 * begin, increment and growth of each axis are derived from the points. The list is touched by the
 * last call alone, so a card that fails earlier adds nothing.
 */
#include "files/xy_series_file.h"

#include <new>
#include <string>
#include <vector>

#include "files/card_file.h"
#include "series/xy/xy_series.h"
#include "toolkit/services/messages.h"

TimeSeries* daReadXYseriesBlock(DaLine& line, TimeSeriesList* list, std::FILE* file) {
    DaLine point("daReadXYseriesData");
    return daReadXYseriesBlock(line, list, file, point);
}

TimeSeries* daReadXYseriesBlock(DaLine& line, TimeSeriesList* list, std::FILE* file, DaLine& point) {
    if (!list || !file) return nullptr;
    int id = 0, count = 0, xMode = 0, yMode = 0, repeat = 0;
    double cycleStart = 0.0;
    std::string name;
    daGetIntToken(line, &id);
    daGetIntToken(line, &count);
    daGetIntToken(line, &xMode);
    daGetIntToken(line, &yMode);
    daGetIntToken(line, &repeat);
    daGetDoubleToken(line, &cycleStart);
    daGetToken(line, name);
    if (count <= 0) return nullptr;

    // Room grows with the lines actually there, whatever the header claims.
    std::vector<double> x, y;
    for (int i = 0; i < count; ++i) {
        double px = 0.0, py = 0.0;
        if (!daReadLine(point, file)) {
            // Running out of memory has been reported already, so the message about a bad card is
            // left out.
            if (point.outOfMemory) return nullptr;
            tkBeep();
            gnMessage(mkStop, "Error reading XY fields of XY1 card.");
            return nullptr;
        }
        // The || takes x first, then y from what is left of the line.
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
    // Here count is at least 1 and both vectors hold exactly count values.
    double xBegin, xIncrement, xGrowth, yBegin, yIncrement, yGrowth;
    xyDeriveGeneration(x.data(), count, &xBegin, &xIncrement, &xGrowth);
    xyDeriveGeneration(y.data(), count, &yBegin, &yIncrement, &yGrowth);
    return xyAddTimeSeries(list, x.data(), y.data(), count, name.c_str(), xMode, xBegin, xIncrement, xGrowth, yMode,
                           yBegin, yIncrement, yGrowth, repeat, cycleStart, id, 4, 4);
}
