/*
 * Frees label lists through one helper that leaves the owner's pointer null, so a repeated call
 * finds an empty list.
 */
#include "data/display/contour_labels.h"

#include "data/tin/tin.h"

namespace {

void freeList(ContourLabel** list) {
    ContourLabel* l = *list;
    while (l) {
        // The link is read first, because it goes with the deleted record.
        ContourLabel* next = l->next;
        delete l;
        l = next;
    }
    *list = nullptr;
}

}  // namespace

void cnFreeContourLabelList(ContourLabel** list) {
    if (list) freeList(list);
}

void cnDeleteContourLabels(ContourLabel** list, std::uint8_t* exist) {
    if (list) freeList(list);
    if (exist) *exist = 0;
}

void cnInvalidateTinContours() {
    for (Tin* t = tnFirstTin; t; t = t->next) {
        t->contoursCurrent = 0;
        freeList(&t->contourLabels);
    }
}
