/*
 * Defines the heads of the two global scatter set lists, both initially empty.
 */
#include "interp/scatter.h"

ScatterSet* scFirst2DScatterSet = nullptr;
ScatterSet* scFirst3DScatterSet = nullptr;
