// The map image: one raster image read from a TIFF file, placed in the
// world by three register points and shown under the map, either from a
// bitmap sampled at screen resolution and stretched behind the scene, or
// draped on the 2D grid, the 2D mesh or a TIN through texture coordinates.
//
// The image's pixels live in a texture of its own, outside the texture
// table; colours are read with txGetTextureColor on its one-map list.
// Whether the image is shown at all is imageDisplayFlag
// (work/media/image_options.h, settings "Images" "Display Image").
#pragma once

#include <cstdio>
#include <string>

#include "platform/types.h"

struct TexMap;
struct Tin;
struct TriList;
struct MaterialZone;
struct VwExtentsWalk;
struct DaLine;

// The name the screen capture's scratch file ends with; the file itself
// is made unique in the temporary folder and goes with its image.
inline constexpr const char* kTmCaptureFile = "zuv_cap.tmp";

struct MapImage {
    // The image: a map of its own texture; null when there is none.
    TexMap* image = nullptr;
    // The path last given to tmReadTiffImageFile, whole.
    std::string fileName;
    // The scratch file of a screen capture while the image is one, else
    // empty: removed with the image (and at the program's end).
    std::string captureFile;

    // Register points: image fractions (u from the left, v from the
    // bottom) and the world x, y each stands for.
    double registerUV[3][2] = {{0.1, 0.9}, {0.1, 0.1}, {0.9, 0.1}};
    double registerXY[3][2] = {{0, 100}, {0, 0}, {100, 0}};
    // World corners: bottom-left, bottom-right, top-right, top-left.
    double corners[4][2] = {};
    // Set when the corners move; the next sampling then always samples.
    BYTE cornersChanged = 0;

    // The sampled bitmap: the world rectangle it covers (x, y, width,
    // height; all 0 when there is none), its size in pixels, the canvas
    // size and the view window (xmin, xmax, ymin, ymax; -1 when none) it
    // was sampled for, the palette type of that moment and its record in
    // the frame stream (-1 none).
    double sampledRegion[4] = {0, 0, 0, 0};
    int sampledColumns = 1;
    int sampledRows = 1;
    int sampleCanvasWidth = 0;
    int sampleCanvasHeight = 0;
    double clipWindow[4] = {-1, -1, -1, -1};
    int samplePaletteType = -1;
    int bitmapId = -1;
    // The blit of the bitmap onto the canvas, kept for one view window:
    // source x, y, width, height in bitmap pixels, destination in canvas
    // pixels. Stale after every sampling.
    BYTE viewportStale = 0;
    double viewportWindow[4] = {0, 0, 0, 0};
    int viewportSource[4] = {0, 0, 0, 0};
    int viewportDest[4] = {0, 0, 0, 0};

    // 0 behind all objects on the XY plane, 1 draped on the 2D grid, 2 on
    // the 2D mesh, 3 on mappingTin.
    int drapeMode = 0;
    Tin* mappingTin = nullptr;

    // Dialog state: set while an import registers its new image; the
    // registration preview's window (left, right, bottom, top, in image
    // fractions) and whether its snapshot must be drawn again; the export
    // choices; the import dialog's folder and name.
    BYTE importing = 0;
    double previewWindow[4] = {0, 1, 0, 1};
    BYTE previewStale = 1;
    BYTE exportTiff = 1;
    BYTE exportRegistration = 1;
    BYTE exportWorldFile = 1;
    std::string importDirectory;
    std::string importFileName = "*.tif";
};

extern MapImage tmMapImage;

// ---- The image -------------------------------------------------------------------------------

// Deletes any image, reads the TIFF file into a new one and registers it
// by default (80 % of its height spans 100 world units, square pixels).
// 1 when read; 0 after the reader's or the memory report, with no image.
int tmReadTiffImageFile(const char* path);
// Frees the image (removing the capture file when it was read from it),
// forgets the sampled bitmap and asks for a redraw; without an image only
// the sampled state is reset.
void tmDeleteImage();
TexMap* tmGetCurrentImage();

// The image and its registration set aside, while a new one is read (and
// registered) in its place, and given back unless keepNew() is called:
// the new one, if any, is deleted then and the old one sampled again for
// the view when it had been sampled. keepNew() frees the old image (and its
// capture file); the new one stays as it is.
class TmSetAsideImage {
public:
    TmSetAsideImage();
    ~TmSetAsideImage();
    TmSetAsideImage(const TmSetAsideImage&) = delete;
    TmSetAsideImage& operator=(const TmSetAsideImage&) = delete;
    void keepNew();

private:
    TexMap* image_ = nullptr;
    std::string fileName_, captureFile_;
    double registerUV_[3][2] = {}, registerXY_[3][2] = {}, corners_[4][2] = {};
    double previewWindow_[4] = {0, 1, 0, 1};
    bool sampled_ = false;
    bool kept_ = false;
};
// The image's pixel size (0 without an image).
void tmImageSize(int* width, int* height);

// The graphics canvas written to a scratch TIFF and read back as the
// image, registered to lie exactly under the view it shows; asks first
// when an image exists, which goes only once the capture is read. 1 when
// the capture became the image.
int tmScreenCapture();

// ---- Registration -----------------------------------------------------------------------------

// Corners from the register points through the affine map they define;
// resets the sampled state and sets cornersChanged. 1, leaving everything
// as it was, when the points' image positions lie on one line (no map).
int tmComputeImageCorners();
// The signed offset of (x, y) from the line through (x1, y1), (x2, y2):
// along y for lines nearer the horizontal, else along x, positive on the
// left. Resets the sampled state.
void tmiLineOffset(double x1, double y1, double x2, double y2, double x, double y, double* offset);
// True when the three points lie on one line (or two are equal).
bool tmiPointsCollinear(const double points[3][2]);
// Forgets the sampled bitmap's region, size and window.
void tmiResetSampledState();

// ---- The scene --------------------------------------------------------------------------------

// The image's box in the scene walk (plan view): its sampled region when
// it has one, else its corners, at z = 0. Nothing (0) without an image,
// while it is hidden or draped.
int tmAddImageExtents(VwExtentsWalk* walk);
// 1 in plan view when the scene's x and y extents are exactly the image's
// box, whether shown or not.
int tmExtentsMatchImage();
// Frames the view on the image's corners with a 5 % margin, draws the
// scene and outlines the image. 0 without an image.
int tmFitEntireImage();
// The image's texture coordinates at world (x, y) under the current view
// and graphics canvas; u and v untouched without an image.
void tmGetTextureCoordinates(double x, double y, double* u, double* v);
// 1 when an image exists and the render palette type differs from that of
// its last sampling.
int tmImagePaletteChanged();
// The image to drape on a surface (1 the 2D grid, 2 the 2D mesh, 3 the
// TIN given, which must be mappingTin), or null.
const TexMap* tmDrapedImage(int surface, const Tin* tin);
// Fills the display lists of a surface's material zones (1 the 2D grid, 2
// the 2D mesh) with the image's texture coordinates while the image is
// draped on that surface; the coordinates belong to this module and live
// until that surface's lists are built again.
void tmDrapeTriLists(int surface, MaterialZone* zones);

// ---- Sampling and drawing ---------------------------------------------------------------------

// Renders the registered image, as the plan view shows it now, into a
// bitmap at screen resolution stored in the frame stream. 0 when a new
// bitmap was made; 1 without an image, when nothing changed, when the
// image covers at most one row or column of the window, or on failure or
// Escape.
int tmSampleImage();
// Stretches the visible part of the sampled bitmap onto the current canvas.
void tmComputeImageViewport();

// ---- Files ------------------------------------------------------------------------------------

// The register point card ("IMREGPTS" and three PT lines); 1 without an
// image or when a write failed.
int tmWriteRegisterPoints(std::FILE* file);
// The view window of the last sampling ("CLIPPOINT"); 1 without an image,
// without a window (nothing written) or when a write failed.
int tmWriteClipPoint(std::FILE* file);
// Reads three PT lines from the path (ownFile set) or the open file and
// registers the image by them. 0 when applied; 1 when refused (no image,
// a file that cannot be opened, a malformed line, points out of range or
// on one line), after a message. The path names the file in messages, and
// lineNumber (in/out, may be null) counts the open file's lines read so far.
int tmReadRegisterPoints(const char* path, int ownFile, std::FILE* file, int* lineNumber = nullptr);
// The image registration file of the current image; true when written.
// The TIFF is named by its bare name when it lies in the file's folder,
// else by its whole path.
bool tmWriteRegistrationFile(const char* path);
// The six-line world file of the current image: the steps per column and
// row and the centre of the top-left pixel. 0 when written.
int tmWriteWorldFile(const char* path);

// Import World File: three register points of the current image from a
// six-line world file (A, D, B, E, C, F; C and F the centre of the top-left
// pixel, as tmWriteWorldFile writes them): columns 0.1, 0.1, 0.9 and rows
// 0.1, 0.9, 0.9 of the image from its top-left corner. Point k's U and V
// (V from the bottom) into pixels[2k], pixels[2k + 1], its x and y into
// world[2k], world[2k + 1]. 0; 1 after "Error reading file" (fewer than
// six numbers, or text in place of one), the message that the points lie
// on one line, or without an image.
int tmReadWorldFilePoints(const char* path, int pixels[6], double world[6]);

// Image registration files and register point lines, as the file layer
// reads and writes them.
void daReadImageRegistrationFile(const char* path);
int daWriteImageRegistrationFile(std::FILE* file, const char* tiffName);
// Reads lines up to and including the third PT line (any letter case):
// point k's column and row into pixels[2k], pixels[2k + 1], its x and y
// into world[2k], world[2k + 1]; points not met keep their values. 0 after
// reading, 2 at a PT line with missing or non-numeric fields (lineNumber
// then names it, problem says what was wrong), 1 when the line could not
// be held. pointsRead (may be null) counts the points met (a repeated PT
// line counts once, though it ends the reading as the third line).
int daReadRegisterPointFile(std::FILE* file, int pixels[6], double world[6], int* lineNumber = nullptr,
                            int* pointsRead = nullptr, std::string* problem = nullptr);
// 0, 1, 2 for PT1, PT2, PT3 in any case (the word removed from the line),
// 3 for anything else.
int daiLookupRegisterPointCard(DaLine& line);

// File Open and the project's IMAGE card: shows the image, reads the file
// and samples the image for the window it names.
void tmOpenRegistrationFile(const char* path);

// Fills the scene's image slot, the extents step and the hooks of the
// renderers, the deleters and the file layer (from mediaConnect).
void tmConnect();

// ---- Export Region ----------------------------------------------------------------------------

// Writes what the export choices ask for: the region of the last sampling
// as a TIFF (resolution 0 the canvas of that sampling, 1 the image's own),
// and an image registration file for it. Samples first when the image
// moved since; refuses a region that is not in the view. 0 on success, 1
// on failure or Escape.
int tmExportTiffSubImage(const char* tiffPath, const char* registrationPath, int resolution);
// Moves the image's file to the path (a copy and a removal across file
// systems); the image is read from there afterwards. 0, or 1 after the
// message.
int tmMoveImageFile(const char* path);
// Images > Export Region (dialog 246); 0.
int tmExportRegionDialog();

// ---- Import and the Register Image dialog ------------------------------------------------------

// Images > Import: asks before replacing an image, reads the TIFF file
// chosen and runs the Register Image dialog on it. The old image stays
// until the dialog's OK; a file that cannot be read or a Cancel there
// deletes the new image and gives the old one back. 1 when an image was
// imported and registered.
int tmImportImage();
// Images > Register (dialog 184): the register points placed on a preview
// of the image and given world coordinates. 1 after OK (and, after the
// message, without an image); 0 after Cancel, the registration unchanged.
int tmRegisterImage();
// A register point's marker at preview pixel (x, y): a cross and the
// point's number (point 0..2); the three in point order.
void tmiDrawRegisterMarker(int x, int y, int point);
void tmiDrawRegisterMarkers(const int markers[3][2]);
// 1 when a marker lies closer than 5 pixels to (x, y), with the nearest
// one's index (the earlier on a tie).
int tmiFindNearestMarker(const int markers[3][2], int x, int y, int* index);
// Frees the preview's snapshot (the texture's cacheId then -1).
void tmiFreePreviewSnapshot();

// ---- Commands ---------------------------------------------------------------------------------

// Images > Display Opts (dialog 206); 1 after OK.
int tmImageDisplayOptionsDialog();
// Greys the Images menu's items that need an image while there is none.
void tmUpdateImagesMenu();
