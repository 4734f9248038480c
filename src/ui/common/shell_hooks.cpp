// The tables the subsystems fill for the shell's Delete, shared menus and
// settings passes.
#include "ui/common/delete_hooks.h"
#include "ui/common/settings_hooks.h"
#include "ui/common/shared_menu_hooks.h"

GsDeleteHooks gsDeleteHooks;
GsSharedMenuHooks gsSharedMenuHooks;
SettingsHooks gsSettingsHooks;
