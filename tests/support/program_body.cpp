#include "support/program_body.h"

#include "support/dialog_driver.h"

#include "app/wiring.h"
#include "platform/resource/resource.h"
#include "platform/window/window.h"
#include "support/headless.h"
#include "toolkit/drawing/draw.h"
#include "toolkit/toolkit.h"

namespace zuvtest {

void runAsProgram(const std::function<void()>& body) {
    useHeadless();
    setProgramBody([&body](int, char**) {
        drInitialize();
        zuvConnectSubsystems();
        body();
        // As the program's own end does: the toolkit's records and the
        // drawing layer go, so the next test's program starts afresh.
        drShutdown();
    });
    char line[] = "";
    WinMain(GetModuleHandleA(nullptr), nullptr, line, SW_SHOWDEFAULT);
    setProgramBody(nullptr);
    // The program's end posts a quit for the system; in a test process the
    // next test's program would take it as its own end.
    MSG leftover;
    while (PeekMessageA(&leftover, nullptr, 0, 0, PM_REMOVE)) {
    }
}

// Kept with runAsProgram rather than with the dialog helpers.
void runInToolkit(const std::function<void()>& body) { runAsProgram(body); }

}  // namespace zuvtest
