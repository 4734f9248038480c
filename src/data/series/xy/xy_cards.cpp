// XY1 and XY2 cards: the writer, the generation fields a reader derives,
// and the card numbers by which owners refer to the series they embed.
#include <algorithm>
#include <cstring>
#include <string>

#include "data/series/xy/xy_series.h"

namespace {

// A number converted with `digits` significant digits (and the given
// prefix), then given its decimal point; false when the conversion failed.
bool numberText(char (&text)[64], const char* prefix, double value, int digits) {
    // Five bytes are held back for the ".000" that xyForceDecimalPoint may insert, so text of 59
    // characters or more counts as a failure. The digits are significant digits: 12345.678 with 5
    // gives "12346", which then becomes "12346.000".
    const int n = std::snprintf(text, sizeof text - 5, "%s%.*g", prefix, std::clamp(digits, 0, 40), value);
    if (n < 0 || n >= static_cast<int>(sizeof text) - 5) return false;
    xyForceDecimalPoint(text);
    return true;
}

}  // namespace

// Works in place and needs room for four more characters. Text that already has a point is left as
// it is.
void xyForceDecimalPoint(char* text) {
    if (!text || std::strchr(text, '.')) return;
    char* e = std::strpbrk(text, "eE");
    if (!e) {
        std::strcat(text, ".000");
        return;
    }
    // The exponent moves up with its terminator to make room before it: "1e+03" becomes
    // "1.000e+03". memmove is needed because the two ranges overlap.
    const std::size_t tail = std::strlen(e);
    std::memmove(e + 4, e, tail + 1);
    std::memcpy(e, ".000", 4);
}

// Returns 1 on success and 0 on failure, and stops at the first value that cannot be written. The
// card shows id + 1, so an id of 0 is written as card 1.
int xyWriteTimeSeries(std::FILE* file, const TimeSeries* s, int cardType) {
    if (!file || !s) return 0;
    std::string name = s->name[0] ? s->name : "untitled";
    // Blanks in the name become underscores in the card only; the series keeps its own name.
    std::replace(name.begin(), name.end(), ' ', '_');
    int result = 1;
    if (cardType == 3) {
        // XY3 holds only the y values: the x come back from the series'
        // beginning, increment and percent change.
        if (std::fprintf(file, "XY3 %d %d %1.15e %1.15e %1.15e %d %d %d %1.15e \"%s\"\n", s->id + 1, s->count,
                         s->xBegin, s->xIncrement, s->xGrowth, s->xDeltaDisplay, s->yDeltaDisplay,
                         static_cast<int>(s->repeat), s->cycleStart, name.c_str()) < 0)
            return 0;
        for (int i = 0; i < s->count && result && s->y; ++i) {
            char y[64];
            if (!numberText(y, "", s->y[i], xyYDecimalPlaces) || std::fprintf(file, "%s\n", y) < 0) result = 0;
        }
        return result;
    }
    if (std::fprintf(file, "%s %d %d %d %d %d %1.15e \"%s\"\n", cardType == 2 ? "XY2" : "XY1", s->id + 1, s->count,
                     s->xDeltaDisplay, s->yDeltaDisplay, static_cast<int>(s->repeat), s->cycleStart, name.c_str()) < 0)
        result = 0;
    for (int i = 0; i < s->count && result && s->x && s->y; ++i) {
        char x[64], y[64];
        if (!numberText(x, "", s->x[i], xyXDecimalPlaces) || !numberText(y, " ", s->y[i], xyYDecimalPlaces) ||
            std::fprintf(file, "%s%s\n", x, y) < 0)
            result = 0;
    }
    return result;
}

// Looks at the first three values only. For 0, 2, 5 the increment is 2 and the growth (5 - 2 - 2)
// / 2 = 0.5. A zero increment gives growth 0 instead of a division by zero; with fewer than two
// values the increment is 1.
void xyDeriveGeneration(const double* v, int count, double* begin, double* increment, double* growth) {
    *begin = count >= 1 ? v[0] : 0.0;
    *increment = count >= 2 ? v[1] - v[0] : 1.0;
    *growth = count > 2 && *increment != 0.0 ? (v[2] - v[1] - *increment) / *increment : 0.0;
}

// ---- Card numbers of embedded series --------------------------------------------------------

bool xyBeginSeriesCards(XySeriesCards* cards, TimeSeriesList* const* lists, int listCount) {
    // Drops whatever an earlier use of the record left, so no series still points at an old copy.
    xyEndSeriesCards(cards);
    cards->cards = xyNewTimeSeriesList(1, 500);
    if (!cards->cards) return false;
    int counter = 0;
    bool complete = true;
    for (int i = 0; i < listCount; ++i) {
        if (!lists[i]) continue;
        // Noted before the copying, so that xyEndSeriesCards clears the copy pointers even when
        // some copies failed.
        cards->sources.push_back(lists[i]);
        xyCopyTimeSeriesList(lists[i], cards->cards, &counter);
        for (TimeSeries* s = lists[i]->head; s; s = s->next)
            if (!s->copy) complete = false;
    }
    // The ids given by the copying are discarded: from here -1 means not wanted, and
    // xyMarkSeriesCard sets 1 for wanted.
    for (TimeSeries* c = cards->cards->head; c; c = c->next) c->id = -1;
    return complete;
}

void xyMarkSeriesCard(XySeriesCards* cards, const TimeSeries* series) {
    if (cards && cards->cards && series && series->copy) series->copy->id = 1;
}

// Numbers the marked copies from 0 in card list order. With the first and third of three marked,
// their ids become 0 and 1 (cards 1 and 2) and the second stays -1. The numbers replace the marks,
// so this runs once after the marking. A failed card makes the result 0, but the later ones are
// still tried.
int xyWriteSeriesCards(XySeriesCards* cards, std::FILE* file) {
    if (!cards || !cards->cards) return 0;
    int result = 1;
    int n = 0;
    for (TimeSeries* c = cards->cards->head; c; c = c->next) {
        if (c->id != 1) continue;
        c->id = n++;
        if (!xyWriteTimeSeries(file, c, 1)) result = 0;
    }
    return result;
}

// Meaningful only between xyWriteSeriesCards and xyEndSeriesCards: before the writing the id is
// still a mark, afterwards the copy is gone. 0 stands for no card, which xyResolveSeriesCard reads
// back as no series.
int xySeriesCardNumber(const TimeSeries* series) {
    if (!series || !series->copy || series->copy->id < 0) return 0;
    return series->copy->id + 1;
}

// Walks the source lists, so they must still exist at this point. Calling it again does nothing
// more, as the sources are cleared and the card list pointer is null.
void xyEndSeriesCards(XySeriesCards* cards) {
    if (!cards) return;
    // The copies go with the card list: no series may keep naming one.
    for (TimeSeriesList* list : cards->sources)
        for (TimeSeries* s = list->head; s; s = s->next) s->copy = nullptr;
    cards->sources.clear();
    xyFreeTimeSeriesList(cards->cards);
}

// Gives the owner its own copy of the card's series. The copy goes to the head of the owner's
// list, where xyRemoveDuplicateTimeSeries compares it with the rest, so the result may be an equal
// series the owner already had.
TimeSeries* xyResolveSeriesCard(TimeSeriesList* cards, int number, TimeSeriesList* owner) {
    if (number == 0 || !owner) return nullptr;
    const TimeSeries* s = xyFindTimeSeriesById(cards, number);
    if (!s) return nullptr;
    if (!xyAddTimeSeries(owner, s->x, s->y, s->count, s->name, s->xDeltaDisplay, s->xBegin, s->xIncrement, s->xGrowth,
                         s->yDeltaDisplay, s->yBegin, s->yIncrement, s->yGrowth, s->repeat, s->cycleStart, s->id,
                         s->xDecimals, s->yDecimals))
        return nullptr;
    return xyRemoveDuplicateTimeSeries(owner);
}
