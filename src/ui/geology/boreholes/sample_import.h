// Inside the borehole module: the dialog of the sample-data imports; the
// readers and the records they fill are the data tier's.
#pragma once

#include <string>

#include "data/geology/boreholes/sample_formats.h"

// Dialog 186 "Import Sample Data": the hole's name and top, and the depth
// column (0 metres, 1 feet) unless greyed. True on OK.
bool bhiImportSampleDataDialog(std::string& name, double* x, double* y, double* z, int* depthColumn,
                               bool depthGreyed);
