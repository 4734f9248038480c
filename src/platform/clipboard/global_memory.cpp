/*
 * Keeps a table of live heap blocks keyed by the address of their bytes: allocation adds an entry,
 * freeing erases it together with its bytes, and the other calls look the handle up before using
 * the block.
 */
#include "platform/clipboard/global_memory.h"

#include <memory>
#include <new>
#include <unordered_map>

namespace {

struct Block {
    std::unique_ptr<unsigned char[]> bytes;
    SIZE_T size = 0;
    unsigned locks = 0;
};

// Keyed by the handle. A zero-sized block still needs a distinct address,
// so every block owns at least one byte.
std::unordered_map<const void*, Block>& blocks() {
    static std::unordered_map<const void*, Block> live;
    return live;
}

Block* find(HGLOBAL h) {
    if (!h) return nullptr;
    auto it = blocks().find(h);
    return it == blocks().end() ? nullptr : &it->second;
}

}  // namespace

HGLOBAL GlobalAlloc(UINT, SIZE_T size) {
    if (size > PLATFORM_GLOBAL_MAX) return nullptr;
    Block b;
    b.bytes.reset(new (std::nothrow) unsigned char[size ? size : 1]());
    if (!b.bytes) return nullptr;
    b.size = size;
    // Read before the move below empties b.bytes. The array itself stays where it is, so the
    // address remains a valid key.
    const void* handle = b.bytes.get();
    try {
        blocks().emplace(handle, std::move(b));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    return handle;
}

HGLOBAL GlobalFree(HGLOBAL h) {
    if (!find(h)) return h;
    blocks().erase(h);
    return nullptr;
}

LPVOID GlobalLock(HGLOBAL h) {
    Block* b = find(h);
    if (!b || b->size == 0) return nullptr;
    ++b->locks;
    return b->bytes.get();
}

BOOL GlobalUnlock(HGLOBAL h) {
    Block* b = find(h);
    if (!b || b->locks == 0) return FALSE;
    --b->locks;
    // After two locks the first unlock answers TRUE and the second FALSE; an unlocked or unknown
    // block answers FALSE too.
    return b->locks > 0 ? TRUE : FALSE;
}

SIZE_T GlobalSize(HGLOBAL h) {
    const Block* b = find(h);
    return b ? b->size : 0;
}

namespace platform {

bool globalIsBlock(HGLOBAL h) { return find(h) != nullptr; }

}  // namespace platform
