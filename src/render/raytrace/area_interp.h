// The pieces of area interpolation a test can drive: the corner rows of a
// band, the bilinear fill of a block and the blocks traced pixel by pixel.
// Colours are three doubles; blocks are written into a band of rows
// `stride` colours apart.
#pragma once

#include <vector>

struct RtRayContext;

// What one band's work reads: the window, the block size, the width of the
// last block column and the options' tolerance and centre check.
struct RtAreaBand {
    RtRayContext* ray = nullptr;
    int x0 = 0, x1 = -1, y0 = 0, y1 = -1;
    int blockWidth = 4, blockHeight = 4;
    int lastWidth = 4;
    double tolerance = 0.1;
    bool checkCenter = true;
};

// The corner colours of image row b (from the window's top) at every block
// start and, when the last block column is two or more wide, at x1;
// indexed by column - x0.
void rtiTraceCornerRow(RtAreaBand& a, int b, std::vector<double>& out);
// Pixel (i, j) = TL + (j / h) left + (i / w) span_j, span_j running from
// across (TR - TL) to BR - BL, filled row by row incrementally.
void rtiInterpolateBlock(const double* TL, const double* BL, const double* BR, const double* left,
                         const double* across, int width, int height, double* block, int stride);
// Every pixel of the block at (column, row) but its top-left one.
void rtiTraceBlock(RtAreaBand& a, int column, int row, int width, int height, double* block, int stride);
// The block with left column t and bottom edge l from the corner rows:
// true when interpolated, false when traced.
bool rtiFillBlock(RtAreaBand& a, std::vector<double>& top, std::vector<double>& bottom, int t, int l, double* block,
                  int stride);
// The narrower last block column of a band whose top row is `row`.
void rtiFillLastBlock(RtAreaBand& a, std::vector<double>& top, int row, int height, double* block, int stride);
// The last band, `height` rows at the bottom of the window.
void rtiFillLastBand(RtAreaBand& a, std::vector<double>& top, int height, double* band);
