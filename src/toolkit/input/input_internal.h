// Shared by the direct input routines: the rubber-band pen and XOR mode on
// for the length of a figure's input, copy mode again after it.
#pragma once

void iaiBeginRubberBand();
void iaiEndRubberBand();
