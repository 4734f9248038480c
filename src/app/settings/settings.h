// The settings file: every option that outlives a run, kept as a profile
// file of named sections.
//
// Without a file name the passes use the default file, the -ini prefix
// followed by "ZUV.INI" (a name without a directory lives in the settings
// folder); with a name they use that file and the stored view (project
// mode).
#pragma once

#include <string>
#include <vector>

#include "foundation/settings_file.h"
#include "platform/types.h"

// Reads every setting: its default, then the file over it.
void gsInitializeGlobalVariables(const char* fileName);
// Writes every setting to the file, which is replaced once at the end.
// FALSE when it could not be written: the file keeps its old text and
// message (when not null) says which file failed and why.
BOOL gsSaveDefaults(const char* fileName, std::string* message = nullptr);

// The program's random generator is seeded from the clock by every read of
// the settings; a fixed seed (tests) replaces the clock.
void gsSetRandomSeed(unsigned seed);
void gsClearRandomSeed();

// Fills the entries of the settings passes that the renderer and the
// toolkit serve (the view, the start folder of the file dialogs).
void gsConnectSettings();

// The names of the settings hook entries a pass needed and found empty, in
// the order met.
const std::vector<std::string>& gsEmptySettingsHooks();
