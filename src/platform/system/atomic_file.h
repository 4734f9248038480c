// Files that are replaced whole or not at all.
//
// A save never writes over the file it replaces. It writes a new file beside
// it (in the same folder, so that the final rename cannot cross file
// systems), checks every write and the closing, syncs the data to the disk
// and only then renames the new file over the old one. Until that rename the
// old file is untouched; when anything fails on the way the new file is
// removed and the old one stays as it was. A full disk therefore costs the
// new save, never the file the user already had.
//
// The new file is locked while it is written. A save that was killed leaves
// its hidden new file behind (".NAME.xxxxxxxx.tmp"); the next save of the
// same name removes such files once nobody holds their lock.
//
// Names that are not plain files keep their nature: a symbolic link is
// followed and the file it points to is replaced (the link stays a link); a
// device or a pipe (/dev/stdout) is written directly, as there is nothing of
// it to keep. A folder, or a file the user may not write, is refused.
#pragma once

#include <cstdio>
#include <string>

struct stat;

enum class PlatformSaveMode {
    // The new file starts empty.
    Replace,
    // The new file starts as a copy of the old one (empty when there is
    // none) and is written at its end: appending keeps the old text whole
    // until the longer file has taken its place.
    Append,
};

class PlatformAtomicFile {
public:
    PlatformAtomicFile() = default;
    // Opens at once; see open.
    explicit PlatformAtomicFile(const std::string& path, PlatformSaveMode mode = PlatformSaveMode::Replace);
    // A file neither committed nor discarded is discarded.
    ~PlatformAtomicFile();
    PlatformAtomicFile(const PlatformAtomicFile&) = delete;
    PlatformAtomicFile& operator=(const PlatformAtomicFile&) = delete;

    // Starts the replacement of path. False when the new file cannot be made
    // (the folder is missing or not writable, path is a folder, the old file
    // may not be written): error() says why and nothing on disk changed.
    bool open(const std::string& path, PlatformSaveMode mode = PlatformSaveMode::Replace);
    bool isOpen() const { return file_ != nullptr; }
    // The stream to write (and seek and read back) while open; null otherwise.
    std::FILE* file() const { return file_; }

    // Records a failure the writer found itself (EIO when error is 0); the
    // commit then discards the new file. The first failure is the one kept.
    void fail(int error);
    // True while every write so far succeeded.
    bool good() const;

    // Flushes, checks every write, syncs, closes and renames the new file
    // over the old one, then syncs the folder so that the rename itself is
    // on the disk. False when any step failed: before the rename the old
    // file is as it was and the new one is gone; when only the folder's sync
    // failed the new file stands at the name but may not survive a crash
    // (inPlace() says which). error() says why. With written, the status of
    // the new file as it was closed.
    bool commit(struct stat* written = nullptr);
    // Drops the new file; the old one stays.
    void discard();

    // Whether the new file took the name (a commit whose folder sync failed
    // leaves it there).
    bool inPlace() const { return inPlace_; }
    // The name the file was opened with.
    const std::string& path() const { return path_; }
    // Whether a file stood at the name when it was opened (after an open
    // that failed: whether one stands there still, as it was).
    bool replacing() const { return replacing_; }
    // The errno of the first failure (of a write as soon as it happens), 0
    // while there is none.
    int error() const;
    // The system's words for error() ("No space left on device").
    std::string reason() const;
    // The Stop text of a failed save: the file, the reason and what became
    // of the old file.
    std::string failureText() const;

private:
    struct Stream;
    void release();

    std::string path_;     // as given
    std::string target_;   // the file replaced (a link's destination)
    std::string temp_;     // the new file, empty when written directly
    std::FILE* file_ = nullptr;
    Stream* stream_ = nullptr;
    bool replacing_ = false;
    bool direct_ = false;  // a device or pipe, written where it is
    bool inPlace_ = false;
    int error_ = 0;
    int lockFd_ = -1;      // holds the new file's lock until it has its name
};

// Test seam: from now on every file written through PlatformAtomicFile can
// hold at most `bytes` bytes; a write past them fails with `error`, as on a
// disk that is full (ENOSPC). A negative byte count lifts the limit.
void platformLimitSaveSize(long long bytes, int error);

// The steps of a save that the system can refuse.
enum class PlatformSaveStep { Write, Sync, Rename, FolderSync };
// Test seam: the next save of a file named `name` (its last path
// component) fails once at `step` with `error`, as the system would fail
// it; an empty name disarms.
void platformFailSave(const std::string& name, PlatformSaveStep step, int error);
