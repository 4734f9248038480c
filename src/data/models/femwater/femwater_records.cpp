/*
 * Defines the heads of the two canal lists, empty at start-up.
 */
#include "data/models/femwater/femwater_records.h"

CanalReach* fwReaches = nullptr;
CanalReachNode* fwReachNodes = nullptr;
