// The sampled bitmap: the registered image rendered once for the plan view
// of the moment into a bitmap at screen resolution, kept in the frame
// stream, and stretched onto the canvas at every redraw until the next
// sampling.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>
#include <vector>

#include "foundation/messages.h"
#include "foundation/progress.h"
#include "render/style/draw_calls.h"
#include "render/view/view.h"
#include "toolkit/drawing/draw.h"
#include "toolkit/drawing/filmloop.h"
#include "toolkit/toolkit.h"
#include "ui/media/image/map_image.h"
#include "work/media/texture/texture.h"

namespace {

// Rounded, not truncated: a texel's byte comes back through c = byte / 255
// as itself, not one below.
std::uint8_t tmiByte(double c) {
    if (!(c > 0.0)) return 0;
    if (c >= 1.0) return 255;
    return static_cast<std::uint8_t>(255.0 * c + 0.5);
}

// The extreme corner by a coordinate: the largest (or smallest) value,
// the lower corner index on equal values.
int tmiExtreme(const double* values, bool largest) {
    int best = 0;
    for (int k = 1; k < 4; ++k)
        if (largest ? values[k] > values[best] : values[k] < values[best]) best = k;
    return best;
}

}  // namespace

int tmSampleImage() {
    MapImage& m = tmMapImage;
    if (!m.image) return 1;
    double kept[4];
    std::copy(m.sampledRegion, m.sampledRegion + 4, kept);
    const ViewWindow vw = vwView.viewWindow;
    if (!m.cornersChanged && vw.xMin == m.clipWindow[0] && vw.xMax == m.clipWindow[1] &&
        vw.yMin == m.clipWindow[2] && vw.yMax == m.clipWindow[3]) {
        m.viewportStale = 1;
        return 1;
    }
    m.cornersChanged = 0;
    m.clipWindow[0] = vw.xMin, m.clipWindow[1] = vw.xMax, m.clipWindow[2] = vw.yMin, m.clipWindow[3] = vw.yMax;
    m.samplePaletteType = drGetRenderPaletteType();
    // The previous bitmap goes with its stream.
    drCloseFrameStream();
    m.bitmapId = -1;
    int W = 0, H = 0;
    rdGetWindowCanvasSize(&W, &H, 0, -1);
    m.sampleCanvasWidth = W;
    m.sampleCanvasHeight = H;
    drSelectCanvas(0, -1);
    double bg[3] = {1.0, 1.0, 1.0};
    drGetBackgroundColor(&bg[0], &bg[1], &bg[2]);
    const std::uint8_t back[3] = {tmiByte(bg[0]), tmiByte(bg[1]), tmiByte(bg[2])};

    const double sx = (W - 1) / (vw.xMax - vw.xMin), sy = (H - 1) / (vw.yMax - vw.yMin);
    double px[4], py[4];
    for (int k = 0; k < 4; ++k) {
        px[k] = (m.corners[k][0] - vw.xMin) * sx;
        py[k] = (m.corners[k][1] - vw.yMin) * sy;
    }
    const int top = tmiExtreme(py, true), bottom = tmiExtreme(py, false);
    const int left = tmiExtreme(px, false), right = tmiExtreme(px, true);
    const double rowTopD = std::min<double>(H - 1, py[top]), rowBotD = std::max(0.0, py[bottom]);
    const double colLeftD = std::max(0.0, px[left]), colRightD = std::min<double>(W - 1, px[right]);
    // A window or an image far away could overflow an int.
    if (!(rowTopD > rowBotD) || !(colRightD > colLeftD) || rowTopD > 1e9 || colRightD > 1e9) return 1;
    const int rowTop = static_cast<int>(rowTopD), rowBot = static_cast<int>(rowBotD);
    const int colLeft = static_cast<int>(colLeftD), colRight = static_cast<int>(colRightD);
    if (rowTop <= rowBot || colRight <= colLeft) return 1;

    // Pixel position = C0 + u (C1 - C0) + v (C3 - C0); its inverse gives
    // the image position of every pixel.
    const double e1x = px[1] - px[0], e1y = py[1] - py[0];
    const double e3x = px[3] - px[0], e3y = py[3] - py[0];
    const double det = e1x * e3y - e1y * e3x;
    if (det == 0.0 || !std::isfinite(det)) return 1;

    m.sampledRegion[0] = std::max(vw.xMin, m.corners[left][0]);
    m.sampledRegion[2] = std::min(vw.xMax, m.corners[right][0]) - m.sampledRegion[0];
    m.sampledRegion[1] = std::max(vw.yMin, m.corners[bottom][1]);
    m.sampledRegion[3] = std::min(vw.yMax, m.corners[top][1]) - m.sampledRegion[1];

    const int rows = rowTop - rowBot + 1, cols = colRight - colLeft + 1;
    std::vector<std::uint8_t> pixels;
    try {
        pixels.resize(static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols) * 3);
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("tmSampleImage");
        m.sampledRegion[0] = kept[0], m.sampledRegion[1] = kept[1];
        m.sampledRegion[2] = kept[2], m.sampledRegion[3] = kept[3];
        return 1;
    }
    m.sampledRows = rows;
    m.sampledColumns = cols;

    gnProgress(0.0, "Resampling image ...", 0);
    const int every = std::max(1, static_cast<int>(0.01 * rows));
    drResetDither();
    for (int y = rowTop, done = 0; y >= rowBot; --y, ++done) {
        if (tkCheckEscape()) {
            if (m.importing) m.bitmapId = -1;
            std::copy(kept, kept + 4, m.sampledRegion);
            m.sampledColumns = m.sampledRows = 1;
            gnProgress(1.0, "Resampling image ...", 2);
            return 1;
        }
        // Where the row crosses the image's outline.
        double xL = 0.0, xR = -1.0;
        bool crossed = false;
        for (int k = 0; k < 4; ++k) {
            const int n = (k + 1) % 4;
            const double y0 = py[k], y1 = py[n];
            if (y0 == y1 || y < std::min(y0, y1) || y > std::max(y0, y1)) continue;
            const double x = px[k] + (y - y0) * (px[n] - px[k]) / (y1 - y0);
            if (!crossed) {
                xL = xR = x;
                crossed = true;
            } else {
                xL = std::min(xL, x);
                xR = std::max(xR, x);
            }
        }
        std::uint8_t* out = pixels.data() + static_cast<std::size_t>(rowTop - y) * cols * 3;
        const double ry = y - py[0];
        // The image position of the row's first covered pixel, then one
        // step a column.
        const double du = e3y / det, dv = -e1y / det;
        int x = colLeft;
        int first = colRight + 1;
        if (crossed && xL <= colLeft)
            first = colLeft;
        else if (crossed && xL <= colRight)
            first = static_cast<int>(std::ceil(xL));
        for (; x < first && x <= colRight; ++x, out += 3) out[0] = back[0], out[1] = back[1], out[2] = back[2];
        double u = ((x - px[0]) * e3y - ry * e3x) / det, v = (e1x * ry - e1y * (x - px[0])) / det;
        for (; x <= colRight && x < xR; ++x, out += 3, u += du, v += dv) {
            double colour[3] = {bg[0], bg[1], bg[2]};
            txGetTextureColor(m.image, u, v, 0.0, 0.0, colour);
            drDitherColor(&colour[0], &colour[1], &colour[2]);
            out[0] = tmiByte(colour[0]), out[1] = tmiByte(colour[1]), out[2] = tmiByte(colour[2]);
        }
        for (; x <= colRight; ++x, out += 3) out[0] = back[0], out[1] = back[1], out[2] = back[2];
        // The bar reports an Escape that the poll above did not see.
        if ((done + 1) % every == 0 && !gnProgress(static_cast<double>(done + 1) / rows, "Resampling image ...", 1)) {
            if (m.importing) m.bitmapId = -1;
            std::copy(kept, kept + 4, m.sampledRegion);
            m.sampledColumns = m.sampledRows = 1;
            return 1;
        }
    }
    gnProgress(1.0, "Resampling image ...", 2);

    gnBusyCursor(1);
    int id = -1;
    if (drCreateFrameStream(nullptr) == 0) id = drWriteImageFrame(cols, rows, pixels.data());
    m.bitmapId = id;
    gnBusyCursor(0);
    m.viewportStale = 1;
    return id < 0 ? 1 : 0;
}

void tmComputeImageViewport() {
    MapImage& m = tmMapImage;
    if (!m.image || !vwView.planView) return;
    const ViewWindow& vw = vwView.viewWindow;
    const double x0 = m.sampledRegion[0], y0 = m.sampledRegion[1];
    const double w = m.sampledRegion[2], h = m.sampledRegion[3];
    if (x0 > vw.xMax || y0 > vw.yMax || x0 + w < vw.xMin || y0 + h < vw.yMin) return;
    if (w <= 0.0 || h <= 0.0) return;
    if (m.viewportStale || vw.xMin != m.viewportWindow[0] || vw.xMax != m.viewportWindow[1] ||
        vw.yMin != m.viewportWindow[2] || vw.yMax != m.viewportWindow[3]) {
        m.viewportStale = 0;
        m.viewportWindow[0] = vw.xMin, m.viewportWindow[1] = vw.xMax;
        m.viewportWindow[2] = vw.yMin, m.viewportWindow[3] = vw.yMax;
        int wc = 0, hc = 0;
        rdGetWindowCanvasSize(&wc, &hc, 0, -1);
        // Canvas positions divide by the window's size rather than multiply
        // by its inverse: a position that falls on a whole pixel stays there.
        const double cols = m.sampledColumns, rows = m.sampledRows;
        int* s = m.viewportSource;
        int* d = m.viewportDest;
        // A view zoomed far into the bitmap stretches it far beyond the
        // canvas: the rectangles stay within what an int holds.
        auto trunc = [](double value) { return static_cast<int>(std::clamp(value, -2e9, 2e9)); };
        if (vw.xMin > x0) {
            s[0] = trunc((vw.xMin - x0) * cols / w);
            d[0] = 0;
            if (x0 + w > vw.xMax) {
                s[2] = trunc(cols * (vw.xMax - vw.xMin) / w);
                d[2] = wc;
            } else {
                s[2] = trunc((x0 + w - vw.xMin) * cols / w);
                d[2] = trunc((x0 + w - vw.xMin) * wc / (vw.xMax - vw.xMin));
            }
        } else {
            s[0] = 0;
            d[0] = trunc((x0 - vw.xMin) * wc / (vw.xMax - vw.xMin));
            if (x0 + w > vw.xMax) {
                s[2] = trunc((vw.xMax - x0) * cols / w);
                d[2] = trunc((vw.xMax - x0) * wc / (vw.xMax - vw.xMin));
            } else {
                s[2] = static_cast<int>(cols);
                d[2] = trunc(wc * w / (vw.xMax - vw.xMin));
            }
        }
        if (y0 + h > vw.yMax) {
            s[1] = trunc((y0 + h - vw.yMax) * rows / h);
            d[1] = 0;
            if (vw.yMin > y0) {
                s[3] = trunc(rows * (vw.yMax - vw.yMin) / h);
                d[3] = hc;
            } else {
                s[3] = trunc((vw.yMax - y0) * rows / h);
                d[3] = trunc((vw.yMax - y0) * hc / (vw.yMax - vw.yMin));
            }
        } else {
            s[1] = 0;
            d[1] = trunc((vw.yMax - y0 - h) * hc / (vw.yMax - vw.yMin));
            if (vw.yMin > y0) {
                s[3] = trunc((y0 + h - vw.yMin) * rows / h);
                d[3] = trunc((y0 + h - vw.yMin) * hc / (vw.yMax - vw.yMin));
            } else {
                s[3] = static_cast<int>(rows);
                d[3] = trunc(hc * h / (vw.yMax - vw.yMin));
            }
        }
    }
    if (m.bitmapId < 0) return;
    const int* s = m.viewportSource;
    const int* d = m.viewportDest;
    drDrawFramePart(m.bitmapId, 0, -1, s[0], s[1], s[2], s[3], d[0], d[1], d[2], d[3]);
}
