// Constructors, copies, sorts and destructors of the kriging records, and
// the variogram model's curve.
#include "data/interp/kriging/kriging.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "foundation/messages.h"

// Builds, copies, orders and frees the records of a kriging model and evaluates its curve. A
// KrigingData owns two singly linked lists. The ikNew functions fill a record with defaults and
// push it to the front, and the copy functions call them first, then overwrite the defaults from
// the source. Removal goes through the two single-record deletes, which keep the counts in step
// with the lists. New ids come from those counts and the curve takes its nugget from the structure
// with id 0, so ids are more than labels.
KrigingSettings krigingSettings;
KrigingData* currentKrigingData = nullptr;
int samplevariogramColour = 0;
VariogramEditorValues ikEditorValues;

// Assigning a fresh value brings back the member defaults, so both anisotropies return to 1 rather
// than 0, and shown and plotOptions are cleared.
void ikiResetVariogramEditor() { ikEditorValues = VariogramEditorValues{}; }

KrigingData* ikNewKrigingDataType() {
    // The braces matter: KrigingData has no member defaults, and they make both lists null and
    // both counts 0.
    KrigingData* data = new (std::nothrow) KrigingData{};
    if (!data) gnOutOfMemory("ikNewKrigingDataType");
    return data;
}

SampleVariogram* ikNewSamplevariogram(KrigingData* data) {
    SampleVariogram* v = new (std::nothrow) SampleVariogram{};
    if (!v) {
        gnOutOfMemory("ikNewSamplevariogram");
        return nullptr;
    }
    v->id = data->samplevariogramCount++;
    v->lagCount = 10;
    v->symbolStyle.display = 1;
    v->symbolStyle.color = 1;
    v->symbolStyle.kind = dsSymbol;
    v->symbolStyle.u.symbol.shape = 0;
    v->symbolStyle.u.symbol.size = 8;
    // Each variogram gets the next colour of the cycle, never the plot's
    // background: the wrap comes before the background is stepped over, or
    // every twentieth line would vanish into a background of colour 0.
    const auto step = [] {
        if (++samplevariogramColour >= 20) samplevariogramColour = 0;
    };
    step();
    // With the counter at 19 and a background of 0, the first step wraps to 0 and this one moves
    // on to 1. One extra step is enough, since consecutive colours differ.
    if (samplevariogramColour == krigingSettings.plotBackground) step();
    v->lineStyle.display = 1;
    v->lineStyle.color = samplevariogramColour;
    v->lineStyle.kind = dsLine;
    v->lineStyle.u.line.style = 0;
    v->lineStyle.u.line.width = 1;
    v->displayed = 1;
    v->azimuthTolerance = 90.0;
    // The settings are read once, at creation; changing them later does not reach variograms that
    // already exist.
    v->azimuthBandwidth = krigingSettings.searchRadius;
    v->dipTolerance = 90.0;
    v->dipBandwidth = 50.0;
    const double bx = krigingSettings.searchGrid[0].blockSize, by = krigingSettings.searchGrid[1].blockSize;
    // The lag follows the finer of the x and y blocks, and the tolerance is half of it: blocks of
    // 20 and 30 give a lag of 20 and a tolerance of 10.
    v->lagSeparation = bx < by ? bx : by;
    v->lagTolerance = v->lagSeparation / 2.0;
    v->next = data->samplevariograms;
    data->samplevariograms = v;
    return v;
}

NestedStructure* ikNewNestedStructure(KrigingData* data) {
    NestedStructure* s = new (std::nothrow) NestedStructure{};
    if (!s) {
        gnOutOfMemory("ikNewNestedStructure");
        return nullptr;
    }
    s->id = data->nestedStructureCount++;
    s->anisotropy1 = 1.0;
    s->anisotropy2 = 1.0;
    std::snprintf(s->name, sizeof s->name, "nestedstructure_%d", s->id);
    s->lineStyle.display = 1;
    s->lineStyle.color = 9;
    s->lineStyle.kind = dsLine;
    s->lineStyle.u.line.style = 0;
    s->lineStyle.u.line.width = 1;
    s->next = data->nestedStructures;
    data->nestedStructures = s;
    return s;
}

// Walks the links rather than the records, so the head needs no special case. The match is by
// address, not by id or name. Pass a separate pointer variable, not the list's own head or a next
// field: the reference is cleared after the unlink and would cut off the rest of the list.
void ikDeleteSamplevariogram(KrigingData* data, SampleVariogram** variogram) {
    if (!data || !variogram || !*variogram) return;
    for (SampleVariogram** link = &data->samplevariograms; *link; link = &(*link)->next) {
        if (*link != *variogram) continue;
        SampleVariogram* v = *link;
        *link = v->next;
        delete[] v->values;
        delete[] v->distances;
        delete v;
        *variogram = nullptr;
        --data->samplevariogramCount;
        return;
    }
}

// Works as the sample variogram delete does, with the same need for a separate pointer variable,
// but a structure has no arrays to release.
void ikDeleteNestedStructure(KrigingData* data, NestedStructure** structure) {
    if (!data || !structure || !*structure) return;
    for (NestedStructure** link = &data->nestedStructures; *link; link = &(*link)->next) {
        if (*link != *structure) continue;
        NestedStructure* s = *link;
        *link = s->next;
        delete s;
        *structure = nullptr;
        --data->nestedStructureCount;
        return;
    }
}

void ikFreeKrigingData(KrigingData* data) {
    if (!data) return;
    // The dialogs must never be left with a freed model.
    if (currentKrigingData == data) currentKrigingData = nullptr;
    // Each pass removes the head through a local copy of the pointer, so the list shrinks by one
    // and the loop ends.
    while (data->samplevariograms) {
        SampleVariogram* v = data->samplevariograms;
        ikDeleteSamplevariogram(data, &v);
    }
    while (data->nestedStructures) {
        NestedStructure* s = data->nestedStructures;
        ikDeleteNestedStructure(data, &s);
    }
    delete data;
}

namespace {

// Gives the copy its own array, as the delete frees both arrays of a record. The target ends up
// null for a null source, a count of 0 or less, or a failed allocation.
void copyArray(double** to, const double* from, int count) {
    *to = nullptr;
    if (!from || count <= 0) return;
    *to = new (std::nothrow) double[count];
    if (!*to) {
        gnOutOfMemory("ikiAddSamplevariogramToList");
        return;
    }
    std::memcpy(*to, from, sizeof(double) * static_cast<std::size_t>(count));
}

// The exchange sort of a singly linked list by name: each later record
// whose name sorts below the one at the position takes its place.
template <typename Record>
void sortByName(Record** head) {
    // After each inner pass the smallest remaining name stands at position. For c, a, b the first
    // pass moves a in front of c, and the second moves b in front of c. After a move link stays
    // put, because it already leads to the record behind the one taken out.
    for (Record** position = head; *position; position = &(*position)->next) {
        for (Record** link = &(*position)->next; *link;) {
            Record* r = *link;
            if (std::strcmp(r->name, (*position)->name) < 0) {
                *link = r->next;
                r->next = *position;
                *position = r;
            } else {
                link = &r->next;
            }
        }
    }
    // Renumbering decides which structure has id 0: after a sort it is the first by name, and
    // ikiFindNuggetStructure then returns that one.
    int id = 0;
    for (Record* r = *head; r; r = r->next) r->id = id++;
}

}  // namespace

// The source is only read and shares no memory with the copy. Creating the record also advances
// the colour cycle, though the source's line style then replaces the colour picked. Copying a list
// from its head reverses its order, because each copy goes in front.
SampleVariogram* ikiAddSamplevariogramToList(KrigingData* data, const SampleVariogram* source) {
    SampleVariogram* v = ikNewSamplevariogram(data);
    if (!v) return nullptr;
    std::memcpy(v->name, source->name, sizeof v->name);
    // Ends the name even if the source filled the whole array without a terminator.
    v->name[sizeof v->name - 1] = 0;
    copyArray(&v->values, source->values, source->count);
    copyArray(&v->distances, source->distances, source->count);
    // A copy missing an array has no points rather than a short array.
    v->count = v->values && v->distances ? source->count : 0;
    v->valueTop = source->valueTop;
    v->valueMin = source->valueMin;
    v->valueMax = source->valueMax;
    v->distanceMin = source->distanceMin;
    v->distanceMax = source->distanceMax;
    v->id = source->id;
    v->type = source->type;
    v->lagCount = source->lagCount;
    v->displayed = source->displayed;
    v->azimuth = source->azimuth;
    v->azimuthTolerance = source->azimuthTolerance;
    v->azimuthBandwidth = source->azimuthBandwidth;
    v->dip = source->dip;
    v->dipTolerance = source->dipTolerance;
    v->dipBandwidth = source->dipBandwidth;
    v->lagSeparation = source->lagSeparation;
    v->lagTolerance = source->lagTolerance;
    dpCopyDisplayStyle(&v->symbolStyle, &source->symbolStyle);
    dpCopyDisplayStyle(&v->lineStyle, &source->lineStyle);
    return v;
}

// The generated name is replaced but the id is kept, so the first structure copied into an empty
// model gets id 0 and supplies the nugget.
NestedStructure* ikiAddNestedStructureToList(KrigingData* data, const NestedStructure* source) {
    NestedStructure* s = ikNewNestedStructure(data);
    if (!s) return nullptr;
    std::memcpy(s->name, source->name, sizeof s->name);
    s->name[sizeof s->name - 1] = 0;
    s->modelType = source->modelType;
    s->azimuth = source->azimuth;
    s->dip = source->dip;
    s->plunge = source->plunge;
    s->nugget = source->nugget;
    s->contribution = source->contribution;
    s->range = source->range;
    s->anisotropy1 = source->anisotropy1;
    s->anisotropy2 = source->anisotropy2;
    dpCopyDisplayStyle(&s->lineStyle, &source->lineStyle);
    return s;
}

void ikiSortSamplevariograms(KrigingData* data) {
    if (data) sortByName(&data->samplevariograms);
}

void ikiSortNestedStructures(KrigingData* data) {
    if (data) sortByName(&data->nestedStructures);
}

// Searches by id, not by position: new structures go in front, so the first one made drifts
// towards the end. Null when no structure has id 0.
NestedStructure* ikiFindNuggetStructure(const KrigingData* data) {
    if (!data) return nullptr;
    for (NestedStructure* s = data->nestedStructures; s; s = s->next)
        if (s->id == 0) return s;
    return nullptr;
}

SampleVariogram* ikiLastSamplevariogram(const KrigingData* data) {
    SampleVariogram* v = data ? data->samplevariograms : nullptr;
    while (v && v->next) v = v->next;
    return v;
}

NestedStructure* ikiLastNestedStructure(const KrigingData* data) {
    NestedStructure* s = data ? data->nestedStructures : nullptr;
    while (s && s->next) s = s->next;
    return s;
}

KrigingData* ikiDeleteAllNestedStructures(KrigingData* data) {
    if (!data) return data;
    while (data->nestedStructures) {
        NestedStructure* s = data->nestedStructures;
        ikDeleteNestedStructure(data, &s);
    }
    data->nestedStructures = nullptr;
    return data;
}

// Empties the nested structures too, despite its name; the KrigingData itself stays allocated and
// is returned.
KrigingData* ikiDeleteAllSamplevariograms(KrigingData* data) {
    if (!data) return data;
    while (data->samplevariograms) {
        SampleVariogram* v = data->samplevariograms;
        ikDeleteSamplevariogram(data, &v);
    }
    return ikiDeleteAllNestedStructures(data);
}

// In the first three models c is the level the term rises to and a the distance scale; in the
// power model a is the exponent.
double ikiStructureCurve(int modelType, double c, double a, double h) {
    switch (modelType) {
    case 0:
        // Tested before the division, so a range of 0 gives c at once for h of 0 or more. Below
        // the range, c = 2, a = 10 and h = 5 give r = 0.5 and 2 * (0.75 - 0.0625) = 1.375.
        if (h >= a) return c;
        if (std::fabs(a) > 1e-6) {
            const double r = h / a;
            return c * (1.5 * r - 0.5 * r * r * r);
        }
        return 0.0;
    // The factor 3 brings the term to about 95 % of c at h = a, as 1 - exp(-3) is 0.950; c itself
    // is only approached.
    case 1: return std::fabs(a) > 1e-6 ? c * (1.0 - std::exp(-3.0 * h / a)) : 0.0;
    // The guard is on the square, so ranges up to 0.001 give 0 here, while the exponential model
    // accepts them down to 1e-6.
    case 2: return a * a > 1e-6 ? c * (1.0 - std::exp(-3.0 * h * h / (a * a))) : 0.0;
    // Grows without a ceiling: c = 2, a = 1.5 and h = 4 give 2 * 8 = 16.
    case 3: return c * std::pow(h, a);
    default: return 0.0;
    }
}

// Only the nugget of structure 0 is added; nuggets held by other structures are ignored. A nugget
// of 0.5 with one spherical term of 1.375 gives 1.875.
double ikiVariogramCurve(const KrigingData* data, double h, double rangeFactor) {
    if (!data) return 0.0;
    const NestedStructure* nugget = ikiFindNuggetStructure(data);
    double g = nugget ? nugget->nugget : 0.0;
    for (const NestedStructure* s = data->nestedStructures; s; s = s->next)
        g += ikiStructureCurve(s->modelType, s->contribution, s->range * rangeFactor, h);
    return g;
}
