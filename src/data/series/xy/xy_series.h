// XY series: named lists of (x, y) points through which the models, the map
// attributes, the material curves and the observations hold values that
// vary along another quantity (mostly time). An owner keeps its series in
// one or more series lists and its attributes point at series of them.
//
// A series has `capacity` slots of which 0..count-1 are in use; slots may
// be empty while the XY Series Editor edits a table, an empty value being
// the marker -1e37. The card format (XY1, XY2) is written here; the readers
// of embedded cards and of series files live with the card-file layer
// (files/xy_series_file.h).
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/types.h"

// The no-data marker of an empty slot.
constexpr double XY_NO_DATA = -1e37;
// A slot value counts as present when it differs from the marker by at
// least this much.
constexpr double XY_NO_DATA_TOLERANCE = 0.0001;

struct TimeSeries {
    TimeSeries* prev;
    TimeSeries* next;
    TimeSeries* copy;  // the copy made by the last xyCopyTimeSeriesList, else null
    double* y;         // capacity values (std::malloc), owned
    double* x;
    std::int32_t count;
    std::int32_t capacity;
    char name[256];
    double xMin, xMax;
    double yMin, yMax;
    std::int32_t xDecimals;
    std::int32_t xDeltaDisplay;  // 0 absolute, 1 each x shown as its step from the previous
    double xBegin;
    double xIncrement;
    double xGrowth;
    std::int32_t yDecimals;
    std::int32_t yDeltaDisplay;
    double yBegin, yIncrement, yGrowth;
    double cycleStart;
    std::int32_t id;
    BYTE repeat;
    BYTE keepMark;    // an owner's mark of series kept across a run that makes temporary ones
    BYTE deleteMark;  // the editor's mark of series the user deleted
};

struct XySeriesIndex;

struct TimeSeriesList {
    TimeSeries* head;
    TimeSeries* current;  // the series the editor last returned for this list
    std::int32_t count;
    std::int32_t kind;        // 1 free series (XY1), 2 one point per owner step (XY2), 3 generated x (XY3)
    std::int32_t pointCount;  // kind 2: points of every series; kind 1: the owner's nominal size
    // Lookups kept while a reader adds series to the list (xyOpenSeriesIndex);
    // null otherwise.
    XySeriesIndex* index;
};

// Module state.
extern std::int32_t xyNextSeriesId;
extern std::int32_t xyXDecimalPlaces;  // significant digits of x in cards and the editor
extern std::int32_t xyYDecimalPlaces;
extern BYTE xyValuesOnly;          // the slot operations look at y only
extern BYTE xyTimeAsHoursMinutes;  // the editor shows minutes as hours and minutes

// True when v is not the no-data marker.
inline bool xyIsValid(double v) {
    const double d = v + 1e37;
    return d >= XY_NO_DATA_TOLERANCE || d <= -XY_NO_DATA_TOLERANCE;
}

// ---- Lists and records --------------------------------------------------------------------

// A new empty list; null after the out-of-memory report.
TimeSeriesList* xyNewTimeSeriesList(int kind, int pointCount);
// Deletes every series and frees the list record; the pointer becomes null.
void xyFreeTimeSeriesList(TimeSeriesList*& list);
// A new empty series at the head of the list, with the creation values and
// the next id; null after the out-of-memory report.
TimeSeries* xyNewTimeSeries(TimeSeriesList* list);
// A series at the head of the list made from count points of x and y
// (copied) and the given fields; the given id replaces the drawn one.
// Null after the out-of-memory report; nothing of it stays listed.
TimeSeries* xyAddTimeSeries(TimeSeriesList* list, const double* x, const double* y, int count, const char* name,
                            int xDeltaDisplay, double xBegin, double xIncrement, double xGrowth, int yDeltaDisplay,
                            double yBegin, double yIncrement, double yGrowth, int repeat, double cycleStart, int id,
                            int xDecimals, int yDecimals);
// A copy of every field of series ("copy of <name>", the source's id) at
// the head of the list; null after the out-of-memory report, with nothing
// of it listed.
TimeSeries* xyDuplicateTimeSeries(const TimeSeries* series, TimeSeriesList* list);
// Unlinks and frees the series, nulls the caller's pointer; returns the
// list's head. A null series does nothing.
TimeSeries* xyDeleteTimeSeries(TimeSeries*& series, TimeSeriesList* list);
void xyDeleteAllTimeSeries(TimeSeriesList* list);
void xyDeleteMarkedTimeSeries(TimeSeriesList* list);
// Orders the list by name (byte order, case-sensitive) and numbers the
// series 0, 1, 2, ... in that order.
void xySortTimeSeriesList(TimeSeriesList* list);
// The first series in list order with the id; null for id 0 on a listed
// series, and null after the Stop message "Card error: ..." when none has
// the id.
TimeSeries* xyFindTimeSeriesById(TimeSeriesList* list, int id);
// Copies every series of source into target (each copy at the target's
// head, so in reverse order) with ids *counter, *counter + 1, ...; each
// source series' `copy` names its copy. A null source does nothing.
void xyCopyTimeSeriesList(TimeSeriesList* source, TimeSeriesList* target, int* counter);
// Sets the plot range from the complete slots; with stepValues the y of the
// last slot is left out (series of one value per stress period).
TimeSeries* xyComputeTimeSeriesPlotRange(TimeSeries* series, int stepValues);
// After a reader added a series at the head: when a later series equals it
// (name, count, y display mode, every x and y), the head is deleted and
// that series returned; else the head. The list must not be empty.
TimeSeries* xyRemoveDuplicateTimeSeries(TimeSeriesList* list);

// While a reader adds many series to a list and removes the duplicates of
// each, the id and duplicate lookups go through an index of the list
// instead of walking it; the results are the same. The index follows the
// list's own operations until it is closed; nothing else may change the
// series of the list meanwhile. Opening twice keeps the first index.
bool xyOpenSeriesIndex(TimeSeriesList* list);
void xyCloseSeriesIndex(TimeSeriesList* list);

// ---- Slots (the editor's table) -----------------------------------------------------------

// A cell text of the editor's table, one per slot, as long as its text
// (a number of many digits or an hours:minutes text can pass 20
// characters).
using XyCellText = std::string;

int xyNextUsedSlot(int after, const TimeSeries* series);
int xyNextIncompleteSlot(int after, const TimeSeries* series);
int xyLastCompleteSlot(const TimeSeries* series);
void xyCompactTimeSeries(TimeSeries* series);
void xyFillTimeSeriesGaps(TimeSeries* series);
// Adds a point, growing the series (and the editor's text arrays, when
// given) by one slot when needed. Without append on a series that has no
// arrays yet the point is appended. False after the out-of-memory report,
// with the series as it was.
bool xyInsertTimeSeriesPoint(TimeSeries* series, double x, double y, int append, std::vector<XyCellText>* xTexts,
                             std::vector<XyCellText>* yTexts);
// The first local minimum of |x - x[i]| from slot 0; -1 when no slot is
// nearer than 1e37.
int xyFindNearestSlot(const TimeSeries* series, double x);
// Stores y at the nearest slot; nothing when there is none.
void xySetValueNearTime(TimeSeries* series, double x, double y);
void xyGenerateTimeSeriesValues(TimeSeries* series, int doX, int doY);

// ---- Times --------------------------------------------------------------------------------

// Whole hours and minutes of a count of minutes (hundredths of an hour
// rounded up); returns 1.
int xyMinutesToHoursMinutes(double minutes, int* hours, int* minutesOut);
double xyHoursMinutesToMinutes(int hours, int minutes);

// ---- Cards --------------------------------------------------------------------------------

// Writes the series as one XY1 (cardType 1), XY2 (2) or XY3 (3, the y
// values only) card with the current decimal places. 1, or 0 for a null file or a failed write.
int xyWriteTimeSeries(std::FILE* file, const TimeSeries* series, int cardType);
// Gives a number text its decimal point in place (".000" before the
// exponent or at the end); the buffer needs room for five more characters.
void xyForceDecimalPoint(char* text);
// The generation fields a card reader derives from the points: begin,
// increment (1.0 with fewer than two points) and growth.
void xyDeriveGeneration(const double* values, int count, double* begin, double* increment, double* growth);

// Owners that write series as embedded cards and refer to them by card
// number. Writing: every list of the owner is copied into one card list,
// the series the attributes use are marked and only those are written,
// numbered from 1 in card-list order.
struct XySeriesCards {
    TimeSeriesList* cards = nullptr;
    std::vector<TimeSeriesList*> sources;  // whose series name their copies
};
// Copies the lists (null ones skipped); false after the out-of-memory
// report.
bool xyBeginSeriesCards(XySeriesCards* cards, TimeSeriesList* const* lists, int listCount);
// Marks a series of the owner's lists as referred to (null: nothing).
void xyMarkSeriesCard(XySeriesCards* cards, const TimeSeries* series);
// Numbers the marked copies and writes each as an XY1 card; 0 when a
// write failed.
int xyWriteSeriesCards(XySeriesCards* cards, std::FILE* file);
// The card number an attribute writes for its series: 0 for none.
int xySeriesCardNumber(const TimeSeries* series);
void xyEndSeriesCards(XySeriesCards* cards);

// Reading: the embedded cards go into a card list (kind 1, 500 points); a
// reference number resolves to a copy in the owner's list, shared with an
// equal series already there. 0 resolves to none without a message; a
// missing number shows the card error and gives none.
TimeSeries* xyResolveSeriesCard(TimeSeriesList* cards, int number, TimeSeriesList* owner);

// ---- Values -------------------------------------------------------------------------------

// The value at x = t: linear between points, constant beyond the ends.
double xyGetValueAtTime(const TimeSeries* series, double t);
// The mean over [a, b] of the series extended by its end values.
double xyGetMeanValueOverInterval(const TimeSeries* series, double a, double b);
// A new series in list blending p and q with q's weight (clamped to
// 0..1), named "Interp--..."; null after the out-of-memory report.
TimeSeries* xyInterpolateTimeseries(const TimeSeries* p, const TimeSeries* q, TimeSeriesList* list, double weight);
