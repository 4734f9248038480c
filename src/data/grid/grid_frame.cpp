#include "data/grid/grid_frame.h"

GridFrame* gridFrame = nullptr;

void gdDeleteGridFrame() {
    delete gridFrame;
    gridFrame = nullptr;
}
