// Where the flow model's boundary terms enter the tracked cells: the IFACE
// dialog (the face choices of the first stress period's wells, rivers,
// drains, general-head boundaries and stream reaches in the selected cells,
// with the wells' face flags and fractions) and the ITOP dialog (recharge
// and evapotranspiration on the top face or inside the cell).
#pragma once

#include <cstdint>

// Runs the IFACE dialog for the selected cells; without a selected cell a
// beep and a warning, nothing else.
void mpIfaceDialog();
// Runs the ITOP dialog; a warning and nothing else when neither the
// recharge nor the evapotranspiration package is defined.
void mpItopDialog();

// Keeps the checked faces' fractions summing to 1 after one of them changed
// (the last face whose fraction differs from its previous value), takes the
// result as the new previous fractions and shows it when the IFACE dialog is
// open. Returns the rounds taken to find the
// change a home among the other checked faces (0 when nothing changed), at
// most six.
int mpiBalanceFaceFractions(std::int8_t flags[6], double fractions[6], double previous[6]);
