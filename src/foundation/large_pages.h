// Advice to back large, freshly allocated arrays with large pages.
#pragma once

#include <cstddef>

// Arrays of many megabytes that are filled once cost a page fault for each
// 4 KiB page first written; large pages spare most of them, and the address
// translation of scattered lookups. The whole 2 MiB pages inside the block
// are advised; smaller blocks are left alone. Only advice: the kernel may
// ignore it.
void utAdviseLargePages(void* block, std::size_t bytes);
