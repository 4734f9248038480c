// The Active/Inactive Flags dialog. The key values and the rewrite of the
// data set with their flags are the data tier's
// (data/datasets/inactive_values.h).
#pragma once

// Dialog 189 on the current object's active scalar data set; on OK the
// data set is rewritten with the flags (or without them).
void fniEditInactiveFlagsDialog();
