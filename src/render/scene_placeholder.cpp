// Until the master display routine is part of this branch the view tools
// reach this placeholder: the scene is not drawn, and that is said once.
// The scene drawing module replaces this file.
#include <cstdio>

#include "render/scene.h"

void dpDrawScene() {
    static bool said = false;
    if (!said) std::fprintf(stderr, "render: the scene drawing is not connected\n");
    said = true;
}
