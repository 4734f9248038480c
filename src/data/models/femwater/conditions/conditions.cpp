/*
 * Creates and frees the condition records and wells that hang on the global 3D mesh. A record
 * belongs to the one slot that points to it, so removal goes through fwFreeBC, which empties that
 * slot; series are only pointed to and are not freed here. The deletions walk boundary nodes,
 * boundary faces and wells: nodes and faces stay and lose only their conditions, while a deleted
 * well is unlinked before it is freed.
 */
#include "data/models/femwater/conditions/conditions.h"

#include <new>

#include "data/mesh/mesh.h"
#include "data/mesh/mesh_boundary.h"
#include "data/series/xy/xy_series.h"
#include "foundation/messages.h"

FemwaterWell*& fwWells = me3DMesh.wells;

FemwaterBC* fwNewBC(const char* owner) {
    auto* bc = new (std::nothrow) FemwaterBC{};
    if (!bc) gnOutOfMemory(owner);
    return bc;
}

void fwFreeBC(FemwaterBC*& condition) {
    delete condition;
    condition = nullptr;
}

FemwaterWell* fwNewWell() {
    auto* well = new (std::nothrow) FemwaterWell{};
    if (!well) {
        gnOutOfMemory("fwNewWell");
        return nullptr;
    }
    well->made = 1;
    well->next = fwWells;
    fwWells = well;
    return well;
}

void fwFreeWell(FemwaterWell* well) {
    if (!well) return;
    // Walking the links rather than the wells lets the head be unlinked like any other well.
    for (FemwaterWell** p = &fwWells; *p; p = &(*p)->next)
        if (*p == well) {
            *p = well->next;
            break;
        }
    fwFreeBC(well->flowRate);
    fwFreeBC(well->concentration);
    delete well;
}

void fwDeleteSelectedBCs() {
    for (BoundaryNode* b = me3DMesh.boundaryNodes; b; b = b->next) {
        if (!b->selected) continue;
        b->selected = 0;
        fwFreeBC(b->headCondition);
        fwFreeBC(b->headConcentrationCondition);
    }
    for (BoundaryFace* f = me3DMesh.boundaryFaces; f; f = f->next) {
        if (!f->selected) continue;
        f->selected = 0;
        fwFreeBC(f->flowCondition);
        fwFreeBC(f->transportCondition);
    }
    // After an unlink p stays put, because the link it names already holds the next well.
    for (FemwaterWell** p = &fwWells; *p;) {
        FemwaterWell* w = *p;
        if (!w->selected) {
            p = &w->next;
            continue;
        }
        *p = w->next;
        fwFreeBC(w->flowRate);
        fwFreeBC(w->concentration);
        delete w;
    }
}

void fwFreeAllBCs() {
    for (BoundaryNode* b = me3DMesh.boundaryNodes; b; b = b->next) {
        fwFreeBC(b->headCondition);
        fwFreeBC(b->headConcentrationCondition);
    }
    for (BoundaryFace* f = me3DMesh.boundaryFaces; f; f = f->next) {
        fwFreeBC(f->flowCondition);
        fwFreeBC(f->transportCondition);
    }
    while (fwWells) fwFreeWell(fwWells);
}

// Reads the mark from the series itself, so the series must still exist. A node with a marked head
// series and a marked concentration series adds 2; a well losing both conditions stays in the
// list.
int fwDropConditionsOfDeletedSeries() {
    int dropped = 0;
    const auto drop = [&dropped](FemwaterBC*& c) {
        if (!c || c->valueKind != fwBCTransient || !c->series || !c->series->deleteMark) return;
        fwFreeBC(c);
        ++dropped;
    };
    for (BoundaryNode* b = me3DMesh.boundaryNodes; b; b = b->next) {
        drop(b->headCondition);
        drop(b->headConcentrationCondition);
    }
    for (BoundaryFace* f = me3DMesh.boundaryFaces; f; f = f->next) {
        drop(f->flowCondition);
        drop(f->transportCondition);
    }
    for (FemwaterWell* w = fwWells; w; w = w->next) {
        drop(w->flowRate);
        drop(w->concentration);
    }
    return dropped;
}
