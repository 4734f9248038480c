// The settings file's keys, read and written one at a time, and where the
// default file is: every option that outlives a run is kept as a profile
// file of named sections (app/settings/settings.h reads and writes them
// all).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "foundation/font_record.h"
#include "platform/types.h"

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
