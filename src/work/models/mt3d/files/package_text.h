// What the small transport package files share: the fixed-column fields
// their writers append, the atomic write of a whole file from its text,
// and the integer field whose blank reading must be told apart.
#pragma once

#include <cstdio>
#include <new>
#include <string>

#include "work/models/modflow/files/package_lines.h"
#include "platform/system/atomic_file.h"

// A real in 10 columns, a blank and as many digits as the rest hold.
inline void mtiAppendReal10(std::string& out, double v) {
    char field[64];
    mfFormatFortranField(v, field, 10, -1);
    out += field;
}

// An integer right-aligned in 10 columns.
inline void mtiAppendInt10(std::string& out, long long v) {
    char field[32];
    std::snprintf(field, sizeof field, "%10lld", v);
    out += field;
}

// Puts text into the file; false when the write fell short.
inline bool mtiPut(std::FILE* file, const std::string& text) {
    return std::fwrite(text.data(), 1, text.size(), file) == text.size();
}

// Writes a package file beside its target through write(FILE*) -> bool and
// renames it over the target once whole, so a failed write keeps the old
// file. False after "Error opening file: " or "Error writing file: " with
// the path and the reason, or after the out-of-memory report naming owner.
template <class Write>
bool mtiWritePackageFile(const char* path, const char* owner, Write write) {
    PlatformAtomicFile file;
    if (!mfiOpenPackageFile(file, path)) return false;
    bool ok = false;
    try {
        ok = write(file.file());
    } catch (const std::bad_alloc&) {
        file.discard();
        gnOutOfMemory(owner);
        return false;
    }
    return mfiFinishPackageFile(file, path, ok);
}

// Whether the first n columns of the line (or what is left of it) hold
// nothing but blanks.
inline bool mtiBlankField(const std::string& text, std::size_t n) {
    for (std::size_t c = 0; c < text.size() && c < n; ++c)
        if (text[c] != ' ' && text[c] != '\t' && text[c] != '\r' && text[c] != '\n') return false;
    return true;
}
