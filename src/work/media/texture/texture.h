// Textures: raster images (2D) or stacks of images read as slices (3D),
// known by name and type, placed on surfaces through lists of texture maps.
// Every image enters through the TIFF reader into a texel store of four
// bytes a texel {red, green, blue, 0}, rows from the bottom of the image.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Colour of a texture that is sampled through a function (images too large
// to hold as texels): u and v in 0..1, the footprint du, dv, the colour
// (three doubles, red, green, blue) and the texture's samplerData; 0 when
// a colour was produced.
using TexSampler = int (*)(double u, double v, double du, double dv, double* color, void* samplerData);
// The same for a 3D texture sampled through a function.
using TexSampler3D = int (*)(double u, double v, double w, double* color);

// A texel store and its size: level 0 of width x height texels, followed in
// a mipmapped 2D texture by `levels` reduced levels.
struct TexImage {
    std::uint8_t* texels = nullptr;  // std::malloc'd, 4 bytes a texel
    int width = 0;
    int height = 0;
    int levels = 0;
};

struct Texture {
    Texture() = default;
    // The sampled image (a paged TIFF) belongs to the texture.
    ~Texture() {
        if (freeSamplerData && samplerData) freeSamplerData(samplerData);
    }
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    std::string name;
    int type = 2;       // 2 = 2D, 3 = 3D
    int refCount = 0;   // maps pointing at a live texture; -1 - that count once deleted
    char hasColorWindow = 0;
    double colorWindow[6] = {};  // low red, green, blue, then high red, green, blue
    std::string sourceFile;      // where the image is (re)read from
    // 2D: 0 full resolution, 1 mipmapped, -1 mipmaps built but unused,
    // 2 sampled through `sampler`. 3D: 0 slices in memory, 2 sampled.
    int mode = 0;
    // 2D image, or in 2D mode 2 the function that samples it.
    TexImage image;
    TexSampler sampler = nullptr;
    // 3D slices: sliceCount records of `slices` (levels 0), or in 3D mode 2
    // the function that samples the stack.
    int sliceCount = 0;
    TexImage* slices = nullptr;
    TexSampler3D sliceSampler = nullptr;
    // The map image's drawn copy of this texture (-1: none).
    int cacheId = -1;
    int cacheWidth = 0;
    int cacheHeight = 0;
    // Handed to the sampler; released with the texture through
    // freeSamplerData (set by whoever installed it).
    void* samplerData = nullptr;
    void (*freeSamplerData)(void* data) = nullptr;
};

// One placement of a texture on a surface: the whole texture covers the
// extents (uMin, uMax, vMin, vMax, wMin, wMax) of the surface's texture
// coordinates, once or, with repeat, mirrored over and over. The owner of
// a list owns its maps; later maps lie on top of earlier ones.
struct TexMap {
    Texture* texture = nullptr;
    double extents[6] = {0, 1, 0, 1, 0, 1};
    char repeat = 0;
    TexMap* next = nullptr;
};

// The program's textures. Entries are never removed: a deleted texture
// keeps its record (and the count of maps still pointing at it) until the
// entry is reused.
struct TexTable {
    int count = 0;
    Texture** entries = nullptr;
};
extern TexTable txTable;

// Texel stores released by their textures, waiting to be freed together.
struct TexImgArray {
    int count = 0;
    std::uint8_t** stores = nullptr;
};
extern TexImgArray txImgArray;

// ---- The table (results 0 or 1 unless said) ---------------------------------------------------------------

// A record with refCount 0: the first of the trailing run of free entries
// (its stores released for later), else a new entry; null after the
// out-of-memory report.
Texture* txCreateTexTable();
// Creates and reads a texture; "Error in txCreateTexture" when it cannot.
int txCreateTexture(const std::string& name, const std::string& sourceFile, int type, int mode, char colorWindowFlag,
                    const double colorWindow[6]);
int txDeleteTexture(const std::string& name, int type);
void txDeleteAllTextures();
Texture* txFindTexture(const std::string& name, int type);
int txTextureNameUsed(const std::string& name, int type);
int txRenameTexture(const std::string& name, const std::string& newName, int type);
// The names of the live textures of a type, in table order.
int txGetTexNameList(int type, int* count, std::vector<std::string>* names);
Texture** txGetTexTable(int* count);
Texture*** txGetTexTableRefs(int** count);
int txSortTexTable();
int txGetTexColorWindow(const std::string& name, int type, double window[6]);
int txSetTexColorWindow(const std::string& name, int type, char flag, const double window[6]);
int txGetTexMipMapFlag(const std::string& name, int type);
int txSetTexMipMapFlag(const std::string& name, int type, int on);
// A record outside the table (the map image's).
int txInitDefaultTexture(Texture* texture, int type);
// Program end: every record, store and waiting store freed.
void txFreeTexTable();

// ---- Map lists (positions n from 1) ---------------------------------------------------------------------

int txInitTexMap(TexMap* map, int type);
int txAssignTexture(TexMap** head, const std::string& name, int type, const double extents[6], char repeat);
int txUnassignTexture(TexMap** head, int n);
void txUnassignAllTextures(TexMap** head);
int txChangeTexMap(TexMap* head, int n, const std::string& name, int type);
int txGetTexMap(TexMap* head, int n, TexMap** map);
int txFindTexMap(TexMap* head, const std::string& name, int type);
int txMoveTexMap(TexMap** head, int n, int m);
int txRotateTexMaps(TexMap** head, int direction);
int txGetTexMapRepeat(TexMap* head, int n);
int txSetTexMapRepeat(TexMap* head, int n, char flag);
int txGetTexMapExtents(TexMap* head, int n, double extents[6]);
int txSetTexMapExtents(TexMap* head, int n, const double extents[6]);
// Each map's texture name and type, the topmost (last) map first.
int txGetTexMapNameList(TexMap* head, int* count, std::vector<std::string>* names, std::vector<int>* types);

// ---- Look-ups -------------------------------------------------------------------------------------------

// The colour of a map list at (u, v) with footprint (du, dv): 0 when a map
// gave one (the last such map decides), 1 leaving the colour untouched
// when the list is empty.
int txGetTextureColor(TexMap* head, double u, double v, double du, double dv, double color[3]);
int txGetTexture3DColor(TexMap* head, double u, double v, double w, double color[3]);
// (u, v[, w]) and the footprint into the map's unit square; 1: no colour.
int txiMapCoordinates(const TexMap* map, int type, double* u, double* v, double* w, double* du, double* dv);
// 0 when the colour (clamped in place) passes the texture's window.
int txiApplyColorWindow(const Texture* texture, double color[3]);
std::string txiGetPathTail(const std::string& path);

// ---- Images ----------------------------------------------------------------------------------------------

long long txiTexImageSize(const Texture* texture);
int txiReadTextureFile2D(const std::string& fileName, Texture* texture);
int txiReadTextureFile3D(const std::string& fileName, Texture* texture);
int txiReloadTexture(Texture* texture);
int txiBuildMipMaps(Texture* texture);
int txiReduceMipLevels(TexImage* image);
int txiSampleImage(const TexImage* image, double u, double v, double du, double dv, double color[3]);
int txiSampleMipMap(const TexImage* image, double u, double v, double du, double dv, double color[3]);
int txiBoxFilter(const std::uint8_t* texels, int width, int height, double cx, double cy, double fw, double fh,
                 double color[3]);
int txiSampleSlices(int sliceCount, const TexImage* slices, double u, double v, double w, double color[3]);
// how: 0 stores to the waiting array, 1 taken back, 2 freed now (with the
// array), 3 the array emptied without freeing.
int txiReleaseTexImage(Texture* texture, int how);
int txiFreeTexImgArray(std::uint8_t* store, int how);
