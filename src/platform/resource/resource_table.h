// The table a program's resources are compiled into.
//
// tools/rescomp writes one C++ source per program that defines
// zuvProgramModule: the resources sorted by (type, name) with resCompareKey,
// so that a lookup is a binary search. The compiler includes this header for
// the ordering; nothing else here needs the rest of the platform layer.
#pragma once

#include <cstddef>

#include "platform/types.h"

// One compiled resource. An integer type or name has a null text and its
// number in the id field; a named one has id 0 and its name in upper case.
struct PlatformResource {
    WORD typeId;
    const char* typeName;
    WORD nameId;
    const char* name;
    const char* data;
    std::size_t size;
};

struct PlatformModule {
    const PlatformResource* resources;
    std::size_t count;
};

// Defined by the generated table linked into each program.
extern const PlatformModule zuvProgramModule;

// Serves the program's handle from `table` instead of zuvProgramModule
// (nullptr: zuvProgramModule again). A test program that carries the tables
// of several folders of tests chooses the one of the test that runs.
void resChooseProgramTable(const PlatformModule* table);

// Orders keys: every integer key before every named one, integers by value,
// names by their ASCII upper-case bytes. Negative, zero or positive.
inline int resCompareKey(WORD aId, const char* aName, WORD bId, const char* bName) {
    if (!aName || !bName) {
        if (aName) return 1;
        if (bName) return -1;
        return aId < bId ? -1 : (aId > bId ? 1 : 0);
    }
    for (;; ++aName, ++bName) {
        unsigned char a = static_cast<unsigned char>(*aName);
        unsigned char b = static_cast<unsigned char>(*bName);
        if (a >= 'a' && a <= 'z') a = static_cast<unsigned char>(a - 'a' + 'A');
        if (b >= 'a' && b <= 'z') b = static_cast<unsigned char>(b - 'a' + 'A');
        if (a != b) return a < b ? -1 : 1;
        if (a == 0) return 0;
    }
}
