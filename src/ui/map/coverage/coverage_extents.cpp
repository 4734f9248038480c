// The map's share of the scene extents: every point of the shown coverages.
#include "ui/map/coverage/map_menus.h"

#include <initializer_list>

#include "data/map/coverage/coverage.h"
#include "render/scene/scene_extents.h"

bool feWalkCoverageExtents(VwExtentsWalk* walk) {
    bool found = false;
    for (const Coverage* c = coverages; c; c = c->next) {
        if (!c->shown) continue;
        for (const FeaturePointList* list : {&c->nodes, &c->points})
            for (const FeaturePoint* p = list->head; p; p = p->next) {
                vwWalkPoint(walk, p->x, p->y, p->z);
                found = true;
            }
    }
    return found;
}
