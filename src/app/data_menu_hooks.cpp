// The option dialogs of the Data menus, on their own so that the display
// option dialogs that offer the same dialogs need nothing else of the menus.
#include "app/data_menus.h"

GsDataMenuHooks gsDataMenuHooks;
