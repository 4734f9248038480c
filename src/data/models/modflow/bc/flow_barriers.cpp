#include <new>

#include "data/grid/grid.h"
#include "data/models/modflow/bc/bc_lists.h"
#include "data/models/modflow/modflow_packages.h"
#include "foundation/messages.h"

namespace {

// The barrier package's node of layer k (from 1); null when there is none.
BarrierLayer* layerNode(int k) {
    BarrierLayer* layer = mfBarrier ? mfBarrier->layers : nullptr;
    for (int n = 1; layer && n < k; ++n) layer = layer->next;
    return k >= 1 ? layer : nullptr;
}

void append(BarrierLayer* layer, FlowBarrier* barrier) {
    FlowBarrier** at = &layer->first;
    while (*at) at = &(*at)->next;
    *at = barrier;
}

}  // namespace

FlowBarrier* mfAddNewBarrier(GridCell* cell1, GridCell* cell2, double hydchr) {
    BarrierLayer* layer = cell1 ? layerNode(cell1->k) : nullptr;
    if (!layer) return nullptr;
    FlowBarrier* b = new (std::nothrow) FlowBarrier{nullptr, cell1, cell2, hydchr};
    if (!b) {
        gnOutOfMemory("mfAddNewBarrier");
        return nullptr;
    }
    append(layer, b);
    ++layer->count;
    ++mfBarrier->nhfb;
    return b;
}

FlowBarrier* mfAddBarrier(BarrierLayer* layer, int k, int* i1, int* j1, int* i2, int* j2, const double* hydchr,
                          int /*count*/) {
    // The caller's count may fall behind the list (a reader that stops
    // half-way); the real end of the list is always where it goes.
    if (!layer || !i1 || !j1 || !i2 || !j2) return nullptr;
    GridCell* cell1 = gdGet3DGridCell(*i1, *j1, k);
    GridCell* cell2 = gdGet3DGridCell(*i2, *j2, k);
    if (!cell1 || !cell2) return nullptr;
    FlowBarrier* b = new (std::nothrow) FlowBarrier{nullptr, cell1, cell2, hydchr ? *hydchr : 0.0};
    if (!b) {
        gnOutOfMemory("mfAddBarrier");
        return nullptr;
    }
    append(layer, b);
    return b;
}

void mfDeleteBarrier(FlowBarrier* barrier) {
    BarrierLayer* layer = barrier && barrier->cell1 ? layerNode(barrier->cell1->k) : nullptr;
    if (!layer) return;
    for (FlowBarrier** at = &layer->first; *at; at = &(*at)->next) {
        if (*at != barrier) continue;
        *at = barrier->next;
        --layer->count;
        --mfBarrier->nhfb;
        delete barrier;
        return;
    }
}
