// The answer of a command this build does not carry, in a file of its own
// so that the object modules that give it link without the menus.
#include "app/shared_menus.h"
#include "toolkit/services/messages.h"

void gsCommandNotBuilt() { gnMessage(mkWarning, "This command is not available in this version of ZUV."); }
