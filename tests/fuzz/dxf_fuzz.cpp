// libFuzzer target of the DXF reader: any bytes as a DXF file, read, drawn
// into nothing, measured and freed. Built in a clang build
// (tests/fuzz/CMakeLists.txt) from the program's own library; messages are
// dropped.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "data/map/dxf/dxf.h"
#include "platform/system/files.h"
#include "app/shell.h"
#include "foundation/messages.h"
#include "toolkit/toolkit.h"

namespace {

void dropMessage(int, const char*) {}

const std::string& inputPath() {
    static const std::string path = [] {
        std::string made;
        if (!platformCreateTempFile(platformTempDirectory(), "fuzzdxf", made)) {
            std::fprintf(stderr, "fuzz_dxf: no temporary file in %s\n", platformTempDirectory().c_str());
            std::abort();
        }
        return made;
    }();
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The readers reach the shell (menus, redraws) as they do in the program.
    toolkitConnect();
    gsConnectShell();
    setenv("ZUV_DISPLAY", "headless", 1);
    gnSetMessagePresenter(dropMessage);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::FILE* f = std::fopen(inputPath().c_str(), "wb");
    if (!f) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    if (dxReadDXFFile(inputPath().c_str())) {
        double b[6] = {};
        BYTE first = 1;
        dxGetDXFGridFrameExtents(&b[0], &b[1], &b[2], &b[3], &b[4], &b[5], &first, 0);
    }
    dxFreeDXFData();
    return 0;
}
