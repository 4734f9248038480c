// Series records and lists: creation, copies, deletion, sorting, look-up by
// id, duplicates, the plot range, and the index that keeps the look-ups of
// a reader cheap.
#include "data/series/xy/xy_series.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/heap.h"
#include "data/series/xy/xy_index.h"
#include "foundation/messages.h"

// One counter serves all lists. xyAddTimeSeries uses up a number too, although it then sets the
// caller's id.
std::int32_t xyNextSeriesId = 0;
std::int32_t xyXDecimalPlaces = 3;
std::int32_t xyYDecimalPlaces = 5;
BYTE xyValuesOnly = 0;
BYTE xyTimeAsHoursMinutes = 0;

namespace {

// Cuts the name to 255 characters; null gives an empty name.
void copyName(char (&to)[256], const char* from) {
    std::snprintf(to, sizeof to, "%s", from ? from : "");
}

void freeArrays(TimeSeries* s) {
    std::free(s->x);
    std::free(s->y);
    s->x = s->y = nullptr;
}

// Unlinks a series from its list without freeing it.
void unlink(TimeSeries* s, TimeSeriesList* list) {
    // A series without a predecessor moves the head only if it really is the head.
    if (s->prev)
        s->prev->next = s->next;
    else if (list->head == s)
        list->head = s->next;
    if (s->next) s->next->prev = s->prev;
    s->prev = s->next = nullptr;
    // The current series must not be left pointing at a record that is about to be freed.
    if (list->current == s) list->current = nullptr;
    list->count--;
}

// Takes a series that failed half-way out of its list again.
void discard(TimeSeries* s, TimeSeriesList* list) {
    // The index goes first: it holds the series' address, which is invalid once the record is
    // freed.
    xyiIndexForget(list, s);
    unlink(s, list);
    freeArrays(s);
    std::free(s);
}

// Marks the unused slots up to the capacity. xyComputeTimeSeriesPlotRange scans the whole
// capacity, so an unfilled slot would otherwise enter the range as garbage.
void fillNoData(TimeSeries* s, int from) {
    for (int i = from; i < s->capacity; ++i) s->x[i] = s->y[i] = XY_NO_DATA;
}

// Compares name, count, y display setting and the exact point values; id, repeat and the
// generation fields do not count. contentsKey has to be built from the same fields, or equal
// series would land under different keys.
bool sameContents(const TimeSeries* a, const TimeSeries* b) {
    if (std::strcmp(a->name, b->name) != 0 || a->count != b->count || a->yDeltaDisplay != b->yDeltaDisplay)
        return false;
    for (int i = 0; i < a->count; ++i)
        if (a->x[i] != b->x[i] || a->y[i] != b->y[i]) return false;
    return true;
}

}  // namespace

// ---- The index ------------------------------------------------------------------------------

struct XySeriesIndex {
    // Keeps the id and contents key under which the series was filed, so it can be found in its
    // buckets after the series itself has changed.
    struct Entry {
        long long order;  // larger stands nearer the head
        std::int32_t id;  // as indexed
        std::uint64_t contents;
    };
    std::unordered_map<const TimeSeries*, Entry> entries;
    // Ids need not be unique in a list, so each id has a vector of series; nearestHead picks among
    // them.
    std::unordered_map<std::int32_t, std::vector<TimeSeries*>> byId;
    std::unordered_map<std::uint64_t, std::vector<TimeSeries*>> byContents;
    // The largest order given out so far; the next series put at the head gets top + 1.
    long long top = 0;
};

namespace {

// Folds one value into the running hash. The result depends on the sequence, so the same numbers
// in another order generally give another key.
std::uint64_t mix(std::uint64_t h, std::uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h;
}

std::uint64_t doubleKey(double v) {
    if (v == 0.0) v = 0.0;  // -0 equals +0
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
}

// Equal series (sameContents) get equal keys.
std::uint64_t contentsKey(const TimeSeries* s) {
    // Different series can still share a key, which is why nearestHead checks the real contents
    // before calling two series equal.
    std::uint64_t h = 1469598103934665603ull;
    for (const char* c = s->name; *c; ++c) h = mix(h, static_cast<unsigned char>(*c));
    h = mix(h, static_cast<std::uint32_t>(s->count));
    h = mix(h, static_cast<std::uint32_t>(s->yDeltaDisplay));
    for (int i = 0; i < s->count; ++i) {
        h = mix(h, doubleKey(s->x[i]));
        h = mix(h, doubleKey(s->y[i]));
    }
    return h;
}

void erase(std::vector<TimeSeries*>& v, const TimeSeries* s) {
    auto it = std::find(v.begin(), v.end(), s);
    if (it != v.end()) v.erase(it);
}

// The series must not be indexed yet, or it would stand twice in its buckets; callers remove it or
// clear the index first.
void addEntry(XySeriesIndex* index, TimeSeries* s, long long order) {
    const std::uint64_t key = contentsKey(s);
    index->entries[s] = XySeriesIndex::Entry{order, s->id, key};
    index->byId[s->id].push_back(s);
    index->byContents[key].push_back(s);
}

void removeEntry(XySeriesIndex* index, const TimeSeries* s) {
    auto it = index->entries.find(s);
    if (it == index->entries.end()) return;
    // Uses the id stored in the entry, not the series' present one. A series filed under id 7 and
    // since changed to 3 is still in bucket 7.
    auto ids = index->byId.find(it->second.id);
    if (ids != index->byId.end()) {
        erase(ids->second, s);
        // Emptied buckets are dropped, so the maps do not grow with ids and contents no longer in
        // use.
        if (ids->second.empty()) index->byId.erase(ids);
    }
    auto same = index->byContents.find(it->second.contents);
    if (same != index->byContents.end()) {
        erase(same->second, s);
        if (same->second.empty()) index->byContents.erase(same);
    }
    index->entries.erase(it);
}

// Numbers the series from the head down: the head largest.
void rebuild(TimeSeriesList* list) {
    XySeriesIndex* index = list->index;
    index->entries.clear();
    index->byId.clear();
    index->byContents.clear();
    index->top = 0;
    // Three series get 0, -1 and -2 from the head down. With top at 0, the next one added gets 1
    // and so ranks ahead of them all.
    long long order = 0;
    for (TimeSeries* s = list->head; s; s = s->next) addEntry(index, s, order--);
}

// The candidate nearest the head, skipping `except`.
TimeSeries* nearestHead(const XySeriesIndex* index, const std::vector<TimeSeries*>& candidates,
                        const TimeSeries* except, const TimeSeries* equalTo) {
    // Gives the same answer as a walk from the head, whatever the order inside the bucket. With
    // equalTo set, candidates that merely share its key are passed over.
    TimeSeries* best = nullptr;
    long long bestOrder = 0;
    for (TimeSeries* s : candidates) {
        if (s == except) continue;
        if (equalTo && !sameContents(s, equalTo)) continue;
        const long long order = index->entries.at(s).order;
        if (!best || order > bestOrder) best = s, bestOrder = order;
    }
    return best;
}

}  // namespace

void xyiIndexAdd(TimeSeriesList* list, TimeSeries* series) {
    if (!list || !list->index) return;
    removeEntry(list->index, series);
    addEntry(list->index, series, ++list->index->top);
}

// Files the series again under its present id and contents but keeps its order, since its place in
// the list has not changed. A series that is not indexed is ignored.
void xyiIndexRefresh(TimeSeriesList* list, TimeSeries* series) {
    if (!list || !list->index) return;
    auto it = list->index->entries.find(series);
    if (it == list->index->entries.end()) return;
    const long long order = it->second.order;
    removeEntry(list->index, series);
    addEntry(list->index, series, order);
}

void xyiIndexForget(TimeSeriesList* list, const TimeSeries* series) {
    if (list && list->index) removeEntry(list->index, series);
}

// Builds the index from the series already listed; a list that has one keeps it. While it is open,
// code that changes a listed series' id or contents has to call xyiIndexRefresh, or look-ups will
// use the old values.
bool xyOpenSeriesIndex(TimeSeriesList* list) {
    if (!list) return false;
    if (list->index) return true;
    list->index = new (std::nothrow) XySeriesIndex;
    if (!list->index) return false;
    rebuild(list);
    return true;
}

void xyCloseSeriesIndex(TimeSeriesList* list) {
    if (!list) return;
    delete list->index;
    list->index = nullptr;
}

// ---- Lists and records ----------------------------------------------------------------------

TimeSeriesList* xyNewTimeSeriesList(int kind, int pointCount) {
    TimeSeriesList* list = static_cast<TimeSeriesList*>(utCalloc(1, sizeof(TimeSeriesList)));
    if (!list) {
        gnOutOfMemory("xyNewTimeSeriesList");
        return nullptr;
    }
    list->kind = kind;
    list->pointCount = pointCount;
    return list;
}

void xyFreeTimeSeriesList(TimeSeriesList*& list) {
    if (!list) return;
    // Closed first, so the deletions that follow need not update an index about to disappear.
    xyCloseSeriesIndex(list);
    xyDeleteAllTimeSeries(list);
    std::free(list);
    list = nullptr;
}

// Puts the new series at the head, so a list runs from newest to oldest until it is sorted. The
// list must not be null. The record starts zeroed, with no arrays and a capacity of 0.
TimeSeries* xyNewTimeSeries(TimeSeriesList* list) {
    TimeSeries* s = static_cast<TimeSeries*>(utCalloc(1, sizeof(TimeSeries)));
    if (!s) {
        gnOutOfMemory("xyNewTimeSeries");
        return nullptr;
    }
    s->id = xyNextSeriesId++;
    std::snprintf(s->name, sizeof s->name, "new series %d", s->id);
    s->xMin = s->yMin = 0.0;
    s->xMax = s->yMax = 1.0;
    s->xDecimals = s->yDecimals = 4;
    s->xIncrement = s->yIncrement = 1.0;
    s->next = list->head;
    if (list->head) list->head->prev = s;
    list->head = s;
    list->count++;
    xyiIndexAdd(list, s);
    return s;
}

// Copies the points, so the caller keeps its own arrays; with a count of 0 they are not touched. A
// negative count is treated as 0. Returns null when memory runs out, with the list as it was.
TimeSeries* xyAddTimeSeries(TimeSeriesList* list, const double* x, const double* y, int count, const char* name,
                            int xDeltaDisplay, double xBegin, double xIncrement, double xGrowth, int yDeltaDisplay,
                            double yBegin, double yIncrement, double yGrowth, int repeat, double cycleStart, int id,
                            int xDecimals, int yDecimals) {
    if (count < 0) count = 0;
    TimeSeries* s = xyNewTimeSeries(list);
    if (!s) return nullptr;
    // At least 12 slots are allocated: 3 points give a capacity of 12, with slots 3 to 11 set to
    // no data.
    s->capacity = count > 12 ? count : 12;
    const std::size_t bytes = sizeof(double) * static_cast<std::size_t>(s->capacity);
    s->x = static_cast<double*>(utMalloc(bytes));
    if (s->x) s->y = static_cast<double*>(utMalloc(bytes));
    if (!s->x || !s->y) {
        // A series without its arrays would be read by every later
        // operation of the list: it goes again.
        gnOutOfMemory("xyAddTimeSeries ");
        discard(s, list);
        return nullptr;
    }
    if (count > 0) {
        std::memcpy(s->x, x, sizeof(double) * count);
        std::memcpy(s->y, y, sizeof(double) * count);
    }
    s->count = count;
    copyName(s->name, name);
    s->xDeltaDisplay = xDeltaDisplay;
    s->xBegin = xBegin;
    s->xIncrement = xIncrement;
    s->xGrowth = xGrowth;
    s->yDeltaDisplay = yDeltaDisplay;
    s->yBegin = yBegin;
    s->yIncrement = yIncrement;
    s->yGrowth = yGrowth;
    s->repeat = static_cast<BYTE>(repeat);
    s->cycleStart = cycleStart;
    s->id = id;
    s->xDecimals = xDecimals;
    s->yDecimals = yDecimals;
    fillNoData(s, count);
    // Has to follow fillNoData, because the range is taken over every allocated slot.
    xyComputeTimeSeriesPlotRange(s, 0);
    // xyNewTimeSeries indexed the series under its provisional id and without points; only now are
    // the final values in place.
    xyiIndexRefresh(list, s);
    return s;
}

// Makes an independent copy at the head of the list, which may be the source's own list. The
// source's id is carried over in place of the fresh one.
TimeSeries* xyDuplicateTimeSeries(const TimeSeries* series, TimeSeriesList* list) {
    if (!series || !list) return nullptr;
    TimeSeries* s = xyNewTimeSeries(list);
    if (!s) return nullptr;
    // The assignment of the whole record overwrites the links, so they are saved and put back to
    // keep the new series in its place.
    TimeSeries* prev = s->prev;
    TimeSeries* next = s->next;
    *s = *series;
    s->prev = prev;
    s->next = next;
    s->copy = nullptr;
    // Until they are replaced, the pointers are the source's arrays; clearing them keeps discard
    // from freeing those if an allocation fails.
    s->x = s->y = nullptr;
    // The whole capacity is copied, not just count points, so the no-data slots at the end come
    // along.
    const int capacity = series->capacity > 0 ? series->capacity : 0;
    if (capacity > 0) {
        const std::size_t bytes = sizeof(double) * static_cast<std::size_t>(capacity);
        s->x = static_cast<double*>(utMalloc(bytes));
        if (s->x) s->y = static_cast<double*>(utMalloc(bytes));
        if (!s->x || !s->y) {
            gnOutOfMemory("xyDuplicateTimeSeries");
            discard(s, list);
            return nullptr;
        }
        std::memcpy(s->x, series->x, bytes);
        std::memcpy(s->y, series->y, bytes);
    }
    copyName(s->name, (std::string("copy of ") + series->name).c_str());
    xyiIndexRefresh(list, s);
    return s;
}

// Returns the list's head, not the neighbour of the deleted series, and sets the caller's pointer
// to null. With a null series nothing is deleted.
TimeSeries* xyDeleteTimeSeries(TimeSeries*& series, TimeSeriesList* list) {
    if (!list) return nullptr;
    if (!series) return list->head;
    xyiIndexForget(list, series);
    unlink(series, list);
    freeArrays(series);
    std::free(series);
    series = nullptr;
    return list->head;
}

void xyDeleteAllTimeSeries(TimeSeriesList* list) {
    if (!list) return;
    while (TimeSeries* s = list->head) xyDeleteTimeSeries(s, list);
    list->current = nullptr;
}

void xyDeleteMarkedTimeSeries(TimeSeriesList* list) {
    if (!list) return;
    TimeSeries* s = list->head;
    while (s) {
        // Read before the deletion, which frees the record holding it.
        TimeSeries* next = s->next;
        if (s->deleteMark) xyDeleteTimeSeries(s, list);
        s = next;
    }
}

// Relinks the existing records, so pointers to them stay valid, and renumbers their ids from 0 in
// the new order. References by the old ids no longer match. Names compare byte by byte, so
// capitals come before small letters.
void xySortTimeSeriesList(TimeSeriesList* list) {
    if (!list || !list->head) return;
    // The walk moves records rather than values; with equal names it keeps
    // the earlier of two in front, which a stable sort by name gives alike.
    std::vector<TimeSeries*> order;
    order.reserve(static_cast<std::size_t>(list->count > 0 ? list->count : 0));
    for (TimeSeries* s = list->head; s; s = s->next) order.push_back(s);
    std::stable_sort(order.begin(), order.end(),
                     [](const TimeSeries* a, const TimeSeries* b) { return std::strcmp(a->name, b->name) < 0; });
    TimeSeries* prev = nullptr;
    for (std::size_t i = 0; i < order.size(); ++i) {
        TimeSeries* s = order[i];
        s->prev = prev;
        s->next = i + 1 < order.size() ? order[i + 1] : nullptr;
        s->id = static_cast<std::int32_t>(i);
        prev = s;
    }
    list->head = order.front();
    list->count = static_cast<std::int32_t>(order.size());
    // Both the positions and the ids have changed, so the index is built afresh instead of being
    // refreshed series by series.
    if (list->index) rebuild(list);
}

// Returns the match nearest the head, with or without an index. In a list that has series, id 0
// means none and gives null silently; any other failed look-up, and any look-up in an empty or
// null list, shows the message.
TimeSeries* xyFindTimeSeriesById(TimeSeriesList* list, int id) {
    if (list && list->head) {
        if (id == 0) return nullptr;
        if (list->index) {
            auto it = list->index->byId.find(id);
            if (it != list->index->byId.end()) {
                if (TimeSeries* s = nearestHead(list->index, it->second, nullptr, nullptr)) return s;
            }
        } else {
            for (TimeSeries* s = list->head; s; s = s->next)
                if (s->id == id) return s;
        }
    }
    gnMessage(mkStop, gnFormatText("Card error: timeseries with index %d does not exist.", id).c_str());
    return nullptr;
}

// Each copy is put at the target's head, so the order is reversed: A, B, C with a counter of 0
// become C, B, A with ids 2, 1, 0. The counter runs on across calls and also advances for a copy
// that failed, whose source then has a null copy pointer.
void xyCopyTimeSeriesList(TimeSeriesList* source, TimeSeriesList* target, int* counter) {
    if (!source || !target || !counter) return;
    for (TimeSeries* s = source->head; s; s = s->next) {
        s->copy = xyAddTimeSeries(target, s->x, s->y, s->count, s->name, s->xDeltaDisplay, s->xBegin, s->xIncrement,
                                  s->xGrowth, s->yDeltaDisplay, s->yBegin, s->yIncrement, s->yGrowth, s->repeat,
                                  s->cycleStart, *counter, s->xDecimals, s->yDecimals);
        ++*counter;
    }
}

TimeSeries* xyComputeTimeSeriesPlotRange(TimeSeries* s, int stepValues) {
    if (!s || !s->x || !s->y) return s;
    double xmin = 1e37, xmax = -1e37, ymin = 1e37, ymax = -1e37;
    int n = 0;
    for (int i = 0; i < s->capacity; ++i) {
        // A point counts only if both its coordinates are valid, so a missing y also keeps its x
        // out of the range.
        if (!xyIsValid(s->x[i]) || !xyIsValid(s->y[i])) continue;
        ++n;
        xmin = std::min(xmin, s->x[i]);
        xmax = std::max(xmax, s->x[i]);
        if (stepValues && i == s->capacity - 1) continue;
        ymin = std::min(ymin, s->y[i]);
        ymax = std::max(ymax, s->y[i]);
    }
    // Leaves a tenth of the extent free at either side: x from 0 to 10 gives -1 to 11. A nearly
    // flat extent counts as 1, so a constant y of 5 gives 4.9 to 5.1. Without a valid point the
    // previous range stays.
    if (n > 1) {
        double dx = xmax - xmin, dy = ymax - ymin;
        if (std::fabs(dx) < 0.0001) dx = 1.0;
        if (std::fabs(dy) < 0.0001) dy = 1.0;
        s->xMin = xmin - 0.1 * dx, s->xMax = xmax + 0.1 * dx;
        s->yMin = ymin - 0.1 * dy, s->yMax = ymax + 0.1 * dy;
    } else if (n == 1) {
        // A single point has no extent, so the margin comes from its value: 20 gives 18 to 22, and
        // a value near zero gives -1 to 1.
        auto around = [](double v, double* lo, double* hi) {
            if (std::fabs(v) < 0.0001)
                *lo = -1.0, *hi = 1.0;
            else
                *lo = v - 0.1 * std::fabs(v), *hi = v + 0.1 * std::fabs(v);
        };
        around(xmin, &s->xMin, &s->xMax);
        around(ymin, &s->yMin, &s->yMax);
    }
    return s;
}

// Checks only the head against the others, so it belongs directly after an addition. The older
// series survives, which keeps existing pointers to it valid, and the caller must go on with the
// returned one, as the head may have been freed.
TimeSeries* xyRemoveDuplicateTimeSeries(TimeSeriesList* list) {
    if (!list || !list->head) return nullptr;
    TimeSeries* head = list->head;
    TimeSeries* equal = nullptr;
    if (list->index) {
        // Relies on the key stored for the head, which is current because xyAddTimeSeries
        // refreshes the index last.
        auto it = list->index->byContents.find(list->index->entries.at(head).contents);
        if (it != list->index->byContents.end()) equal = nearestHead(list->index, it->second, head, head);
    } else {
        for (TimeSeries* t = head->next; t && !equal; t = t->next)
            if (sameContents(head, t)) equal = t;
    }
    if (!equal) return head;
    xyDeleteTimeSeries(head, list);
    return equal;
}
