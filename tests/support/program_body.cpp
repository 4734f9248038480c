#include "support/program_body.h"

#include "support/dialog_driver.h"

#include "platform/resource/resource.h"
#include "platform/window/window.h"
#include "support/headless.h"
#include "toolkit/draw.h"
#include "toolkit/toolkit.h"

namespace {
std::function<void()> gBody;
}

int zuvMain(int, char**) {
    if (gBody) gBody();
    return 0;
}

namespace zuvtest {

void runAsProgram(const std::function<void()>& body) {
    useHeadless();
    gBody = [&body] {
        drInitialize();
        body();
    };
    char line[] = "";
    WinMain(GetModuleHandleA(nullptr), nullptr, line, SW_SHOWDEFAULT);
    gBody = nullptr;
}

// Kept with runAsProgram rather than with the dialog helpers, so that a test
// program that links the shell's own main function can use those helpers.
void runInToolkit(const std::function<void()>& body) { runAsProgram(body); }

}  // namespace zuvtest
