// The program each tier links alone (see CMakeLists.txt): it is never run;
// it exists so that every object of the tier is linked against the tiers
// below it and nothing above. A program supplies two things the lower tiers
// call: its main function behind the toolkit's program entry, and its
// resource table. This one supplies empty ones, weakly, so that the shell's
// own main function wins where the shell is linked.
#include "platform/resource/resource_table.h"

__attribute__((weak)) extern const PlatformModule zuvProgramModule = {nullptr, 0};
__attribute__((weak)) int zuvMain(int, char**) { return 0; }

int main() { return 0; }
