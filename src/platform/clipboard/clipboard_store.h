// Inside the clipboard: its entries, shared by the calls and the export to
// other programs.
#pragma once

#include <string>

#include "platform/types.h"

namespace platform::clip {

struct Entry {
    UINT format = 0;
    const void* data = nullptr;
};

// The entry of format, whether or not the clipboard is open; null if none.
const Entry* find(UINT format);

// CF_TEXT's bytes up to its first NUL (or the end of its block).
bool readText(std::string& out);

}  // namespace platform::clip
