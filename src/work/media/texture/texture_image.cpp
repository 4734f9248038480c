// The texel side of the textures: reading images and stacks of slices, the
// mipmap pyramid built in place behind level 0, the samplers, and the
// stores released by their textures waiting to be freed together.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <vector>

#include "foundation/heap.h"
#include "foundation/messages.h"
#include "work/media/texture/texture.h"
#include "work/media/tiff/tiff.h"

// Fills texture records with texels of four bytes each and answers colour samples from them. Each
// read ends in txiBuildMipMaps, and the level sizes it lays down are walked again by
// txiTexImageSize and txiSampleMipMap, so all three must halve alike. The samplers of flat images,
// pyramids and slices all end in txiBoxFilter, which gives colours from 0 to 1 and a non-zero
// result when it cannot sample. Texels leave a record through txiReleaseTexImage, which can park
// the store in the shared txImgArray instead of freeing it; txiReloadTexture reads them again from
// the source file.
TexImgArray txImgArray;

namespace {

// The level's size after one reduction: 0 once a side is below 2.
long long txiHalf(long long x) { return x < 2 ? 0 : (x + 1) / 2; }

// Deleted textures keep their texel pointers until they are released or reused, so a store can
// still be held there. The scan goes on after a hit, as more than one deleted record may point at
// the same store; with forget set, each such pointer is cleared.
bool txiStoreHeldByDeleted(const std::uint8_t* store, bool forget) {
    bool held = false;
    for (int i = 0; i < txTable.count; ++i) {
        Texture* t = txTable.entries[i];
        if (t->refCount >= 0) continue;
        if (t->type == 2 && t->mode >= -1 && t->mode <= 1 && t->image.texels == store) {
            held = true;
            if (forget) t->image.texels = nullptr;
        } else if (t->type == 3 && t->mode == 0 && t->slices) {
            for (int k = 0; k < t->sliceCount; ++k)
                if (t->slices[k].texels == store) {
                    held = true;
                    if (forget) t->slices[k].texels = nullptr;
                }
        }
    }
    return held;
}

}  // namespace

// Counts texels, not bytes; txSetTexMipMapFlag multiplies by 4. With a pyramid the levels are
// added up: 5 x 3 gives levels of 5 x 3, 3 x 2 and 2 x 1, so 15 + 6 + 2 = 23. Rounding differently
// from txiReduceMipLevels would make the store too small for what is written into it.
long long txiTexImageSize(const Texture* texture) {
    if (!texture) return 0;
    if (texture->type == 2) {
        const long long width = texture->image.width, height = texture->image.height;
        if (texture->mode == 0) return width * height;
        if (texture->mode != 1 && texture->mode != -1) return 0;
        long long count = 0;
        for (long long w = width, h = height; w > 0 && h > 0; w = txiHalf(w), h = txiHalf(h)) count += w * h;
        return count;
    }
    if (texture->type == 3 && texture->mode == 0 && texture->slices && texture->sliceCount >= 0) {
        // Index sliceCount is the slice being read, not yet counted, so this answer holds only
        // while txiReadTextureFile3D is filling that entry.
        const TexImage& s = texture->slices[texture->sliceCount];
        return static_cast<long long>(s.width) * s.height;
    }
    return 0;
}

int txiReadTextureFile2D(const std::string& fileName, Texture* texture) {
    if (!texture) return 1;
    const int result = tfReadTiffTexture(fileName.c_str(), texture);
    if (result) return result;
    return txiBuildMipMaps(texture);
}

// The source file is a list of image names split by white space, one slice each. A list that
// cannot be opened gives 0 and no slices; a name that cannot be read gives 1 and ends the loop,
// with the slices before it still counted.
int txiReadTextureFile3D(const std::string& fileName, Texture* texture) {
    if (!texture) return 1;
    // Slices read before wait with the other released stores.
    if (texture->slices) txiReleaseTexImage(texture, 0);
    texture->sliceCount = 0;
    std::ifstream list(fileName);
    if (!list) return 0;
    std::string token;
    int result = 0;
    while (list >> token) {
        auto* grown = static_cast<TexImage*>(
            utRealloc(texture->sliceCount == 0 ? nullptr : texture->slices, sizeof(TexImage) * (texture->sliceCount + 1)));
        if (!grown) {
            gnOutOfMemory("txiReadTextureFile3D");
            result = 1;
            break;
        }
        texture->slices = grown;
        // The grown block is raw memory, so the entry is constructed before use. It sits at index
        // sliceCount, where txiBuildMipMaps looks for it, and the count steps up only after both
        // calls below succeed.
        new (&texture->slices[texture->sliceCount]) TexImage();
        if (tfReadTiffTexture(token.c_str(), texture) || txiBuildMipMaps(texture)) {
            result = 1;
            break;
        }
        ++texture->sliceCount;
    }
    return result;
}

// Reads the texels again by type and mode. On failure the sampler data is given up and the texture
// is marked deleted, so callers must check refCount as well as the result before going on with the
// record.
int txiReloadTexture(Texture* texture) {
    if (!texture) return 1;
    int failed = 1;
    if (texture->type == 2 && texture->mode >= -1 && texture->mode <= 1)
        failed = txiReadTextureFile2D(texture->sourceFile, texture);
    else if (texture->type == 3 && texture->mode == 0)
        failed = txiReadTextureFile3D(texture->sourceFile, texture);
    if (failed) {
        gnMessage(mkStop, "Error: In tx_main file.");
        // A paged image the reader may have opened is of no use here.
        if (texture->freeSamplerData && texture->samplerData) texture->freeSamplerData(texture->samplerData);
        texture->samplerData = nullptr;
        texture->freeSamplerData = nullptr;
        texture->sampler = nullptr;
        const std::string name = texture->name;
        // Another live texture with the same name and type may come first in the table, and
        // deleting by name would hit that one. In that case this record's own count is turned over
        // directly: 2 maps become -3.
        if (txFindTexture(name, texture->type) == texture) txDeleteTexture(name, texture->type);
        else if (texture->refCount >= 0) texture->refCount = -1 - texture->refCount;
    }
    return failed;
}

int txiBuildMipMaps(Texture* texture) {
    if (!texture) return 1;
    if (texture->type == 2) {
        if (texture->mode == 0) {
            texture->image.levels = 0;
            return 0;
        }
        // Mode -1 has its pyramid built too, although sampling ignores it, so that
        // txSetTexMipMapFlag can switch to mode 1 without any work on the texels.
        if (texture->mode == 1 || texture->mode == -1) return txiReduceMipLevels(&texture->image);
        return 1;
    }
    if (texture->type == 3 && texture->mode == 0 && texture->slices) {
        texture->slices[texture->sliceCount].levels = 0;
        return 0;
    }
    return 1;
}

// Writes each level straight behind the one it is made from, so the store must already have room
// for the whole pyramid. The level count leaves out level 0: 5 x 3 ends with levels = 2, level 1
// starting at byte 60 and level 2 at byte 84. An image with a side of 1 gets no further level.
int txiReduceMipLevels(TexImage* image) {
    if (!image || !image->texels) return 1;
    std::uint8_t* current = image->texels;
    long long w = image->width, h = image->height;
    int levels = 0;
    while (w >= 2 && h >= 2) {
        std::uint8_t* next = current + 4 * w * h;
        const long long nw = (w + 1) / 2;
        std::uint8_t* out = next;
        auto texel = [&](long long i, long long j) { return current + 4 * (j * w + i); };
        long long r = 0;
        // Covers the full pairs of rows only: h = 5 gives r = 0 and 1, leaving row 4 for the odd
        // case below. Columns work the same way. The + 2 before dividing by 4 rounds to nearest.
        for (; 2 * r < h - 1; ++r) {
            long long c = 0;
            for (; 2 * c < w - 1; ++c, out += 4) {
                const std::uint8_t* a = texel(2 * c, 2 * r);
                const std::uint8_t* b = texel(2 * c + 1, 2 * r);
                const std::uint8_t* d = texel(2 * c, 2 * r + 1);
                const std::uint8_t* e = texel(2 * c + 1, 2 * r + 1);
                for (int k = 0; k < 3; ++k) out[k] = static_cast<std::uint8_t>((a[k] + b[k] + d[k] + e[k] + 2) / 4);
                out[3] = 0;
            }
            // The last column of an odd width has no partner, so it is averaged over its two rows
            // only.
            if (w % 2) {
                const std::uint8_t* a = texel(w - 1, 2 * r);
                const std::uint8_t* d = texel(w - 1, 2 * r + 1);
                for (int k = 0; k < 3; ++k) out[k] = static_cast<std::uint8_t>((a[k] + d[k] + 1) / 2);
                out[3] = 0;
                out += 4;
            }
        }
        // The last row of an odd height is averaged in pairs along the row, and when the width is
        // odd too, the corner texel is copied as it is.
        if (h % 2) {
            for (long long c = 0; 2 * c < w - 1; ++c, out += 4) {
                const std::uint8_t* a = texel(2 * c, h - 1);
                const std::uint8_t* b = texel(2 * c + 1, h - 1);
                for (int k = 0; k < 3; ++k) out[k] = static_cast<std::uint8_t>((a[k] + b[k] + 1) / 2);
                out[3] = 0;
            }
            if (w % 2) {
                std::memcpy(out, texel(w - 1, h - 1), 3);
                out[3] = 0;
                out += 4;
            }
        }
        current = next;
        w = nw;
        h = (h + 1) / 2;
        ++levels;
    }
    image->levels = levels;
    return 0;
}

int txSetTexMipMapFlag(const std::string& name, int type, int on) {
    Texture* t = txFindTexture(name, type);
    if (!t || t->type != 2) return 1;
    if (t->mode == 0 && on == 1) {
        // The mode must change before the size is asked for, since txiTexImageSize counts the
        // pyramid only in mode 1 or -1. Without texels there is nothing to grow: the next reload
        // builds the levels from the new mode.
        t->mode = 1;
        if (!t->image.texels) return 0;
        const long long texels = txiTexImageSize(t);
        auto* grown = static_cast<std::uint8_t*>(utRealloc(t->image.texels, static_cast<std::size_t>(texels) * 4));
        if (!grown) {
            gnOutOfMemory("txSetTexMipMapFlag");
            t->mode = 0;
            return 1;
        }
        // A store waiting in the array under its old address is now this one.
        for (int i = 0; i < txImgArray.count; ++i)
            if (txImgArray.stores[i] == t->image.texels) txImgArray.stores[i] = grown;
        t->image.texels = grown;
        if (txiBuildMipMaps(t)) {
            t->mode = 0;
            return 1;
        }
        return 0;
    }
    // Switching off keeps the pyramid in the store and only marks it with -1, so switching on
    // again is a change of sign and needs no rebuilding.
    if (t->mode == 1 && on == 0) t->mode = -1;
    else if (t->mode == -1 && on == 1) t->mode = 1;
    return 0;
}

// Averages the texels under a box centred at (cx, cy), all in texel units, where texel i covers i
// to i + 1. Partly covered texels weigh by the part covered. A footprint below 0.0001 becomes one
// texel wide, which blends the nearest neighbours of the centre.
int txiBoxFilter(const std::uint8_t* texels, int width, int height, double cx, double cy, double fw, double fh,
                 double color[3]) {
    if (!texels || width < 1 || height < 1) return 1;
    // An infinite footprint is let through, as the clamp in span brings it down to the level's
    // size; a centre that is not finite has no place to sample.
    if (!std::isfinite(cx) || !std::isfinite(cy) || std::isnan(fw) || std::isnan(fh)) return 1;
    if (fw < 0.0001) fw = 1.0;
    if (fh < 0.0001) fh = 1.0;
    // One axis: the first and last texel and their partial weights, held
    // inside the level whatever the centre and footprint.
    struct Span {
        long long first, last;
        double a0, a1;
    };
    auto span = [](double c, double f, int n) {
        // Clamping comes before the casts below because converting a double beyond the range of
        // long long is undefined.
        const double x0 = std::clamp(c - f / 2, -1.0, n + 1.0), x1 = std::clamp(c + f / 2, -1.0, n + 1.0);
        Span s{static_cast<long long>(x0), static_cast<long long>(x1), 0, 0};
        // With c = 2, f = 1 and n = 4 the span runs from 1.5 to 2.5: first = 1, last = 2, and both
        // weights are 0.5.
        s.a0 = 1 - (x0 - s.first);
        s.a1 = x1 - s.last;
        if (s.first < 0) s.first = 0, s.a0 = 1;
        // A span ending exactly on the far edge lands here: c = 1, f = 2, n = 2 gives last = 2
        // with weight 0, which becomes texel 1 with full weight.
        if (s.last >= n) s.last = n - 1, s.a1 = 1;
        // A span wholly beside the level (a centre outside it) takes the
        // edge texel.
        if (s.last < 0) s.last = 0, s.a1 = 1;
        if (s.first >= n) s.first = n - 1, s.a0 = 1;
        return s;
    };
    const Span cs = span(cx, fw, width), rs = span(cy, fh, height);
    // The first and last texel of a span weigh a0 and a1, those between 1;
    // a span of one texel weighs a0 + a1 - 1.
    const bool oneColumn = cs.first == cs.last;
    // For a span from 1.25 to 1.75 both weights are 0.75, and 0.75 + 0.75 - 1 = 0.5 is the width
    // really covered.
    const double firstColumn = oneColumn ? cs.a0 + cs.a1 - 1 : cs.a0;
    double sum[3] = {0, 0, 0}, total = 0;
    for (long long j = rs.first; j <= rs.last; ++j) {
        const double wj = rs.first == rs.last ? rs.a0 + rs.a1 - 1 : j == rs.first ? rs.a0 : j == rs.last ? rs.a1 : 1.0;
        const std::uint8_t* row = texels + 4 * (j * width);
        const std::uint8_t* p = row + 4 * cs.first;
        double r = firstColumn * p[0], g = firstColumn * p[1], b = firstColumn * p[2], weight = firstColumn;
        if (!oneColumn) {
            // Texels strictly between the ends weigh 1 each, so they can be added as integers and
            // joined to the weighted ends afterwards.
            long inner[3] = {0, 0, 0};
            for (long long i = cs.first + 1; i < cs.last; ++i) {
                const std::uint8_t* q = row + 4 * i;
                inner[0] += q[0], inner[1] += q[1], inner[2] += q[2];
            }
            const std::uint8_t* q = row + 4 * cs.last;
            r += inner[0] + cs.a1 * q[0];
            g += inner[1] + cs.a1 * q[1];
            b += inner[2] + cs.a1 * q[2];
            weight += static_cast<double>(cs.last - cs.first - 1) + cs.a1;
        }
        sum[0] += wj * r;
        sum[1] += wj * g;
        sum[2] += wj * b;
        total += wj * weight;
    }
    // Dividing by the weight actually gathered keeps the brightness right where the box hangs over
    // an edge. The test is written so that a total that is not a number is refused as well.
    if (!(total > 0)) return 1;
    for (int k = 0; k < 3; ++k) color[k] = sum[k] / (total * 255);
    return 0;
}

int txiSampleImage(const TexImage* image, double u, double v, double du, double dv, double color[3]) {
    if (!image || !image->texels) return 1;
    const double W = image->width, H = image->height;
    // The footprint may arrive negative, from mirrored repeats or reversed extents; only its size
    // matters here.
    return txiBoxFilter(image->texels, image->width, image->height, W * u, H * v, W * std::fabs(du),
                        H * std::fabs(dv), color);
}

int txiSampleMipMap(const TexImage* image, double u, double v, double du, double dv, double color[3]) {
    if (!image || !image->texels) return 1;
    const double fu = std::fabs(du) * image->width, fv = std::fabs(dv) * image->height;
    // The smaller side picks the level, so a long thin footprint is not blurred across its narrow
    // side; the box filter averages along the long one. A NaN in fv can pass std::min, but
    // txiBoxFilter then refuses it.
    const double smaller = std::min(fu, fv);
    if (std::isnan(smaller)) return 1;
    // The level: the number of binary digits of the footprint in texels.
    int level = 0;
    // A footprint of 5.12 texels goes 5, 2, 1 and gives level 3, where it spans 0.64 texel. The
    // bound on levels also ends the loop for an infinite footprint.
    for (double n = std::floor(smaller); n >= 1 && level < image->levels; n = std::floor(n / 2)) ++level;
    long long offset = 0, w = image->width, h = image->height;
    for (int l = 0; l < level; ++l) {
        offset += w * h;
        w = (w + 1) / 2;
        h = (h + 1) / 2;
    }
    return txiBoxFilter(image->texels + 4 * offset, static_cast<int>(w), static_cast<int>(h), w * u, h * v,
                        w * std::fabs(du), h * std::fabs(dv), color);
}

// Blends the two slices around w. With 5 slices and w = 0.6, d = 2.4, so slice 2 weighs 0.6 and
// slice 3 weighs 0.4. The colour may be half written when the second slice fails, so it counts
// only with a result of 0.
int txiSampleSlices(int sliceCount, const TexImage* slices, double u, double v, double w, double color[3]) {
    if (!slices || sliceCount < 1 || !std::isfinite(w)) return 1;
    const double d = (sliceCount - 1) * std::clamp(w, 0.0, 1.0);
    const int k = std::min(static_cast<int>(d), sliceCount - 1);
    const double f = d - k;
    double c[3];
    if (txiSampleImage(&slices[k], u, v, 0, 0, c)) return 1;
    for (int i = 0; i < 3; ++i) color[i] = (1 - f) * c[i];
    if (f > 0.0001 && k + 1 < sliceCount) {
        if (txiSampleImage(&slices[k + 1], u, v, 0, 0, c)) return 1;
        for (int i = 0; i < 3; ++i) color[i] += f * c[i];
    }
    return 0;
}

// With how = 0 the stores are parked in txImgArray, 1 takes them back out of it, 2 frees them
// together with all that wait, and 3 forgets the waiting list without freeing its stores. A type 2
// texture in mode 2 is refused, which is why some callers set its mode to 0 first.
int txiReleaseTexImage(Texture* texture, int how) {
    if (how < 0 || how > 3) return 1;
    if (how == 3) return txiFreeTexImgArray(nullptr, 3);
    if (!texture) return how == 2 ? txiFreeTexImgArray(nullptr, 2) : 1;
    if (texture->type == 2) {
        if (texture->mode < -1 || texture->mode > 1) return 1;
        if (how == 1) return txiFreeTexImgArray(texture->image.texels, 1);
        if (how == 0) {
            if (txiFreeTexImgArray(texture->image.texels, 0)) return 1;
        } else {
            txiFreeTexImgArray(texture->image.texels, 2);
        }
        texture->image.texels = nullptr;
        return 0;
    }
    if (texture->type != 3 || texture->mode != 0) return 1;
    if (!texture->slices) return how == 2 ? txiFreeTexImgArray(nullptr, 2) : 0;
    for (int k = 0; k < texture->sliceCount; ++k) {
        std::uint8_t* store = texture->slices[k].texels;
        if (how == 1) {
            txiFreeTexImgArray(store, 1);
            continue;
        }
        // A failure part-way leaves the slice array in place. Slices already handed over are null
        // by then, and a second attempt passes over them.
        if (how == 0 && txiFreeTexImgArray(store, 0)) return 1;
        if (how == 2) std::free(store);
        texture->slices[k].texels = nullptr;
    }
    if (how == 1) return 0;
    if (how == 2) txiFreeTexImgArray(nullptr, 2);
    // The array goes only after its stores were dealt with, as it holds the only pointers used to
    // reach them here. sliceCount keeps its old value; the null pointer is what tells that the
    // stack is gone.
    std::free(texture->slices);
    texture->slices = nullptr;
    return 0;
}

int txiFreeTexImgArray(std::uint8_t* store, int how) {
    switch (how) {
    case 0: {
        if (!store) return 0;
        auto** grown =
            static_cast<std::uint8_t**>(utRealloc(txImgArray.stores, sizeof(std::uint8_t*) * (txImgArray.count + 1)));
        if (!grown) {
            gnOutOfMemory("txiFreeTexImgArray");
            return 1;
        }
        txImgArray.stores = grown;
        txImgArray.stores[txImgArray.count++] = store;
        return 0;
    }
    case 1: {
        const int before = txImgArray.count;
        if (store) {
            // Takes out every occurrence, since a store may have been parked more than once.
            std::uint8_t** end = std::remove(txImgArray.stores, txImgArray.stores + txImgArray.count, store);
            txImgArray.count = static_cast<int>(end - txImgArray.stores);
        }
        if (txImgArray.count == 0) {
            std::free(txImgArray.stores);
            txImgArray.stores = nullptr;
        }
        // Worked out before the return so that deleted records forget the store even when the
        // array held it too. The result is 0 if either place knew it.
        const bool held = store && txiStoreHeldByDeleted(store, true);
        return txImgArray.count < before || held ? 0 : 1;
    }
    case 2: {
        // A store may wait more than once, and may be the one given: each
        // is freed once.
        std::vector<std::uint8_t*> all(txImgArray.stores, txImgArray.stores + txImgArray.count);
        all.push_back(store);
        std::sort(all.begin(), all.end());
        all.erase(std::unique(all.begin(), all.end()), all.end());
        for (std::uint8_t* s : all) std::free(s);
    }
        [[fallthrough]];
    case 3:
        // Only the list itself is freed here. Reached directly with how = 3, the stores it named
        // stay allocated and belong to whoever still points at them.
        std::free(txImgArray.stores);
        txImgArray = TexImgArray{};
        return 0;
    default: return 1;
    }
}
