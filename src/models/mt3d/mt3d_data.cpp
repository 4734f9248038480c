/*
 * Keeps the transport model's package globals, derives the species counts that size its
 * per-species arrays, and copies and frees what stress periods and grid cells carry. The counts
 * are taken from the species list at each call, so arrays made earlier fit only while that list's
 * mobile flags stay unchanged. Copies are built aside and handed over once complete; a failure
 * releases the partial work.
 */
#include "models/mt3d/mt3d_data.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "grid/grid.h"
#include "models/mt3d/mt3d_options.h"
#include "toolkit/services/messages.h"

TransportBasicPackage* mtBasic = nullptr;
DispersionPackage* mtDispersion = nullptr;
SourceSinkMixingPackage* mtSourceSink = nullptr;
SpeciesList* mtSpecies = nullptr;

int mtCountMobileSpecies() {
    if (!mtSpecies) return 0;
    int n = 0;
    for (const Species* s = mtSpecies->head; s; s = s->next)
        if (s->mobile) ++n;
    // The count is also stored in the list, so every caller that only wants a size refreshes
    // mobileCount too.
    mtSpecies->mobileCount = n;
    return n;
}

int mtSpeciesArrayCount() {
    const int n = mtCountMobileSpecies();
    return n < 1 ? 1 : n;
}

int mtCellSpeciesCount() {
    // Immobile species count here, unlike in mtSpeciesArrayCount: with three species of which two
    // are mobile this gives 3 and the other 2. Without a list the package record supplies the
    // number.
    const int n = mtSpecies ? mtSpecies->count : mtPackages.speciesCount;
    return n < 1 ? 1 : n;
}

ArrayControl* mtSetArrayControlDefaults(ArrayControl* ac, int kind) {
    ac->locat = 1;
    ac->cnstnt = 1.0;
    // Any kind other than kIntegerArray gets the floating-point print code.
    ac->iprn = kind == kIntegerArray ? mtDefaults.integerIprn : mtDefaults.floatIprn;
    ac->values = DoubleMatrix2D();
    return ac;
}

void mtFreePointSourceSinkCells(StressPeriod* period) {
    if (!period) return;
    while (PointSourceSinkCell* e = period->transportPoints) {
        // The head moves on before the record is freed, so the list stays valid throughout and the
        // period ends with a null head.
        period->transportPoints = e->next;
        std::free(e->concentrations);
        delete e;
    }
}

PointSourceSinkCell* mtCopyPointSourceSinkCells(const StressPeriod* period) {
    if (!period) return nullptr;
    // This length is used for reading too, so the period's records must have been sized under the
    // same mobile count.
    const std::size_t n = static_cast<std::size_t>(mtSpeciesArrayCount());
    PointSourceSinkCell* copy = nullptr;
    // tail points at the link to fill next, first the head itself, which keeps the source order
    // without a special case for the first record.
    PointSourceSinkCell** tail = &copy;
    for (const PointSourceSinkCell* e = period->transportPoints; e; e = e->next) {
        auto* made = new (std::nothrow) PointSourceSinkCell{nullptr, e->cell, e->type, nullptr};
        // calloc zeroes the array, so a source record without concentrations is copied as all
        // zeros.
        if (made) made->concentrations = static_cast<double*>(std::calloc(n, sizeof(double)));
        if (!made || !made->concentrations) {
            // The failed record is not linked yet, so it is deleted on its own; a temporary period
            // then lends the partial list to the normal free routine.
            delete made;
            StressPeriod scratch;
            scratch.transportPoints = copy;
            mtFreePointSourceSinkCells(&scratch);
            gnOutOfMemory("mtCopyPointSourceSinkCells");
            return nullptr;
        }
        // Every record holds one concentration per mobile species, at least one.
        if (e->concentrations) std::memcpy(made->concentrations, e->concentrations, n * sizeof(double));
        *tail = made;
        tail = &made->next;
    }
    return copy;
}

namespace {

// A new array at the transport defaults holding the values of `from`;
// false when `from` has no matrix of the grid's shape or memory ran out.
bool copyConcentrations(const std::vector<ArrayControl>& source, std::size_t s, ArrayControl* to) {
    mtSetArrayControlDefaults(to, kRealArray);
    to->values = mfNewLayerMatrix(0.0);
    int rows = 0, columns = 0, fromRows = 0, fromColumns = 0;
    if (s >= source.size() || !to->values || !mfArrayShape(*to, &rows, &columns) ||
        !mfArrayShape(source[s], &fromRows, &fromColumns) || rows != fromRows || columns != fromColumns)
        return false;
    const DoubleMatrix2D& from = source[s].values;
    for (int r = 0; r < rows; ++r) {
        // The source may be indexed from a bound other than 0: with lo() at 1 and three rows, r =
        // 0 to 2 reads rows 1 to 3.
        const DoubleVector& row = from[from.lo() + r];
        for (int c = 0; c < columns; ++c) to->values[r][c] = row[row.lo() + c];
    }
    return true;
}

void releaseArrays(std::vector<ArrayControl>& v) {
    for (ArrayControl& a : v) mfFreeArrayValues(&a);
}

}  // namespace

void mtCopyArealSourceSink(const StressPeriod* source, StressPeriod* target) {
    if (!source || !target || !mtSourceSink) return;
    const std::size_t n = static_cast<std::size_t>(mtSpeciesArrayCount());
    std::vector<ArrayControl> crch, cevt;
    bool ok = true;
    try {
        crch.resize(n);
        cevt.resize(n);
        // The first failing species ends the loop, leaving later records without a matrix.
        for (std::size_t s = 0; s < n && ok; ++s)
            ok = copyConcentrations(source->crchArrays, s, &crch[s]) &&
                 copyConcentrations(source->cevtArrays, s, &cevt[s]);
    } catch (const std::bad_alloc&) {
        ok = false;
    }
    if (!ok) {
        releaseArrays(crch);
        releaseArrays(cevt);
        tkBeep();
        gnMessage(mkStop, "Error in mtCopyArealSourceSink");
        return;
    }
    target->incrch = source->incrch;
    target->incevt = source->incevt;
    // From here nothing allocates, so the target cannot be left half replaced. The swaps leave the
    // old, already released records in the local vectors, which discard them on return.
    releaseArrays(target->crchArrays);
    releaseArrays(target->cevtArrays);
    target->crchArrays.swap(crch);
    target->cevtArrays.swap(cevt);
}

void mtiFreeCellValues(CellModelData* data) {
    if (!data || !data->transportValues) return;
    // The inner array goes first because its pointer lives in the block freed next. Both must come
    // from the malloc family.
    std::free(data->transportValues->startingConcentrations);
    std::free(data->transportValues);
    data->transportValues = nullptr;
}

void mtFreeBasic() {
    if (!mtBasic) return;
    for (TransportBasicLayer& l : mtBasic->layers) {
        for (ArrayControl* a : {&l.icbund, &l.dz, &l.htop, &l.prsity}) mfFreeArrayValues(a);
        for (ArrayControl& a : l.sconc) mfFreeArrayValues(&a);
    }
    delete mtBasic;
    mtBasic = nullptr;
}

void mtFreeDispersion() {
    if (!mtDispersion) return;
    for (DispersionLayer& l : mtDispersion->layers) mfFreeArrayValues(&l.al);
    delete mtDispersion;
    mtDispersion = nullptr;
}

void mtFreeSourceSink() {
    // The periods are cleared even when the package record is absent, since their lists and arrays
    // hang on the periods themselves.
    for (StressPeriod* p = mfStressPeriods; p; p = p->next) {
        mtFreePointSourceSinkCells(p);
        for (ArrayControl& a : p->crchArrays) mfFreeArrayValues(&a);
        for (ArrayControl& a : p->cevtArrays) mfFreeArrayValues(&a);
        p->crchArrays.clear();
        p->cevtArrays.clear();
    }
    delete mtSourceSink;
    mtSourceSink = nullptr;
}

void mtFreeCellData() {
    int ni = 0, nj = 0, nk = 0;
    gdGet3DGridDimensions(&ni, &nj, &nk);
    if (!gd3DGrid.cells || ni < 1 || nj < 1 || nk < 1) return;
    // Grid slots may be null and are skipped.
    for (int n = 0; n < ni * nj * nk; ++n)
        if (GridCell* c = gd3DGrid.cells[n]) mtiFreeCellValues(c->modelData);
}
