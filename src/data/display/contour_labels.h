// The contour label records: the lists that the TINs, meshes, grids and
// sections keep of the labels placed on their contours. Making and drawing
// labels is the contouring's; keeping and freeing them is the records'.
#pragma once

#include <cstdint>

struct ContourLabel {
    ContourLabel* next;
    double x, y, z;  // world position of the text's centre
    double value;
};

void cnFreeContourLabelList(ContourLabel** list);
// Frees the list and clears its labels-exist flag.
void cnDeleteContourLabels(ContourLabel** list, std::uint8_t* exist);
// Clears every TIN's contours-valid byte and frees its labels.
void cnInvalidateTinContours();
