// What the grid contour tests share: values made a grid's active data set,
// the triangles the contour routes send, and the state they change put back.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "data/datasets/dataset.h"
#include "data/display/contour_options.h"
#include "data/grid/display/grid_contours.h"
#include "ui/grid/display/grid_contours_ui.h"
#include "data/grid/display/grid_contours_internal.h"
#include "data/grid/grid.h"
#include "data/grid/grid_display_options.h"

namespace gridcont {

// The values as the one step of a new active scalar data set of the grid.
inline DataSet* setValues(GridHeader& grid, const std::vector<float>& values, bool is3D) {
    DataSet* d = fnNewFunction(&grid.scalarDataSets);
    if (!d) return nullptr;
    d->name = "values";
    std::FILE* f = fnInitializeBinaryFile(3000, is3D ? dok3DGrid : dok2DGrid, d->fileName.c_str());
    if (!f) return nullptr;
    const int n = static_cast<int>(values.size());
    fnWriteScalarInfoToBinaryFile(n, n, 0, "values", f);
    DataSetTimeStep* t = fniNewFunctionTimeStep(d);
    t->time = 0.0;
    t->min = 1e37, t->max = -1e37;
    for (float v : values) {
        if (v < t->min) t->min = v;
        if (v > t->max) t->max = v;
    }
    d->min = t->min, d->max = t->max;
    t->fileOffset = fnWriteScalarTimeStepToBinaryFile(n, 0, nullptr, values.data(), 0.0, f);
    std::fclose(f);
    d->activeTimeStep = t;
    grid.scalarDataSets.active = d;
    return d;
}

// The field at the centres of the 3D grid's cells, by cell id - 1.
inline std::vector<float> centreValues3D(const std::function<double(double, double, double)>& f) {
    int ni = 0, nj = 0, nk = 0;
    gdGet3DGridDimensions(&ni, &nj, &nk);
    std::vector<float> v;
    for (int id = 1; id <= ni * nj * nk; ++id) {
        const Mpoint3 c = gdGet3DGridCellCenter(id);
        v.push_back(static_cast<float>(f(c.x, c.y, c.z)));
    }
    return v;
}

struct SentTriangle {
    std::array<std::array<double, 3>, 3> p;
    std::array<double, 3> v;
    double maximum, minimum;
};

inline std::vector<SentTriangle>& sent() {
    static std::vector<SentTriangle> s;
    return s;
}

// Every triangle sent while it lives is kept in sent().
struct TriangleWatch {
    TriangleWatch() {
        sent().clear();
        gdiContourTriangleSink = [](const double* a, const double* b, const double* c, double va, double vb, double vc,
                                    double maximum, double minimum) {
            SentTriangle t{};
            const double* p[3] = {a, b, c};
            for (int q = 0; q < 3; ++q) t.p[q] = {p[q][0], p[q][1], p[q][2]};
            t.v = {va, vb, vc};
            t.maximum = maximum, t.minimum = minimum;
            sent().push_back(t);
        };
    }
    ~TriangleWatch() { gdiContourTriangleSink = nullptr; }
};

// The options, ortho mode and contour work state put back afterwards.
struct SavedState {
    SavedState()
        : grid2D(grid2DDisplay), grid3D(grid3DDisplay), contours(contourOptions), ortho(orthoMode),
          direction(orthoDirection), slice(orthoSlice), valid(layerContoursValid) {}
    ~SavedState() {
        gdFreeLayerContourTins();
        gdFreeGridDisplayArrays(3);
        gdLayerContourInfo.isCurrent = 0;
        gdFreeGridValueBuffers();
        gdPopGridValueBuffers();
        gdFreeGridValueBuffers();
        grid2DDisplay = grid2D;
        grid3DDisplay = grid3D;
        contourOptions = contours;
        orthoMode = ortho;
        orthoDirection = direction;
        orthoSlice = slice;
        layerContoursValid = valid;
    }
    Grid2DDisplayOptions grid2D;
    Grid3DDisplayOptions grid3D;
    ContourOptions contours;
    std::int32_t ortho, direction, slice;
    BYTE valid;
};

}  // namespace gridcont
