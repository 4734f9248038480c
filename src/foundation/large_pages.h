// Advice for arrays of many megabytes that are written once, front to back,
// or looked up at random: large pages spare the first touch of every small
// page and most address translation misses.
#pragma once

#include <cstddef>

// Asks the kernel to back the block with large pages wherever a whole 2 MB
// page fits. Only advice: nothing changes when the kernel ignores it, and a
// block below two large pages is left alone. The advice may reach the rest
// of the block's first and last small page.
void utAdviseLargePages(void* block, std::size_t bytes);
