// Profile (ini) files: named sections of "key=value" lines.
//
// A file name without '/' lives in the settings folder,
// $XDG_CONFIG_HOME/zuv/ (default ~/.config/zuv/), which is created on the
// first write there; any other name is a path ('\' counts as '/'). The
// system profile (the *Profile* calls) is the file "profile.ini" in the
// settings folder.
//
// Sections and keys match without regard to case and with surrounding
// blanks ignored; the first matching section, and the first matching key in
// it, is the one read and changed. Values are read without surrounding
// blanks, and a value enclosed in double quotes without the quotes. Lines
// beginning with ';' are comments. LF and CRLF files are read alike.
//
// Writing keeps every other line of the file as it was (comments, blank
// lines, unknown sections and keys, their order), writes LF line ends, and
// replaces the file atomically, so a crash leaves either the old or the new
// file. A file that exists but cannot be read is never replaced.
//
// A batch (platformProfileBeginBatch ... platformProfileCommitBatch) holds
// the writes of one pass in memory, where reads see them at once, and
// replaces each changed file once at the commit: saving hundreds of keys
// costs one rewrite instead of one per key.
//
// Parsed files are kept between calls while their size, modification time
// and identity on disk stay the same, so reading hundreds of keys parses a
// file once; a write through these calls is seen by the next read at once.
// Like the rest of the layer, these calls belong to the program's one thread.
#pragma once

#include <string>

#include "platform/types.h"

// Copies the value of key in section into buffer (at most size - 1
// characters and a NUL) and returns the number of characters copied; the
// default (null: empty) when the key or the file is missing.
// A null section lists the names of all sections, a null key the keys of
// section: each name NUL-terminated, the list ended by a further NUL; the
// result counts every character but that last NUL. A list that does not fit
// is cut, ended by two NULs, and the result is size - 2.
DWORD GetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, DWORD size,
                               LPCSTR fileName);

// Sets key in section to value, adding the key at the end of its section or
// the section at the end of the file when missing. A null value deletes the
// key, a null key deletes the whole section. FALSE when the file cannot be
// written, or when a name or the value would not read back (a line break
// anywhere, ']' in the section, '=' in the key, a key starting with ';' or
// '['). All three null only forgets the cached files and returns FALSE.
BOOL WritePrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName);

// The leading, optionally signed, decimal number of the value (clamped to
// the int range); the default when the key is missing or its value does not
// start with a number.
UINT GetPrivateProfileIntA(LPCSTR section, LPCSTR key, INT defaultValue, LPCSTR fileName);

// The same on the system profile.
DWORD GetProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, DWORD size);
BOOL WriteProfileStringA(LPCSTR section, LPCSTR key, LPCSTR value);
UINT GetProfileIntA(LPCSTR section, LPCSTR key, INT defaultValue);

// Opens a batch of writes (batches nest; the outermost commit writes).
void platformProfileBeginBatch();
// What went wrong with a batch: the file that could not be written (or was
// left alone because it could not be read) and the system's reason.
struct ProfileFailure {
    std::string path;
    std::string reason;
};
// Ends a batch. The outermost commit replaces every file the batch changed,
// each atomically; true when all were written. A file that fails keeps its
// old text and the first failure goes to failure (when not null).
bool platformProfileCommitBatch(ProfileFailure* failure);

// Whether something other than a plain file (a pipe, a device, a folder)
// stands at the path a profile file name stands for, which *path then
// names. Such a file is never opened: it reads as empty and is not written.
bool platformProfileNotAFile(LPCSTR fileName, std::string* path);

// The settings folder, ending with '/'.
std::string platformSettingsDirectory();
// The path a profile file name stands for (null: the system profile); an
// existing file whose name differs only in case is found.
std::string platformProfilePath(LPCSTR fileName);
