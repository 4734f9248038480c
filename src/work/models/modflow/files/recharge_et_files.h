// The recharge and evapotranspiration package files: the option and the
// budget unit (and, in the particle tracker's form, ITOP), then per stress
// period a line of reuse flags and the areal arrays the flags do not reuse.
// The arrays are the periods' own matrices.
#pragma once

struct RechargePackage;
struct ETPackage;

// Write the model's package (mfRecharge, mfET). `itop` chooses the
// particle tracker's form. False after the Stop message when the file
// cannot be made or written, when the package or the stress periods do not
// exist, or when the basic package names no unit for the package.
bool mfExportRecharge(const char* path, bool itop);
bool mfExportET(const char* path, bool itop);

// Read the file into the package record and the periods' arrays; values of
// reused arrays are copied after the last period. False after a reported
// failure (Escape in the progress display fails without a message); what
// was read stays and the caller frees the package.
bool mfImportRecharge(const char* path, RechargePackage* package, bool itop);
bool mfImportET(const char* path, ETPackage* package, bool itop);
