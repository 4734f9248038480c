// Constructors and destructors of the kriging records.
#include "interp/kriging/kriging.h"

#include <cstdio>
#include <cstdlib>
#include <new>

#include "toolkit/services/messages.h"

// Creates, links and frees the records that hang off one KrigingData. New variograms and nested
// structures are zero-initialised, given their defaults and pushed at the head of their list, so
// the data record owns them from then on. The delete functions unlink before freeing, and
// ikFreeKrigingData drains both lists through them before it frees the owner. The two globals are
// shared by all kriging data: one supplies defaults, the other carries the colour cycle from call
// to call.
KrigingVariogramDefaults ikVariogramDefaults;
int samplevariogramColour = 0;

KrigingData* ikNewKrigingDataType() {
    KrigingData* data = new (std::nothrow) KrigingData{};
    if (!data) gnOutOfMemory("ikNewKrigingDataType");
    return data;
}

SampleVariogram* ikNewSamplevariogram(KrigingData* data) {
    // The braces zero the whole record, so values and distances start null with count 0, and a
    // variogram that was never calculated can be deleted like any other.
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
    // background.
    ++samplevariogramColour;
    // With background 7 a counter at 6 moves on to 8; a counter at 19 reaches 20 and wraps to 0.
    if (samplevariogramColour == ikVariogramDefaults.plotBackground) ++samplevariogramColour;
    if (samplevariogramColour >= 20) samplevariogramColour = 0;
    v->lineStyle.display = 1;
    v->lineStyle.color = samplevariogramColour;
    v->lineStyle.kind = dsLine;
    v->lineStyle.u.line.style = 0;
    v->lineStyle.u.line.width = 1;
    v->displayed = 1;
    v->azimuthTolerance = 90.0;
    v->azimuthBandwidth = ikVariogramDefaults.searchRadius;
    v->dipTolerance = 90.0;
    v->dipBandwidth = 50.0;
    const double bx = ikVariogramDefaults.searchBlockX, by = ikVariogramDefaults.searchBlockY;
    // The smaller block size becomes the lag: blocks of 25 and 40 give a separation of 25 and a
    // tolerance of 12.5. With both sizes at 0 the separation is 0, which
    // ikiCalculateSamplevariogram refuses with a warning until it is set.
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

void ikDeleteSamplevariogram(KrigingData* data, SampleVariogram** variogram) {
    if (!data || !variogram || !*variogram) return;
    // Walking the address of each link, not the record, lets the head and a middle record be
    // unlinked by the same assignment.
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
    // Each pass removes the head, so the search in the delete function ends at once; v is a local
    // copy because the delete clears the pointer it is given.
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
