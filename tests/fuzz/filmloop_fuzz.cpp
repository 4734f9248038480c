// libFuzzer target of the film-loop reader: any bytes as a stream file,
// indexed and every frame read back. Built with clang's -fsanitize=fuzzer from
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
    return 0;
}
