// TIFF images: a 6,000 x 4,000 RGB LZW file read into texels (beside
// libtiff's own RGBA reader of the same file as the anchor), the same
// picture streamed out row by row, and a 12,000 x 9,000 palette image
// sampled paged in the scan order of a 1,920 x 1,080 picture.
#include <benchmark/benchmark.h>

#include <tiffio.h>

#include <algorithm>
#include <ctime>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/messages.h"
#include "work/media/texture/texture.h"
#include "work/media/tiff/tiff.h"

namespace {

constexpr int kWidth = 6000, kHeight = 4000;
constexpr int kPagedWidth = 12000, kPagedHeight = 9000;

// Thread CPU seconds: the machine may be shared, and the ratio to the
// anchor should not depend on what else runs.
double cpuNow() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec + t.tv_nsec * 1e-9;
}

std::string benchPath(const char* name) {
    return (std::filesystem::temp_directory_path() / name).string();
}

// Rows of a smooth picture with some detail, as a rendered scene has; the
// picture repeats every 400 rows, which are made once so that the stream
// is timed, not the making of its rows.
const std::vector<std::vector<double>>& pictureRows() {
    static const std::vector<std::vector<double>> rows = [] {
        std::vector<std::vector<double>> made(400, std::vector<double>(3 * kWidth));
        for (int y = 0; y < 400; ++y)
            for (int x = 0; x < kWidth; ++x) {
                made[y][3 * x] = (x % 600) / 600.0;
                made[y][3 * x + 1] = y / 400.0;
                made[y][3 * x + 2] = ((x / 40 + y / 40) % 2) * 0.5;
            }
        return made;
    }();
    return rows;
}

bool streamPicture(const std::string& path, int compression) {
    const auto& rows = pictureRows();
    if (tfBeginTiffStream(path.c_str(), kWidth, 24, compression)) return false;
    for (int y = 0; y < kHeight; ++y)
        if (tfPutColorRow(0, rows[y % 400].data())) return false;
    return tfEndTiffStream() == 0;
}

const std::string& lzwPicture() {
    static const std::string path = [] {
        const std::string p = benchPath("zuv_bench_picture_lzw.tif");
        if (!streamPicture(p, 5)) std::fprintf(stderr, "media_tiff: the LZW picture was not written\n");
        return p;
    }();
    return path;
}

// The palette image, written once through libtiff: LZW, one row a strip,
// as this program's own writer lays out an 8-bit image this wide.
const std::string& pagedPalette() {
    static const std::string path = [] {
        const std::string p = benchPath("zuv_bench_paged_palette_rows.tif");
        TIFF* t = TIFFOpen(p.c_str(), "w");
        if (!t) return p;
        TIFFSetField(t, TIFFTAG_IMAGEWIDTH, kPagedWidth);
        TIFFSetField(t, TIFFTAG_IMAGELENGTH, kPagedHeight);
        TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8);
        TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 1);
        TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_PALETTE);
        TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
        TIFFSetField(t, TIFFTAG_ROWSPERSTRIP, 1);
        std::vector<std::uint16_t> map(768);
        for (int i = 0; i < 256; ++i) map[i] = map[256 + i] = map[512 + i] = static_cast<std::uint16_t>(i * 257);
        TIFFSetField(t, TIFFTAG_COLORMAP, map.data(), map.data() + 256, map.data() + 512);
        std::vector<std::uint8_t> row(kPagedWidth);
        for (int y = 0; y < kPagedHeight; ++y) {
            for (int x = 0; x < kPagedWidth; ++x) row[x] = static_cast<std::uint8_t>((x / 50 + y / 50) & 0xFF);
            TIFFWriteScanline(t, row.data(), y, 0);
        }
        TIFFClose(t);
        return p;
    }();
    return path;
}

double libtiffRgbaSeconds(const std::string& path) {
    std::vector<std::uint32_t> raster(std::size_t(kWidth) * kHeight);
    double best = 1e300;
    for (int run = 0; run < 3; ++run) {
        const double start = cpuNow();
        TIFF* t = TIFFOpen(path.c_str(), "r");
        if (!t) return 0.0;
        const int ok = TIFFReadRGBAImageOriented(t, kWidth, kHeight, raster.data(), ORIENTATION_BOTLEFT, 0);
        TIFFClose(t);
        if (!ok) return 0.0;
        best = std::min(best, cpuNow() - start);
    }
    return best;
}

// The picture is larger than a texture holds whole (it would be paged), so
// its strips are read straight into a texel store through the reader's own
// steps; the store is made once, as libtiff's raster is.
void BM_ReadLzwPictureIntoTexels(benchmark::State& state) {
    gnSetMessagePresenter([](int, const char* text) { std::fprintf(stderr, "%s\n", text); });
    const std::string& path = lzwPicture();
    std::vector<std::uint8_t> texels(std::size_t(kWidth) * kHeight * 4);
    double ours = 1e300;
    for (auto _ : state) {
        const double start = cpuNow();
        std::FILE* file = std::fopen(path.c_str(), "rb");
        TiffImage* image = file ? tfReadTiffHeader(file, path) : nullptr;
        if (!image || image->bitsPerPixel != 24) {
            state.SkipWithError("the picture cannot be read");
        } else {
            image->texels = texels.data();
            if (tfReadStrips(file, image, tfiRowToTexels24)) state.SkipWithError("the read failed");
        }
        tfFreeTiffImage(image);
        if (file) std::fclose(file);
        ours = std::min(ours, cpuNow() - start);
    }
    benchmark::DoNotOptimize(texels.data());
    const double anchor = libtiffRgbaSeconds(path);
    if (anchor > 0.0) {
        state.counters["libtiff_s"] = anchor;
        state.counters["vs_libtiff"] = ours / anchor;
    }
}
BENCHMARK(BM_ReadLzwPictureIntoTexels)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_StreamPictureOut(benchmark::State& state) {
    const std::string path = benchPath("zuv_bench_picture_stream.tif");
    for (auto _ : state)
        if (!streamPicture(path, 1)) state.SkipWithError("the stream failed");
    std::filesystem::remove(path);
}
BENCHMARK(BM_StreamPictureOut)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SamplePagedPaletteInScanOrder(benchmark::State& state) {
    Texture texture;
    texture.type = 2;
    if (tfReadTiffTexture(pagedPalette().c_str(), &texture) || texture.mode != 2)
        return state.SkipWithError("the palette image did not open paged");
    double colour[3], sum = 0;
    for (auto _ : state) {
        for (int y = 0; y < 1080; ++y)
            for (int x = 0; x < 1920; ++x) {
                texture.sampler(x / 1919.0, 1.0 - y / 1079.0, 0, 0, colour, texture.samplerData);
                sum += colour[0];
            }
    }
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_SamplePagedPaletteInScanOrder)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
