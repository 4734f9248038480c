// The shared menus' table of entries into subsystems not built yet, apart
// from the menus themselves so that a subsystem can fill its entries without
// linking the whole shell.
#include "app/shared_menus.h"

GsSharedMenuHooks gsSharedMenuHooks;
