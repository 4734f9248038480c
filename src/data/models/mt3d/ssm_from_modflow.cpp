#include "data/models/mt3d/ssm_from_modflow.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "data/grid/grid.h"
#include "data/models/modflow/modflow_values.h"
#include "data/models/mt3d/mt3d_data.h"
#include "data/models/mt3d/source_sink_data.h"
#include "foundation/messages.h"

namespace {

int gridCellCount() {
    int ni = 0, nj = 0, nk = 0;
    gdGet3DGridDimensions(&ni, &nj, &nk);
    if (!gd3DGrid.cells || ni < 1 || nj < 1 || nk < 1) return 0;
    return static_cast<int>(static_cast<long long>(ni) * nj * nk);
}

// Calls f for every cell the flow model names for the type in the first
// period, in its order (duplicates included).
template <typename F>
void forEachFlowCell(int type, F f) {
    const StressPeriod* first = mfStressPeriods;
    if (type == kPointConstantHead) {
        const int n = gridCellCount();
        for (int c = 0; c < n; ++c) {
            GridCell* cell = gd3DGrid.cells[c];
            if (cell && cell->modelData && cell->modelData->modflowValues &&
                cell->modelData->modflowValues->ibound < 0)
                f(cell);
        }
        return;
    }
    if (!first) return;
    switch (type) {
        case kPointWell:
            for (const WellCell* w = first->wells; w; w = w->next) f(w->cell);
            break;
        case kPointRiver:
            if (mtSourceSink && mtSourceSink->streamFlag == 1) {
                for (const StreamSegment* s = first->streamSegments; s; s = s->next)
                    for (const StreamReach& r : s->reaches) f(r.cell);
            } else {
                for (const RiverCell* r = first->rivers; r; r = r->next) f(r->cell);
            }
            break;
        case kPointGeneralHead:
            for (const GeneralHeadCell* g = first->generalHeads; g; g = g->next) f(g->cell);
            break;
        default: break;
    }
}

}  // namespace

int mtiNumberNonInitializedFromModflow(std::vector<PointSourceSinkCandidate>* candidates, int type) {
    candidates->clear();
    const std::size_t n = static_cast<std::size_t>(std::max(1, mtCountMobileSpecies()));
    const PointSourceSinkCell* points = mfStressPeriods ? mfStressPeriods->transportPoints : nullptr;
    // The scratch mark says "has a point source/sink or was taken": cleared
    // on every cell the walk or the point list names, then set on the cells
    // that already have one.
    forEachFlowCell(type, [](GridCell* cell) {
        if (cell) cell->candidate = 0;
    });
    for (const PointSourceSinkCell* e = points; e; e = e->next)
        if (e->cell) e->cell->candidate = 0;
    for (const PointSourceSinkCell* e = points; e; e = e->next)
        if (e->cell) e->cell->candidate = 1;
    bool failed = false;
    forEachFlowCell(type, [&](GridCell* cell) {
        if (failed || !cell || cell->candidate) return;
        try {
            candidates->push_back(PointSourceSinkCandidate{cell, type, std::vector<double>(n, 0.0)});
        } catch (const std::bad_alloc&) {
            failed = true;
            return;
        }
        cell->candidate = 1;
    });
    if (failed) {
        candidates->clear();
        candidates->shrink_to_fit();
        gnOutOfMemory("mtiNumberNonInitializedFromModflow");
        return 0;
    }
    return static_cast<int>(candidates->size());
}

bool mtiInitializePointSourceSinkFromModflow(const std::vector<PointSourceSinkCandidate>& candidates) {
    if (candidates.empty()) return true;
    const std::size_t n = static_cast<std::size_t>(std::max(1, mtCountMobileSpecies()));
    std::vector<PointSourceSinkCell*> made;
    bool ok = true;
    try {
        for (const StressPeriod* p = mfStressPeriods; p && ok; p = p->next)
            for (const PointSourceSinkCandidate& c : candidates) {
                auto* e = new (std::nothrow) PointSourceSinkCell{nullptr, c.cell, c.type, nullptr};
                if (e) e->concentrations = static_cast<double*>(std::calloc(n, sizeof(double)));
                if (e && !e->concentrations) {
                    delete e;
                    e = nullptr;
                }
                if (!e) {
                    ok = false;
                    break;
                }
                made.push_back(e);
                std::copy_n(c.concentrations.data(), std::min(n, c.concentrations.size()), e->concentrations);
            }
    } catch (const std::bad_alloc&) {
        ok = false;
    }
    if (!ok) {
        for (PointSourceSinkCell* e : made) {
            std::free(e->concentrations);
            delete e;
        }
        gnOutOfMemory("mtiInitializePointSourceSinkFromModflow");
        return false;
    }
    // Every record exists: link them, the same run at the end of each list.
    std::size_t at = 0;
    for (StressPeriod* p = mfStressPeriods; p; p = p->next) {
        PointSourceSinkCell** tail = &p->transportPoints;
        while (*tail) tail = &(*tail)->next;
        for (std::size_t c = 0; c < candidates.size(); ++c) {
            *tail = made[at++];
            tail = &(*tail)->next;
        }
    }
    mtiInvalidatePointIndex();
    return true;
}
