// The answer of a command this build does not carry, in a file of its own
// so that the object modules that give it link without the menus.
#include "ui/common/shared_menu_hooks.h"
#include "foundation/messages.h"

void gsCommandNotBuilt() { gnMessage(mkWarning, "This command is not available in this version of ZUV."); }
