// Stands in for the X11 backend until it is built: there is no display
// connection, so the program runs headless and says so.
#include <cstdio>

#include "platform/backend/backend.h"

namespace platform {

std::unique_ptr<Backend> makeX11Backend() {
    std::fprintf(stderr, "no X11 backend built; running headless\n");
    return nullptr;
}

}  // namespace platform
