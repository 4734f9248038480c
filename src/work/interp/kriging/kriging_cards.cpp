// The kriging card block of interpolation scripts and the kriging sections
// of the settings file.
#include <algorithm>
#include <cctype>
#include <new>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "foundation/settings_file.h"
#include "data/datasets/dataset.h"
#include "data/files/card_file.h"
#include "data/interp/kriging/kriging.h"
#include "foundation/messages.h"

namespace {

// Section names shared by ikReadKrigingSettings and ikWriteKrigingSettings. Both must use the same
// text, since a key that isn't found on reading silently takes its default.
const char* const kOptions = "Kriging Options";
const char* const kPlot = "Variogram Plot Options";

// Reals are written with 17 significant digits so that they read back equal.
void real(std::FILE* f, const char* card, double v) { std::fprintf(f, "%s %.17g\n", card, v); }

// The swap is lossy: a quote comes back as an apostrophe, so 6" sand is stored and reread as 6'
// sand. The name in memory is untouched because only the copy is edited.
void writeName(std::FILE* f, const char* card, const char* name) {
    // A quote would end the name early when read back.
    std::string text(name);
    for (char& c : text)
        if (c == '"') c = '\'';
    std::fprintf(f, "%s \"%s\"\n", card, text.c_str());
}

// The writer uses this to leave out steps with nothing to say, and the reader to turn an empty
// time group into a null model.
bool hasRecords(const KrigingData* d) { return d && (d->samplevariograms || d->nestedStructures); }

// The records by id: the reader numbers them in file order, so the ids,
// and with them the nugget structure, come back as they were. In a list the
// editor has sorted this is the list's own order.
template <typename Record>
std::vector<const Record*> byId(const Record* head) {
    std::vector<const Record*> list;
    for (const Record* r = head; r; r = r->next) list.push_back(r);
    // A stable sort keeps records that share an id in list order, so repeated writes give the same
    // file.
    std::stable_sort(list.begin(), list.end(), [](const Record* a, const Record* b) { return a->id < b->id; });
    return list;
}

// Writes one step's model as BE..EE groups followed by BM..EM groups. AA and DA occur in both
// kinds; the reader assigns them by the group that is open, so the opening and closing cards must
// stay around them.
void writeModel(std::FILE* f, const KrigingData* d) {
    for (const SampleVariogram* v : byId(d->samplevariograms)) {
        std::fprintf(f, "BE\n");
        writeName(f, "EN", v->name);
        std::fprintf(f, "VT %d\n", v->type);
        // If either array is null the count becomes 0, so PT never promises rows that don't
        // follow.
        const int count = v->values && v->distances ? v->count : 0;
        std::fprintf(f, "PT %d\n", count);
        // Value first, distance second: readVariograms takes the two numbers in this order.
        for (int i = 0; i < count; ++i) std::fprintf(f, "%.17g %.17g\n", v->values[i], v->distances[i]);
        real(f, "AA", v->azimuth);
        real(f, "AT", v->azimuthTolerance);
        real(f, "AB", v->azimuthBandwidth);
        real(f, "DA", v->dip);
        real(f, "DT", v->dipTolerance);
        real(f, "DB", v->dipBandwidth);
        std::fprintf(f, "NL %d\n", v->lagCount);
        real(f, "LS", v->lagSeparation);
        real(f, "LT", v->lagTolerance);
        std::fprintf(f, "EE\n");
    }
    for (const NestedStructure* s : byId(d->nestedStructures)) {
        std::fprintf(f, "BM\n");
        writeName(f, "MN", s->name);
        std::fprintf(f, "MT %d\n", s->modelType);
        real(f, "AA", s->azimuth);
        real(f, "DA", s->dip);
        real(f, "PA", s->plunge);
        real(f, "NG", s->nugget);
        real(f, "CT", s->contribution);
        real(f, "RG", s->range);
        real(f, "A1", s->anisotropy1);
        real(f, "A2", s->anisotropy2);
        std::fprintf(f, "EM\n");
    }
}

}  // namespace

// Writes the block that ikReadKrigingCards reads back. The axis cards must come last, because the
// reader stops at GY in 2D and at GZ in 3D; a card after them would be left unread. The same is2D
// is needed on both sides. KT is not among the cards that reader knows: it gets the type as an
// argument.
void ikWriteKrigingCards(std::FILE* f, bool allSteps, DataSet* dataSet, bool is2D) {
    const KrigingSettings& k = krigingSettings;
    std::fprintf(f, "KT %d\n", k.krigingType);
    if (k.krigingType == 1) {
        // Positions in driftTerms of the terms without z: x, y, xx, yy, xy, as driftTerm numbers
        // them. In 2D with only x and xy switched on, the card is "DR 1 0 0 0 1". The reader holds
        // the same table, and the two must change together.
        static const int k2D[] = {0, 1, 3, 4, 6};
        const int count = is2D ? 5 : 9;
        std::fprintf(f, "DR");
        for (int i = 0; i < count; ++i) std::fprintf(f, " %d", k.driftTerms[is2D ? k2D[i] : i] ? 1 : 0);
        std::fprintf(f, "\n");
    } else {
        // BV and EV are written even when no step has a model; the reader then finds an empty
        // block and changes no step.
        std::fprintf(f, "BV\n");
        for (DataSetTimeStep* step = dataSet ? dataSet->timeSteps : nullptr; step; step = step->next) {
            // Without allSteps only the active time step is written.
            if (!allSteps && step != dataSet->activeTimeStep) continue;
            if (!hasRecords(step->variograms)) continue;
            // The full precision lets stepAtTime find the step by exact comparison.
            real(f, "TM", step->time);
            writeModel(f, step->variograms);
        }
        std::fprintf(f, "EV\n");
    }
    std::fprintf(f, "CO %d", k.useCutoff ? 1 : 0);
    // The limits follow only a flag of 1, which is also the only case in which the reader asks for
    // them.
    if (k.useCutoff) std::fprintf(f, " %.17g %.17g", k.cutoffMin, k.cutoffMax);
    std::fprintf(f, "\n");
    std::fprintf(f, "CV %d\n", k.outputMode);
    real(f, "DI", k.defaultValue);
    std::fprintf(f, "SA %.17g %.17g %.17g\n", k.searchAzimuth, k.searchDip, k.searchPlunge);
    std::fprintf(f, "AF %.17g %.17g\n", k.searchAnisotropy1, k.searchAnisotropy2);
    // The maximum comes before the minimum, and the reader relies on that order.
    std::fprintf(f, "NP %d %d\n", k.maxPoints, k.minPoints);
    std::fprintf(f, "OP %d\n", k.maxPerOctant);
    real(f, "SR", k.searchRadius);
    static const char* const kAxes[] = {"GX", "GY", "GZ"};
    for (int a = 0; a < (is2D ? 2 : 3); ++a) {
        const KrigingSearchAxis& g = k.searchGrid[a];
        std::fprintf(f, "%s %d %d %.17g %.17g\n", kAxes[a], g.discretisation, g.blockCount, g.origin, g.blockSize);
    }
}

// Returns the card's 1-based place in kCards, or 40 for an unknown word, and leaves the cursor
// just behind the word so that the token readers continue with the operands. For "  TM 2.5" it
// returns 2 with the cursor before " 2.5". For an unknown or blank line the cursor isn't moved.
int ikiKrigingCardCode(DaLine& line) {
    // The order is a contract: the case numbers in readVariograms and ikReadKrigingCards are
    // places in this table. A card inserted in the middle shifts all later codes; one added at the
    // end also needs the loop limit of 39 and the code 40 raised.
    static const char* const kCards[] = {"bv", "tm", "be", "en", "vt", "pt", "aa", "at", "ab", "da", "dt", "db", "nl",
                                         "ls", "lt", "ee", "bm", "mn", "mt", "pa", "ng", "ct", "rg", "a1", "a2", "em",
                                         "ev", "dr", "co", "cv", "di", "sa", "af", "np", "op", "sr", "gx", "gy", "gz"};
    const char* p = line.text();
    while (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n') ++p;
    const char* end = p;
    while (*end && *end != ' ' && *end != '\t' && *end != '\r' && *end != '\n') ++end;
    std::string word(p, end);
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // a plain char can hold for non-ASCII bytes.
    for (char& c : word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (int code = 0; code < 39; ++code) {
        if (word == kCards[code]) {
            line.cursor = end;
            return code + 1;
        }
    }
    return 40;
}

namespace {

// The step of the card's time: the same time, or for files written with six
// decimals the same six-decimal text.
DataSetTimeStep* stepAtTime(DataSet* data, double time) {
    // All steps are tried for an exact match before any text comparison, so an earlier step that
    // merely prints alike can't win over the exact one.
    for (DataSetTimeStep* s = data ? data->timeSteps : nullptr; s; s = s->next)
        if (s->time == time) return s;
    char wanted[64];
    // A step at 1/3 doesn't equal a card's 0.333333, but both print as "0.333333" and so match. If
    // several steps print alike, the first in the list is taken.
    std::snprintf(wanted, sizeof wanted, "%f", time);
    for (DataSetTimeStep* s = data ? data->timeSteps : nullptr; s; s = s->next) {
        char text[64];
        std::snprintf(text, sizeof text, "%f", s->time);
        if (std::strcmp(text, wanted) == 0) return s;
    }
    return nullptr;
}

// Only ever clears ok, and leaves the name as it was when the card has no token.
void takeName(DaLine& line, char* name, std::size_t size, bool* ok) {
    std::string word;
    if (!daGetToken(line, word)) {
        *ok = false;
        return;
    }
    // Longer names keep their first 254 characters.
    std::snprintf(name, std::min<std::size_t>(size, 255), "%s", word.c_str());
}

// While it is in the pending list, the entry owns its data. Ownership passes to the step at the
// end of ikReadKrigingCards; until then a failure must free it through dropPending.
struct PendingModel {
    DataSetTimeStep* step;
    KrigingData* data;  // null: the step ends with no model
};

// Reads the variogram block up to EV into pending models; false on a bad
// card, a failed read or the end of the file.
bool readVariograms(std::FILE* file, DataSet* dataSet, int* lineCount, DaLine& line,
                    std::vector<PendingModel>& pending) {
    // The parser's state. A non-null data means a TM group is open; a null step beside it means
    // the time matched no step. At most one of variogram and structure is set, and it points into
    // data, so it must be cleared whenever data is handed on or freed.
    KrigingData* data = nullptr;
    DataSetTimeStep* step = nullptr;
    SampleVariogram* variogram = nullptr;
    NestedStructure* structure = nullptr;
    // Ends the open time group. With a step, the model moves to pending, as null if it holds no
    // records, which later removes the step's old model. Without a step, the model is discarded.
    auto close = [&]() {
        if (step) {
            if (!hasRecords(data)) {
                ikFreeKrigingData(data);
                data = nullptr;
            }
            pending.push_back({step, data});
        } else {
            ikFreeKrigingData(data);
        }
        data = nullptr;
        step = nullptr;
        variogram = nullptr;
        structure = nullptr;
    };
    // Frees only the group still open; the finished ones are in pending and are dropped by the
    // caller.
    auto fail = [&]() {
        ikFreeKrigingData(data);
        return false;
    };
    for (;;) {
        if (!daReadLine(line, file)) return fail();
        ++*lineCount;
        const int code = ikiKrigingCardCode(line);
        // A time group has no end card of its own, so EV, like the next TM, has to close the last
        // one.
        if (code == 27) {
            close();
            return true;
        }
        if (code == 2) {
            close();
            double time = 0.0;
            if (!daGetDoubleToken(line, &time)) return fail();
            step = stepAtTime(dataSet, time);
            // The cards of a time that names no step are read and dropped.
            data = ikNewKrigingDataType();
            // A plain return is enough here: close() has already given up the previous group and
            // nothing new is held.
            if (!data) return false;
            continue;
        }
        // Cards outside a time's group have nowhere to go.
        if (!data) continue;
        bool ok = true;
        double v = 0.0;
        int n = 0;
        switch (code) {
        case 3:
            // Opening a variogram clears the structure and the reverse at BM, so a following AA or
            // DA has one possible target even if the EE or EM was left out.
            variogram = ikNewSamplevariogram(data);
            if (!variogram) return fail();
            structure = nullptr;
            break;
        case 17:
            structure = ikNewNestedStructure(data);
            if (!structure) return fail();
            variogram = nullptr;
            break;
        case 16: variogram = nullptr; break;
        case 26: structure = nullptr; break;
        case 4:
            if (variogram) takeName(line, variogram->name, sizeof variogram->name, &ok);
            break;
        case 18:
            if (structure) takeName(line, structure->name, sizeof structure->name, &ok);
            break;
        case 5:
            if (!variogram) break;
            ok = daGetIntToken(line, &n) && n >= 0 && n <= 7;
            if (ok) variogram->type = n;
            break;
        case 19:
            if (!structure) break;
            // The four model types become the codes 1 to 4 in ikKrigingPreparation; covariance
            // would add nothing for any other code.
            ok = daGetIntToken(line, &n) && n >= 0 && n <= 3;
            if (ok) structure->modelType = n;
            break;
        case 13:
            if (!variogram) break;
            ok = daGetIntToken(line, &n);
            if (ok) variogram->lagCount = n;
            break;
        case 6: {
            if (!variogram) break;
            if (!daGetIntToken(line, &n) || n < 0) return fail();
            // The rows are collected in vectors first, so a count larger than the file holds fails
            // at the end of the file instead of allocating for the claimed number. The old arrays
            // also stay in place until all rows have been read.
            std::vector<double> values, distances;
            double vmin = 1e37, vmax = -1e37, dmin = 1e37, dmax = -1e37;
            for (int i = 0; i < n; ++i) {
                if (!daReadLine(line, file)) return fail();
                // The rows count as lines too, so the caller's line number stays right for
                // whatever follows.
                ++*lineCount;
                double value = 0.0, distance = 0.0;
                if (!daGetDoubleToken(line, &value) || !daGetDoubleToken(line, &distance)) return fail();
                values.push_back(value);
                distances.push_back(distance);
                vmin = std::min(vmin, value);
                vmax = std::max(vmax, value);
                dmin = std::min(dmin, distance);
                dmax = std::max(dmax, distance);
            }
            // A second PT in the same group replaces the first. The pointers are nulled and the
            // count zeroed at once, so that a failed allocation below leaves no freed pointer for
            // fail() to free again.
            delete[] variogram->values;
            delete[] variogram->distances;
            variogram->values = nullptr;
            variogram->distances = nullptr;
            variogram->count = 0;
            if (n > 0) {
                variogram->values = new (std::nothrow) double[static_cast<std::size_t>(n)];
                variogram->distances = new (std::nothrow) double[static_cast<std::size_t>(n)];
                if (!variogram->values || !variogram->distances) {
                    gnOutOfMemory("daReadSamplevariogramData");
                    return fail();
                }
                std::copy(values.begin(), values.end(), variogram->values);
                std::copy(distances.begin(), distances.end(), variogram->distances);
            }
            // The count is set only after both arrays are filled.
            variogram->count = n;
            variogram->valueMin = vmin;
            variogram->valueMax = vmax;
            variogram->distanceMin = dmin;
            variogram->distanceMax = dmax;
            variogram->valueTop = vmax;
            break;
        }
        default: {
            // The cards that carry one real. The target stays null for an unknown card, or when
            // the matching record isn't open; the operand is then not even read, so it can't fail
            // the block.
            double* target = nullptr;
            switch (code) {
            // Shared card: after BE, "AA 30" sets the variogram's azimuth, after BM the
            // structure's.
            case 7: target = variogram ? &variogram->azimuth : structure ? &structure->azimuth : nullptr; break;
            case 10: target = variogram ? &variogram->dip : structure ? &structure->dip : nullptr; break;
            case 8: target = variogram ? &variogram->azimuthTolerance : nullptr; break;
            case 9: target = variogram ? &variogram->azimuthBandwidth : nullptr; break;
            case 11: target = variogram ? &variogram->dipTolerance : nullptr; break;
            case 12: target = variogram ? &variogram->dipBandwidth : nullptr; break;
            case 14: target = variogram ? &variogram->lagSeparation : nullptr; break;
            case 15: target = variogram ? &variogram->lagTolerance : nullptr; break;
            case 20: target = structure ? &structure->plunge : nullptr; break;
            case 21: target = structure ? &structure->nugget : nullptr; break;
            case 22: target = structure ? &structure->contribution : nullptr; break;
            case 23: target = structure ? &structure->range : nullptr; break;
            case 24: target = structure ? &structure->anisotropy1 : nullptr; break;
            case 25: target = structure ? &structure->anisotropy2 : nullptr; break;
            default: break;
            }
            if (target) {
                ok = daGetDoubleToken(line, &v);
                if (ok) *target = v;
            }
            break;
        }
        }
        if (!ok) return fail();
    }
}

// Reads into a local first, so an incomplete card leaves the axis as it was.
bool readAxis(DaLine& line, KrigingSearchAxis* axis) {
    KrigingSearchAxis a{};
    if (!daGetIntToken(line, &a.discretisation) || !daGetIntToken(line, &a.blockCount) ||
        !daGetDoubleToken(line, &a.origin) || !daGetDoubleToken(line, &a.blockSize))
        return false;
    *axis = a;
    return true;
}

}  // namespace

// Scalar settings take effect as their cards are read and stay changed if a later card fails. The
// models are held back in pending, so on failure no step's model is touched. Running out of lines
// before the closing axis card counts as failure.
bool ikReadKrigingCards(std::FILE* file, int krigingType, DataSet* dataSet, bool is2D, int* lineCount) {
    KrigingSettings& k = krigingSettings;
    k.krigingType = krigingType;
    DaLine line("scReadInterpolationScript");
    std::vector<PendingModel> pending;
    // Returns false so that an error path can free the waiting models and leave in one statement.
    auto dropPending = [&]() {
        for (PendingModel& p : pending) ikFreeKrigingData(p.data);
        pending.clear();
        return false;
    };
    for (;;) {
        if (!daReadLine(line, file)) return dropPending();
        ++*lineCount;
        const int code = ikiKrigingCardCode(line);
        bool ok = true;
        bool ended = false;
        switch (code) {
        case 1:
            if (!readVariograms(file, dataSet, lineCount, line, pending)) return dropPending();
            break;
        case 28: {
            static const int k2D[] = {0, 1, 3, 4, 6};
            const int count = is2D ? 5 : 9;
            // Starts at zero, so in 2D the z terms are switched off whatever they were before. "DR
            // 1 0 0 0 1" sets entries 0 and 6 alone.
            std::uint8_t flags[9] = {};
            for (int i = 0; i < count && ok; ++i) {
                int v = 0;
                ok = daGetIntToken(line, &v);
                flags[is2D ? k2D[i] : i] = v ? 1 : 0;
            }
            // Copied only when every flag was read; a short card fails without changing the terms.
            if (ok) std::memcpy(k.driftTerms, flags, sizeof flags);
            break;
        }
        case 29: {
            int flag = 0;
            ok = daGetIntToken(line, &flag);
            // "CO 1 2 5" sets both the remembered and the effective limits to 2 and 5. With "CO 0"
            // the remembered limits stay, and only the effective ones open to -1e15 and 1e15. A
            // flag other than 1 counts as off.
            if (ok && flag == 1) {
                double lo = 0.0, hi = 0.0;
                ok = daGetDoubleToken(line, &lo) && daGetDoubleToken(line, &hi);
                if (ok) {
                    k.cutoffMin = k.effectiveMin = lo;
                    k.cutoffMax = k.effectiveMax = hi;
                }
            }
            if (ok) k.useCutoff = flag == 1 ? 1 : 0;
            if (ok && !k.useCutoff) {
                k.effectiveMin = -1e15;
                k.effectiveMax = 1e15;
            }
            break;
        }
        case 30: ok = daGetIntToken(line, &k.outputMode); break;
        case 31: ok = daGetDoubleToken(line, &k.defaultValue); break;
        case 32: {
            double a = 0, d = 0, p = 0;
            // All three angles are read before any is stored, so a short card can't leave a mixed
            // rotation.
            ok = daGetDoubleToken(line, &a) && daGetDoubleToken(line, &d) && daGetDoubleToken(line, &p);
            if (ok) k.searchAzimuth = a, k.searchDip = d, k.searchPlunge = p;
            break;
        }
        case 33: {
            double a1 = 0, a2 = 0;
            ok = daGetDoubleToken(line, &a1) && daGetDoubleToken(line, &a2);
            if (ok) k.searchAnisotropy1 = a1, k.searchAnisotropy2 = a2;
            break;
        }
        case 34: {
            int mx = 0, mn = 0;
            ok = daGetIntToken(line, &mx) && daGetIntToken(line, &mn);
            if (ok) k.maxPoints = mx, k.minPoints = mn;
            break;
        }
        case 35: ok = daGetIntToken(line, &k.maxPerOctant); break;
        case 36: ok = daGetDoubleToken(line, &k.searchRadius); break;
        case 37: ok = readAxis(line, &k.searchGrid[0]); break;
        case 38:
            ok = readAxis(line, &k.searchGrid[1]);
            // A break inside the switch leaves only the switch, so the end of the block is noted
            // here and acted on after the failure check.
            ended = is2D;
            break;
        case 39:
            ok = readAxis(line, &k.searchGrid[2]);
            ended = true;
            break;
        // Unknown cards are skipped without an error.
        default: break;
        }
        if (!ok) return dropPending();
        if (ended) break;
    }
    // The models replace the steps' only now that the whole block was read.
    for (PendingModel& p : pending) {
        // The redirect must come before the free, or currentKrigingData would point at a deleted
        // model. The second test matters when the step had no model and none is chosen: two nulls
        // are equal, and the new model would become the current one unasked.
        if (p.step->variograms == currentKrigingData && p.step->variograms) currentKrigingData = p.data;
        // If a time occurred twice in the block, the second entry frees the first one's model here
        // and takes its place.
        if (p.step->variograms != p.data) ikFreeKrigingData(p.step->variograms);
        p.step->variograms = p.data;
    }
    return true;
}

// Each key falls back to its default when it is missing, and the integer settings also when they
// are out of range, so the settings are fully set whatever the file holds.
void ikReadKrigingSettings(const char* file) {
    KrigingSettings& k = krigingSettings;
    std::int32_t i = 0;
    double d = 0.0;
    BYTE b = 0;
    auto readDouble = [&](const char* key, double dflt) { return stReadDouble(kOptions, key, &d, file) ? d : dflt; };
    k.krigingType = stReadInt(kOptions, "Kriging Type", &i, file) && i >= 0 && i <= 1 ? i : 0;
    k.useCutoff = stReadBool(kOptions, "Input Data Cutoff", &b, file) ? (b ? 1 : 0) : 0;
    k.cutoffMin = readDouble("Min Cutoff Value", 0.0);
    k.cutoffMax = readDouble("Max Cutoff Value", 1.0);
    // Derived rather than stored: ikWriteKrigingSettings doesn't save the effective limits, so
    // they must be set again from the flag and the cutoff values.
    k.effectiveMin = k.useCutoff ? k.cutoffMin : -1e15;
    k.effectiveMax = k.useCutoff ? k.cutoffMax : 1e15;
    k.defaultValue = readDouble("Default Interpolation Value", 0.0);
    k.searchAzimuth = readDouble("Search Azimuth Angle", 0.0);
    k.searchDip = readDouble("Search Dip Angle", 0.0);
    k.searchPlunge = readDouble("Search Plunge Angle", 0.0);
    k.searchAnisotropy1 = readDouble("Anisotropy1", 1.0);
    k.searchAnisotropy2 = readDouble("Anisotropy2", 1.0);
    k.minPoints = stReadInt(kOptions, "Min Number Of Points", &i, file) && i >= 0 ? i : 1;
    // Missing gives 32, a negative value such as -5 gives 16, and 0 is kept; ikCheckKrigingInput
    // later refuses 0 with a message.
    if (!stReadInt(kOptions, "Max Number Of Points", &i, file)) k.maxPoints = 32;
    else k.maxPoints = i < 0 ? 16 : i;
    k.maxPerOctant = stReadInt(kOptions, "Max Number To Retain From An Octant", &i, file) && i >= 0 ? i : 0;
    k.outputMode = stReadInt(kOptions, "Interpolate/Error Variance Map", &i, file) && i >= 0 && i <= 1 ? i : 0;
    k.plotBackground = stReadInt(kPlot, "Background Color", &i, file) && i >= 0 && i <= 20 ? i : 0;
    k.plotForeground = stReadInt(kPlot, "Foreground Color", &i, file) && i >= 0 && i <= 20 ? i : 1;
    // From here on the values have no key in the file and are reset. The zero block sizes make
    // ikCheckKrigingInput report a missing search grid until real ones are set.
    for (std::uint8_t& t : k.driftTerms) t = 0;
    k.searchGrid[0] = {1, 10, 0.0, 0.0};
    k.searchGrid[1] = {1, 10, 0.0, 0.0};
    k.searchGrid[2] = {1, 0, 0.0, 0.0};
    k.searchRadius = 1.0;
    // With no current model, ikCheckKrigingInput falls back on the model of the step.
    currentKrigingData = nullptr;
    ikiResetVariogramEditor();
}

// Key names and sections must match those in ikReadKrigingSettings. The drift terms, search grid
// and radius are not saved here; only the script cards carry them.
void ikWriteKrigingSettings(const char* file) {
    const KrigingSettings& k = krigingSettings;
    stWriteInt(kOptions, "Kriging Type", k.krigingType, file);
    stWriteBool(kOptions, "Input Data Cutoff", k.useCutoff, file);
    stWriteDouble(kOptions, "Min Cutoff Value", k.cutoffMin, file);
    stWriteDouble(kOptions, "Max Cutoff Value", k.cutoffMax, file);
    stWriteDouble(kOptions, "Default Interpolation Value", k.defaultValue, file);
    stWriteDouble(kOptions, "Search Azimuth Angle", k.searchAzimuth, file);
    stWriteDouble(kOptions, "Search Dip Angle", k.searchDip, file);
    stWriteDouble(kOptions, "Search Plunge Angle", k.searchPlunge, file);
    stWriteDouble(kOptions, "Anisotropy1", k.searchAnisotropy1, file);
    stWriteDouble(kOptions, "Anisotropy2", k.searchAnisotropy2, file);
    stWriteInt(kOptions, "Min Number Of Points", k.minPoints, file);
    stWriteInt(kOptions, "Max Number Of Points", k.maxPoints, file);
    stWriteInt(kOptions, "Max Number To Retain From An Octant", k.maxPerOctant, file);
    stWriteInt(kOptions, "Interpolate/Error Variance Map", k.outputMode, file);
    stWriteInt(kPlot, "Background Color", k.plotBackground, file);
    stWriteInt(kPlot, "Foreground Color", k.plotForeground, file);
}
