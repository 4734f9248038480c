// Cell flow vectors from the flows through the cells' faces.
#include <cstdlib>

#include "data/grid/grid.h"
#include "data/grid/grid_local_frame.h"
#include "work/models/modflow/results/modflow_results.h"

namespace {

// One index direction of the grid: its cell count, axis code, face flows
// and the id step to the previous cell along it.
struct MfiDirection {
    int count;
    int code;
    const float* face;
    int stride;
};

// The component along the direction of the cell at 0-based index `index`
// whose 1-based position along the direction is c: at an edge of the grid
// the one face inside it, elsewhere the mean of the cell's two faces.
double mfiComponent(const MfiDirection& d, int index, int c) {
    if (d.count == 1) return 0.0;
    const double s = d.code < 0 ? -1.0 : 1.0;
    if (c == 1) return d.face[index] * s;
    const GridCell* previous = gd3DGrid.cells[index - d.stride];
    const bool previousActive = previous && previous->active;
    if (c == d.count) return previousActive ? d.face[index - d.stride] * s : 0.0;
    // Inside the grid a cell's flow is the mean of what enters and what
    // leaves it; their sum would draw twice the flow.
    return previousActive ? 0.5 * (static_cast<double>(d.face[index]) + d.face[index - d.stride]) * s
                          : d.face[index] * s;
}

}  // namespace

void mfiComputeCellFlowVectors(float* vectors, const float* frontFace, const float* rightFace,
                               const float* lowerFace, int n) {
    int ni = 0, nj = 0, nk = 0;
    gdGet3DGridDimensions(&ni, &nj, &nk);
    const long long cells = static_cast<long long>(ni) * nj * nk;
    const int count = gd3DGrid.cells && cells > 0 ? static_cast<int>(cells < n ? cells : n) : 0;
    for (int c = count; c < n; ++c) vectors[3 * c] = vectors[3 * c + 1] = vectors[3 * c + 2] = 0.0f;
    if (count == 0) return;

    // The grid's rotation without its translation: where the frame's unit
    // x and y land, less where its origin lands.
    double ox, oy, oz, xx, xy, yx, yy, unused;
    gdGridFrameToWorld(0.0, 0.0, 0.0, &ox, &oy, &oz, 1);
    gdGridFrameToWorld(1.0, 0.0, 0.0, &xx, &xy, &unused, 1);
    gdGridFrameToWorld(0.0, 1.0, 0.0, &yx, &yy, &unused, 1);
    xx -= ox, xy -= oy, yx -= ox, yy -= oy;

    const MfiDirection directions[3] = {{ni, gd3DGrid.codeI, frontFace, nj},
                                        {nj, gd3DGrid.codeJ, rightFace, 1},
                                        {nk, gd3DGrid.codeK, lowerFace, ni * nj}};
    for (int index = 0; index < count; ++index) {
        float* out = vectors + 3 * static_cast<std::size_t>(index);
        const GridCell* cell = gd3DGrid.cells[index];
        if (!cell || !cell->active) {
            out[0] = out[1] = out[2] = 0.0f;
            continue;
        }
        const int position[3] = {cell->i, cell->j, cell->k};
        double world[3] = {0.0, 0.0, 0.0};
        for (int d = 0; d < 3; ++d) {
            const int axis = std::abs(directions[d].code);
            if (axis < 1 || axis > 3) continue;
            world[axis - 1] += mfiComponent(directions[d], index, position[d]);
        }
        out[0] = static_cast<float>(world[0] * xx + world[1] * yx);
        out[1] = static_cast<float>(world[0] * xy + world[1] * yy);
        out[2] = static_cast<float>(world[2]);
    }
}
