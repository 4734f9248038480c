#include "models/mt3d/mt3d_data.h"

#include <cstdlib>

#include "grid/grid.h"
#include "models/mt3d/mt3d_options.h"

TransportBasicPackage* mtBasic = nullptr;
DispersionPackage* mtDispersion = nullptr;
SourceSinkMixingPackage* mtSourceSink = nullptr;
SpeciesList* mtSpecies = nullptr;

int mtCountMobileSpecies() {
    if (!mtSpecies) return 0;
    int n = 0;
    for (const Species* s = mtSpecies->head; s; s = s->next)
        if (s->mobile) ++n;
    mtSpecies->mobileCount = n;
    return n;
}

int mtSpeciesArrayCount() {
    const int n = mtCountMobileSpecies();
    return n < 1 ? 1 : n;
}

ArrayControl* mtSetArrayControlDefaults(ArrayControl* ac, int kind) {
    ac->locat = 1;
    ac->cnstnt = 1.0;
    ac->iprn = kind == kIntegerArray ? mtDefaults.integerIprn : mtDefaults.floatIprn;
    ac->values = DoubleMatrix2D();
    return ac;
}

void mtFreePointSourceSinkCells(StressPeriod* period) {
    if (!period) return;
    while (PointSourceSinkCell* e = period->transportPoints) {
        period->transportPoints = e->next;
        std::free(e->concentrations);
        delete e;
    }
}

void mtiFreeCellValues(CellModelData* data) {
    if (!data || !data->mt3d) return;
    std::free(static_cast<Mt3dCellValues*>(data->mt3d)->startingConcentrations);
    std::free(data->mt3d);
    data->mt3d = nullptr;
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
    for (int n = 0; n < ni * nj * nk; ++n)
        if (GridCell* c = gd3DGrid.cells[n]) mtiFreeCellValues(c->modelData);
}
