// The contour labels a mesh's elements carry go when the elements change.
#include "data/display/contour_labels.h"
#include "data/mesh/edit/mesh_edit.h"
#include "data/mesh/mesh.h"

void meiDeleteContourLabels(ElementList* list) {
    if (list->contourLabels || list->labelsExist) {
        auto* labels = static_cast<ContourLabel*>(list->contourLabels);
        cnDeleteContourLabels(&labels, &list->labelsExist);
    }
    list->contourLabels = nullptr;
    list->labelsExist = 0;
}

void meiDelete2DContourLabels() { meiDeleteContourLabels(&me2DMesh.elements); }
