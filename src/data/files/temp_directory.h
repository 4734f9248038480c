// The directory that scratch files (the data sets' binary value files and a
// few others) live in, found once and re-tested each time a path is made.
#pragma once
#include <string>
#include <vector>

// The marker of an option text that the command line did not set (the
// shell's kNotDefined).
inline constexpr const char* daOptionNotDefined = "__NOT_DEFINED__";

// The -tmp option of the command line: the directory tried first, set back
// to daOptionNotDefined when it is not writable.
extern std::string tmpDirOption;

// The temporary directory, ending with '/'. Asks the user while no candidate
// is writable; returns false only when the search gave up, after telling the
// user.
bool daGetTempDirectory(std::string& out);
// Creates a new, uniquely named scratch file in the temporary directory (the
// file exists when this returns, so no other process can take the name) and
// gives its path in out. name is appended to the unique part. Returns false,
// after telling the user, when no writable directory could be found. The
// empty file belongs to the caller: a data set that replaces or drops the
// path removes the file with it, so that no placeholder is left behind.
bool daMakeTempFilePath(const char* name, std::string& out);

// The places tried before the user is asked: $TEMP, $TMPDIR, /tmp unless
// set here (null returns to those). The -tmp option is always tried first.
void daiSetTempDirectoryCandidates(const std::vector<std::string>* candidates);
// Forgets the directory found, so that the next call searches again.
void daiForgetTempDirectory();
