/*
 * Owns the global package records of the flow model and releases them together with their
 * matrices. A record's arrays are only handles, so each release walks them through
 * mfFreeArrayValues before deleting the record, and then nulls the pointer so that a second call
 * does nothing.
 */
#include "models/modflow/modflow_packages.h"

#include <cstdlib>

#include "grid/grid.h"

BasicPackage* mfBasic = nullptr;
BCFPackage* mfBCF = nullptr;
RechargePackage* mfRecharge = nullptr;
ETPackage* mfET = nullptr;

void mfSetBCFLayerDefaults(BCFLayer* layer, bool first) {
    layer->laycon = first ? 1 : 0;
    layer->trpy = 1.0;
    // The defaults replace each matrix handle without freeing it, so a layer that already owns
    // matrices must have them freed first.
    for (ArrayControl* a : {&layer->sf1, &layer->tran, &layer->hy, &layer->bot, &layer->vcont, &layer->sf2, &layer->top,
                            &layer->wetdry})
        mfSetArrayControlDefaults(a, kRealArray);
    layer->layavg = 0;
}

void mfFreeBasic(BasicPackage** basic) {
    if (!basic || !*basic) return;
    for (ArrayControl& a : (*basic)->iboundArrays) mfFreeArrayValues(&a);
    for (ArrayControl& a : (*basic)->startingHeadArrays) mfFreeArrayValues(&a);
    delete *basic;
    *basic = nullptr;
}

void mfFreeBCF(BCFPackage** bcf) {
    if (!bcf || !*bcf) return;
    for (BCFLayer& l : (*bcf)->layers)
        for (ArrayControl* a : {&l.sf1, &l.tran, &l.hy, &l.bot, &l.vcont, &l.sf2, &l.top, &l.wetdry})
            mfFreeArrayValues(a);
    delete *bcf;
    *bcf = nullptr;
}

void mfFreeRecharge() {
    if (!mfRecharge) return;
    // Only these two arrays are emptied; the periods stay in the list with their other data.
    for (StressPeriod* p = mfStressPeriods; p; p = p->next) {
        mfFreeArrayValues(&p->rech);
        mfFreeArrayValues(&p->irch);
    }
    delete mfRecharge;
    mfRecharge = nullptr;
}

void mfFreeET() {
    if (!mfET) return;
    for (StressPeriod* p = mfStressPeriods; p; p = p->next)
        for (ArrayControl* a : {&p->surf, &p->evtr, &p->exdp, &p->ievt}) mfFreeArrayValues(a);
    delete mfET;
    mfET = nullptr;
}

void mfFreeCellData() {
    int ni = 0, nj = 0, nk = 0;
    gdGet3DGridDimensions(&ni, &nj, &nk);
    if (!gd3DGrid.cells || ni < 1 || nj < 1 || nk < 1) return;
    // Cells lie in one run: a grid of 2 by 3 by 4 is visited as 0 to 23, passing over empty slots.
    for (int n = 0; n < ni * nj * nk; ++n) {
        GridCell* c = gd3DGrid.cells[n];
        if (c && c->modelData) {
            std::free(c->modelData->modflow);
            c->modelData->modflow = nullptr;
        }
    }
}
