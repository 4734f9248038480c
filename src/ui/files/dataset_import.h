// The Import command of the data set dialogs.
#pragma once

// The Import command: a file-type filter (24, 62, 63, 64), or 1000 / 2000
// when a scalar / vector data set is expected. How the file is read follows
// daDataSetImportMode (data/files/dataset_files.h).
void daImportDataSetFile(int filterOrExpectation);
