// Paths, the current directory and temporary files.
//
// File names reach the program from the user, from project files written on
// other systems and from settings; these calls accept '\' as well as '/' as a
// separator and find a file whose name differs only in letter case, so that
// projects made on case-insensitive file systems still open.
//
// Temporary files live in the temporary directory: the one set with
// platformSetTempDirectory (the -tmp option), else $TEMP, else $TMPDIR, else
// /tmp. Every temporary file is created exclusively (mode 0600), never by
// opening a guessable name.
#pragma once

#include <string>
#include <string_view>

#include "platform/types.h"

// The size of the name buffer GetTempFileNameA writes into; a longer name is
// refused rather than written past the buffer.
inline constexpr DWORD PLATFORM_TEMP_NAME_SIZE = 260;

// '\' becomes '/'; nothing else changes.
std::string platformNormalizePath(std::string_view path);

// The path of an existing file or directory named by path, matching each
// component without regard to (ASCII) letter case where the exact name is
// missing, and accepting '\' as a separator. The exact name wins when it
// exists; among several case-insensitive matches the first in byte order
// wins. Empty when nothing matches.
std::string platformFindFileCaseInsensitive(const std::string& path);

// The current directory. GetCurrentDirectoryA returns the length copied
// (without the NUL), or, when the buffer is too small, the size it needs
// (with the NUL) and copies nothing; 0 on failure.
DWORD GetCurrentDirectoryA(DWORD size, LPSTR buffer);
// Changes the current directory; a missing name is looked up
// case-insensitively before giving up.
BOOL SetCurrentDirectoryA(LPCSTR path);

// -tmp: null or empty returns to the environment's choice.
void platformSetTempDirectory(const char* dir);
// The temporary directory, ending with '/'. It is not checked for existence.
std::string platformTempDirectory();
// GetTempPathA: as GetCurrentDirectoryA, for platformTempDirectory().
DWORD GetTempPathA(DWORD size, LPSTR buffer);

// Creates a new empty file dir/<prefix><random>.tmp, mode 0600, and returns
// true with its path. dir empty means the current directory. With fdOut the
// file stays open (read and write, close-on-exec) and the caller owns the
// descriptor; otherwise it is closed.
bool platformCreateTempFile(const std::string& dir, const std::string& prefix, std::string& path,
                            int* fdOut = nullptr);

// GetTempFileNameA: out (PLATFORM_TEMP_NAME_SIZE characters) receives the
// name of a new empty file in dir made from the first three characters of
// prefix. With unique 0 the name is random; with any other unique the name
// carries that number in hex and the call fails when that file exists. Both
// forms create the file (exclusively), so no other process can take the name
// between this call and the caller's open. Returns a non-zero number on
// success, 0 on failure (out is then empty).
UINT GetTempFileNameA(LPCSTR dir, LPCSTR prefix, UINT unique, LPSTR out);

// A temporary file that is removed when the object goes away, unless
// released.
class PlatformTempFile {
public:
    // Creates the file in the temporary directory (or in dir when given).
    explicit PlatformTempFile(const std::string& prefix = "tmp", const std::string& dir = {});
    ~PlatformTempFile();
    PlatformTempFile(const PlatformTempFile&) = delete;
    PlatformTempFile& operator=(const PlatformTempFile&) = delete;

    bool ok() const { return !path_.empty(); }
    const std::string& path() const { return path_; }
    // Keeps the file: the caller becomes responsible for removing it.
    std::string release();

private:
    std::string path_;
};
