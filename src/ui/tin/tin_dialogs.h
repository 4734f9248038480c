// The TIN dialogs and the Triangulate command: the triangulation options,
// the TIN Attributes dialog and the retriangulation of the active TIN.
#pragma once

#include <cstdint>

// The Triangulate command for the active TIN.
void tnRetriangulate();
// Dialog 26: the method and the display-progress flag.
void tnTriangulationOptionsDialog();

// The TIN Attributes dialog: edits the selected TIN or creates a new one.
void tnEditTinAttributes(std::uint8_t* cancelled);
