#include "platform/resource/resource.h"

#include <cstring>

#include "platform/resource/byte_reader.h"
#include "platform/resource/resource_table.h"

namespace {

// A name or type as the calls take it: an integer resource, "#123", or a
// string. False for a null pointer, an integer 0 or a malformed "#..." text.
struct Key {
    WORD id = 0;
    const char* name = nullptr;
};

bool makeKey(LPCSTR p, Key& key) {
    if (!p) return false;
    if (IS_INTRESOURCE(p)) {
        key.id = static_cast<WORD>(reinterpret_cast<std::uintptr_t>(p));
        key.name = nullptr;
        return key.id != 0;
    }
    if (p[0] == '#') {
        unsigned long v = 0;
        const char* d = p + 1;
        if (*d == '\0') return false;
        for (; *d; ++d) {
            if (*d < '0' || *d > '9') return false;
            v = v * 10 + static_cast<unsigned long>(*d - '0');
            if (v > 0xFFFF) return false;
        }
        key.id = static_cast<WORD>(v);
        key.name = nullptr;
        return key.id != 0;
    }
    key.id = 0;
    key.name = p;
    return true;
}

const PlatformModule* gChosenTable = nullptr;

const PlatformModule* programTable() {
    return gChosenTable ? gChosenTable : &zuvProgramModule;
}

}  // namespace

void resChooseProgramTable(const PlatformModule* table) {
    gChosenTable = table;
}

HMODULE GetModuleHandleA(LPCSTR moduleName) {
    return moduleName ? nullptr : programTable();
}

HRSRC FindResourceA(HINSTANCE module, LPCSTR name, LPCSTR type) {
    // A handle kept from before a table was chosen reads the chosen one.
    if (!module || module == &zuvProgramModule) module = programTable();
    Key n, t;
    if (!makeKey(name, n) || !makeKey(type, t) || !module->resources) return nullptr;
    std::size_t lo = 0, hi = module->count;
    while (lo < hi) {
        std::size_t mid = lo + (hi - lo) / 2;
        const PlatformResource& r = module->resources[mid];
        int c = resCompareKey(r.typeId, r.typeName, t.id, t.name);
        if (c == 0) c = resCompareKey(r.nameId, r.name, n.id, n.name);
        if (c == 0) return &r;
        if (c < 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    return nullptr;
}

HGLOBAL LoadResource(HINSTANCE, HRSRC resource) {
    return resource ? resource->data : nullptr;
}

LPCVOID LockResource(HGLOBAL loaded) {
    return loaded;
}

DWORD SizeofResource(HINSTANCE, HRSRC resource) {
    return resource ? static_cast<DWORD>(resource->size) : 0;
}

BOOL FreeResource(HGLOBAL) {
    return FALSE;
}

int LoadStringA(HINSTANCE module, UINT id, LPSTR buf, int max) {
    if (!buf || max < 1) return 0;
    buf[0] = '\0';
    if (id > 0xFFFF) return 0;
    // Strings are kept in blocks of sixteen, block n + 1 holding ids 16n to
    // 16n + 15, each a 16-bit length and its bytes.
    HRSRC r = FindResourceA(module, MAKEINTRESOURCEA((id >> 4) + 1), RT_STRING);
    if (!r) return 0;
    platform::ByteReader in(r->data, r->size);
    std::string text;
    for (UINT i = 0; i <= (id & 15); ++i) text = in.str();
    if (!in.ok()) return 0;
    std::size_t n = text.size();
    if (n > static_cast<std::size_t>(max - 1)) n = static_cast<std::size_t>(max - 1);
    std::memcpy(buf, text.data(), n);
    buf[n] = '\0';
    return static_cast<int>(n);
}
