// The TIN list: creation with a unique id, deletion and the active TIN.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "data/common/selection_hooks.h"
#include "data/datasets/values.h"
#include "data/tin/tinlocate.h"
#include "data/datasets/material.h"
#include "foundation/trilist.h"
#include "data/tin/edge_hash.h"
#include "data/tin/tin.h"
#include "data/display/contour_labels.h"
#include "data/display/display_hooks.h"
#include "foundation/messages.h"
#include "foundation/questions.h"
#include "foundation/util.h"

namespace {

// Builds a TIN that stands alone: id 0, no material, empty vertex and triangle lists, not in the
// TIN list and not counted. Null after the out-of-memory message.
Tin* allocateTin(const char* failure) {
    Tin* tin = new (std::nothrow) Tin;
    if (!tin) {
        gnOutOfMemory(failure);
        return nullptr;
    }
    tin->next = nullptr;
    tin->material = nullptr;
    tin->visible = 1;
    std::snprintf(tin->name, sizeof tin->name, "%s", "new tin");
    tin->id = 0;
    tin->iconPoint[0] = tin->iconPoint[1] = tin->iconPoint[2] = 0.0;
    vrInitVertexListWithElevation(&tin->vertices);
    trInitTriangleList(&tin->triangles);
    tin->contourLabels = nullptr;
    tin->contoursCurrent = 0;
    tin->displayList = nullptr;
    return tin;
}

// Sees linked TINs only, so tnNewTin settles the id before it links the new TIN.
bool idInUse(int id) {
    for (const Tin* t = tnFirstTin; t; t = t->next)
        if (t->id == id) return true;
    return false;
}

}  // namespace

Tin* tnNewTin() {
    Tin* tin = allocateTin("tnNewTin");
    if (!tin) return nullptr;
    tin->material = mlCurrentMaterial;
    int id = gnRandomNonZero();
    while (idInUse(id)) id = gnRandomNonZero();
    tin->id = id;
    tin->next = tnFirstTin;
    tnFirstTin = tin;
    ++tnTinCount;
    return tin;
}

// The result stays out of the list and keeps id 0 and a null material. tnDeleteTin can still free
// it: its search finds nothing to unlink, so the count stays right.
Tin* tnNewGenericTin() { return allocateTin("tnNewGenericTin"); }

void tnNewNamedTin(std::uint8_t* cancelled) {
    char name[256] = "new tin";
    unsigned char cancel = 0;
    gnInputString("Enter name for new tin:", name, &cancel);
    *cancelled = cancel ? 1 : 0;
    if (cancel) return;
    Tin* tin = tnNewTin();
    if (!tin) {
        *cancelled = 1;
        return;
    }
    tnSetActiveTin(tin);
    // Keeps at most 29 characters: a 40-character entry loses its last 11.
    std::snprintf(tin->name, sizeof tin->name, "%.29s", name);
}

// Frees the TIN with all it holds and nulls the caller's pointer; a null TIN is ignored.
void tnDeleteTin(Tin** tin) {
    Tin* t = *tin;
    if (!t) return;
    // No selection may point into the TIN once it is gone.
    daForgetTin(t);
    // Needs the vertices, so it comes before they are freed.
    vrClearTriangleLinks(&t->vertices);
    vrFreeVertexList(&t->vertices);
    trFreeTriangleList(&t->triangles);
    cnFreeContourLabelList(&t->contourLabels);
    soFreeTriList(&t->displayList);
    // Walking the links rather than the TINs lets the head be unlinked like any other entry.
    for (Tin** at = &tnFirstTin; *at; at = &(*at)->next)
        if (*at == t) {
            *at = t->next;
            --tnTinCount;
            break;
        }
    const bool wasActive = tnActiveTin == t;
    delete t;
    *tin = nullptr;
    // Runs after the unlinking, so tnFirstTin is a surviving TIN, or null when none is left.
    if (wasActive) tnSetActiveTin(tnFirstTin);
}

void tnDeleteAllTins() {
    while (tnFirstTin) {
        // A copy is passed because tnDeleteTin nulls the pointer it is given; handing it
        // tnFirstTin itself would lose the rest of the list.
        Tin* tin = tnFirstTin;
        tnDeleteTin(&tin);
    }
}

void tnSetActiveTin(Tin* tin) {
    tnActiveTin = tin;
    // gmFindNearestVertex starts its walk at this triangle, which must not belong to the TIN that
    // was active before.
    gmLastTriangle = nullptr;
    if (!tin) return;
    double maximum = -1e37, minimum = 1e37;
    fnGetActiveScalarRange(&maximum, &minimum, 0);
    daInitContourIntervals(maximum, minimum);
}

