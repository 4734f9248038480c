/*
 * Defines the heads of two global lists, both empty at start.
 */
#include "models/femwater/femwater_records.h"

CanalReach* fwCanalReaches = nullptr;
CanalReachNode* fwCanalReachNodes = nullptr;
