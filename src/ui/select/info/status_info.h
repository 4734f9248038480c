// The status line's description of the single selected object of a kind.
#pragma once

#include <string>

// The kind argument of gnShowSelectionInfo.
enum SelectionInfoKind : int {
    siFeatureArc = 0,
    siFeaturePoint = 1,
    siFeaturePolygon = 2,
    si3DGridCell = 3,
    si2DGridCell = 4,
    siBoundaryNode = 5,
    siBoundaryFace = 6,
    siWell = 7,
    si2DMeshNodeFlow = 8,
    siNone = 9,
};

// The text shown when nothing, or more than one object, is selected.
extern const char* const gnMainWindowText;

// Builds the description of the kind's selection (cut to 255 characters)
// and shows it on the status line at once.
void gnShowSelectionInfo(int kind);
// The text gnShowSelectionInfo shows; found is false when the kind's
// selection is not exactly one object (the main-window text is returned).
std::string gnBuildSelectionInfo(int kind, bool* found);
