// The selected canal reaches and canal reach nodes of the FEMWATER canal
// network: a byte in each record plus a list of the selected ones, the most
// recently selected first. Reach nodes are selected through the boundary
// nodes that carry them.
#pragma once

#include <cstdint>

#include "ui/select/selection/selection_lists.h"

struct CanalReach;
struct CanalReachNode;

extern SelectionList seSelectedCanalReaches;
extern SelectionList seSelectedCanalReachNodes;

void seInsertCanalReachIntoSelecteds(CanalReach* reach, std::uint8_t toggle);
void seRemoveCanalReachFromSelecteds(CanalReach* reach);
void seClearSelectedCanalReaches();
void seClickSelectCanalReach(int px, int py, int extend);
void seBoxSelectCanalReaches(int px, int py, int extend);
// Every reach toggled: Select All inverts the reach selection.
void seSelectAllCanalReaches();
// The first reach of the list with a segment within 10 pixels of the
// click; null when none.
CanalReach* seiFindClosestCanalReach(int px, int py);

void seInsertCanalReachNodeIntoSelecteds(CanalReachNode* node, std::uint8_t toggle);
void seRemoveCanalReachNodeFromSelecteds(CanalReachNode* node);
void seClearSelectedCanalReachNodes();
