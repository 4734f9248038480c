// The river, well, drain, general-head and time-variant specified-head
// package files: MODFLOW's fixed-column list files, one block of cell
// lines per stress period, written from the periods' cell lists and read
// back into them.
//
// Each file has two forms: the flow model's, and the particle tracker's,
// which adds a face column (IFACE, the entry's `iface` minus 1) to every
// cell line. `face` chooses the particle tracker's form; the specified
// heads have only the flow model's form. In the particle tracker's form a
// well spread over several faces is one line per face.
#pragma once

struct RiverPackage;
struct WellPackage;
struct DrainPackage;
struct GeneralHeadPackage;
struct SpecHeadPackage;

// Write the package of the same name (mfRiver, mfWell, ...) to `path`.
// False after the Stop message when the file cannot be opened, or when the
// package or the stress periods do not exist.
bool mfExportRiver(const char* path, bool face);
bool mfExportWell(const char* path, bool face);
bool mfExportDrain(const char* path, bool face);
bool mfExportGeneralHead(const char* path, bool face);
bool mfExportSpecHead(const char* path, bool face);

// Read the file into the periods' lists of the package and its header into
// `package`. False after any failure, which has been reported (Escape in the
// progress display ends the read without a message); what was stored
// stays, and the caller frees the package.
bool mfImportRiver(const char* path, RiverPackage* package, bool face);
bool mfImportWell(const char* path, WellPackage* package, bool face);
bool mfImportDrain(const char* path, DrainPackage* package, bool face);
bool mfImportGeneralHead(const char* path, GeneralHeadPackage* package, bool face);
bool mfImportSpecHead(const char* path, SpecHeadPackage* package, bool face);
