// File > Import and File > Export: the kind of data asked in a small
// dialog, then the file, then the reader or writer of the kind. Choices are
// remembered for the run, never saved.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Import kind (0..15), export kind (0..10), export picture (0 wire frame,
// 1 shaded) and export delimiter (0 comma, 1 space, 2 tab).
extern std::int32_t daImportKind;
extern std::int32_t daExportKind;
extern std::int32_t daExportImageKind;
extern std::int32_t daExportDelimiter;

// True when this build holds the reader of the import kind / the writer of
// the export kind; the dialogs grey the others.
bool daImportKindAvailable(int kind);
bool daExportKindAvailable(int kind);

// Runs File Import to its end; true also after Cancel or a failed reader.
bool daImportFile();
// The three files of a shapefile export named `name`: only a trailing
// ".shp" (any case) is taken off before the extensions are put on, so
// "site.v2" gives site.v2.shp, site.v2.shx and site.v2.dbf.
std::vector<std::string> daShapefileNames(const std::string& name);
// Runs File Export; false on Cancel or when nothing was written.
bool daExportFile();
// The Export Options dialog: true on OK with the kind and picture copied
// out; the delimiter is read and written in place.
bool daExportOptionsDialog(std::int32_t* kind, std::int32_t* imageKind, std::int32_t* delimiter);
