// The settings file: every option that outlives a run, kept as a profile
// file of named sections.
//
// Without a file name the passes use the default file, the -ini prefix
// followed by "ZUV.INI" (a name without a directory lives in the settings
// folder); with a name they use that file and the stored view (project
// mode).
#pragma once

#include <string>

#include "platform/types.h"
#include "toolkit/drawing/font_record.h"

// Typed access to one key. Reads return 1 and store the value only when the
// key exists and parses; otherwise 0 with the target unchanged.
int stReadValue(LPCSTR section, LPCSTR key, char buffer[1024], LPCSTR file);
int stReadInt(LPCSTR section, LPCSTR key, std::int32_t* value, LPCSTR file);
int stReadBool(LPCSTR section, LPCSTR key, BYTE* value, LPCSTR file);
int stReadFloat(LPCSTR section, LPCSTR key, float* value, LPCSTR file);
int stReadDouble(LPCSTR section, LPCSTR key, double* value, LPCSTR file);
// Copies a non-empty value into buffer, cut to capacity - 1 characters.
int stReadString(LPCSTR section, LPCSTR key, char* buffer, std::size_t capacity, LPCSTR file);
// 1 when the key exists: a complete font form stores a new FontRecord (kept
// for the rest of the run), anything shorter the default font 0.
int stReadFont(LPCSTR section, LPCSTR key, FontValue* font, LPCSTR file);

void stWriteInt(LPCSTR section, LPCSTR key, std::int32_t value, LPCSTR file);
void stWriteBool(LPCSTR section, LPCSTR key, BYTE value, LPCSTR file);
void stWriteFloat(LPCSTR section, LPCSTR key, float value, LPCSTR file);
void stWriteDouble(LPCSTR section, LPCSTR key, double value, LPCSTR file);
BOOL stWriteString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file);
BOOL stWriteFont(LPCSTR section, LPCSTR key, FontValue font, LPCSTR file);

// The -ini option: a prefix glued in front of "ZUV.INI" (at most 255
// characters are kept). Null or "__NOT_DEFINED__" means none.
void gsSetIniPrefix(const char* prefix);
std::string gsDefaultSettingsFileName();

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
