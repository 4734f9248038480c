// Selection of the display backend.
#include "platform/backend/backend.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace platform {
namespace {

std::unique_ptr<Backend>& current() {
    // A function-local static is built on the first call, so use during another file's static
    // initialisation still finds it constructed.
    static std::unique_ptr<Backend> b;
    return b;
}

std::unique_ptr<Backend> choose() {
    const char* display = std::getenv("ZUV_DISPLAY");
    if (display && std::strcmp(display, "headless") == 0) return makeHeadlessBackend();
    if (auto x11 = makeX11Backend()) return x11;
    return makeHeadlessBackend();
}

}  // namespace

Backend& backend() {
    auto& b = current();
    // Choosing happens once; later changes to ZUV_DISPLAY have no effect.
    if (!b) b = choose();
    return *b;
}

void setBackend(std::unique_ptr<Backend> b) {
    // A null argument is ignored, which keeps backend() from losing its object. Replacing destroys
    // the previous backend, so references obtained earlier dangle.
    if (b) current() = std::move(b);
}

bool platformStartDisplay(const char* program) {
    const char* display = std::getenv("ZUV_DISPLAY");
    if (display && std::strcmp(display, "headless") == 0) {
        setBackend(makeHeadlessBackend());
        return true;
    }
    std::string why;
    // Unlike choose(), a failure here leaves the current backend untouched and does not fall back
    // to headless.
    auto x11 = makeX11Backend(&why);
    if (!x11) {
        std::fprintf(stderr, "%s: %s\n", program && *program ? program : "zuv", why.c_str());
        return false;
    }
    setBackend(std::move(x11));
    return true;
}

}  // namespace platform
