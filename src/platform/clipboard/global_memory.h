// Global memory blocks: the movable blocks that the clipboard and the print
// set-up exchange (text, packed DIBs, metafile pictures, printer names and
// settings).
//
// A block's handle is the address of its bytes; locking only counts, since
// blocks never move. Every call checks the handle against the live blocks,
// so a stale, foreign (a loaded resource is an HGLOBAL too) or null handle
// fails cleanly instead of touching memory. Blocks are always zero-filled.
// Like the rest of the layer, these calls belong to the program's one thread.
#pragma once

#include <cstddef>

#include "platform/types.h"

using SIZE_T = std::size_t;

inline constexpr UINT GMEM_FIXED = 0x0000;
inline constexpr UINT GMEM_MOVEABLE = 0x0002;
inline constexpr UINT GMEM_ZEROINIT = 0x0040;
inline constexpr UINT GMEM_DDESHARE = 0x2000;
inline constexpr UINT GMEM_SHARE = GMEM_DDESHARE;
inline constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;
inline constexpr UINT GPTR = GMEM_FIXED | GMEM_ZEROINIT;

// The largest block handed out; larger requests fail (null) rather than
// exhausting memory.
inline constexpr SIZE_T PLATFORM_GLOBAL_MAX = SIZE_T(1) << 30;

// A new zero-filled block of size bytes (a zero size gives a block of no
// bytes that still has a handle); null when out of memory or too large.
HGLOBAL GlobalAlloc(UINT flags, SIZE_T size);
// Frees the block: null on success, the handle itself when it is not a live
// block.
HGLOBAL GlobalFree(HGLOBAL block);
// The block's bytes (null for a zero-sized or unknown block), counting one
// more lock.
LPVOID GlobalLock(HGLOBAL block);
// One lock fewer; TRUE while the block stays locked.
BOOL GlobalUnlock(HGLOBAL block);
// The size asked for at allocation; 0 for an unknown block.
SIZE_T GlobalSize(HGLOBAL block);

namespace platform {

// True when block is a live global memory block.
bool globalIsBlock(HGLOBAL block);

}  // namespace platform
