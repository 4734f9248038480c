// Entry point of reelwright, the film-loop to AVI converter: the toolkit's
// program entry runs it, and calls the converter's main function below.
#include <cstdlib>
#include <string>

#include "platform/backend/backend.h"
#include "platform/resource/resource.h"
#include "platform/system/instance_lock.h"
#include "platform/window/window.h"
#include "toolkit/toolkit.h"
#include "converter/converter.h"

namespace {

// A second start on the same desktop brings the first copy to the front and
// ends: one converter per user and display.
bool anotherCopyRuns() {
    if (std::string(platform::backend().name()) != "x11") return false;
    char name[256] = {};
    if (LoadStringA(GetModuleHandleA(nullptr), 9999, name, sizeof name) > 0) RegisterWindowMessageA(name);
    const char* display = std::getenv("DISPLAY");
    if (platformAcquireInstanceLock("reelwright", display ? display : "")) return false;
    platform::backend().activateOtherInstance();
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (!platform::platformStartDisplay("reelwright")) return 1;
    if (anotherCopyRuns()) return 0;
    std::string line;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) line += ' ';
        line += argv[i];
    }
    return WinMain(GetModuleHandleA(nullptr), nullptr, line.data(), SW_SHOWDEFAULT);
}

int zuvMain(int argc, char** argv) { return cvMain(argc, argv); }
