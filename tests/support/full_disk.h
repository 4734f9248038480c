// A disk that fills up: while one of these lives, every file the program
// saves can hold only the given number of bytes, and a write past them fails
// with "No space left on device".
#pragma once

#include <cerrno>

#include "platform/system/atomic_file.h"

namespace zuvtest {

class FullDisk {
public:
    explicit FullDisk(long long bytes, int error = ENOSPC) { platformLimitSaveSize(bytes, error); }
    ~FullDisk() { platformLimitSaveSize(-1, ENOSPC); }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;
};

}  // namespace zuvtest
