// Area interpolation: one ray per block corner, blocks whose corners agree
// filled bilinearly, the others traced pixel by pixel.
#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <vector>

#include "foundation/messages.h"
#include "render/raytrace/area_interp.h"
#include "render/raytrace/rt_bands.h"
#include "render/raytrace/rt_camera.h"
#include "render/raytrace/rt_image.h"
#include "render/raytrace/rt_options.h"

namespace {

// Takes picture coordinates and turns them into the offsets from the first column and row that
// rtiTracePixel is given elsewhere here.
void rtiTraceInto(RtAreaBand& a, int column, int row, double* colour) {
    rtiTracePixel(a.ray, column - a.x0, row - a.y0, colour);
}

// Every component of a - b strictly inside (-tolerance, tolerance).
bool rtiWithin(const double* a, const double* b, double tolerance) {
    // Negated so that a NaN counts as outside. With a tolerance of 0 even equal colours fail, and
    // all blocks are then traced pixel by pixel.
    for (int k = 0; k < 3; ++k)
        if (!(std::fabs(a[k] - b[k]) < tolerance)) return false;
    return true;
}

// The index counts pixels from the left edge of the picture, three doubles to a pixel.
double* rtiAt(std::vector<double>& row, int index) { return row.data() + 3 * static_cast<std::size_t>(index); }

}  // namespace

// Fills only the block corners of the row and leaves the entries between them untouched. Ten
// columns in blocks of 4 trace 0, 4 and 8, then 9 as the right end of the last block; with nine
// columns, column 8 is both start and end and is traced once. blockWidth must be at least 1 or the
// loop would not advance.
void rtiTraceCornerRow(RtAreaBand& a, int b, std::vector<double>& out) {
    for (int p = a.x0; p <= a.x1; p += a.blockWidth) rtiTracePixel(a.ray, p - a.x0, b, rtiAt(out, p - a.x0));
    if (a.lastWidth >= 2) rtiTracePixel(a.ray, a.x1 - a.x0, b, rtiAt(out, a.x1 - a.x0));
}

// Steps down the left edge while the row's span changes from the top edge's to the bottom edge's.
// With height 2, TL 0, TR 0.4, BL 0.2 and BR 1, row 1 starts at 0.1 and spans 0.6. The right and
// bottom corners fall one step outside the block, as they belong to its neighbours.
void rtiInterpolateBlock(const double* TL, const double* BL, const double* BR, const double* left,
                         const double* across, int width, int height, double* block, int stride) {
    double start[3], span[3], spanStep[3], startStep[3];
    for (int k = 0; k < 3; ++k) {
        start[k] = TL[k];
        span[k] = across[k];
        startStep[k] = left[k] / height;
        spanStep[k] = ((BR[k] - BL[k]) - across[k]) / height;
    }
    for (int j = 0; j < height; ++j) {
        double c[3] = {start[0], start[1], start[2]};
        double* row = block + 3 * static_cast<std::size_t>(j) * stride;
        for (int i = 0; i < width; ++i) {
            for (int k = 0; k < 3; ++k) {
                row[3 * i + k] = c[k];
                c[k] += span[k] / width;
            }
        }
        for (int k = 0; k < 3; ++k) {
            start[k] += startStep[k];
            span[k] += spanStep[k];
        }
    }
}

// Leaves out the top-left pixel, which the caller has already copied from the corner row.
void rtiTraceBlock(RtAreaBand& a, int column, int row, int width, int height, double* block, int stride) {
    for (int j = 0; j < height; ++j)
        for (int i = 0; i < width; ++i)
            if (i || j) rtiTraceInto(a, column + i, row + j, block + 3 * (static_cast<std::size_t>(j) * stride + i));
}

// t is the block's left column and l the row of its bottom corners, one below the block, both in
// picture coordinates. The result tells whether the block was interpolated.
bool rtiFillBlock(RtAreaBand& a, std::vector<double>& top, std::vector<double>& bottom, int t, int l, double* block,
                  int stride) {
    const int i = t - a.x0;
    const double* TL = rtiAt(top, i);
    const double* TR = rtiAt(top, i + a.blockWidth);
    const double* BL = rtiAt(bottom, i);
    const double* BR = rtiAt(bottom, i + a.blockWidth);
    for (int k = 0; k < 3; ++k) block[k] = TL[k];
    // The corners are compared with the top-left one, not with each other: at tolerance 0.1,
    // values 0.59 and 0.41 both pass against 0.5.
    bool flat = rtiWithin(TR, TL, a.tolerance) && rtiWithin(BL, TL, a.tolerance) && rtiWithin(BR, TL, a.tolerance);
    // The extra ray can show detail that four agreeing corners miss. It only decides the matter;
    // its colour is not stored in the block.
    if (flat && a.checkCenter) {
        double centre[3];
        rtiTracePixel(a.ray, (t - a.x0) + a.blockWidth / 2, (l - a.y0) - a.blockHeight / 2, centre);
        flat = rtiWithin(centre, BR, a.tolerance / 2);
    }
    const int row = l - a.blockHeight;
    if (flat) {
        double left[3], across[3];
        for (int k = 0; k < 3; ++k) {
            left[k] = BL[k] - TL[k];
            across[k] = TR[k] - TL[k];
        }
        rtiInterpolateBlock(TL, BL, BR, left, across, a.blockWidth, a.blockHeight, block, stride);
    } else {
        rtiTraceBlock(a, t, row, a.blockWidth, a.blockHeight, block, stride);
    }
    return flat;
}

// Traces the rightmost block, which has no corner column beyond it to interpolate towards. Its
// first row reuses the traced corners at both ends; with a width of 1 these are the same pixel, so
// the second copy is skipped.
void rtiFillLastBlock(RtAreaBand& a, std::vector<double>& top, int row, int height, double* block, int stride) {
    const int s = a.x1 - a.lastWidth + 1;
    const double* first = rtiAt(top, s - a.x0);
    for (int k = 0; k < 3; ++k) block[k] = first[k];
    for (int c = s + 1; c < a.x1; ++c) rtiTraceInto(a, c, row, block + 3 * static_cast<std::size_t>(c - s));
    if (a.lastWidth > 1) {
        const double* end = rtiAt(top, a.x1 - a.x0);
        for (int k = 0; k < 3; ++k) block[3 * static_cast<std::size_t>(a.x1 - s) + k] = end[k];
    }
    for (int j = 1; j < height; ++j)
        for (int c = s; c <= a.x1; ++c)
            rtiTraceInto(a, c, row + j, block + 3 * (static_cast<std::size_t>(j) * stride + (c - s)));
}

// Traces the bottom rows, below which no corner row exists, reusing what the top corner row holds.
void rtiFillLastBand(RtAreaBand& a, std::vector<double>& top, int height, double* band) {
    const int row = a.y1 - height + 1;
    const int W = a.x1 - a.x0 + 1;
    for (int c = a.x0; c <= a.x1; ++c) {
        const int i = c - a.x0;
        // Must pick exactly the columns that rtiTraceCornerRow traces, since any other entry of
        // top holds no traced colour.
        const bool corner = i % a.blockWidth == 0 || (c == a.x1 && a.lastWidth > 1);
        double* out = band + 3 * static_cast<std::size_t>(i);
        if (corner) {
            for (int k = 0; k < 3; ++k) out[k] = rtiAt(top, i)[k];
        } else {
            rtiTraceInto(a, c, row, out);
        }
    }
    for (int j = 1; j < height; ++j)
        for (int c = a.x0; c <= a.x1; ++c)
            rtiTraceInto(a, c, row + j, band + 3 * (static_cast<std::size_t>(j) * W + (c - a.x0)));
}

int rtiInterpolateArea(int x0, int x1, int y0, int y1) {
    const int W = x1 - x0 + 1, H = y1 - y0 + 1;
    if (W <= 0 || H <= 0) return 0;
    const RtSampling& o = rtGetRayTraceOptions()->sampling;
    const int bw = std::max(1, o.blockWidth), bh = std::max(1, o.blockHeight);
    // An exact fit gives a full last block and not an empty one: width 12 in blocks of 4 leaves 4,
    // width 10 leaves 2. The same holds for the height, so there is always a last block and a last
    // band.
    const int lastWidth = W % bw ? W % bw : bw;
    const int lastHeight = H % bh ? H % bh : bh;
    const int fullBands = (H - lastHeight) / bh;
    // Bands of whole block rows, as near the fixed band height as blocks allow.
    const int perBand = std::max(1, (rtBandRows + bh - 1) / bh);
    const int bandRows = perBand * bh;
    const int bands = (H + bandRows - 1) / bandRows;
    const int workers = rtiImageWorkers(bands);
    const RtBandTrace trace = [&](int, RtRayContext& ray, int band, bool, double* out) {
        // The state is made afresh for each band, so a band does not depend on which worker ran
        // another one or in what order.
        RtAreaBand a;
        a.ray = &ray;
        a.x0 = x0, a.x1 = x1, a.y0 = y0, a.y1 = y1;
        a.blockWidth = bw, a.blockHeight = bh;
        a.lastWidth = lastWidth;
        a.tolerance = o.blockTolerance;
        a.checkCenter = o.checkCenter != 0;
        std::vector<double> top, bottom;
        try {
            top.assign(3 * (static_cast<std::size_t>(W) + 1), 0.0);
            bottom.assign(top.size(), 0.0);
        } catch (const std::bad_alloc&) {
            return false;
        }
        const int firstBlockBand = band * perBand;
        // Index fullBands stands for the last, uninterpolated band of blocks. Height 10 in blocks
        // of 4 gives fullBands = 2 and the indexes 0, 1 and 2.
        const int endBlockBand = std::min(firstBlockBand + perBand, fullBands + 1);
        rtiTraceCornerRow(a, firstBlockBand * bh, top);
        for (int k = firstBlockBand; k < endBlockBand; ++k) {
            double* rows = out + 3 * static_cast<std::size_t>(k - firstBlockBand) * bh * W;
            if (k == fullBands) {
                rtiFillLastBand(a, top, lastHeight, rows);
                break;
            }
            // For a full band this row is still inside the picture, because the last band has at
            // least one row.
            const int l = y0 + (k + 1) * bh;
            rtiTraceCornerRow(a, l - y0, bottom);
            int t = x0;
            // Stops at the start of the last block, so the right corners that rtiFillBlock reads
            // are starts of blocks and have been traced.
            for (; t < x1 - lastWidth + 1; t += bw) rtiFillBlock(a, top, bottom, t, l, rows + 3 * (t - x0), W);
            rtiFillLastBlock(a, top, l - bh, bh, rows + 3 * (t - x0), W);
            // The bottom corners become the next blocks' top corners without new rays; the old top
            // row is overwritten at the corner columns.
            std::swap(top, bottom);
        }
        return true;
    };
    const RtBandsResult result = rtiRunBands(x0, x1, y0, y1, bandRows, RtBandDrawing::blocks, workers, trace);
    if (result == RtBandsResult::failed) {
        gnOutOfMemory("rtiInterpolateArea");
        return 1;
    }
    return 0;
}
