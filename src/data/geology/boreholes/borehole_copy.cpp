// Copies of holes, of their samples in the sample data sets, and of the
// whole list with its data sets (the backups of the editors and readers).
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "data/datasets/dataset.h"
#include "data/geology/boreholes/borehole.h"
#include "data/geology/boreholes/sample_rewrite.h"
#include "foundation/messages.h"

// Works by one shift applied to every position. The id is not touched, so the target keeps the one
// it has until a caller sets another. After false the target is still listed, with the contacts
// linked so far.
bool bhiCopyBorehole(Borehole* target, const Borehole* source, double x, double y, double z) {
    if (!target || !source) return false;
    // A name of 248 characters or more loses the end of its suffix.
    const std::string name = std::string(source->name) + " (copy)";
    std::snprintf(target->name, sizeof target->name, "%s", name.c_str());
    // The shift is measured from the source's top: a top at x 100 copied to x 110 gives dx 10, and
    // a contact at x 103 lands at 113.
    const double dx = x - source->topPoint.x, dy = y - source->topPoint.y, dz = z - source->topPoint.z;
    target->topPoint = {source->topPoint.x + dx, source->topPoint.y + dy, source->topPoint.z + dz};
    target->bottomPoint = {source->bottomPoint.x + dx, source->bottomPoint.y + dy, source->bottomPoint.z + dz};
    if (source->hasWaterTable) {
        target->waterTableElevation = source->waterTableElevation;
        target->hasWaterTable = 1;
    }
    target->viewDepth = source->viewDepth;
    target->visible = source->visible;
    target->tinVertex = source->tinVertex;
    BoreholeContact* last = nullptr;
    // Contacts are appended behind `last`, which keeps the order from the top down; the first one
    // becomes the head of target->contacts. The material pointer is shared with the source.
    for (const BoreholeContact* c = source->contacts; c; c = c->next) {
        BoreholeContact* n = nullptr;
        if (!bhNewInterface(&n, target)) return false;
        n->x = c->x + dx;
        n->y = c->y + dy;
        n->z = c->z + dz;
        n->drawWidth = c->drawWidth;
        n->screenX = c->screenX;
        n->screenY = c->screenY;
        n->material = c->material;
        n->prev = last;
        (last ? last->next : target->contacts) = n;
        last = n;
    }
    // A hole without samples is complete here, and the target's sample fields stay as they were.
    if (source->sampleCount <= 0) return true;
    try {
        target->samplePoints.clear();
        target->samplePoints.reserve(static_cast<std::size_t>(source->sampleCount));
        for (const Mpoint3& p : source->samplePoints) target->samplePoints.push_back({p.x + dx, p.y + dy, p.z + dz});
        target->sampleValues = source->sampleValues;
    } catch (const std::bad_alloc&) {
        // Both vectors are emptied, as one may be filled while the other failed. sampleCount is
        // set only after both copies succeed, so a new target never announces samples it does not
        // hold.
        std::vector<Mpoint3>().swap(target->samplePoints);
        std::vector<float>().swap(target->sampleValues);
        gnOutOfMemory("bhiCopyBorehole");
        return false;
    }
    target->sampleCount = source->sampleCount;
    target->firstSampleIndex = source->firstSampleIndex;
    return true;
}

bool bhCopySelectedBoreholes(Borehole* copy) {
    // A copy with samples always needs a block of its own, whether or not
    // its values were ever filled: sharing the source's block would make
    // the data sets' tiling wrong.
    if (!copy || copy->sampleCount <= 0) return true;
    // The copy is already listed, so the total includes its samples and `old` is the length the
    // data sets have now. This holds only if each copy gets its block before the next one with
    // samples is listed.
    const int total = bhCountAllSamplePoints(boreholeList);
    const int old = total - copy->sampleCount;
    const int source = copy->firstSampleIndex;
    if (boreholeDataSets.first) {
        // The copy still carries the source's index, and that block must lie wholly inside the old
        // values, because the builder reads it without another check.
        if (source < 0 || source + copy->sampleCount > old) {
            gnMessage(mkStop, gnFormatText("The samples of \"%s\" could not be found in the sample data sets.",
                                           copy->name)
                                  .c_str());
            return false;
        }
        // Keeps all old values and repeats the source's block behind them. With 30 old values and
        // a source block of 5 at 10, values 10 to 14 are repeated at 30 to 34, and the copy's
        // index becomes 30.
        const BhSampleBuilder build = [&](int, const std::vector<float>& before, std::vector<float>& out) {
            out.reserve(static_cast<std::size_t>(total));
            out.assign(before.begin(), before.end());
            out.insert(out.end(), before.begin() + source, before.begin() + source + copy->sampleCount);
            return true;
        };
        if (!bhiRebuildSampleDataSets(boreholeDataSets.count, old, {}, build, BhActiveAfter::first,
                                      "bhCopySelectedBoreholes"))
            return false;
    }
    // Set only after the rebuild succeeded; until then the index names the source's block, which
    // the builder reads. Without data sets the index alone is assigned.
    copy->firstSampleIndex = old;
    return true;
}

bool bhCopyBoreholeList(Borehole** dst, Borehole* src, DataSetList* dstSets, DataSetList* srcSets) {
    if (!dst) return false;
    for (const Borehole* s = src; s; s = s->next) {
        Borehole* copy = nullptr;
        if (!bhNewBorehole(dst, &copy)) return false;
        // Passing the source's own top makes the shift zero, so every position stays where it is.
        if (!bhiCopyBorehole(copy, s, s->topPoint.x, s->topPoint.y, s->topPoint.z)) return false;
        // Overwrites the name with its " (copy)" suffix and, below, the new id, so the copy can
        // stand in for the original.
        std::memcpy(copy->name, s->name, sizeof copy->name);
        copy->id = s->id;
    }
    if (!dstSets || !srcSets || !srcSets->first) return true;
    // The data sets are copied whole, so the block indexes taken over from the source holes fit
    // the copies without a rebuild.
    const int total = bhCountAllSamplePoints(src);
    return fnCopyScalarFunctionList(dstSets, srcSets, total, total, dokBorehole, dokBorehole);
}
