/*
 * Turns names written with either separator and in any letter case into names the file system
 * knows, and builds the directory and temporary-file calls on that. The lookup tries the exact
 * name first and walks the path one component at a time only when that fails. The
 * temporary-directory override is consulted before the environment on each request, so a change
 * takes effect at once.
 */
#include "platform/system/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/system/text.h"

using platform::sysdetail::withTrailingSlash;

namespace {

std::string tempDirectoryOverride;

// lstat looks at the entry itself, so a symbolic link whose target is gone still counts as
// present.
bool pathExists(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

// The entry of dir whose name equals name without regard to case; the first
// in byte order when several do, so the choice does not depend on the order
// the file system lists them in.
std::string findEntryIgnoringCase(const std::string& dir, const std::string& name) {
    DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
    if (!d) return {};
    std::string best;
    while (const dirent* e = ::readdir(d)) {
        const char* n = e->d_name;
        if (std::strcmp(n, ".") == 0 || std::strcmp(n, "..") == 0) continue;
        if (!platform::sysdetail::equalsIgnoringCase(n, name)) continue;
        // Upper case sorts before lower case in byte order: of README and Readme, README is kept.
        if (best.empty() || std::strcmp(n, best.c_str()) < 0) best = n;
    }
    ::closedir(d);
    return best;
}

// A copy of text into a caller's buffer in the two-way form of the
// directory calls: the length copied, or the size needed.
DWORD copyOutOrNeed(const std::string& text, DWORD size, LPSTR buffer) {
    // The NUL needs room too: for "/tmp/" a size of 5 returns 6 and copies nothing, while a size
    // of 6 copies and returns 5. A result below size therefore means success.
    if (!buffer || size <= text.size()) return static_cast<DWORD>(text.size() + 1);
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return static_cast<DWORD>(text.size());
}

// A separator in the prefix would place the file outside the chosen directory.
bool validPrefix(const std::string& prefix) {
    return prefix.find('/') == std::string::npos && prefix.find('\\') == std::string::npos;
}

}  // namespace

std::string platformNormalizePath(std::string_view path) {
    std::string out(path);
    for (char& c : out)
        if (c == '\\') c = '/';
    return out;
}

std::string platformFindFileCaseInsensitive(const std::string& path) {
    if (path.empty()) return {};
    if (pathExists(path)) return path;
    const std::string normal = platformNormalizePath(path);
    if (pathExists(normal)) return normal;

    std::string current = normal[0] == '/' ? "/" : "";
    std::size_t pos = 0;
    while (pos < normal.size()) {
        std::size_t end = normal.find('/', pos);
        if (end == std::string::npos) end = normal.size();
        const std::string part = normal.substr(pos, end - pos);
        pos = end + 1;
        // Leading, doubled and trailing slashes give empty parts, so "a//b/" is walked as a, then
        // b.
        if (part.empty()) continue;
        std::string candidate = current;
        if (!candidate.empty() && candidate.back() != '/') candidate += '/';
        // The directory scan skips "." and "..", so they are taken as written. A component that
        // exists exactly is final: the walk does not return to try another spelling when a later
        // one is missing.
        if (part == "." || part == ".." || pathExists(candidate + part)) {
            current = candidate + part;
            continue;
        }
        const std::string match = findEntryIgnoringCase(current, part);
        if (match.empty()) return {};
        current = candidate + match;
    }
    return current;
}

DWORD GetCurrentDirectoryA(DWORD size, LPSTR buffer) {
    std::vector<char> buf(256);
    while (!::getcwd(buf.data(), buf.size())) {
        // ERANGE alone means the buffer was too short; another error, or a buffer already past 1
        // MiB, ends the attempt.
        if (errno != ERANGE || buf.size() > (1u << 20)) return 0;
        buf.resize(buf.size() * 2);
    }
    return copyOutOrNeed(buf.data(), size, buffer);
}

BOOL SetCurrentDirectoryA(LPCSTR path) {
    if (!path || !*path) return FALSE;
    if (::chdir(path) == 0) return TRUE;
    const std::string found = platformFindFileCaseInsensitive(path);
    return !found.empty() && ::chdir(found.c_str()) == 0 ? TRUE : FALSE;
}

void platformSetTempDirectory(const char* dir) {
    tempDirectoryOverride = dir ? platformNormalizePath(dir) : std::string();
}

std::string platformTempDirectory() {
    if (!tempDirectoryOverride.empty()) return withTrailingSlash(tempDirectoryOverride);
    for (const char* name : {"TEMP", "TMPDIR"}) {
        const char* value = std::getenv(name);
        if (value && *value) return withTrailingSlash(platformNormalizePath(value));
    }
    return "/tmp/";
}

DWORD GetTempPathA(DWORD size, LPSTR buffer) {
    return copyOutOrNeed(platformTempDirectory(), size, buffer);
}

bool platformCreateTempFile(const std::string& dir, const std::string& prefix, std::string& path,
                            int* fdOut) {
    path.clear();
    if (fdOut) *fdOut = -1;
    if (!validPrefix(prefix)) return false;
    std::string name = withTrailingSlash(platformNormalizePath(dir)) + prefix + "XXXXXX.tmp";
    // mkostemps replaces the six X in name itself; 4 is the length of ".tmp", which must stay
    // behind them.
    const int fd = ::mkostemps(name.data(), 4, O_CLOEXEC);
    if (fd < 0) return false;
    if (fdOut)
        *fdOut = fd;
    else
        ::close(fd);
    path = std::move(name);
    return true;
}

UINT GetTempFileNameA(LPCSTR dir, LPCSTR prefix, UINT unique, LPSTR out) {
    if (!out) return 0;
    out[0] = '\0';
    const std::string folder = withTrailingSlash(platformNormalizePath(dir ? dir : ""));
    // Cut before the check, so a separator after the third character does no harm.
    const std::string pre = std::string(prefix ? prefix : "").substr(0, 3);
    if (!validPrefix(pre)) return 0;
    // <folder><pre> plus six or four characters plus ".tmp" and the NUL.
    if (folder.size() + pre.size() + 6 + 4 + 1 > PLATFORM_TEMP_NAME_SIZE) return 0;

    std::string path;
    UINT result = 0;
    if (unique == 0) {
        if (!platformCreateTempFile(folder, pre, path)) return 0;
        // Callers only test the number for non-zero; derive it from the name.
        for (char c : path.substr(path.size() - 10, 6)) result = result * 31 + static_cast<unsigned char>(c);
        // 0 would read as failure, so a derived number whose low 16 bits are zero becomes 1.
        result = (result & 0xFFFF) ? (result & 0xFFFF) : 1;
    } else {
        char hex[8];
        // The mask keeps this to four digits, padded with zeros: 26 gives 001A, and 0x12345 gives
        // 2345 although the call returns the whole number.
        std::snprintf(hex, sizeof hex, "%.4X", unique & 0xFFFF);
        path = folder + pre + hex + ".tmp";
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) return 0;
        ::close(fd);
        result = unique;
    }
    std::memcpy(out, path.c_str(), path.size() + 1);
    return result;
}

PlatformTempFile::PlatformTempFile(const std::string& prefix, const std::string& dir) {
    // The result needs no check here: on failure path_ stays empty, which ok() reports and the
    // destructor skips.
    platformCreateTempFile(dir.empty() ? platformTempDirectory() : dir, prefix, path_);
}

PlatformTempFile::~PlatformTempFile() {
    if (!path_.empty()) ::unlink(path_.c_str());
}

std::string PlatformTempFile::release() {
    std::string p;
    // Swapping with an empty string is certain to empty path_, so the destructor no longer removes
    // the file.
    p.swap(path_);
    return p;
}
