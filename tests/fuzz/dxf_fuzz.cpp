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
#include "ui/map/dxf/dxf_ui.h"
#include "platform/system/files.h"
#include "app/shell.h"
#include "foundation/messages.h"
#include "toolkit/toolkit.h"
#include "fuzz_input.h"

namespace {

const std::string& inputPath() { return fuzztest::inputPath("fuzzdxf"); }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The readers reach the shell (menus, redraws) as they do in the program.
    toolkitConnect();
    gsConnectShell();
    fuzztest::startQuietly();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (!fuzztest::writeInput(inputPath(), data, size)) return 0;
    if (dxReadDXFFile(inputPath().c_str())) {
        double b[6] = {};
        BYTE first = 1;
        dxGetDXFGridFrameExtents(&b[0], &b[1], &b[2], &b[3], &b[4], &b[5], &first, 0);
    }
    dxFreeDXFData();
    return 0;
}
