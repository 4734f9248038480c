// Entry point of reelwright, the film-loop to AVI converter.
#include <cstdio>

int main(int, char**) {
    std::fprintf(stderr, "reelwright: the window toolkit is not built yet; nothing to show.\n");
    return 1;
}
