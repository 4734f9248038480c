// The RT3D chemical reaction package dialog: dry bulk density per layer,
// sorption per layer and mobile species, the solver tolerances per
// species, and the reaction parameters (constants, spatially variable
// layer arrays, the parameter list of a user-defined reaction).
#pragma once

#include <cstdint>
#include <vector>

// The bulk-density and sorption layers shown, kept between openings.
extern std::int32_t mtRtBulkLayer;
extern std::int32_t mtRtSorptionLayer;
// The dialog's first and second sorption-constant tables (a row per layer,
// one value per mobile species) and whether each exists.
extern std::vector<std::vector<double>> mtRtSorption1;
extern std::vector<std::vector<double>> mtRtSorption2;
extern bool mtRtSorptionTablesMade[2];

// Dialog 281.
void mtRt3dChemicalReactionPackageDialog();

// Mode 0 makes each missing table, all zeros; mode 1 frees both; any other
// mode makes both again from the package's tables (0 where it has none).
// False after the out-of-memory report.
bool mtiRtChemHandleSorpConst(int mode);
// After a sorption control changed: the tables made while the package
// simulates sorption, else the package's own tables freed.
void mtiRtChemUpdateSorpConst();
// On: the spatially variable parameters (every parameter for the built-in
// reactions) get a layer array record per layer at the defaults and every
// cell one zero per parameter. Off: those records and every cell's values
// are freed.
void mtiRtChemHandleVariableParams(bool on);
// Binds the sorption tables and the group's limits (opening steps 4 and 5).
void mtiRtChemInitDialog();
