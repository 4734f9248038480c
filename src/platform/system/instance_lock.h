// One running copy of a program per user and display: a lock file held for
// the life of the process.
#pragma once

#include <string>

// True when this process now holds the lock of `program` on `display` (or
// the lock cannot be made at all: the program then runs as it would without
// one); false when another process holds it.
bool platformAcquireInstanceLock(const std::string& program, const std::string& display);
