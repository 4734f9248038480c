// The MT3D chemical reaction package dialog: sorption with its isotherm,
// the first-order reaction, the five constants of each layer, and New,
// Import and Export of the package file. Closing stores the flags and the
// isotherm as the defaults of the next new package.
#pragma once

#include <cstdint>

// The layer the dialog shows first, kept between openings.
extern std::int32_t mtChemicalLayer;

// Dialog 179, making the package first when there is none.
void mtMt3dChemicalReactionPackageDialog();
