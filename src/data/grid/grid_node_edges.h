// The 3D grid cells beside a horizontal grid edge.
#pragma once

struct GridCell;
struct GridNode;

// The two cells on either side of the plan edge joining nodes a and b (one
// index apart along i or j), in the layer below the edge's level (the
// bottom layer for the top level); null where there is none. The index
// records are not used and may be null.
void gdGetCellsAcrossNodeEdge(const GridNode* a, const GridNode* b, const void* indexA, const void* indexB,
                              GridCell** first, GridCell** second);
// The node with this id (from 1), or null.
GridNode* gdGet3DGridNodeById(int id);
