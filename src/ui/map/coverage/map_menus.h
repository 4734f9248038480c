// The Feature Objects menu state of the map module. The map's own data that
// lives from one settings initialisation to the next (the attribute series
// lists) is data/map/attributes/feature_attributes.h's.
#pragma once

#include "data/map/attributes/feature_attributes.h"

// The map module's Feature Objects popup on its menu bar.
constexpr int kFeatureObjectsMenu = 4;

struct MapMenuWish {
    int item;  // position in the popup, separators counted
    bool enabled;
};

// What each item that the map's state decides should be, in the order of
// the popup; the number of rows (at most 14).
int feiMapMenuWishes(MapMenuWish* rows);
// Sets every item to its wish, greyed while this build lacks the command.
void feUpdateMapMenus();


struct VwExtentsWalk;
// Every node, vertex and plain point of each shown coverage into the walk;
// true when there was one.
bool feWalkCoverageExtents(VwExtentsWalk* walk);
