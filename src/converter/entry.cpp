// Entry point of reelwright, the film-loop to AVI converter: the toolkit's
// program entry runs it, and calls the converter's main function below.
#include <string>

#include "platform/backend/backend.h"
#include "platform/resource/resource.h"
#include "platform/window/window.h"
#include "toolkit/toolkit.h"
#include "converter/converter.h"

int main(int argc, char** argv) {
    if (!platform::platformStartDisplay("reelwright")) return 1;
    std::string line;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) line += ' ';
        line += argv[i];
    }
    return WinMain(GetModuleHandleA(nullptr), nullptr, line.data(), SW_SHOWDEFAULT);
}

int zuvMain(int argc, char** argv) { return cvMain(argc, argv); }
