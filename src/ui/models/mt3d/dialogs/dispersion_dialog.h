// The dispersion package dialog: per layer the two dispersivity ratios and
// the molecular diffusion coefficient, the longitudinal dispersivity arrays
// through the layer array dialog, and New, Import and Export of the
// package file.
#pragma once

#include <cstdint>

// The layer the dialog shows first, kept between openings.
extern std::int32_t mtDispersionLayer;

// Dialog 175, making the package first when there is none.
void mtDispersionPackageDialog();
