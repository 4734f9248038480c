// Textures: raster images (2D) or stacks of images read as slices (3D),
// known by name and type, placed on surfaces through lists of texture maps.
// Every image enters through the TIFF reader into a texel store of four
// bytes a texel {red, green, blue, 0}, rows from the bottom of the image.
#pragma once

#include <cstdint>
#include <string>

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
