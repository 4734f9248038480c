// What the open and save dialogs know about names and folders, apart from
// their windows: the filter list callers pass in, pattern matching, and
// reading a folder.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform::ctl {

struct FileFilter {
    std::string description;
    std::vector<std::string> patterns;
};

// The filter list of the file dialogs: pairs of NUL-terminated texts (the
// shown description, then its patterns separated by ';'), ended by an empty
// text. A pair without patterns is dropped; reading stops at the first empty
// description. Null gives an empty list.
std::vector<FileFilter> parseFilterList(const char* list);
// "*.tin; *.TIN" -> {"*.tin", "*.TIN"}; blanks around each pattern go.
std::vector<std::string> splitPatterns(std::string_view patterns);
bool hasWildcards(std::string_view s);
// Glob matching with '*' and '?', without regard to ASCII case. "*.*" and
// "*" match every name, as users of these dialogs expect.
bool matchPattern(std::string_view name, std::string_view pattern);
bool matchAnyPattern(std::string_view name, const std::vector<std::string>& patterns);

struct FolderListing {
    std::vector<std::string> folders;  // sorted, without "." and ".."
    std::vector<std::string> files;    // sorted; matching the patterns
    bool readable = false;
};
// The entries of a folder; names starting with '.' are hidden, as a file
// manager hides them. An unreadable or missing folder gives empty lists.
FolderListing listFolder(const std::string& folder, const std::vector<std::string>& patterns);

// "/a/b/c" -> "/a/b"; the root stays the root.
std::string parentFolder(const std::string& folder);
// "/a/b" -> {"/", "/a", "/a/b"}.
std::vector<std::string> folderChain(const std::string& folder);
// base joined with name, unless name is absolute; "." and ".." are
// resolved, "~" at the start means the home folder, and '\' counts as a
// separator when the name does not exist as written.
std::string resolvePath(const std::string& base, const std::string& name);
bool isFolder(const std::string& path);
bool isFile(const std::string& path);
// The name part after the last '/', and the offset of its extension (after
// the dot), or npos when it has none.
std::string baseName(const std::string& path);
std::size_t extensionOffset(const std::string& path);

}  // namespace platform::ctl
