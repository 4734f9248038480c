// Entry point of reelwright, the film-loop to AVI converter: the toolkit's
// program entry runs it, and calls the converter's main function below.
#include <cstdio>
#include <string>

#include "platform/backend/backend.h"
#include "platform/resource/resource.h"
#include "platform/window/window.h"
#include "toolkit/toolkit.h"

namespace {
bool gConverterMissing = false;
}

int main(int argc, char** argv) {
    if (!platform::platformStartDisplay("reelwright")) return 1;
    std::string line;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) line += ' ';
        line += argv[i];
    }
    int result = WinMain(GetModuleHandleA(nullptr), nullptr, line.data(), SW_SHOWDEFAULT);
    return gConverterMissing ? 1 : result;
}

// The converter itself is not part of the program yet: say so and end.
int zuvMain(int, char**) {
    std::fprintf(stderr, "reelwright: the film-loop converter is not built yet.\n");
    gConverterMissing = true;
    return 1;
}
