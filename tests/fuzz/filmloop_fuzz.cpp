// libFuzzer target of the film-loop reader: any bytes as a stream file,
// indexed and every frame read back. Built only with clang's -fsanitize=fuzzer
// (tests/fuzz/CMakeLists.txt); the deterministic counterpart that CI runs is
// FilmLoop.TheReaderSurvivesRandomAndMutatedBytes.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/system/files.h"
#include "toolkit/filmloop.h"
#include "toolkit/messages.h"

namespace {

void silent(int, const char*) {}

// One file reused for every input.
const std::string& streamPath() {
    static const std::string path = [] {
        gnSetMessagePresenter(silent);
        std::string made;
        platformCreateTempFile(platformTempDirectory(), "fuzz", made);
        return made;
    }();
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string& path = streamPath();
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return 0;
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
