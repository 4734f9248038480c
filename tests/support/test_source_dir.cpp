#include "support/test_source_dir.h"

#include <map>
#include <mutex>
#include <string>

const char* ZuvTestPrograms::operator[](const char* name) const {
    // A map's nodes never move, so each path handed out stays where it is.
    static std::mutex lock;
    static std::map<std::string, std::string> paths;
    const std::lock_guard<std::mutex> guard(lock);
    auto [at, added] = paths.try_emplace(name);
    if (added) at->second = std::string(zuvTestBinaryDir) + "/" + name;
    return at->second.c_str();
}
