// Model data of split and merged cells.
//
// Boundary-condition entries point at grid cells, so a new cell needs its
// own copies and a freed cell must take its entries with it. Areal arrays
// are sized by the grid's rows and columns and per-layer records by its
// layers, so both grow and shrink with the grid.
#include "data/grid/edit/grid_model_data.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

#include "data/grid/grid.h"
#include "data/models/model_flags.h"
#include "data/models/modflow/modflow_packages.h"
#include "data/models/modflow/modflow_values.h"
#include "data/models/modpath/modpath_layer_data.h"
#include "data/models/mt3d/mt3d_data.h"
#include "data/models/mt3d/source_sink_data.h"
#include "foundation/messages.h"

namespace {

// Gives the new cell a holder and the model's block when it has none and
// copies the split cell's block into it. False when memory ran out.
template <typename T>
bool copyBlock(GridCell* newCell, const GridCell* split, T* CellModelData::*block) {
    // Both the holder and the block come from calloc, so whatever isn't copied starts as zero
    // bytes and null pointers. The holder is attached to the cell at once, so when the block's
    // allocation fails the holder still belongs to newCell.
    if (!newCell->modelData) {
        newCell->modelData = static_cast<CellModelData*>(std::calloc(1, sizeof(CellModelData)));
        if (!newCell->modelData) return false;
    }
    T*& to = newCell->modelData->*block;
    if (!to) {
        to = static_cast<T*>(std::calloc(1, sizeof(T)));
        if (!to) return false;
    }
    // A split cell without this block leaves the new cell's block as it is, which means zeroed
    // when it was just made.
    const T* from = split && split->modelData ? split->modelData->*block : nullptr;
    // This is a plain struct assignment, so pointers inside T are copied as pointers. A block that
    // owns arrays must have them replaced by the caller, as geiCopyGridCellInfo does for
    // transportValues.
    if (from) *to = *from;
    return true;
}

// Duplicates every entry of `split` in one list, right after its source.
template <typename T>
bool copyEntries(T* head, GridCell* newCell, const GridCell* split) {
    for (T* e = head; e; e = e->next) {
        if (e->cell != split) continue;
        // The copy takes over every field, so this template suits entry types that own no memory.
        // Transport points own a concentrations array and are therefore copied separately in
        // geiCopyGridCellMT3DBCs.
        T* copy = new (std::nothrow) T(*e);
        if (!copy) return false;
        copy->cell = newCell;
        copy->next = e->next;
        e->next = copy;
        // Stepping onto the copy makes the loop go on with the source's old successor, so each
        // source is copied once. A list A, B with both entries on the split cell becomes A, A', B,
        // B'.
        e = copy;
    }
    return true;
}

// Unlinks and frees every entry the predicate accepts.
template <typename T, typename Pred, typename Free>
void removeEntries(T*& head, Pred pred, Free free) {
    // link points at whichever pointer leads to the current entry, the head included, so removing
    // the first entry needs no special case. After a removal link stays put, because it already
    // leads to the next candidate.
    for (T** link = &head; *link;) {
        T* e = *link;
        if (pred(e->cell)) {
            *link = e->next;
            // The entry is unlinked first because its next pointer can't be read once it is freed.
            free(e);
        } else {
            link = &e->next;
        }
    }
}

template <typename Pred>
void deletePointBCs(Pred pred) {
    // The predicate receives the entry's cell pointer and may read through it, so these deletions
    // must run while the cells the entries refer to still exist.
    auto plain = [](auto* e) { delete e; };
    for (StressPeriod* p = mfStressPeriods; p; p = p->next) {
        removeEntries(p->generalHeads, pred, plain);
        removeEntries(p->drains, pred, plain);
        removeEntries(p->rivers, pred, plain);
        removeEntries(p->wells, pred, plain);
        removeEntries(p->transportPoints, pred, [](PointSourceSinkCell* e) {
            // The array was allocated with calloc and the entry with new, so each has its own way
            // of being released.
            std::free(e->concentrations);
            delete e;
        });
    }
    mtiInvalidatePointIndex();
}

template <typename Pred>
void deleteSpecHeadsAndStreams(Pred pred) {
    if (mfBarrier)
        for (BarrierLayer* layer = mfBarrier->layers; layer; layer = layer->next)
            for (FlowBarrier** link = &layer->first; *link;) {
                FlowBarrier* b = *link;
                // A barrier stands between two cells, so losing either one removes it.
                if (pred(b->cell1) || pred(b->cell2)) {
                    *link = b->next;
                    delete b;
                    // Two counts describe the barriers, one per layer and one over all layers.
                    // Both must fall with each deleted node or they no longer match the lists.
                    --layer->count;
                    --mfBarrier->nhfb;
                } else {
                    link = &b->next;
                }
            }
    for (StressPeriod* p = mfStressPeriods; p; p = p->next) {
        removeEntries(p->specHeads, pred, [](SpecHeadCell* e) { delete e; });
        for (StreamSegment** link = &p->streamSegments; *link;) {
            StreamSegment* seg = *link;
            auto& r = seg->reaches;
            // remove_if keeps the remaining reaches in their order along the segment.
            r.erase(std::remove_if(r.begin(), r.end(), [&](const StreamReach& reach) { return pred(reach.cell); }),
                    r.end());
            // The test looks only at what is left, so a segment that had no reaches to begin with
            // is unlinked here as well.
            if (r.empty()) {
                *link = seg->next;
                delete seg;
            } else {
                link = &seg->next;
            }
        }
    }
}

// The areal arrays of a period in their fixed order; only those with a
// matrix take part.
template <typename F>
void forEachArealArray(F f) {
    // The callback receives the address of the control inside the period, so it can replace the
    // matrix in place. It must not add or remove controls while the walk is running.
    for (StressPeriod* p = mfStressPeriods; p; p = p->next) {
        for (ArrayControl* a : {&p->surf, &p->evtr, &p->exdp, &p->ievt, &p->rech, &p->irch})
            if (a->values) f(a);
        const std::size_t n = std::min(p->crchArrays.size(), p->cevtArrays.size());
        for (std::size_t s = 0; s < n; ++s)
            for (ArrayControl* a : {&p->crchArrays[s], &p->cevtArrays[s]})
                if (a->values) f(a);
    }
}

// Builds the matrix of an areal array with its columns (alongColumns) or
// rows changed: `from(index)` gives the old index (0-based) of each new one
// over `count` new entries. A null handle when the matrix has another shape
// than `oldCount` along that dimension or cannot be allocated.
template <typename From>
DoubleMatrix2D remapped(const ArrayControl& a, bool alongColumns, int oldCount, int count, From from) {
    int rows = 0, columns = 0;
    // count < 1 refuses an edit that would leave no rows or columns. The comparison with oldCount
    // guards the index mapping, which is worked out for exactly that many old entries.
    if (!mfArrayShape(a, &rows, &columns) || (alongColumns ? columns : rows) != oldCount || count < 1)
        return DoubleMatrix2D();
    const DoubleMatrix2D& old = a.values;
    // The old matrix may start at any lower bound, so its own bounds are added when reading, while
    // the new matrix starts at 0 in both dimensions. from() therefore deals in plain 0-based
    // offsets.
    const int r0 = old.lo(), c0 = old[old.lo()].lo();
    const int newRows = alongColumns ? rows : count, newColumns = alongColumns ? count : columns;
    DoubleMatrix2D m = mxDoubleMatrix2D(0, newRows - 1, 0, newColumns - 1);
    if (!m) return m;
    for (int r = 0; r < newRows; ++r)
        for (int c = 0; c < newColumns; ++c) {
            // Only the edited dimension goes through from(); the other index is taken over
            // unchanged.
            const int sr = alongColumns ? r : from(r), sc = alongColumns ? from(c) : c;
            m[r][c] = old[r0 + sr][c0 + sc];
        }
    return m;
}

int sizeAlong(const ArrayControl& a, bool alongColumns) {
    int rows = 0, columns = 0;
    // A control whose shape can't be determined counts as size 0, which the callers' range checks
    // then turn away for every index from 1 up.
    if (!mfArrayShape(a, &rows, &columns)) return 0;
    return alongColumns ? columns : rows;
}

DoubleMatrix2D insertedMatrix(const ArrayControl& a, bool alongColumns, int s) {
    const int old = sizeAlong(a, alongColumns);
    // With 3 old columns and s = 2 the four new ones, counted from 0, read old 0, 1, 1, 2: column
    // 2 appears twice and the last one moves along.
    if (s < 1 || s > old) return DoubleMatrix2D();
    // New index c (1-based) takes old c for c <= s, old c - 1 after.
    return remapped(a, alongColumns, old, old + 1, [s](int c) { return c + 1 <= s ? c : c - 1; });
}

DoubleMatrix2D removedMatrix(const ArrayControl& a, bool alongColumns, int first, int last) {
    const int old = sizeAlong(a, alongColumns);
    const int m = last - first + 1;
    // With 5 old columns and columns 2..3 removed, m is 2 and the three new ones, counted from 0,
    // read old 0, 3, 4.
    if (first < 1 || m < 1 || last > old) return DoubleMatrix2D();
    // New index c (1-based) takes old c before `first`, old c + m after.
    return remapped(a, alongColumns, old, old - m, [first, m](int c) { return c + 1 < first ? c : c + m; });
}

bool install(ArrayControl* place, DoubleMatrix2D m) {
    if (!m) return false;
    // The old matrix is released through the control, so this has to come before the new handle
    // overwrites it. A null m has already returned, leaving the control with its old matrix.
    mfFreeArrayValues(place);
    place->values = m;
    return true;
}

// Layer s (1-based) of one per-layer list becomes `reset`; the earlier
// entries stay and the rest move down one place. The list must already
// have room for the new entry.
template <typename T>
void insertLayer(std::vector<T>& v, int s, std::type_identity_t<T> reset) {
    const std::size_t at = static_cast<std::size_t>(s - 1);
    // s one past the end appends. A list too short to reach layer s - 1 is left alone, since an
    // insert position beyond end() would be invalid.
    if (at > v.size()) return;
    v.insert(v.begin() + static_cast<std::ptrdiff_t>(at), std::move(reset));
}

// Drops layers a..b of a list, freeing the matrices they own.
template <typename T, typename Free>
void removeLayers(std::vector<T>& v, int a, int b, int per, Free free) {
    // per is the number of records each layer holds in the list. With per = 3, layers 2..3 cover
    // indices 3 to 8, so from is 3 and to is 9. a must be at least 1, or the unsigned subtraction
    // wraps.
    const std::size_t from = static_cast<std::size_t>(a - 1) * static_cast<std::size_t>(per);
    // Clamping to the list's size lets a list that holds fewer layers than the grid lose just what
    // it has.
    const std::size_t to = std::min(v.size(), static_cast<std::size_t>(b) * static_cast<std::size_t>(per));
    if (from >= to) return;
    for (std::size_t n = from; n < to; ++n) free(v[n]);
    v.erase(v.begin() + static_cast<std::ptrdiff_t>(from), v.begin() + static_cast<std::ptrdiff_t>(to));
}

void freeControl(ArrayControl& a) { mfFreeArrayValues(&a); }

void freeBCFLayer(BCFLayer& l) {
    // Each control of the record that can hold a matrix has to be named here, because removeLayers
    // erases the record right afterwards and the handle goes with it.
    for (ArrayControl* a : {&l.sf1, &l.tran, &l.hy, &l.bot, &l.vcont, &l.sf2, &l.top, &l.wetdry}) mfFreeArrayValues(a);
}

void freeTransportLayer(TransportBasicLayer& l) {
    for (ArrayControl* a : {&l.icbund, &l.dz, &l.htop, &l.prsity}) mfFreeArrayValues(a);
    // sconc is a list of its own inside the layer, so its matrices are freed one by one as well.
    for (ArrayControl& a : l.sconc) mfFreeArrayValues(&a);
}

}  // namespace

bool geiCopyGridCellMODFLOWBCs(GridCell* newCell, const GridCell* split) {
    for (StressPeriod* p = mfStressPeriods; p; p = p->next) {
        // Copies linked before a failure stay in the lists and point at newCell.
        // geiiDeleteBCsOfCells can take them out again by that pointer.
        if (!copyEntries(p->generalHeads, newCell, split) || !copyEntries(p->drains, newCell, split) ||
            !copyEntries(p->rivers, newCell, split) || !copyEntries(p->wells, newCell, split)) {
            gnOutOfMemory("geiCopyGridCellMODFLOWBCs");
            return false;
        }
    }
    return true;
}

bool geiCopyGridCellMT3DBCs(GridCell* newCell, const GridCell* split) {
    mtiInvalidatePointIndex();
    const std::size_t n = static_cast<std::size_t>(mtSpeciesArrayCount());
    for (StressPeriod* p = mfStressPeriods; p; p = p->next)
        for (PointSourceSinkCell* e = p->transportPoints; e; e = e->next) {
            if (e->cell != split) continue;
            // The copy is linked only after both allocations have succeeded, so a half-built entry
            // never gets into the list.
            PointSourceSinkCell* copy = new (std::nothrow) PointSourceSinkCell{e->next, newCell, e->type, nullptr};
            if (copy) copy->concentrations = static_cast<double*>(std::calloc(n, sizeof(double)));
            if (!copy || !copy->concentrations) {
                delete copy;
                gnOutOfMemory("geiCopyGridCellMT3DBCs");
                return false;
            }
            // A source without concentrations gives a copy whose array is all zeros from calloc.
            if (e->concentrations) std::memcpy(copy->concentrations, e->concentrations, n * sizeof(double));
            e->next = copy;
            e = copy;
        }
    return true;
}

bool geiCopyGridCellInfo(GridCell* newCell, const GridCell* split) {
    // With either cell missing there is nothing to copy, and that counts as success.
    if (!newCell || !split) return true;
    newCell->material = split->material;
    newCell->active = split->active;
    newCell->shown = split->shown;
    if (modflowPresent) {
        if (!copyBlock(newCell, split, &CellModelData::modflowValues)) {
            gnOutOfMemory("geiCopyGridCellInfo");
            return false;
        }
        if (!geiCopyGridCellMODFLOWBCs(newCell, split)) return false;
    }
    if (mtModelExists) {
        // The block's species array is the cell's own: the copy gets a
        // fresh one rather than sharing the split cell's.
        const bool hadBlock = newCell->modelData && newCell->modelData->transportValues;
        double* kept = hadBlock ? newCell->modelData->transportValues->startingConcentrations : nullptr;
        double* keptParameters = hadBlock ? newCell->modelData->transportValues->reactionParameterValues : nullptr;
        if (!copyBlock(newCell, split, &CellModelData::transportValues)) {
            gnOutOfMemory("geiCopyGridCellInfo");
            return false;
        }
        TransportCellData* to = newCell->modelData->transportValues;
        // When the split cell has a transport block, the assignment in copyBlock has brought in
        // its array pointer. It serves as the source here, and the new cell's own pointer is put
        // back on the next line.
        const double* from = to->startingConcentrations;
        to->startingConcentrations = kept;
        if (from) {
            const std::size_t n = static_cast<std::size_t>(mtCellSpeciesCount());
            if (!to->startingConcentrations)
                to->startingConcentrations = static_cast<double*>(std::calloc(n, sizeof(double)));
            if (!to->startingConcentrations) {
                gnOutOfMemory("geiCopyGridCellInfo");
                return false;
            }
            std::memcpy(to->startingConcentrations, from, n * sizeof(double));
        }
        const double* fromParameters = to->reactionParameterValues;
        to->reactionParameterValues = keptParameters;
        if (fromParameters && mtParameters && mtParameters->count > 0) {
            const std::size_t n = static_cast<std::size_t>(mtParameters->count);
            if (!to->reactionParameterValues)
                to->reactionParameterValues = static_cast<double*>(std::calloc(n, sizeof(double)));
            if (!to->reactionParameterValues) {
                gnOutOfMemory("geiCopyGridCellInfo");
                return false;
            }
            std::memcpy(to->reactionParameterValues, fromParameters, n * sizeof(double));
        }
        if (!geiCopyGridCellMT3DBCs(newCell, split)) return false;
    }
    if (mpModelDefined && !copyBlock(newCell, split, &CellModelData::particleValues)) {
        gnOutOfMemory("geiCopyGridCellInfo");
        return false;
    }
    return true;
}

// Grid rows run along the matrix columns, hence true for the row edits. With 5 grid rows and 3
// grid columns the matrix is 3 by 5; a row insert makes it 3 by 6, a column insert 4 by 5.
bool geiInsertArealArrayRow(ArrayControl* place, int s) { return install(place, insertedMatrix(*place, true, s)); }
bool geiInsertArealArrayColumn(ArrayControl* place, int s) {
    return install(place, insertedMatrix(*place, false, s));
}
bool geiRemoveArealArrayRows(ArrayControl* place, int a, int b) {
    return install(place, removedMatrix(*place, true, a, b));
}
bool geiRemoveArealArrayColumns(ArrayControl* place, int a, int b) {
    return install(place, removedMatrix(*place, false, a, b));
}

bool ArealArrayEdit::prepare(bool insert, int direction, int a, int b) {
    // Anything left from an earlier prepare that was not committed is dropped first, so one object
    // can be used for several edits.
    release();
    const bool alongColumns = direction == 0;
    bool ok = true;
    try {
        forEachArealArray([&](ArrayControl* place) {
            if (!ok) return;
            // An array of another shape than the grid's is left as it is.
            const int size = sizeAlong(*place, alongColumns);
            // Skipping an array does not clear ok, so the rest of the edit can still go ahead.
            if (insert ? (a < 1 || a > size) : (a < 1 || b < a || b > size)) return;
            // The entry goes in before its matrix is built. If push_back throws, there is no new
            // matrix yet that could be lost.
            entries_.push_back(Entry{place, DoubleMatrix2D()});
            entries_.back().matrix =
                insert ? insertedMatrix(*place, alongColumns, a) : removedMatrix(*place, alongColumns, a, b);
            // A removal that covers the whole dimension, such as 1..4 of 4, also yields a null
            // handle and so refuses the entire edit.
            ok = static_cast<bool>(entries_.back().matrix);
        });
    } catch (const std::bad_alloc&) {
        gnOutOfMemory(insert ? "geiInsertArealArrayRow" : "geiRemoveArealArrayRows");
        ok = false;
    }
    if (!ok) release();
    return ok;
}

bool ArealArrayEdit::prepareInsert(int direction, int s) { return prepare(true, direction, s, s); }
bool ArealArrayEdit::prepareRemove(int direction, int a, int b) { return prepare(false, direction, a, b); }

void ArealArrayEdit::commit() {
    // place points into the stress periods, partly at elements of their vectors, so periods and
    // vectors must not be freed or resized between prepare and commit.
    for (Entry& e : entries_) install(e.place, e.matrix);
    // The matrices now belong to their controls. Clearing the list without release() keeps the
    // destructor from freeing them.
    entries_.clear();
}

void ArealArrayEdit::release() {
    for (Entry& e : entries_) {
        // A temporary control lets an uninstalled matrix be freed by the same function as an
        // installed one.
        ArrayControl scratch;
        scratch.values = e.matrix;
        mfFreeArrayValues(&scratch);
    }
    entries_.clear();
}

ArealArrayEdit::~ArealArrayEdit() { release(); }

bool geiiGrowLayerPackageData(int s, int nk) {
    // nk already counts the new layer. When a 3-layer grid grows to 4, s may be 1, 2 or 3, and 4
    // is refused.
    if (s < 1 || nk < s + 1) return false;
    const std::size_t n = static_cast<std::size_t>(nk);
    const bool first = s == 1;
    try {
        // Room first, so that nothing changes unless every list can grow.
        if (mfBasic) {
            mfBasic->iboundArrays.reserve(n);
            mfBasic->startingHeadArrays.reserve(n);
        }
        if (mfBCF) mfBCF->layers.reserve(n);
        if (mtBasic) mtBasic->layers.reserve(n);
        if (mtDispersion) mtDispersion->layers.reserve(n);
        if (mpLayerData) {
            mpLayerData->bedCodes.reserve(n);
            mpLayerData->arrays.reserve(3 * n);
            mpLayerData->aquiferThickness.reserve(n);
            mpLayerData->confiningThickness.reserve(n);
        }
        // The new records are built in full before any list is touched, because sizing sconc can
        // throw.
        TransportBasicLayer transport;
        if (mtBasic) {
            transport.laycon = first ? 1 : 0;
            transport.sconc.resize(static_cast<std::size_t>(mtCellSpeciesCount()));
            mtSetArrayControlDefaults(&transport.icbund, kIntegerArray);
            for (ArrayControl* a : {&transport.dz, &transport.htop, &transport.prsity})
                mtSetArrayControlDefaults(a, kRealArray);
            for (ArrayControl& a : transport.sconc) mtSetArrayControlDefaults(&a, kRealArray);
        }
        std::vector<BCFLayer> bcfLayer;
        if (mfBCF && !mfInitializeBCFLayer(&bcfLayer, 1)) return false;
        std::unique_ptr<BarrierLayer> barrierLayer;
        // The unique_ptr owns the node until it is linked, so leaving early frees it.
        if (mfBarrier) barrierLayer.reset(new BarrierLayer{nullptr, 0, nullptr});
        // From here on the lists have room; nothing allocates.
        if (mfBasic) {
            ArrayControl ibound, head;
            insertLayer(mfBasic->iboundArrays, s, *mfSetArrayControlDefaults(&ibound, kIntegerArray));
            insertLayer(mfBasic->startingHeadArrays, s, *mfSetArrayControlDefaults(&head, kRealArray));
        }
        if (mfBCF) {
            bcfLayer[0].laycon = first ? 1 : 0;
            insertLayer(mfBCF->layers, s, bcfLayer[0]);
        }
        if (mfBarrier) {
            BarrierLayer** at = &mfBarrier->layers;
            // The walk takes s - 1 steps or stops at the end of a shorter list, where the new
            // layer is then appended.
            for (int k = 1; k < s && *at; ++k) at = &(*at)->next;
            barrierLayer->next = *at;
            *at = barrierLayer.release();
        }
        // Moving hands over the sconc storage. A copy would have to allocate after other lists
        // have already changed.
        if (mtBasic) insertLayer(mtBasic->layers, s, std::move(transport));
        if (mtDispersion) {
            DispersionLayer layer;
            mtSetArrayControlDefaults(&layer.al, kRealArray);
            insertLayer(mtDispersion->layers, s, layer);
        }
        if (mpLayerData) {
            ModpathLayerData& d = *mpLayerData;
            // Each layer owns three consecutive controls, in the order zone, aquifer, confining.
            // Layer 3 therefore starts at index 6, and the reservation above asks for 3 * n
            // places.
            const std::size_t at = static_cast<std::size_t>(s - 1) * 3;
            if (at <= d.arrays.size()) {
                ArrayControl zone, aquifer, confining;
                mfSetArrayControlDefaults(&zone, kIntegerArray);
                mfSetArrayControlDefaults(&aquifer, kRealArray);
                mfSetArrayControlDefaults(&confining, kRealArray);
                d.arrays.insert(d.arrays.begin() + static_cast<std::ptrdiff_t>(at), {zone, aquifer, confining});
            }
            insertLayer(d.bedCodes, s, 0);
            insertLayer(d.aquiferThickness, s, 0.0);
            insertLayer(d.confiningThickness, s, 0.0);
        }
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("geiInsertLayerPackageData");
        return false;
    }
    return true;
}

void geiiSetLayerThickness(int s) {
    // The size check is needed because insertLayer leaves a list alone when it is too short for
    // layer s.
    if (!mpLayerData || s < 1 || static_cast<std::size_t>(s) > mpLayerData->aquiferThickness.size()) return;
    double x0, x1, y0, y1, z0, z1;
    gdGet3DGridCellBounds(1, 1, s, &x0, &x1, &y0, &y1, &z0, &z1);
    mpLayerData->aquiferThickness[static_cast<std::size_t>(s - 1)] = z1 - z0;
}

bool geiInsertLayerPackageData(int s) {
    int ni = 0, nj = 0, nk = 0;
    gdGet3DGridDimensions(&ni, &nj, &nk);
    // The lists must grow first, since the thickness is written into the entry this call inserts.
    if (!geiiGrowLayerPackageData(s, nk)) return false;
    geiiSetLayerThickness(s);
    return true;
}

void geiRemoveLayerPackageData(int a, int b) {
    if (a < 1 || b < a) return;
    if (mfBasic) {
        removeLayers(mfBasic->iboundArrays, a, b, 1, freeControl);
        removeLayers(mfBasic->startingHeadArrays, a, b, 1, freeControl);
    }
    if (mfBCF) removeLayers(mfBCF->layers, a, b, 1, freeBCFLayer);
    if (mfBarrier) {
        // The barriers of these layers went with their cells; their nodes go
        // now.
        BarrierLayer** at = &mfBarrier->layers;
        // k follows the old layer numbers and rises on removals too, while at moves only past
        // layers that stay. For a = 2, b = 3 the passes k = 2 and k = 3 each unlink the node at
        // the same position.
        for (int k = 1; *at; ++k) {
            if (k < a || k > b) {
                at = &(*at)->next;
                continue;
            }
            BarrierLayer* gone = *at;
            *at = gone->next;
            while (FlowBarrier* f = gone->first) {
                gone->first = f->next;
                delete f;
                // Only the overall count needs lowering, as the layer's own count disappears with
                // its node.
                --mfBarrier->nhfb;
            }
            delete gone;
        }
    }
    auto none = [](auto&) {};
    if (mtBasic) removeLayers(mtBasic->layers, a, b, 1, freeTransportLayer);
    if (mtDispersion) removeLayers(mtDispersion->layers, a, b, 1, [](DispersionLayer& l) { freeControl(l.al); });
    if (mpLayerData) {
        ModpathLayerData& d = *mpLayerData;
        removeLayers(d.arrays, a, b, 3, freeControl);
        removeLayers(d.bedCodes, a, b, 1, none);
        removeLayers(d.aquiferThickness, a, b, 1, none);
        removeLayers(d.confiningThickness, a, b, 1, none);
    }
}

void geiDeleteCellBCs(int i1, int i2, int j1, int j2, int k1, int k2) {
    deletePointBCs([=](const GridCell* c) {
        // The box is inclusive at both ends and tested on the indices stored in the cells. It has
        // to be applied before the cells are renumbered or freed. Entries without a cell never
        // match.
        return c && c->i >= i1 && c->i <= i2 && c->j >= j1 && c->j <= j2 && c->k >= k1 && c->k <= k2;
    });
}

void geiDeleteCellSpecHeadsAndStreams(int i1, int i2, int j1, int j2, int k1, int k2) {
    deleteSpecHeadsAndStreams([=](const GridCell* c) {
        return c && c->i >= i1 && c->i <= i2 && c->j >= j1 && c->j <= j2 && c->k >= k1 && c->k <= k2;
    });
}

void geiiDeleteBCsOfCells(GridCell* const* cells, int count) {
    if (count < 1) return;
    // Cells are matched by address and their indices are not read, so this also works for cells
    // that have no place in the grid yet. Each entry costs a search through the whole array.
    auto listed = [=](const GridCell* c) { return std::find(cells, cells + count, c) != cells + count; };
    deletePointBCs(listed);
    deleteSpecHeadsAndStreams(listed);
}

void geiiSyncModelCounts() {
    int ni = 0, nj = 0, nk = 0;
    // The counts are read back from the grid, so this belongs after the grid's dimensions have
    // changed.
    gdGet3DGridDimensions(&ni, &nj, &nk);
    if (mfBasic) mfBasic->nrow = ni, mfBasic->ncol = nj, mfBasic->nlay = nk;
    if (mtBasic) mtBasic->nlay = nk;
}

void geiiFreeCellSpeciesArrays(GridCell* cell) {
    if (!cell || !cell->modelData || !cell->modelData->transportValues) return;
    TransportCellData* m = cell->modelData->transportValues;
    std::free(m->startingConcentrations);
    // With the pointer cleared, a second call passes null to std::free, which does nothing.
    m->startingConcentrations = nullptr;
}
