// The lock lives in the user's runtime folder, or in the temporary folder
// under a name with the user's id; it is opened without following links and
// only a file of this user's own is trusted.
#include "platform/system/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

bool platformAcquireInstanceLock(const std::string& program, const std::string& display) {
    std::string name = program + "-" + std::to_string(getuid()) + "-";
    for (char c : display) name += (c == '/' || c == ':' || c == '.') ? '_' : c;
    name += ".lock";
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const std::string folder = runtime && *runtime ? runtime : "/tmp";
    const std::string path = folder + "/" + name;
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return true;
    struct stat st;
    if (fstat(fd, &st) != 0 || st.st_uid != getuid() || !S_ISREG(st.st_mode)) {
        close(fd);
        return true;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        close(fd);
        return false;
    }
    // Held until the process ends: the descriptor is never closed.
    return true;
}
