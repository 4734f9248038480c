// A disk that fills up: while one of these lives, every file the program
// saves can hold only the given number of bytes, and a write past them fails
// with "No space left on device". And a system that refuses one step of one
// save: the next save of the file of that name fails there, as a real
// failure would.
#pragma once

#include <cerrno>
#include <string>

#include "platform/system/atomic_file.h"

namespace zuvtest {

class FullDisk {
public:
    explicit FullDisk(long long bytes, int error = ENOSPC) { platformLimitSaveSize(bytes, error); }
    ~FullDisk() { platformLimitSaveSize(-1, ENOSPC); }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;
};

class FailingSave {
public:
    FailingSave(const std::string& name, PlatformSaveStep step, int error = EIO) { platformFailSave(name, step, error); }
    ~FailingSave() { platformFailSave("", PlatformSaveStep::Write, EIO); }
    FailingSave(const FailingSave&) = delete;
    FailingSave& operator=(const FailingSave&) = delete;
};

}  // namespace zuvtest
