#include "platform/system/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cctype>
#include <chrono>
#include <ctime>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// The test seam's limit: the bytes a saved file may hold, negative for none.
std::atomic<long long> saveLimit{-1};
std::atomic<int> saveLimitError{ENOSPC};

// The test seam's injected failure: the name of the file whose save fails,
// at which step. Set and read by the program's one thread.
std::string failName;
int failStep = 0;
int failError = EIO;

// A large buffer keeps the many small writes of a big file cheap.
constexpr std::size_t kStreamBuffer = 1 << 20;
constexpr std::size_t kCopyChunk = 1 << 16;
// Room for the temporary name's additions within a file name's 255 bytes.
constexpr std::size_t kBaseNameRoom = 200;

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string baseOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Follows symbolic links from path to the name they end at, which need not
// exist yet (a link to a file still to be made makes that file). False with
// errno when the chain is too long or a link cannot be read.
bool followLinks(const std::string& path, std::string& out) {
    out = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st;
        if (::lstat(out.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return true;
        std::vector<char> buffer(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1);
        const ssize_t n = ::readlink(out.c_str(), buffer.data(), buffer.size());
        if (n < 0) return false;
        const std::string link(buffer.data(), static_cast<std::size_t>(n));
        out = !link.empty() && link[0] == '/' ? link : folderOf(out) + link;
    }
    errno = ELOOP;
    return false;
}

std::string tempBaseOf(const std::string& target) {
    std::string base = baseOf(target);
    if (base.size() > kBaseNameRoom) base.resize(kBaseNameRoom);
    return base;
}

constexpr std::size_t kTagDigits = 8;
constexpr const char* kTempSuffix = ".tmp";
// A new file is locked within moments of being made: one younger than this
// may be a live save that has not taken its lock yet.
constexpr std::time_t kLeftoverAge = 2;

// Whether name is one of the new files tempNameFor makes for a target of
// this base.
bool isTempNameOf(const std::string& name, const std::string& base) {
    const std::string head = "." + base + ".";
    const std::size_t suffix = std::strlen(kTempSuffix);
    if (name.size() != head.size() + kTagDigits + suffix || name.compare(0, head.size(), head) != 0 ||
        name.compare(name.size() - suffix, suffix, kTempSuffix) != 0)
        return false;
    for (std::size_t i = head.size(); i < head.size() + kTagDigits; ++i)
        if (!std::isxdigit(static_cast<unsigned char>(name[i]))) return false;
    return true;
}

// Removes the new files of earlier saves of target that were killed before
// they could finish: ours, not locked by a save still running, and not so
// young that their save may not have locked them yet. Whatever cannot be
// checked is left alone.
void removeLeftovers(const std::string& target) {
    const std::string folder = folderOf(target);
    const std::string base = tempBaseOf(target);
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return;
    std::vector<std::string> candidates;
    while (const dirent* e = ::readdir(dir))
        if (isTempNameOf(e->d_name, base)) candidates.emplace_back(e->d_name);
    ::closedir(dir);
    const std::time_t now = std::time(nullptr);
    for (const std::string& name : candidates) {
        const std::string path = folder + name;
        const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat held {}, named {};
        const bool leftover = ::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && held.st_uid == ::geteuid() &&
                              now - held.st_mtime >= kLeftoverAge && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
                              ::lstat(path.c_str(), &named) == 0 && named.st_dev == held.st_dev &&
                              named.st_ino == held.st_ino;
        if (leftover) ::unlink(path.c_str());
        ::close(fd);
    }
}

// A name for the new file, hidden beside the target and unlikely to be taken
// (the exclusive create settles the rest).
std::string tempNameFor(const std::string& target, unsigned attempt) {
    static std::atomic<unsigned> counter{0};
    const auto now = static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count());
    unsigned long long mix = now ^ (static_cast<unsigned long long>(::getpid()) << 32) ^
                             (counter++ * 0x9E3779B97F4A7C15ull) ^ attempt;
    mix ^= mix >> 29;
    mix *= 0xBF58476D1CE4E5B9ull;
    mix ^= mix >> 32;
    char tag[24];
    std::snprintf(tag, sizeof tag, ".%08llx%s", mix & 0xFFFFFFFFull, kTempSuffix);
    return folderOf(target) + "." + tempBaseOf(target) + tag;
}

}  // namespace

// The descriptor behind the stream, and the first error any call on it met
// (stdio keeps only a flag).
struct PlatformAtomicFile::Stream {
    int fd = -1;
    int error = 0;
    bool direct = false;
    // The step the test seam makes fail in this save, and with what.
    int injectedStep = -1;
    int injectedError = 0;
    std::vector<char> buffer;

    bool injected(PlatformSaveStep step) const { return injectedStep == static_cast<int>(step); }

    void note(int e) {
        if (!error) error = e ? e : EIO;
    }

    // Writes all of data at the descriptor's position, within the seam's limit.
    bool writeAll(const char* data, std::size_t size) {
        if (injected(PlatformSaveStep::Write)) {
            note(injectedError);
            return false;
        }
        std::size_t allowed = size;
        const long long limit = saveLimit.load();
        if (limit >= 0) {
            const off_t at = ::lseek(fd, 0, SEEK_CUR);
            const long long room = at < 0 ? 0 : limit - static_cast<long long>(at);
            if (room < static_cast<long long>(size)) allowed = room > 0 ? static_cast<std::size_t>(room) : 0;
        }
        std::size_t done = 0;
        while (done < allowed) {
            const ssize_t n = ::write(fd, data + done, allowed - done);
            if (n < 0) {
                if (errno == EINTR) continue;
                note(errno);
                return false;
            }
            done += static_cast<std::size_t>(n);
        }
        if (allowed < size) {
            note(saveLimitError.load());
            return false;
        }
        return true;
    }

    static ssize_t read(void* cookie, char* buffer, std::size_t size) {
        auto* s = static_cast<Stream*>(cookie);
        for (;;) {
            const ssize_t n = ::read(s->fd, buffer, size);
            if (n >= 0 || errno != EINTR) return n;
        }
    }
    static ssize_t write(void* cookie, const char* data, std::size_t size) {
        auto* s = static_cast<Stream*>(cookie);
        if (s->error) {
            errno = s->error;
            return -1;
        }
        if (!s->writeAll(data, size)) {
            errno = s->error;
            return -1;
        }
        return static_cast<ssize_t>(size);
    }
    static int seek(void* cookie, off64_t* offset, int whence) {
        auto* s = static_cast<Stream*>(cookie);
        const off64_t at = ::lseek64(s->fd, *offset, whence);
        if (at < 0) return -1;
        *offset = at;
        return 0;
    }
    static int close(void* cookie) {
        auto* s = static_cast<Stream*>(cookie);
        const int fd = s->fd;
        s->fd = -1;
        if (fd >= 0 && ::close(fd) != 0 && errno != EINTR) {
            s->note(errno);
            return -1;
        }
        return 0;
    }
};

PlatformAtomicFile::PlatformAtomicFile(const std::string& path, PlatformSaveMode mode) { open(path, mode); }

PlatformAtomicFile::~PlatformAtomicFile() { discard(); }

bool PlatformAtomicFile::open(const std::string& path, PlatformSaveMode mode) {
    discard();
    path_ = path;
    target_.clear();
    temp_.clear();
    replacing_ = false;
    direct_ = false;
    inPlace_ = false;
    error_ = 0;
    const auto refuse = [this](int e) {
        error_ = e ? e : EIO;
        return false;
    };
    if (path.empty()) return refuse(ENOENT);
    if (!followLinks(path, target_)) return refuse(errno);

    struct stat old {};
    bool exists = ::stat(target_.c_str(), &old) == 0;
    if (!exists && errno != ENOENT) return refuse(errno);
    // A refusal from here on leaves a file that stands at the name as it was.
    replacing_ = exists && !S_ISDIR(old.st_mode);
    if (exists && S_ISDIR(old.st_mode)) return refuse(EISDIR);
    // A file the user keeps from being written stays so: the rename would
    // otherwise replace it all the same.
    if (exists && ::access(target_.c_str(), W_OK) != 0) return refuse(errno);

    auto stream = std::make_unique<Stream>();
    if (!failName.empty() && baseOf(target_) == failName) {
        stream->injectedStep = failStep;
        stream->injectedError = failError;
        failName.clear();
    }
    if (exists && !S_ISREG(old.st_mode)) {
        stream->direct = true;
        const int flags = O_WRONLY | O_CLOEXEC | O_NOCTTY | (mode == PlatformSaveMode::Append ? O_APPEND : 0);
        stream->fd = ::open(target_.c_str(), flags);
        if (stream->fd < 0) return refuse(errno);
        exists = false;  // nothing of a device is kept
        replacing_ = false;
        direct_ = true;
    } else {
        removeLeftovers(target_);
        for (unsigned attempt = 0; attempt < 100 && stream->fd < 0; ++attempt) {
            temp_ = tempNameFor(target_, attempt);
            // 0666 lets the umask decide, as for any file the program makes.
            stream->fd = ::open(temp_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (stream->fd < 0 && errno != EEXIST) break;
        }
        if (stream->fd < 0) {
            const int e = errno;
            temp_.clear();
            return refuse(e);
        }
        // The lock tells a later save that this file is no leftover; it is
        // held through a second descriptor until the file has its name.
        if (::flock(stream->fd, LOCK_EX) == 0) lockFd_ = ::fcntl(stream->fd, F_DUPFD_CLOEXEC, 0);
        if (exists) {
            // The new file stands in for the old: same owner where allowed,
            // same permissions. Without the right to give it away, another
            // user's file becomes ours, as a copy would.
            const bool owned = old.st_uid == ::geteuid() && old.st_gid == ::getegid();
            const bool ownerKept = owned || ::fchown(stream->fd, old.st_uid, old.st_gid) == 0;
            static_cast<void>(ownerKept);
            ::fchmod(stream->fd, old.st_mode & 0777);
        }
        if (exists && mode == PlatformSaveMode::Append) {
            const int in = ::open(target_.c_str(), O_RDONLY | O_CLOEXEC);
            if (in < 0) {
                const int e = errno;
                ::close(stream->fd);
                ::unlink(temp_.c_str());
                temp_.clear();
                release();
                return refuse(e);
            }
            // A copy cut short (a full disk) leaves the stream failed: the
            // writer carries on and the commit reports it, as for any write.
            std::vector<char> chunk(kCopyChunk);
            for (;;) {
                const ssize_t n = ::read(in, chunk.data(), chunk.size());
                if (n < 0 && errno == EINTR) continue;
                if (n < 0) stream->note(errno);
                if (n <= 0 || !stream->writeAll(chunk.data(), static_cast<std::size_t>(n))) break;
            }
            ::close(in);
        }
    }

    const cookie_io_functions_t io{&Stream::read, &Stream::write, &Stream::seek, &Stream::close};
    std::FILE* f = ::fopencookie(stream.get(), "w+", io);
    if (!f) {
        ::close(stream->fd);
        if (!temp_.empty()) ::unlink(temp_.c_str());
        temp_.clear();
        release();
        return refuse(ENOMEM);
    }
    stream->buffer.resize(kStreamBuffer);
    std::setvbuf(f, stream->buffer.data(), _IOFBF, stream->buffer.size());
    file_ = f;
    stream_ = stream.release();
    replacing_ = exists;
    return true;
}

void PlatformAtomicFile::fail(int error) {
    if (!error_) error_ = error ? error : EIO;
}

bool PlatformAtomicFile::good() const {
    return file_ && !error_ && !stream_->error && !std::ferror(file_);
}

bool PlatformAtomicFile::commit(struct stat* written) {
    if (!file_) {
        if (!error_) error_ = EBADF;
        return false;
    }
    const auto failWith = [this](int e) {
        error_ = e ? e : EIO;
        discard();
        return false;
    };
    // An injected write failure also reaches a writer that wrote nothing.
    if (stream_->injected(PlatformSaveStep::Write)) stream_->note(stream_->injectedError);
    const bool flushed = std::fflush(file_) == 0 && !std::ferror(file_);
    const int flushError = errno;
    // The system's reason comes first: a writer that gave up mostly did so
    // because a write had failed.
    if (stream_->error) return failWith(stream_->error);
    if (error_) return failWith(error_);
    if (!flushed) return failWith(flushError);
    const bool synced = !stream_->injected(PlatformSaveStep::Sync) && ::fsync(stream_->fd) == 0;
    if (!synced) {
        const int e = stream_->injected(PlatformSaveStep::Sync) ? stream_->injectedError : errno;
        // Devices and pipes have nothing to sync.
        if (!stream_->direct || (e != EINVAL && e != EROFS && e != ENOTSUP)) return failWith(e);
    }
    if (written && ::fstat(stream_->fd, written) != 0) return failWith(errno);
    const int renameError = stream_->injected(PlatformSaveStep::Rename) ? stream_->injectedError : 0;
    const int folderSyncError = stream_->injected(PlatformSaveStep::FolderSync) ? stream_->injectedError : 0;
    const int closed = std::fclose(file_);
    file_ = nullptr;
    const int closeError = stream_->error;
    delete stream_;
    stream_ = nullptr;
    if (closed != 0 || closeError) return failWith(closeError ? closeError : EIO);
    if (temp_.empty()) return true;  // written directly
    if (renameError) return failWith(renameError);
    if (::rename(temp_.c_str(), target_.c_str()) != 0) return failWith(errno);
    temp_.clear();
    inPlace_ = true;
    release();
    // The rename itself reaches the disk with the folder; until it has, a
    // crash may bring back the old file or none.
    const std::string folder = folderOf(target_);
    int e = folderSyncError;
    const int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) {
        if (!e) e = errno;
    } else {
        if (::fsync(dir) != 0 && !e) e = errno;
        ::close(dir);
    }
    // Some file systems sync no folders at all: nothing is left undone there.
    if (e && e != EINVAL && e != ENOTSUP) {
        error_ = e;
        return false;
    }
    return true;
}

void PlatformAtomicFile::release() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
    delete stream_;
    stream_ = nullptr;
    if (lockFd_ >= 0) ::close(lockFd_);
    lockFd_ = -1;
}

void PlatformAtomicFile::discard() {
    release();
    if (!temp_.empty()) ::unlink(temp_.c_str());
    temp_.clear();
}

int PlatformAtomicFile::error() const {
    if (error_) return error_;
    return stream_ ? stream_->error : 0;
}

std::string PlatformAtomicFile::reason() const {
    const int e = error();
    return e ? std::strerror(e) : std::string();
}

std::string PlatformAtomicFile::failureText() const {
    if (inPlace_)
        return "Error: The file " + path_ + " was written, but its folder could not be synced to the disk: " +
               reason() + ".  A crash now could still lose the new file.";
    std::string text = "Error: Could not write the file " + path_ + ": " + reason() + ".";
    if (replacing_)
        text += "  The file keeps its previous contents.";
    else if (!direct_)
        text += "  No file was made.";
    return text;
}

void platformLimitSaveSize(long long bytes, int error) {
    saveLimitError.store(error ? error : ENOSPC);
    saveLimit.store(bytes);
}

void platformFailSave(const std::string& name, PlatformSaveStep step, int error) {
    failStep = static_cast<int>(step);
    failError = error ? error : EIO;
    failName = name;
}
