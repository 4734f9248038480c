// The transport model's unit-file table: the files that FORTRAN unit
// numbers named by the transport package files' array controls stand for.
// Independent of the flow model's table.
#pragma once

#include "data/models/modflow/fortran/unit_files.h"

extern UnitFileTable TransportUnitTable;

// The lookup the transport package readers hand to the array readers: the
// index of the table entry whose open file holds the array, or -1 (after a
// Stop for the package files' own units 1, 2, 3, 4 and 9, silently after
// Cancel).
int mtiGetUnitFile(int unit);
// Closes every file of the table; the bindings stay. Returns the count.
int mtCloseExternalUnitFiles();
// Closes every file and empties the table.
void mtDeleteExternalUnitFiles();
