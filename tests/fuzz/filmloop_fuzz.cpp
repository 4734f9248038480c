// libFuzzer target of the film-loop readers: any bytes as a stream file,
// indexed and every frame read back, and the same bytes read as type-2 frames
// in 32-bit and 64-bit units. Built with clang's -fsanitize=fuzzer from
// the reader's own sources only (tools/fuzz-filmloop, which CI runs for a short
// while; tests/fuzz/CMakeLists.txt in a clang build); the deterministic
// counterpart in the test suite is FilmLoop.TheReaderSurvivesRandomAndMutatedBytes.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/system/files.h"
#include "toolkit/drawing/filmloop.h"
#include "work/media/filmloop/alp_read.h"

namespace {

// One file reused for every input.
const std::string& streamPath() {
    static const std::string path = [] {
        std::string made;
        // Without its file the target would test nothing, quietly.
        if (!platformCreateTempFile(platformTempDirectory(), "fuzz", made)) {
            std::fprintf(stderr, "fuzz_filmloop: no temporary file in %s\n", platformTempDirectory().c_str());
            std::abort();
        }
        return made;
    }();
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string& path = streamPath();
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) std::abort();
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
    const int count = drOpenFrameStream(path.c_str());
    for (int n = 0; n < count && n < 64; ++n) {
        DrFrame frame;
        if (driReadFrame(n, frame) &&
            frame.bits.size() != static_cast<std::size_t>(frame.header.bytesPerRow) * frame.header.height)
            __builtin_trap();
    }
    drCloseFrameStream();
    for (bool wide : {false, true}) {
        std::FILE* in = std::fopen(path.c_str(), "rb");
        if (!in) std::abort();
        AlpFrame2 frame;
        for (int n = 0; n < 64; ++n) {
            const int read = aviReadAlpFrame2(in, wide, frame);
            if (read <= 0) break;
            if (frame.pixels.size() != static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height))
                __builtin_trap();
        }
        std::fclose(in);
    }
    return 0;
}
