// libFuzzer target of the TIFF reader: any bytes as a TIFF file, read into a
// 2D texture with and without mipmaps and into a 3D slice; a paged image is
// sampled across. Built in a clang build (tests/fuzz/CMakeLists.txt) from
// the program's own library; messages are dropped.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz_input.h"
#include "work/media/texture/texture.h"
#include "work/media/tiff/tiff.h"

namespace {

const std::string& inputPath() { return fuzztest::inputPath("fuzztiff"); }

void readAs(int type, int mode) {
    Texture texture;
    TexImage slice;
    texture.type = type;
    texture.mode = mode;
    if (type == 3) texture.slices = &slice;
    if (tfReadTiffTexture(inputPath().c_str(), &texture) == 0 && texture.sampler) {
        double colour[3];
        for (int i = 0; i <= 8; ++i)
            for (int j = 0; j <= 8; ++j) texture.sampler(i / 8.0, j / 8.0, 0, 0, colour, texture.samplerData);
    }
    std::free(texture.image.texels);
    std::free(slice.texels);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzztest::startQuietly();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (!fuzztest::writeInput(inputPath(), data, size)) return 0;
    readAs(2, 0);
    readAs(2, 1);
    readAs(3, 0);
    return 0;
}
