// Helpers shared by the settings passes and their key tables.
#pragma once

#include "ui/common/settings_hooks.h"

// Notes an empty hook in gsEmptySettingsHooks, once per run.
void gsiNoteEmptyHook(const char* name);

// Calls a hook when it is filled, else notes it.
#define GS_CALL_HOOK(name, ...)                                                        \
    do {                                                                               \
        if (gsSettingsHooks.name)                                                      \
            gsSettingsHooks.name(__VA_ARGS__);                                         \
        else                                                                           \
            gsiNoteEmptyHook(#name);                                                   \
    } while (0)
