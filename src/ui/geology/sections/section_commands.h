// The cross-section commands of the shell: deleting the selected sections
// and the Cross Section Options dialog.
#pragma once

// Deletes the section of every cell of the selected-cross-sections list, in
// order; the list is empty afterwards.
void xsDeleteSelectedXSections();
// Dialog 191: how sections are displayed. Cancel leaves every setting as
// it was.
void xsXSectionOptionsDialog();
struct TriList;
struct ContourLabel;
// Part index of the visible sections' layers, in list order: its list, its
// material's colour, the edge-hiding angle (1 degree for mesh, grid and
// iso-surface sections, else 0) and its contour labels; false past the
// last part.
bool xsNextCrossSectionPart(int index, TriList** list, int* color, double* angle, ContourLabel*** labels);
// The Delete row of selected cross sections and the scene's walk of parts.
void xsConnectSections();
