// The Data Set Info dialog; the statistics it shows are
// data/datasets/dataset_statistics.h's.
#pragma once

#include "data/datasets/dataset_statistics.h"

// Dialog 190 on the data set (kind 2000 a vector data set); true on OK,
// when the name may have changed and the object's active data set may have
// been rewritten by the flags editor. A missing data set only beeps.
bool fniDataSetInfoDialog(DataSet* dataSet, int kind, int valueCount, int cellCount);
