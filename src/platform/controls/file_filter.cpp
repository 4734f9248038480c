/*
 * Turns a dialog's filter text into pattern lists, matches names against them, reads folders with
 * them and does the path arithmetic for moving between folders. parseFilterList leads to
 * splitPatterns, whose lists listFolder hands on to matchAnyPattern for each file. Disk queries
 * take an error_code, so a failure shows in the returned value and is not thrown. Paths are
 * handled with '/' as separator, and trailing slashes are stripped so that cutting at the last '/'
 * yields a name.
 */
#include "platform/controls/file_filter.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/controls/list_model.h"

namespace fs = std::filesystem;

namespace platform::ctl {

namespace {

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

int lower(char c) { return std::tolower(static_cast<unsigned char>(c)); }

// Iterative glob: remembers the last '*' to backtrack to, so the cost stays
// proportional to name x pattern even for hostile patterns.
bool glob(std::string_view name, std::string_view pat) {
    std::size_t n = 0, p = 0;
    std::size_t starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        // '?' takes one byte, so a two-byte UTF-8 character needs two of them. A '*' in the
        // pattern is kept out of the literal comparison, or a '*' in the name would use it up as a
        // plain character.
        if (p < pat.size() && (pat[p] == '?' || (pat[p] != '*' && lower(pat[p]) == lower(name[n])))) {
            ++n;
            ++p;
        } else if (p < pat.size() && pat[p] == '*') {
            starP = p++;
            starN = n;
        } else if (starP != std::string_view::npos) {
            // The last star swallows one more byte and the rest of the pattern is tried again. For
            // "a.b.c" against "*.c", the try at the first dot fails on 'b', and the star then
            // grows until ".c" fits the end.
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pat.size() && pat[p] == '*') ++p;
    return p == pat.size();
}

bool lessNoCase(const std::string& a, const std::string& b) {
    const int c = ListModel::compareNoCase(a, b);
    // Names that differ only in case are ordered by their bytes, so the sorted order does not
    // depend on how the folder was read.
    return c != 0 ? c < 0 : a < b;
}

}  // namespace

std::vector<FileFilter> parseFilterList(const char* list) {
    std::vector<FileFilter> out;
    if (!list) return out;
    const char* p = list;
    while (*p) {
        FileFilter f;
        f.description = p;
        p += std::strlen(p) + 1;
        const std::string patterns = p;
        p += patterns.size() + 1;
        f.patterns = splitPatterns(patterns);
        if (!f.patterns.empty()) out.push_back(std::move(f));
        // With empty patterns, p already stands behind the NUL that closed the list, and testing
        // *p again would read past it.
        if (patterns.empty()) break;  // the list ended inside a pair
    }
    return out;
}

std::vector<std::string> splitPatterns(std::string_view patterns) {
    std::vector<std::string> out;
    while (!patterns.empty()) {
        const std::size_t semi = patterns.find(';');
        const std::string_view one = trim(patterns.substr(0, semi));
        if (!one.empty()) out.emplace_back(one);
        if (semi == std::string_view::npos) break;
        patterns.remove_prefix(semi + 1);
    }
    return out;
}

bool hasWildcards(std::string_view s) { return s.find_first_of("*?") != std::string_view::npos; }

bool matchPattern(std::string_view name, std::string_view pattern) {
    pattern = trim(pattern);
    // As a plain glob "*.*" would demand a dot and miss a name such as "Makefile".
    if (pattern == "*.*" || pattern == "*") return true;
    return glob(name, pattern);
}

bool matchAnyPattern(std::string_view name, const std::vector<std::string>& patterns) {
    for (const auto& p : patterns)
        if (matchPattern(name, p)) return true;
    return false;
}

FolderListing listFolder(const std::string& folder, const std::vector<std::string>& patterns) {
    FolderListing out;
    std::error_code ec;
    fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec);
    if (ec) return out;
    out.readable = true;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) break;
        const std::string name = it->path().filename().string();
        if (name.empty() || name[0] == '.') continue;
        // The type query has its own error code, so one bad entry does not end the loop. An entry
        // whose type cannot be read appears in neither list; folders are listed whatever the
        // patterns are.
        std::error_code typeEc;
        if (it->is_directory(typeEc)) {
            out.folders.push_back(name);
        } else if (!typeEc && matchAnyPattern(name, patterns)) {
            out.files.push_back(name);
        }
    }
    std::sort(out.folders.begin(), out.folders.end(), lessNoCase);
    std::sort(out.files.begin(), out.files.end(), lessNoCase);
    return out;
}

// "/a/b/" loses its trailing slash and gives "/a"; "/a" gives "/". The root and a relative name
// without a slash come back unchanged, which a caller climbing upwards can use as its stop sign.
std::string parentFolder(const std::string& folder) {
    fs::path p = fs::path(folder).lexically_normal();
    std::string s = p.string();
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    const std::size_t slash = s.rfind('/');
    if (slash == std::string::npos) return s;
    if (slash == 0) return "/";
    return s.substr(0, slash);
}

std::vector<std::string> folderChain(const std::string& folder) {
    std::vector<std::string> chain;
    std::string s = fs::path(folder).lexically_normal().string();
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    // A path that does not start at the root has no chain to show and stands as the single entry.
    if (s.empty() || s[0] != '/') return {s};
    chain.push_back("/");
    std::size_t pos = 1;
    while (pos < s.size()) {
        const std::size_t slash = s.find('/', pos);
        const std::size_t end = slash == std::string::npos ? s.size() : slash;
        chain.push_back(s.substr(0, end));
        pos = end + 1;
    }
    return chain;
}

std::string resolvePath(const std::string& base, const std::string& name) {
    auto resolve = [&](const std::string& n) {
        fs::path p;
        if (n == "~" || n.rfind("~/", 0) == 0) {
            const char* home = std::getenv("HOME");
            // The slash after "~" must go too: joining a path with an absolute one would discard
            // the home folder. "~/maps" leaves "maps", "~" leaves nothing, and without HOME the
            // root is used.
            p = fs::path(home && *home ? home : "/") / n.substr(n.size() > 1 ? 2 : 1);
        } else if (!n.empty() && n[0] == '/') {
            p = n;
        } else {
            p = fs::path(base) / n;
        }
        std::string s = p.lexically_normal().string();
        while (s.size() > 1 && s.back() == '/') s.pop_back();
        return s;
    };
    std::string path = resolve(name);
    // A backslash is a legal character in a file name here, so the name as written is looked up
    // before its backslashes are turned into slashes.
    if (name.find('\\') != std::string::npos) {
        std::error_code ec;
        if (!fs::exists(path, ec)) {
            std::string alt = name;
            std::replace(alt.begin(), alt.end(), '\\', '/');
            path = resolve(alt);
        }
    }
    return path;
}

bool isFolder(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::is_directory(path, ec);
}

// Whatever exists and is not a folder counts, devices included.
bool isFile(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::exists(path, ec) && !fs::is_directory(path, ec);
}

std::string baseName(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::size_t extensionOffset(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    const std::size_t start = slash == std::string::npos ? 0 : slash + 1;
    const std::size_t dot = path.rfind('.');
    // A dot in a folder name or at the start of the file name does not count: "/a.b/c" and
    // ".profile" have no extension. "/a/x.tin" gives 5, and "x." gives 2, an empty extension at
    // the end of the text.
    if (dot == std::string::npos || dot < start || dot == start) return std::string::npos;
    return dot + 1;
}

}  // namespace platform::ctl
