// The natural neighbour options dialog.
#pragma once

// Dialog 99; true when closed with OK (Shift held at the click selects
// insertion mode, otherwise Watson mode).
bool nbNaturalNeighborOptionsDialog();
