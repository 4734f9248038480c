/*
 * Holds the one current map image and carries it from reading to drawing. A TIFF file or a capture
 * of the canvas becomes a texture with three register points, tmComputeImageCorners turns those
 * points into four world corners, and the scene code uses the corners for extents, framing and
 * draping. The functions share tmMapImage, so a change of image or registration must also drop the
 * sampled bitmap's state. A replacement that may still fail runs under a TmSetAsideImage, which
 * puts the old image back unless keepNew is called.
 */
#include "ui/media/image/map_image.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <map>
#include <new>
#include <vector>

#include "data/datasets/material.h"
#include "data/tin/tin.h"
#include "foundation/messages.h"
#include "foundation/progress.h"
#include "foundation/trilist.h"
#include "foundation/types.h"
#include "render/scene/scene.h"
#include "render/scene/scene_extents.h"
#include "render/style/draw_calls.h"
#include "render/view/view.h"
#include "toolkit/drawing/draw.h"
#include "toolkit/drawing/filmloop.h"
#include "work/media/image_options.h"
#include "work/media/texture/texture.h"
#include "ui/media/canvas_tiff.h"
#include "data/files/temp_directory.h"
#include "work/media/tiff/tiff.h"

MapImage tmMapImage;

namespace {

// The texture coordinates draped on each surface's display lists (1 the
// 2D grid, 2 the 2D mesh), owned here since a list does not own them.
std::map<TriList*, std::vector<Mpoint2>> tmiDrapes[3];

// Frees from the inside out: the pixels, then the texture that holds them, then the map through
// which the texture was reached. It leaves tmMapImage alone, so the caller must clear any pointer
// it still keeps.
void tmiFreeImageRecords(TexMap* map) {
    if (!map) return;
    Texture* texture = map->texture;
    if (texture) {
        txiReleaseTexImage(texture, 2);
        delete texture;
    }
    delete map;
}

// The box of the image in the scene: the sampled region when it has one,
// else the corners' bounding box.
void tmiImageBox(double* xmin, double* xmax, double* ymin, double* ymax) {
    const MapImage& m = tmMapImage;
    const double* r = m.sampledRegion;
    // Four zeros stand for no sampled region. A region of {10, 20, 30, 40} is x, y, width, height
    // and gives x from 10 to 40 and y from 20 to 60.
    if (r[0] != 0.0 || r[1] != 0.0 || r[2] != 0.0 || r[3] != 0.0) {
        *xmin = r[0];
        *xmax = r[0] + r[2];
        *ymin = r[1];
        *ymax = r[1] + r[3];
        return;
    }
    *xmin = *xmax = m.corners[0][0];
    *ymin = *ymax = m.corners[0][1];
    // Minimum and maximum both start at corner 0, so a later corner can pass at most one of them
    // and the else-if loses nothing.
    for (int k = 1; k < 4; ++k) {
        if (m.corners[k][0] > *xmax)
            *xmax = m.corners[k][0];
        else if (m.corners[k][0] < *xmin)
            *xmin = m.corners[k][0];
        if (m.corners[k][1] > *ymax)
            *ymax = m.corners[k][1];
        else if (m.corners[k][1] < *ymin)
            *ymin = m.corners[k][1];
    }
}

// Unlike tmiImageBox this ignores the sampled region, which may cover just the part of the image
// that was in view. tmFitEntireImage needs the whole image.
void tmiCornersBox(double* xmin, double* xmax, double* ymin, double* ymax) {
    const MapImage& m = tmMapImage;
    *xmin = *xmax = m.corners[0][0];
    *ymin = *ymax = m.corners[0][1];
    for (int k = 1; k < 4; ++k) {
        if (m.corners[k][0] > *xmax)
            *xmax = m.corners[k][0];
        else if (m.corners[k][0] < *xmin)
            *xmin = m.corners[k][0];
        if (m.corners[k][1] > *ymax)
            *ymax = m.corners[k][1];
        else if (m.corners[k][1] < *ymin)
            *ymin = m.corners[k][1];
    }
}

}  // namespace

// ---- The image ---------------------------------------------------------------------------------

TexMap* tmGetCurrentImage() { return tmMapImage.image; }

void tmImageSize(int* width, int* height) {
    *width = *height = 0;
    const TexMap* map = tmMapImage.image;
    if (!map || !map->texture) return;
    const Texture* t = map->texture;
    *width = t->image.width;
    *height = t->image.height;
}

// The zero region sends tmiImageBox and tmAddImageExtents back to the corners. The bitmap's record
// and palette type are not touched here; callers that drop the bitmap reset those themselves.
void tmiResetSampledState() {
    MapImage& m = tmMapImage;
    m.sampledColumns = m.sampledRows = 1;
    for (double& r : m.sampledRegion) r = 0.0;
    for (double& c : m.clipWindow) c = -1.0;
}

void tmDeleteImage() {
    MapImage& m = tmMapImage;
    if (m.image) {
        Texture* texture = m.image->texture;
        // The capture file is the program's own: it goes with its image.
        // Any other file is the user's and stays, whatever its name.
        if (texture && !m.captureFile.empty() && texture->sourceFile == m.captureFile)
            std::remove(m.captureFile.c_str());
        m.captureFile.clear();
        // The snapshot goes while the texture still exists, since its cacheId lives in the texture
        // that the next call deletes.
        tmiFreePreviewSnapshot();
        tmiFreeImageRecords(m.image);
        m.image = nullptr;
        m.previewStale = 1;
    }
    // From here on the steps run without an image too. TmSetAsideImage empties the image pointer
    // first, and reading a new file must still close the frame stream that holds the old bitmap.
    tmiResetSampledState();
    m.samplePaletteType = -1;
    m.bitmapId = -1;
    drCloseFrameStream();
    tkRequestRedraw(0);
}

TmSetAsideImage::TmSetAsideImage() {
    MapImage& m = tmMapImage;
    // The preview's snapshot shows the old image: the dialog must not
    // offer it for the new one.
    tmiFreePreviewSnapshot();
    m.previewStale = 1;
    image_ = m.image;
    fileName_ = m.fileName;
    captureFile_ = m.captureFile;
    // The counts are whole arrays taken as flat runs of doubles: 3 points by 2 values make 6, and
    // 4 corners by 2 make 8.
    std::copy(&m.registerUV[0][0], &m.registerUV[0][0] + 6, &registerUV_[0][0]);
    std::copy(&m.registerXY[0][0], &m.registerXY[0][0] + 6, &registerXY_[0][0]);
    std::copy(&m.corners[0][0], &m.corners[0][0] + 8, &corners_[0][0]);
    std::copy(m.previewWindow, m.previewWindow + 4, previewWindow_);
    // Taken now because reading the new image resets bitmapId to -1, after which nothing would
    // tell that the old image had been sampled.
    sampled_ = m.image && m.bitmapId >= 0;
    // With both fields empty, the tmDeleteImage call inside tmReadTiffImageFile can neither free
    // the old image nor remove its scratch file. This object owns them until keepNew or the
    // destructor.
    m.image = nullptr;
    m.captureFile.clear();
}

TmSetAsideImage::~TmSetAsideImage() {
    if (kept_) return;
    MapImage& m = tmMapImage;
    // Must come before the fields are restored: it deletes whatever tmMapImage.image points to,
    // which at this point is the new image or null.
    tmDeleteImage();
    m.image = image_;
    m.fileName = fileName_;
    m.captureFile = captureFile_;
    std::copy(&registerUV_[0][0], &registerUV_[0][0] + 6, &m.registerUV[0][0]);
    std::copy(&registerXY_[0][0], &registerXY_[0][0] + 6, &m.registerXY[0][0]);
    std::copy(&corners_[0][0], &corners_[0][0] + 8, &m.corners[0][0]);
    std::copy(previewWindow_, previewWindow_ + 4, m.previewWindow);
    m.previewStale = 1;
    // Makes the sampling below, or the next one, draw afresh instead of finding that nothing has
    // changed.
    m.cornersChanged = 1;
    // The new image's reading closed the old one's bitmap.
    if (sampled_) tmSampleImage();
    tkRequestRedraw(0);
}

void TmSetAsideImage::keepNew() {
    if (kept_) return;
    // Set before the test for an old image, so that the destructor leaves the new image in place
    // even when there was nothing to replace.
    kept_ = true;
    if (!image_) return;
    Texture* texture = image_->texture;
    if (texture && !captureFile_.empty() && texture->sourceFile == captureFile_) std::remove(captureFile_.c_str());
    tmiFreeImageRecords(image_);
    image_ = nullptr;
}

int tmReadTiffImageFile(const char* path) {
    tmDeleteImage();
    MapImage& m = tmMapImage;
    m.fileName = path ? path : "";
    TexMap* map = new (std::nothrow) TexMap;
    Texture* texture = new (std::nothrow) Texture;
    // Either allocation may have failed alone. Deleting a null pointer does nothing, so both
    // deletes cover each case.
    if (!map || !texture) {
        gnOutOfMemory("tmReadTiffImageFile");
        delete map;
        delete texture;
        return 0;
    }
    txInitTexMap(map, 2);
    txInitDefaultTexture(texture, 2);
    texture->name = "zuv_texture";
    texture->sourceFile = m.fileName;
    texture->mode = 0;
    // A nonzero result means the read failed. The map is not yet in tmMapImage, so no image is
    // left, though fileName keeps the path that was tried.
    if (tfReadTiffTexture(m.fileName.c_str(), texture)) {
        delete map;
        delete texture;
        return 0;
    }
    texture->image.levels = 0;
    map->texture = texture;
    m.image = map;

    int width = 0, height = 0;
    tmImageSize(&width, &height);
    m.previewWindow[0] = 0.0, m.previewWindow[1] = 1.0, m.previewWindow[2] = 0.0, m.previewWindow[3] = 1.0;
    const double uv[3][2] = {{0.1, 0.9}, {0.1, 0.1}, {0.9, 0.1}};
    // Scales x by the aspect ratio to make pixels square. For 800 by 400 pixels the third point
    // gets x = 200, so 0.8 of the width spans 200 units and 0.8 of the height spans 100: the image
    // is 250 by 125 units, 0.3125 per pixel both ways. A height of 0 is replaced by 1 to avoid the
    // division.
    const double xy[3][2] = {{0, 100}, {0, 0}, {100.0 * width / (height > 0 ? height : 1), 0}};
    for (int k = 0; k < 3; ++k)
        for (int c = 0; c < 2; ++c) {
            m.registerUV[k][c] = uv[k][c];
            m.registerXY[k][c] = xy[k][c];
        }
    tmComputeImageCorners();
    return 1;
}

namespace {

// The program's end takes a capture's scratch file with it.
void tmiRemoveCaptureAtExit() {
    // tmDeleteImage clears the path when it removes the file, so this acts just on a capture that
    // is still the image at exit.
    if (!tmMapImage.captureFile.empty()) std::remove(tmMapImage.captureFile.c_str());
}

}  // namespace

int tmScreenCapture() {
    MapImage& m = tmMapImage;
    if (m.image) {
        unsigned char yes = 0;
        gnInquiryYesNo(mkWarning, "Doing a screen capture will delete the current image data.  Continue?", &yes);
        if (!yes) return 0;
    }
    // The old image goes once the capture is read; the canvas shows it as
    // it is drawn now, so it is in the capture as before.
    TmSetAsideImage old;
    // From here each early return runs the destructor of old, which restores the previous image
    // and its registration.
    int W = 0, H = 0;
    rdGetWindowCanvasSize(&W, &H, 0, -1);
    const double uv[3][2] = {{0.1, 0.9}, {0.1, 0.1}, {0.9, 0.1}};
    double xy[3][2];
    for (int k = 0; k < 3; ++k) {
        // The register points are rounded down to whole pixels and their world positions read from
        // the current view. v counts from the bottom, so the row is flipped: with H = 600, v = 0.9
        // gives r = 540 and pixel row 60.
        const int c = static_cast<int>(uv[k][0] * W), r = static_cast<int>(uv[k][1] * H);
        xy[k][0] = vwPixelToWorldX(c);
        xy[k][1] = vwPixelToWorldY(H - r);
    }
    gnBusyCursor(1);
    drSelectCanvas(0, -1);
    std::string path;
    if (!daMakeTempFilePath(kTmCaptureFile, path)) {
        gnBusyCursor(0);
        return 0;
    }
    if (tfWriteCanvasToTiff(path.c_str())) {
        std::remove(path.c_str());
        gnBusyCursor(0);
        return 0;
    }
    TexMap* map = new (std::nothrow) TexMap;
    Texture* texture = new (std::nothrow) Texture;
    if (!map || !texture) {
        gnOutOfMemory("tmScreenCapture");
        delete map;
        delete texture;
        std::remove(path.c_str());
        gnBusyCursor(0);
        return 0;
    }
    txInitTexMap(map, 2);
    txInitDefaultTexture(texture, 2);
    texture->name = "zuv_texture";
    texture->sourceFile = path;
    texture->mode = 0;
    if (tfReadTiffTexture(path.c_str(), texture)) {
        delete map;
        delete texture;
        std::remove(path.c_str());
        gnBusyCursor(0);
        return 0;
    }
    texture->image.levels = 0;
    texture->cacheWidth = W;
    texture->cacheHeight = H;
    map->texture = texture;
    m.image = map;
    // Must equal texture->sourceFile, because tmDeleteImage and keepNew compare the two before
    // they remove the file.
    m.captureFile = path;
    // The static registers the hook once, at the first successful capture. tmMapImage was
    // constructed earlier, so at exit the hook runs before its strings are destroyed.
    static const bool exitHook = std::atexit(tmiRemoveCaptureAtExit) == 0;
    (void)exitHook;
    m.previewWindow[0] = 0.0, m.previewWindow[1] = 1.0, m.previewWindow[2] = 0.0, m.previewWindow[3] = 1.0;
    for (int k = 0; k < 3; ++k)
        for (int i = 0; i < 2; ++i) m.registerUV[k][i] = uv[k][i], m.registerXY[k][i] = xy[k][i];
    // The old image's bitmap goes with it.
    m.samplePaletteType = -1;
    m.bitmapId = -1;
    drCloseFrameStream();
    tmComputeImageCorners();
    // Called last, when no failure return remains; before this point the old image can still be
    // given back.
    old.keepNew();
    gnBusyCursor(0);
    return 1;
}

// ---- Registration --------------------------------------------------------------------------------

void tmiLineOffset(double x1, double y1, double x2, double y2, double x, double y, double* offset) {
    // Divides by the larger of the two differences, so the slope stays within -1 to 1 and vertical
    // lines work. For the line (0, 0) to (4, 2) and the point (1, 3), s is 0.5 and the offset is 3
    // - 0.5 = 2.5. Swapping the end points flips the sign. The two points must differ.
    const double dx = x2 - x1, dy = y2 - y1;
    if (std::fabs(dx) > std::fabs(dy)) {
        const double s = dy / dx, k = y1 - s * x1;
        *offset = dx >= 0.0 ? y - (s * x + k) : (s * x + k) - y;
    } else {
        const double s = dx / dy, k = x1 - s * y1;
        *offset = dy > 0.0 ? (s * y + k) - x : x - (s * y + k);
    }
    // Every call has this side effect, so using the function for plain geometry also forgets the
    // sampled region and window.
    tmiResetSampledState();
}

bool tmiPointsCollinear(const double p[3][2]) {
    const double ax = p[1][0] - p[0][0], ay = p[1][1] - p[0][1];
    const double bx = p[2][0] - p[0][0], by = p[2][1] - p[0][1];
    // The cross product is twice the triangle's signed area. It is compared with the size of its
    // own terms, so the result does not depend on the units of the points.
    const double cross = ax * by - ay * bx;
    const double scale = std::fabs(ax * by) + std::fabs(ay * bx);
    // Equal points give a zero scale as well as a zero cross product.
    return scale == 0.0 || std::fabs(cross) <= 1e-12 * scale;
}

int tmComputeImageCorners() {
    MapImage& m = tmMapImage;
    // Points on one line define no map: the offsets below would divide by
    // zero and the corners would be lost.
    if (tmiPointsCollinear(m.registerUV)) return 1;
    // d[j] is the offset of register point j from the line through the other two, the value that
    // stands for a weight of 1 in the loop below.
    double d[3];
    for (int j = 0; j < 3; ++j) {
        const double* a = m.registerUV[(j + 1) % 3];
        const double* b = m.registerUV[(j + 2) % 3];
        tmiLineOffset(a[0], a[1], b[0], b[1], m.registerUV[j][0], m.registerUV[j][1], &d[j]);
    }
    static const double kCornerUV[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int k = 0; k < 4; ++k) {
        double b[3];
        // Each corner is a weighted mean of the register points. Weight j is 1 at point j and 0 on
        // the opposite line; dividing by d[j] cancels the sign and the axis tmiLineOffset chose,
        // as both offsets use the same line. With the default points, corner (0, 0) gets weights
        // -0.125, 1.25 and -0.125, which puts it at (-12.5, -12.5) when the world points are (0,
        // 100), (0, 0) and (100, 0).
        for (int j = 0; j < 2; ++j) {
            const double* a = m.registerUV[(j + 1) % 3];
            const double* e = m.registerUV[(j + 2) % 3];
            double offset = 0.0;
            tmiLineOffset(a[0], a[1], e[0], e[1], kCornerUV[k][0], kCornerUV[k][1], &offset);
            b[j] = offset / d[j];
        }
        b[2] = 1.0 - b[0] - b[1];
        for (int c = 0; c < 2; ++c)
            m.corners[k][c] = b[0] * m.registerXY[0][c] + b[1] * m.registerXY[1][c] + b[2] * m.registerXY[2][c];
    }
    m.cornersChanged = 1;
    return 0;
}

// ---- The scene -----------------------------------------------------------------------------------

int tmAddImageExtents(VwExtentsWalk* walk) {
    const MapImage& m = tmMapImage;
    if (!m.image || m.drapeMode != 0 || !imageDisplayFlag) return 0;
    const double* r = m.sampledRegion;
    // The image lies on the plane z = 0, which the extents then include.
    if (r[0] != 0.0 || r[1] != 0.0 || r[2] != 0.0 || r[3] != 0.0) {
        // Two opposite corners are enough for the sampled region, which is parallel to the axes.
        // The image itself may be rotated or skewed, so without a region all four corners are
        // walked.
        vwWalkPoint(walk, r[0], r[1], 0.0);
        vwWalkPoint(walk, r[0] + r[2], r[1] + r[3], 0.0);
    } else {
        for (const auto& c : m.corners) vwWalkPoint(walk, c[0], c[1], 0.0);
    }
    return 1;
}

int tmExtentsMatchImage() {
    if (!tmMapImage.image || !vwView.planView) return 0;
    double xmin, xmax, ymin, ymax;
    tmiImageBox(&xmin, &xmax, &ymin, &ymax);
    const BoundingBox& e = worldExtents;
    // Exact comparison works because both sides can come from the same values: tmFitEntireImage
    // copies the corners' box, and tmAddImageExtents forms the same sums as tmiImageBox.
    return e.xmin == xmin && e.xmax == xmax && e.ymin == ymin && e.ymax == ymax ? 1 : 0;
}

int tmFitEntireImage() {
    if (!tmMapImage.image) return 0;
    double xmin, xmax, ymin, ymax;
    tmiCornersBox(&xmin, &xmax, &ymin, &ymax);
    worldExtents.xmin = xmin, worldExtents.xmax = xmax;
    worldExtents.ymin = ymin, worldExtents.ymax = ymax;
    const double w = xmax - xmin, h = ymax - ymin;
    ViewWindow& vw = vwView.viewWindow;
    vw.xMin = xmin - 0.05 * w;
    vw.xMax = xmax + 0.05 * w;
    vw.yMin = ymin - 0.05 * h;
    vw.yMax = ymax + 0.05 * h;
    // The mapping must follow the new window before the scene is drawn and before the outline
    // below is converted to screen positions. The outline comes after the scene so that the scene
    // does not cover it.
    vwSetUpViewMapping();
    dpDrawScene();
    drSetColor(9);
    drMoveTo(vwWorldToScreenX(xmin), vwWorldToScreenY(ymin));
    drLineTo(vwWorldToScreenX(xmin), vwWorldToScreenY(ymax));
    drLineTo(vwWorldToScreenX(xmax), vwWorldToScreenY(ymax));
    drLineTo(vwWorldToScreenX(xmax), vwWorldToScreenY(ymin));
    drLineTo(vwWorldToScreenX(xmin), vwWorldToScreenY(ymin));
    return 1;
}

void tmGetTextureCoordinates(double x, double y, double* u, double* v) {
    const MapImage& m = tmMapImage;
    if (!m.image) return;
    int wc = 0, hc = 0;
    rdGetWindowCanvasSize(&wc, &hc, 0, -1);
    const ViewWindow& vw = vwView.viewWindow;
    const double sx = wc / (vw.xMax - vw.xMin), sy = hc / (vw.yMax - vw.yMin);
    auto pixel = [&](double px, double py, double* out) {
        // Positions are cut to whole canvas pixels, so the coordinates hold for the view and
        // canvas size of this moment and must be computed again when either changes.
        out[0] = std::trunc((px - vw.xMin) * sx);
        out[1] = std::trunc((py - vw.yMin) * sy);
    };
    double p[2], c[4][2];
    pixel(x, y, p);
    for (int k = 0; k < 4; ++k) pixel(m.corners[k][0], m.corners[k][1], c[k]);
    auto unit = [](double ex, double ey, double* ux, double* uy) {
        const double length = std::sqrt(ex * ex + ey * ey);
        // Two corners that fall on the same pixel give an edge of length 0; a zero direction then
        // yields a coordinate of 0 instead of a division by zero.
        if (length < 1e-9) {
            *ux = *uy = 0.0;
            return;
        }
        *ux = ex / length;
        *uy = ey / length;
    };
    const double e1x = c[1][0] - c[0][0], e1y = c[1][1] - c[0][1];
    const double e3x = c[3][0] - c[0][0], e3y = c[3][1] - c[0][1];
    double a1x, a1y, a3x, a3y;
    unit(e1x, e1y, &a1x, &a1y);
    unit(e3x, e3y, &a3x, &a3y);
    const double dx = p[0] - c[0][0], dy = p[1] - c[0][1];
    // Projects the point onto the bottom edge and compares horizontal parts: with an edge of (200,
    // 0) and dx = 50, u is 0.25. When the edge has no horizontal part a1x is 0 too, so u is
    // already 0 without the division. Points outside the image give values below 0 or above 1.
    double uu = (dx * a1x + dy * a1y) * a1x;
    if (std::fabs(e1x) > 1e-6) uu /= e1x;
    // The same along the left edge, measured by its vertical part.
    double vv = (dx * a3x + dy * a3y) * a3y;
    if (std::fabs(e3y) > 1e-6) vv /= e3y;
    *u = uu;
    *v = vv;
}

int tmImagePaletteChanged() {
    return tmMapImage.image && drGetRenderPaletteType() != tmMapImage.samplePaletteType ? 1 : 0;
}

const TexMap* tmDrapedImage(int surface, const Tin* tin) {
    const MapImage& m = tmMapImage;
    if (!m.image || !imageDisplayFlag || m.drapeMode == 0 || m.drapeMode != surface) return nullptr;
    if (surface == 3) {
        // A TIN deleted since it was chosen is never draped.
        if (!tin || tin != m.mappingTin) return nullptr;
        // Looks for the pointer itself in the list and never reads through tin, which may point to
        // a TIN that is gone.
        for (const Tin* t = tnFirstTin; t; t = t->next)
            if (t == tin) return m.image;
        return nullptr;
    }
    return m.image;
}

void tmDrapeTriLists(int surface, MaterialZone* zones) {
    // Also keeps the index inside tmiDrapes; TINs, surface 3, are not held here.
    if (surface != 1 && surface != 2) return;
    // The lists that held the previous coordinates have been replaced.
    tmiDrapes[surface].clear();
    const bool draped = tmDrapedImage(surface, nullptr) != nullptr;
    for (MaterialZone* z = zones; z; z = z->next) {
        TriList* list = z->triangles;
        if (!list) continue;
        // Cleared before any skip below, since the array it may have pointed to was just freed by
        // the clear above.
        list->texCoords = nullptr;
        if (!draped || list->nverts <= 0 || !list->verts) continue;
        // A std::map does not move its entries when others are added, so the data pointer given to
        // this list stays valid while later lists are filled. The vector must not be resized
        // afterwards.
        std::vector<Mpoint2>& coords = tmiDrapes[surface][list];
        coords.assign(static_cast<std::size_t>(list->nverts), Mpoint2{0.0, 0.0});
        for (int i = 0; i < list->nverts; ++i)
            tmGetTextureCoordinates(list->verts[i].x, list->verts[i].y, &coords[static_cast<std::size_t>(i)].x,
                                    &coords[static_cast<std::size_t>(i)].y);
        list->texCoords = coords.data();
    }
}
