// Entry point of zuv. The toolkit's program entry takes over from here once
// it exists; until then the program only reports that it cannot run yet.
#include <cstdio>

int main(int, char**) {
    std::fprintf(stderr, "zuv: the window toolkit is not built yet; nothing to show.\n");
    return 1;
}
