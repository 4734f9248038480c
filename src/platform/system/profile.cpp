/*
 * Reads and writes ini files through a small in-memory cache of parsed lines. A call turns its
 * file name into a path, and load() hands back that file's lines from the open batch, the cache or
 * the disk, in that order. Reads then search those lines, while writes edit a copy, turn it back
 * into text and replace the file. Inside a batch the edited copy waits in a separate list until
 * the outermost commit. The cache, its use counter and the batch are unguarded globals, so the
 * calls rely on running on one thread.
 */
#include "platform/system/profile.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/system/atomic_file.h"
#include "platform/system/files.h"
#include "platform/system/text.h"

using platform::sysdetail::equalsIgnoringCase;
using platform::sysdetail::trimBlanks;

namespace {

constexpr const char* kSystemProfileName = "profile.ini";
// Larger than any settings file; a bigger one is not ours to rewrite.
constexpr off_t kLargestProfile = 64 * 1024 * 1024;
// Settings loading switches between a handful of files at most.
constexpr std::size_t kCachedFiles = 8;

// Other covers blank lines, comments and text without '='; such lines are never matched, only
// carried along and written back.
enum class LineKind { Other, Section, Key };

// A line as it was read (so that writing reproduces it exactly) with what
// it means.
struct IniLine {
    std::string text;
    LineKind kind = LineKind::Other;
    std::string name;   // section name or key, trimmed
    std::string value;  // key value, trimmed, quotes kept
};
using IniLines = std::vector<IniLine>;

// Gives "size" and "10" for " size = 10 ", and "a" and "b=c" for "a=b=c", since only the first '='
// splits. A ';' later in the line stays part of the value.
IniLine parseLine(std::string text, bool firstLine) {
    IniLine line;
    line.text = std::move(text);
    // The view looks into line.text, so trimming it, or skipping the mark below, leaves the stored
    // text as it was read.
    std::string_view t = line.text;
    // A file saved by an editor that marks UTF-8 still has its first section.
    if (firstLine && t.substr(0, 3) == "\xEF\xBB\xBF") t.remove_prefix(3);
    t = trimBlanks(t);
    if (t.empty() || t.front() == ';') return line;
    if (t.front() == '[') {
        t.remove_prefix(1);
        // Anything after ']' is ignored, and without a ']' the rest of the line is the name:
        // "[Main] x" and "[Main" both name "Main".
        const std::size_t close = t.find(']');
        if (close != std::string_view::npos) t = t.substr(0, close);
        line.kind = LineKind::Section;
        line.name = trimBlanks(t);
        return line;
    }
    const std::size_t eq = t.find('=');
    if (eq == std::string_view::npos) return line;
    line.kind = LineKind::Key;
    line.name = trimBlanks(t.substr(0, eq));
    line.value = trimBlanks(t.substr(eq + 1));
    return line;
}

// A final line break adds no empty line, and a last line without one still counts: "a=1\r\nb=2"
// gives "a=1" and "b=2". A '\r' is dropped only directly before the line's end.
IniLines parseText(const std::string& data) {
    IniLines lines;
    std::size_t pos = 0;
    while (pos < data.size()) {
        std::size_t end = data.find('\n', pos);
        if (end == std::string::npos) end = data.size();
        std::size_t stop = end;
        if (stop > pos && data[stop - 1] == '\r') --stop;
        lines.push_back(parseLine(data.substr(pos, stop - pos), lines.empty()));
        pos = end + 1;
    }
    return lines;
}

// Every line gets a '\n', the last one included, so a file that ended without a line break gains
// one when it is rewritten.
std::string serialize(const IniLines& lines) {
    std::string out;
    for (const IniLine& l : lines) {
        out += l.text;
        out += '\n';
    }
    return out;
}

// What identifies one version of a file: a rewrite by rename gives a new
// inode, an edit in place a new size or modification time.
struct Stamp {
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    long long mtimeSec = 0;
    long mtimeNsec = 0;
    bool operator==(const Stamp&) const = default;
};

Stamp stampOf(const struct stat& st) {
    return Stamp{st.st_dev, st.st_ino, st.st_size, static_cast<long long>(st.st_mtim.tv_sec), st.st_mtim.tv_nsec};
}

struct CacheEntry {
    std::string path;
    Stamp stamp;
    IniLines lines;
    // The value of useCounter at the last use; the entry with the smallest one is evicted first.
    unsigned long long lastUse = 0;
};

std::vector<CacheEntry> cache;
unsigned long long useCounter = 0;

// Stores lines under path, reusing the path's own entry first so that no path is held twice, then
// a free slot, then the least recently used entry. With eight entries last used at 3 to 10, the
// one at 3 is overwritten. Adding an entry may move the others in memory, so references from
// earlier loads must not be used afterwards.
IniLines& remember(const std::string& path, const Stamp& stamp, IniLines lines) {
    CacheEntry* slot = nullptr;
    for (CacheEntry& e : cache)
        if (e.path == path) slot = &e;
    if (!slot && cache.size() < kCachedFiles) slot = &cache.emplace_back();
    if (!slot) {
        slot = &cache.front();
        for (CacheEntry& e : cache)
            if (e.lastUse < slot->lastUse) slot = &e;
    }
    slot->path = path;
    slot->stamp = stamp;
    slot->lines = std::move(lines);
    slot->lastUse = ++useCounter;
    return slot->lines;
}

// Stopping at the first match is enough, because remember() keeps at most one entry per path.
void forget(const std::string& path) {
    for (std::size_t i = 0; i < cache.size(); ++i)
        if (cache[i].path == path) {
            cache.erase(cache.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
}

// The writes of the open batch: the new lines of every changed file, kept
// apart from the cache so that nothing evicts them before the commit.
struct PendingFile {
    std::string path;
    IniLines lines;
    bool inSettingsFolder = false;
};

struct Batch {
    // Number of begins not yet matched by a commit; zero means writes go straight to disk.
    int depth = 0;
    std::vector<PendingFile> files;
    // The first file left alone during the batch (unreadable, so never
    // rewritten) and why.
    std::string failedPath;
    int failedErrno = 0;
};

Batch batch;

// The pointer looks into batch.files and is good only until another file is added there.
PendingFile* pendingFor(const std::string& path) {
    for (PendingFile& f : batch.files)
        if (f.path == path) return &f;
    return nullptr;
}

// Keeps only the first failure; an empty failedPath is what marks a batch without one.
void noteBatchFailure(const std::string& path, int err) {
    if (!batch.failedPath.empty()) return;
    batch.failedPath = path;
    batch.failedErrno = err;
}

// Missing lets a write start a new file from no lines, while Unreadable makes the write calls give
// up, so that content they could not read is not overwritten.
enum class Load { Loaded, Missing, Unreadable };

bool readAll(int fd, std::string& data) {
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n == 0) return true;
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // Checked on the bytes that arrive, since the file may grow after its size was looked up.
        if (data.size() + static_cast<std::size_t>(n) > static_cast<std::size_t>(kLargestProfile)) return false;
        data.append(buf, static_cast<std::size_t>(n));
    }
}

// The parsed lines of the file at path, from the cache while the file is
// unchanged. The result stays valid until the next call that touches the
// cache.
const IniLines& load(const std::string& path, Load& result) {
    // Returned by reference on failure, so it has to outlive the call.
    static const IniLines empty;
    // Uncommitted lines win over the disk and are returned without a stat, so a later write in the
    // batch builds on the earlier ones.
    if (const PendingFile* pending = pendingFor(path)) {
        result = Load::Loaded;
        return pending->lines;
    }
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) {
        // Saved first, because forget() could change errno.
        const int err = errno;
        forget(path);
        // ENOTDIR means a parent in the path is not a folder, so the file cannot exist; other
        // errors, such as a denied permission, leave its state unknown.
        result = (err == ENOENT || err == ENOTDIR) ? Load::Missing : Load::Unreadable;
        return empty;
    }
    for (CacheEntry& e : cache)
        if (e.path == path && e.stamp == stampOf(st)) {
            e.lastUse = ++useCounter;
            result = Load::Loaded;
            return e.lines;
        }
    // Set ahead of the checks so that each early return below reports failure unless it says
    // otherwise.
    result = Load::Unreadable;
    forget(path);
    // Only a plain file is opened: a pipe would wait for a writer forever,
    // a device may never end. O_NONBLOCK keeps a pipe put there since the
    // stat from blocking the open.
    if (!S_ISREG(st.st_mode)) return empty;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT) result = Load::Missing;
        return empty;
    }
    std::string data;
    // The second look is at the opened file itself, which may not be the one seen by stat. Its
    // stamp is taken before the reading, so an edit made meanwhile normally shows as a mismatch on
    // the next load.
    const bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= kLargestProfile &&
                    readAll(fd, data);
    ::close(fd);
    if (!ok) return empty;
    result = Load::Loaded;
    return remember(path, stampOf(st), parseText(data));
}

// Lines [begin, end) of a section's body: from after its header to the
// next header.
struct SectionRange {
    std::size_t header = 0;
    std::size_t begin = 0;
    std::size_t end = 0;
};

// For the lines "[A]", "x=1", "[B]" and the name "a" the result is header 0, begin 1, end 2. A
// section without lines has begin equal to end. Keys above the first header belong to no section
// and are not found. The name must already be trimmed.
std::optional<SectionRange> findSection(const IniLines& lines, std::string_view name) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].kind != LineKind::Section || !equalsIgnoringCase(lines[i].name, name)) continue;
        SectionRange r{i, i + 1, i + 1};
        while (r.end < lines.size() && lines[r.end].kind != LineKind::Section) ++r.end;
        return r;
    }
    return std::nullopt;
}

// The result is an index into lines as a whole, not one counted from the section's start.
std::optional<std::size_t> findKey(const IniLines& lines, const SectionRange& s, std::string_view key) {
    for (std::size_t i = s.begin; i < s.end; ++i)
        if (lines[i].kind == LineKind::Key && equalsIgnoringCase(lines[i].name, key)) return i;
    return std::nullopt;
}

// Takes off one pair of quotes and keeps the blanks inside them, which is how a value can begin or
// end with a blank. A single '"' stays as it is.
std::string unquoted(const std::string& value) {
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') return value.substr(1, value.size() - 2);
    return value;
}

// The first spelling met is the one listed, in file order.
void addUnique(std::vector<std::string>& names, const std::string& name) {
    for (const std::string& n : names)
        if (equalsIgnoringCase(n, name)) return;
    names.push_back(name);
}

// "abcdef" into a buffer of 4 stores "abc" and a NUL and returns 3.
DWORD copyValue(std::string_view value, LPSTR buffer, DWORD size) {
    if (!buffer || size == 0) return 0;
    const std::size_t n = value.size() < size - 1 ? value.size() : size - 1;
    std::memcpy(buffer, value.data(), n);
    buffer[n] = '\0';
    return static_cast<DWORD>(n);
}

DWORD copyList(const std::vector<std::string>& names, LPSTR buffer, DWORD size) {
    if (!buffer || size == 0) return 0;
    std::string all;
    for (const std::string& n : names) {
        all += n;
        all += '\0';
    }
    // The extra 1 is the closing NUL. The names "ab" and "cd" take 6 characters and so need a size
    // of 7; with 6 the cut below keeps "ab", a NUL and "c", adds two NULs and returns 4.
    if (all.size() + 1 <= size) {
        std::memcpy(buffer, all.data(), all.size());
        buffer[all.size()] = '\0';
        // An empty list also ends in two NULs when there is room, so a caller stepping from name
        // to name stops at once.
        if (all.empty() && size >= 2) buffer[1] = '\0';
        return static_cast<DWORD>(all.size());
    }
    if (size < 2) {
        buffer[0] = '\0';
        return 0;
    }
    std::memcpy(buffer, all.data(), size - 2);
    buffer[size - 2] = '\0';
    buffer[size - 1] = '\0';
    return size - 2;
}

// The argument must not be null; callers check that first.
std::string trimmedArg(LPCSTR s) { return std::string(trimBlanks(s)); }

// Missing and unreadable files both come back as no lines, so the load result needs no check here.
// The value is returned as a copy because the lines belong to the cache or the batch.
std::optional<std::string> lookup(LPCSTR section, LPCSTR key, LPCSTR fileName) {
    Load result;
    const IniLines& lines = load(platformProfilePath(fileName), result);
    const auto s = findSection(lines, trimmedArg(section));
    if (!s) return std::nullopt;
    const auto k = findKey(lines, *s, trimmedArg(key));
    if (!k) return std::nullopt;
    return unquoted(lines[*k].value);
}

bool hasLineBreak(LPCSTR s) { return s && std::strpbrk(s, "\r\n") != nullptr; }

// Names and values that would read back as something else are refused
// rather than written into the file.
bool writable(LPCSTR section, LPCSTR key, LPCSTR value) {
    if (hasLineBreak(section) || hasLineBreak(key) || hasLineBreak(value)) return false;
    if (std::strchr(section, ']')) return false;
    if (key) {
        const std::string k = trimmedArg(key);
        if (k.find('=') != std::string::npos) return false;
        if (!k.empty() && (k.front() == ';' || k.front() == '[')) return false;
    }
    return true;
}

// Applies one write to the lines; false when nothing changed.
bool applyWrite(IniLines& lines, const std::string& section, LPCSTR key, LPCSTR value) {
    const auto s = findSection(lines, section);
    if (!key) {
        if (!s) return false;
        // Removes the header and everything up to the next header, comments and blank lines
        // included.
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(s->header),
                    lines.begin() + static_cast<std::ptrdiff_t>(s->end));
        return true;
    }
    const std::string k = trimmedArg(key);
    if (!value) {
        if (!s) return false;
        bool changed = false;
        // Every copy goes, so that a read afterwards gives the default.
        for (std::size_t i = s->end; i-- > s->begin;)
            if (lines[i].kind == LineKind::Key && equalsIgnoringCase(lines[i].name, k)) {
                lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(i));
                changed = true;
            }
        return changed;
    }
    if (!s) {
        lines.push_back(parseLine("[" + section + "]", lines.empty()));
        lines.push_back(parseLine(k + "=" + value, false));
        return true;
    }
    if (const auto at = findKey(lines, *s, k)) {
        IniLine& line = lines[*at];
        if (line.value == value) return false;
        // The key keeps the spelling it has in the file, but blanks around '=' and around the line
        // are lost.
        line = parseLine(line.name + "=" + value, false);
        return true;
    }
    // Steps back over blank lines so that the new key joins the others. With "[A]", "x=1", a blank
    // line and "[B]", insertAt goes from 3 to 2 and the blank line still separates the sections.
    std::size_t insertAt = s->end;
    while (insertAt > s->begin && trimBlanks(lines[insertAt - 1].text).empty()) --insertAt;
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(insertAt), parseLine(k + "=" + value, false));
    return true;
}

// Replaces path with data, whole or not at all (see atomic_file.h). The
// stamp of the new file goes to stamp; false with errno set on failure.
bool replaceFile(const std::string& path, const std::string& data, Stamp& stamp) {
    PlatformAtomicFile out(path);
    struct stat st {};
    if (out.isOpen()) {
        if (!data.empty() && std::fwrite(data.data(), 1, data.size(), out.file()) != data.size()) out.fail(EIO);
        if (out.commit(&st)) {
            stamp = stampOf(st);
            return true;
        }
    }
    // Serves a failed open, a short write and a failed commit alike; callers take the reason from
    // errno.
    errno = out.error();
    return false;
}

// Creates each parent in turn: "/a/b/" tries "/a", "/a/b" and "/a/b/". New folders are open to
// their owner only. An empty name stands for the current directory and needs nothing.
bool makeDirectories(const std::string& dir) {
    if (dir.empty()) return true;
    std::string partial;
    std::size_t pos = 0;
    while (pos <= dir.size()) {
        std::size_t end = dir.find('/', pos);
        if (end == std::string::npos) end = dir.size();
        partial = dir.substr(0, end);
        pos = end + 1;
        if (partial.empty()) continue;
        if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    struct stat st;
    // EEXIST is also what mkdir reports when a plain file has the name, so the end result is
    // checked to be a folder.
    return ::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool isSettingsName(LPCSTR fileName) {
    return !fileName || platformNormalizePath(fileName).find('/') == std::string::npos;
}

// Writing through a link changes the file it points to, not the link.
std::string writeTarget(const std::string& path) {
    struct stat st;
    if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        // Given a null buffer, realpath allocates the result, which must be freed here.
        if (char* real = ::realpath(path.c_str(), nullptr)) {
            std::string target = real;
            std::free(real);
            return target;
        }
    }
    return path;
}

}  // namespace

std::string platformSettingsDirectory() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    std::string base;
    // A relative XDG_CONFIG_HOME is ignored, and HOME is used as if it were unset.
    if (xdg && xdg[0] == '/') {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        if (!home || !*home) {
            const passwd* pw = ::getpwuid(::getuid());
            home = pw ? pw->pw_dir : nullptr;
        }
        // Without any home the settings live beside the current directory.
        if (!home || !*home) return "";
        base = std::string(home) + "/.config";
    }
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    return base + "/zuv/";
}

std::string platformProfilePath(LPCSTR fileName) {
    std::string name = platformNormalizePath(fileName ? fileName : kSystemProfileName);
    if (name.empty()) return {};
    if (name.find('/') == std::string::npos) name = platformSettingsDirectory() + name;
    struct stat st;
    // lstat makes a link count as present even when its target is gone. The search by case runs
    // only when the exact name is absent; if that finds nothing too, the name is returned as given
    // so that a write can create it.
    if (::lstat(name.c_str(), &st) != 0) {
        const std::string found = platformFindFileCaseInsensitive(name);
        if (!found.empty()) return found;
    }
    return name;
}

// False for a missing file as well, and *path is set only when the result is true.
bool platformProfileNotAFile(LPCSTR fileName, std::string* path) {
    const std::string at = platformProfilePath(fileName);
    struct stat st;
    if (at.empty() || ::stat(at.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return false;
    if (path) *path = at;
    return true;
}

DWORD GetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, DWORD size,
                               LPCSTR fileName) {
    if (!section || !key) {
        Load result;
        const IniLines& lines = load(platformProfilePath(fileName), result);
        std::vector<std::string> names;
        if (!section) {
            for (const IniLine& l : lines)
                if (l.kind == LineKind::Section) addUnique(names, l.name);
        } else if (const auto s = findSection(lines, trimmedArg(section))) {
            for (std::size_t i = s->begin; i < s->end; ++i)
                if (lines[i].kind == LineKind::Key) addUnique(names, lines[i].name);
        }
        return copyList(names, buffer, size);
    }
    // A key that is present with an empty value gives the empty text, not the default.
    const auto value = lookup(section, key, fileName);
    return copyValue(value ? std::string_view(*value) : std::string_view(defaultValue ? defaultValue : ""),
                     buffer, size);
}

UINT GetPrivateProfileIntA(LPCSTR section, LPCSTR key, INT defaultValue, LPCSTR fileName) {
    if (!section || !key) return static_cast<UINT>(defaultValue);
    const auto value = lookup(section, key, fileName);
    if (!value) return static_cast<UINT>(defaultValue);
    // Blanks can still lead here when the value was quoted, as in "\" 42\"".
    const char* p = value->c_str();
    while (*p == ' ' || *p == '\t') ++p;
    const char* digits = (*p == '+' || *p == '-') ? p + 1 : p;
    // strtoll gives 0 for text without a number, so the first digit is checked to tell that from a
    // real 0. "12px" gives 12, and "99999999999" is clamped to 2147483647.
    if (*digits < '0' || *digits > '9') return static_cast<UINT>(defaultValue);
    long long n = std::strtoll(p, nullptr, 10);
    if (n > INT_MAX) n = INT_MAX;
    if (n < INT_MIN) n = INT_MIN;
    return static_cast<UINT>(static_cast<int>(n));
}

BOOL WritePrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName) {
    if (!section) {
        if (!key && !value) cache.clear();
        return FALSE;
    }
    if (!writable(section, key, value)) return FALSE;
    const std::string path = platformProfilePath(fileName);
    if (path.empty()) return FALSE;
    const std::string target = writeTarget(path);

    Load result;
    if (batch.depth > 0) {
        // load() can refuse a file without a failed system call, a folder for instance; clearing
        // errno keeps an old error from being reported, and EIO stands in.
        errno = 0;
        const IniLines& current = load(target, result);
        if (result == Load::Unreadable) {
            noteBatchFailure(target, errno ? errno : EIO);
            return FALSE;
        }
        PendingFile* pending = pendingFor(target);
        if (!pending) {
            IniLines copy = current;
            pending = &batch.files.emplace_back();
            pending->path = target;
            pending->lines = std::move(copy);
            pending->inSettingsFolder = isSettingsName(fileName);
        }
        // Whether anything changed does not matter yet, as the commit compares the final text with
        // the disk.
        applyWrite(pending->lines, trimmedArg(section), key, value);
        return TRUE;
    }
    // A copy, so that a failed replacement leaves the cached lines matching the file on disk.
    IniLines lines = load(target, result);
    if (result == Load::Unreadable) return FALSE;
    // Nothing to change counts as success: storing the value already there, or deleting an absent
    // key, does not touch the file.
    if (!applyWrite(lines, trimmedArg(section), key, value)) return TRUE;

    if (isSettingsName(fileName) && !makeDirectories(platformSettingsDirectory())) return FALSE;
    const std::string data = serialize(lines);
    Stamp stamp;
    if (!replaceFile(target, data, stamp)) return FALSE;
    // Storing the new file's stamp with its lines lets the next load use them without parsing the
    // file again.
    remember(target, stamp, std::move(lines));
    return TRUE;
}

void platformProfileBeginBatch() { ++batch.depth; }

// A commit without an open batch, or of an inner one, writes nothing and returns true; failures
// come out at the outermost commit.
bool platformProfileCommitBatch(ProfileFailure* failure) {
    if (batch.depth == 0) return true;
    if (--batch.depth > 0) return true;
    std::vector<PendingFile> files = std::move(batch.files);
    std::string failedPath = std::move(batch.failedPath);
    int failedErrno = batch.failedErrno;
    // Reset before the loop so that load() below looks at the real files instead of pending lines,
    // and the next batch starts without old failures.
    batch = Batch{};
    for (PendingFile& f : files) {
        Load result;
        const IniLines& onDisk = load(f.path, result);
        // A batch that ends where it began (every key already held its
        // value) leaves the file untouched.
        if (result == Load::Loaded && serialize(onDisk) == serialize(f.lines)) continue;
        bool ok = !f.inSettingsFolder || makeDirectories(platformSettingsDirectory());
        Stamp stamp;
        errno = 0;
        ok = ok && replaceFile(f.path, serialize(f.lines), stamp);
        if (!ok) {
            forget(f.path);
            if (failedPath.empty()) {
                failedPath = f.path;
                failedErrno = errno ? errno : EIO;
            }
            // One failed file does not stop the others from being written.
            continue;
        }
        remember(f.path, stamp, std::move(f.lines));
    }
    if (failedPath.empty()) return true;
    if (failure) {
        failure->path = failedPath;
        failure->reason = std::strerror(failedErrno);
    }
    return false;
}

// A null file name stands for the system profile in this and the next two calls.
DWORD GetProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, DWORD size) {
    return GetPrivateProfileStringA(section, key, defaultValue, buffer, size, nullptr);
}

BOOL WriteProfileStringA(LPCSTR section, LPCSTR key, LPCSTR value) {
    return WritePrivateProfileStringA(section, key, value, nullptr);
}

UINT GetProfileIntA(LPCSTR section, LPCSTR key, INT defaultValue) {
    return GetPrivateProfileIntA(section, key, defaultValue, nullptr);
}
