// Export Region: the part of the image that the last sampling covered,
// written as a new TIFF at screen or at the image's own resolution, with
// an image registration file and a world file for it; and moving the
// image's file.
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <new>
#include <string>
#include <system_error>
#include <vector>

#include "data/files/card_file.h"
#include "ui/common/path_text.h"
#include "foundation/messages.h"
#include "foundation/progress.h"
#include "platform/system/atomic_file.h"
#include "toolkit/controls/controls.h"
#include "toolkit/controls/dialog_loop.h"
#include "toolkit/drawing/draw.h"
#include "toolkit/services/file_dialogs.h"
#include "toolkit/toolkit.h"
#include "ui/media/image/map_image.h"
#include "work/media/texture/texture.h"
#include "work/media/tiff/tiff.h"

namespace {

std::uint8_t tmiExportByte(double c) {
    if (!(c > 0.0)) return 0;
    if (c >= 1.0) return 255;
    return static_cast<std::uint8_t>(255.0 * c + 0.5);
}

// The paged palette image whose raw indexes are exported, or null.
PagedTiff* tmiPagedPalette(const Texture* texture) {
    if (!texture || texture->mode != 2 || !texture->samplerData) return nullptr;
    auto* paged = static_cast<PagedTiff*>(texture->samplerData);
    return paged->layout.colorMapEntries > 0 && !paged->layout.colorMap.empty() ? paged : nullptr;
}

// The texture position whose sample is the image's own pixel under image
// fraction (s, t) of a texture of W x H pixels: the middle of that pixel
// for a texture read whole, whose box filter then takes that pixel alone;
// for a paged one, a position its sampler, which spreads the pixels'
// centres over 0..1, truncates to that pixel.
void tmiOwnPixelPosition(const Texture* texture, int W, int H, double s, double t, double* u, double* v) {
    const int column = std::clamp(static_cast<int>(std::floor(s * W)), 0, std::max(0, W - 1));
    const int row = std::clamp(static_cast<int>(std::floor(t * H)), 0, std::max(0, H - 1));
    if (!texture || texture->mode != 2) {
        *u = (column + 0.5) / W;
        *v = (row + 0.5) / H;
        return;
    }
    // The paged rows count from the file's top, where v is 1.
    const int fromTop = H - 1 - row;
    *u = W <= 1 ? 0.0 : column == W - 1 ? 1.0 : (column + 0.5) / (W - 1);
    *v = H <= 1 ? 1.0 : fromTop == H - 1 ? 0.0 : 1.0 - (fromTop + 0.5) / (H - 1);
}

// The view of a sampling for the export: the current one, or a new one
// when the image moved since.
bool tmiExportWindow() {
    MapImage& m = tmMapImage;
    if (m.cornersChanged || m.clipWindow[0] == -1.0) tmSampleImage();
    if (m.clipWindow[0] == -1.0 || !(m.sampledRegion[2] > 0.0) || !(m.sampledRegion[3] > 0.0) ||
        !(m.clipWindow[1] > m.clipWindow[0]) || !(m.clipWindow[3] > m.clipWindow[2])) {
        gnMessage(mkWarning, "The image is not in the view: there is no region to export.");
        return false;
    }
    return true;
}

}  // namespace

int tmExportTiffSubImage(const char* tiffPath, const char* registrationPath, int resolution) {
    MapImage& m = tmMapImage;
    if (!m.exportTiff && !m.exportRegistration) return 0;
    if (!m.exportTiff) resolution = 1;
    if (!m.image) return 1;
    if (!tmiExportWindow()) return 1;
    const double xmin = m.clipWindow[0], xmax = m.clipWindow[1], ymin = m.clipWindow[2], ymax = m.clipWindow[3];
    int W = 0, H = 0;
    tmImageSize(&W, &H);
    const double x0 = m.sampledRegion[0], y0 = m.sampledRegion[1], w = m.sampledRegion[2], h = m.sampledRegion[3];
    const double(*C)[2] = m.corners;

    // The grid: the canvas of the sampling, or as many pixels across the
    // window as the image has across the sampled region.
    int outW = m.sampleCanvasWidth, outH = m.sampleCanvasHeight;
    if (resolution == 1) {
        auto unit = [](double x, double y, double* ux, double* uy) {
            const double l = std::sqrt(x * x + y * y);
            *ux = l > 1e-9 ? x / l : 0.0;
            *uy = l > 1e-9 ? y / l : 0.0;
            return l;
        };
        double a1x, a1y, a3x, a3y;
        const double l1 = unit(C[1][0] - C[0][0], C[1][1] - C[0][1], &a1x, &a1y);
        const double l3 = unit(C[3][0] - C[0][0], C[3][1] - C[0][1], &a3x, &a3y);
        const double p00[2] = {x0 - C[0][0], y0 - C[0][1]}, p10[2] = {x0 + w - C[0][0], y0 - C[0][1]},
                     p01[2] = {x0 - C[0][0], y0 + h - C[0][1]};
        auto dot = [](double ax, double ay, const double* p) { return ax * p[0] + ay * p[1]; };
        const double across = std::max(std::fabs(dot(a1x, a1y, p10) - dot(a1x, a1y, p00)),
                                       std::fabs(dot(a3x, a3y, p10) - dot(a3x, a3y, p00)));
        const double up = std::max(std::fabs(dot(a1x, a1y, p01) - dot(a1x, a1y, p00)),
                                   std::fabs(dot(a3x, a3y, p01) - dot(a3x, a3y, p00)));
        // The image's own density over the whole window, so that the
        // region gets as many pixels as the image has across it also when
        // the image covers only part of the window.
        outW = l1 > 0.0 ? static_cast<int>(std::min(1e8, W * across / l1 * (xmax - xmin) / w)) : 0;
        outH = l3 > 0.0 ? static_cast<int>(std::min(1e8, H * up / l3 * (ymax - ymin) / h)) : 0;
    }
    if (outW < 1 || outH < 1) {
        gnMessage(mkWarning, "The image is not in the view: there is no region to export.");
        return 1;
    }
    const double kx = outW / (xmax - xmin), ky = outH / (ymax - ymin);
    // The corners on the grid; at the image's own resolution where they
    // lie, not truncated to a grid line, which would give the image a
    // pixel fewer across than the grid has for it.
    double gx[4], gy[4];
    for (int k = 0; k < 4; ++k) {
        gx[k] = (C[k][0] - xmin) * kx;
        gy[k] = (C[k][1] - ymin) * ky;
        if (resolution != 1) gx[k] = std::trunc(gx[k]), gy[k] = std::trunc(gy[k]);
    }
    const double gxMin = std::min({C[0][0], C[1][0], C[2][0], C[3][0]}), gxMax = std::max({C[0][0], C[1][0], C[2][0], C[3][0]});
    const double gyMin = std::min({C[0][1], C[1][1], C[2][1], C[3][1]}), gyMax = std::max({C[0][1], C[1][1], C[2][1], C[3][1]});
    // Clamped to the grid (and one beyond) before they become ints.
    auto grid = [](double value, int size) { return static_cast<int>(std::clamp(std::trunc(value), -1.0, double(size))); };
    const int rowTop = std::min(outH - 1, grid((gyMax - ymin) * ky, outH));
    const int rowBot = std::max(0, grid((gyMin - ymin) * ky, outH));
    const int colLeft = std::max(0, grid((gxMin - xmin) * kx, outW));
    const int colRight = std::min(outW - 1, grid((gxMax - xmin) * kx, outW));
    const int rows = rowTop - rowBot + 1, cols = colRight - colLeft + 1;
    if (rows < 1 || cols < 1) {
        gnMessage(mkWarning, "The image is not in the view: there is no region to export.");
        return 1;
    }

    int result = 0;
    if (m.exportTiff) {
        Texture* texture = m.image->texture;
        PagedTiff* palette = tmiPagedPalette(texture);
        const int bytes = palette ? 1 : 3;
        std::vector<std::uint8_t> pixels;
        try {
            pixels.resize(static_cast<std::size_t>(rows) * cols * bytes);
        } catch (const std::bad_alloc&) {
            gnOutOfMemory("tmExportTiffSubImage");
            return 1;
        }
        double bg[3] = {1, 1, 1};
        drGetBackgroundColor(&bg[0], &bg[1], &bg[2]);
        if (palette) palette->colorMode = 10;
        // The grid position of an image position is affine: its inverse
        // takes every pixel back to the image, skewed registrations too.
        const double e1x = gx[1] - gx[0], e1y = gy[1] - gy[0], e3x = gx[3] - gx[0], e3y = gy[3] - gy[0];
        const double det = e1x * e3y - e1y * e3x;
        const int every = static_cast<int>(0.02 * rows);
        const char* title = "Resampling image for TIFF exportation ...";
        if (every > 0) gnProgress(0.0, title, 0);
        for (int y = rowTop; y >= rowBot; --y) {
            if (every > 0 && (rowTop - y) % every == 0 && rowTop != y) {
                if (tkCheckEscape() || !gnProgress(double(rowTop - y) / rows, title, 1)) {
                    gnProgress(1.0, title, 2);
                    if (palette) palette->colorMode = 20;
                    return 1;
                }
            }
            std::uint8_t* out = pixels.data() + static_cast<std::size_t>(rowTop - y) * cols * bytes;
            for (int x = colLeft; x <= colRight; ++x, out += bytes) {
                // At the image's own resolution a pixel is the image's pixel
                // under its centre, not a blend of the pixels around its
                // corner.
                const double at = resolution == 1 ? 0.5 : 0.0;
                const double dx = x + at - gx[0], dy = y + at - gy[0];
                const double s = det != 0.0 ? (dx * e3y - dy * e3x) / det : -1.0;
                const double t = det != 0.0 ? (e1x * dy - e1y * dx) / det : -1.0;
                double colour[3] = {bg[0], bg[1], bg[2]};
                const bool inside = s >= 0.0 && s <= 1.0 && t >= 0.0 && t <= 1.0;
                if (inside && resolution == 1) {
                    double u = s, v = t;
                    tmiOwnPixelPosition(texture, W, H, s, t, &u, &v);
                    txGetTextureColor(m.image, u, v, 0.0, 0.0, colour);
                } else if (inside) {
                    txGetTextureColor(m.image, s, t, 0.0, 0.0, colour);
                }
                if (palette) {
                    out[0] = inside ? static_cast<std::uint8_t>(std::clamp(colour[0], 0.0, 255.0)) : 0;
                } else {
                    out[0] = tmiExportByte(colour[0]), out[1] = tmiExportByte(colour[1]), out[2] = tmiExportByte(colour[2]);
                }
            }
        }
        if (every > 0) gnProgress(1.0, title, 2);
        if (palette) {
            const TiffImage& l = palette->layout;
            std::vector<std::uint16_t> map(3 * 256, 0);
            const std::size_t n = std::min<std::size_t>(l.colorMapEntries, 256);
            for (int c = 0; c < 3; ++c)
                for (std::size_t i = 0; i < n; ++i) map[c * 256 + i] = l.colorMap[c * l.colorMapEntries + i];
            result = tfWriteIndexedTiff(cols, rows, pixels.data(), tiffPath, map);
            palette->colorMode = 20;
        } else {
            result = tfWriteRgbAsPaletteTiff(cols, rows, pixels.data(), tiffPath);
        }
    }

    if (m.exportRegistration && result == 0) {
        double keptUV[3][2], keptXY[3][2];
        std::copy(&m.registerUV[0][0], &m.registerUV[0][0] + 6, &keptUV[0][0]);
        std::copy(&m.registerXY[0][0], &m.registerXY[0][0] + 6, &keptXY[0][0]);
        const double uv[3][2] = {{0, double(rows - 1) / H}, {0, 0}, {double(cols - 1) / W, 0}};
        // The last row and column are a pixel short of the far edges: the
        // world points say where those pixels lie, so that the exported
        // file lands on the region itself.
        const double xy[3][2] = {{x0, y0 + h * (rows - 1) / rows}, {x0, y0}, {x0 + w * (cols - 1) / cols, y0}};
        for (int k = 0; k < 3; ++k)
            for (int i = 0; i < 2; ++i) m.registerUV[k][i] = uv[k][i], m.registerXY[k][i] = xy[k][i];
        PlatformAtomicFile out(registrationPath ? registrationPath : "");
        if (!out.isOpen()) {
            gnMessage(mkStop, "Image Registration file could not be opened for writing.");
            result = 1;
        } else {
            std::string named = m.exportTiff && tiffPath ? std::string(tiffPath) : m.fileName;
            const std::string folder = std::filesystem::path(registrationPath).parent_path().string();
            if (m.exportTiff && std::filesystem::path(named).parent_path().string() == folder)
                named = std::filesystem::path(named).filename().string();
            daWriteImageRegistrationFile(out.file(), named.c_str());
            result = gnCommitSave(out) ? 0 : 1;
        }
        std::copy(&keptUV[0][0], &keptUV[0][0] + 6, &m.registerUV[0][0]);
        std::copy(&keptXY[0][0], &keptXY[0][0] + 6, &m.registerXY[0][0]);
    }
    return result;
}

int tmMoveImageFile(const char* path) {
    MapImage& m = tmMapImage;
    if (!m.image || !m.image->texture || !path) return 1;
    Texture* texture = m.image->texture;
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::rename(texture->sourceFile, path, ec);
    if (ec) {
        // Another file system: a copy, then the original goes.
        ec.clear();
        fs::copy_file(texture->sourceFile, path, fs::copy_options::overwrite_existing, ec);
        if (!ec) fs::remove(texture->sourceFile, ec);
    }
    if (ec) {
        gnMessage(mkStop, "Error Writing Tiff image file. File will not be created.");
        return 1;
    }
    // The image is read from its new place from now on; a capture moved
    // out is the user's file.
    texture->sourceFile = path;
    m.fileName = path;
    m.captureFile.clear();
    return 0;
}

namespace {

constexpr int kExportDialog = 246;
constexpr int kTiffCheck = 64, kTiffText = 16, kTiffButton = 22, kResolution = 58, kScreen = 59, kOriginal = 60;
constexpr int kRegCheck = 65, kRegText = 17, kRegButton = 23, kWorldCheck = 66, kWorldText = 63, kWorldButton = 62;

struct ExportFile {
    std::string directory, name;
    int text;
    int button;
    int fileType;
    const char* prompt;
};

void tmiShowExportPath(const ExportFile& f) {
    std::string shown;
    daAbbreviatePath((f.directory + f.name).c_str(), shown, 300);
    tkSetText(kExportDialog, f.text, shown.c_str());
}

void tmiEnableExportRows() {
    const MapImage& m = tmMapImage;
    tkSetControlEnabled(kExportDialog, kTiffButton, m.exportTiff);
    tkSetControlEnabled(kExportDialog, kTiffText, m.exportTiff);
    for (int id : {kResolution, kScreen, kOriginal}) tkSetControlEnabled(kExportDialog, id, m.exportTiff);
    tkSetControlEnabled(kExportDialog, kRegButton, m.exportRegistration);
    tkSetControlEnabled(kExportDialog, kRegText, m.exportRegistration);
    tkSetControlEnabled(kExportDialog, kWorldButton, m.exportWorldFile);
    tkSetControlEnabled(kExportDialog, kWorldText, m.exportWorldFile);
}

}  // namespace

int tmExportRegionDialog() {
    MapImage& m = tmMapImage;
    std::string start;
    ouGetStartDirectory(start);
    if (!start.empty() && start.back() != '/' && start.back() != '\\') start += '/';
    ExportFile files[3] = {{start, "untitled.tif", kTiffText, kTiffButton, 21, "Enter TIFF file"},
                           {start, "untitled.img", kRegText, kRegButton, 23, "Enter Image Registration Points File"},
                           {start, "untitled.tfw", kWorldText, kWorldButton, 28, "Enter World Coordinates File"}};
    std::int32_t resolution = 1;
    tkFindWindow(kExportDialog, 1, 1);
    tkBindCheck(kExportDialog, kTiffCheck, reinterpret_cast<std::int8_t*>(&m.exportTiff));
    tkBindCheck(kExportDialog, kRegCheck, reinterpret_cast<std::int8_t*>(&m.exportRegistration));
    tkBindCheck(kExportDialog, kWorldCheck, reinterpret_cast<std::int8_t*>(&m.exportWorldFile));
    tkBindSelection(kExportDialog, kResolution, &resolution);
    for (const ExportFile& f : files) {
        tkSetIconBitmap(kExportDialog, f.button, 62, 0, 0, 0);
        tmiShowExportPath(f);
    }
    tmiEnableExportRows();
    const bool ok = tkRunDialog(kExportDialog, [&](int code) {
        switch (code) {
            case kTiffCheck:
                tkGetCheck(kExportDialog, kTiffCheck, reinterpret_cast<std::int8_t*>(&m.exportTiff));
                tmiEnableExportRows();
                break;
            case kRegCheck:
                tkGetCheck(kExportDialog, kRegCheck, reinterpret_cast<std::int8_t*>(&m.exportRegistration));
                tmiEnableExportRows();
                break;
            case kWorldCheck:
                tkGetCheck(kExportDialog, kWorldCheck, reinterpret_cast<std::int8_t*>(&m.exportWorldFile));
                tmiEnableExportRows();
                break;
            default:
                for (ExportFile& f : files) {
                    if (code != f.button) continue;
                    std::string directory = f.directory, name = f.name;
                    if (ouGetSaveFileName(f.prompt, directory, name, f.fileType)) {
                        f.directory = directory;
                        f.name = name;
                        tmiShowExportPath(f);
                    }
                }
                break;
        }
    });
    if (ok) {
        tkGetCheck(kExportDialog, kTiffCheck, reinterpret_cast<std::int8_t*>(&m.exportTiff));
        tkGetCheck(kExportDialog, kRegCheck, reinterpret_cast<std::int8_t*>(&m.exportRegistration));
        tkGetCheck(kExportDialog, kWorldCheck, reinterpret_cast<std::int8_t*>(&m.exportWorldFile));
        tkGetSelection(kExportDialog, kResolution, &resolution);
    }
    tkCloseWindow(kExportDialog);
    if (!ok) return 0;
    const std::string tiff = files[0].directory + files[0].name, reg = files[1].directory + files[1].name;
    tmExportTiffSubImage(tiff.c_str(), reg.c_str(), resolution);
    if (m.exportWorldFile) tmWriteWorldFile((files[2].directory + files[2].name).c_str());
    return 0;
}
