/*
 * Forwards file-name requests to the dialog hooks, or reports a missing hook and returns false. It
 * also holds the start directory, which is set explicitly or read from the working directory on
 * first request and then cached.
 */
#include "foundation/file_names.h"

#include <unistd.h>

#include <vector>

#include "foundation/messages.h"

GnFileDialogs gnFileDialogs;

namespace {

std::string startDirectory;
// A flag of its own, since an empty string is a legitimate known state after a null path or a
// failed getcwd.
bool startDirectoryKnown = false;

bool gniNoFileDialog() {
    gnMessage(mkStop, "No file dialog is available to choose a file.");
    return false;
}

}  // namespace

bool ouGetOpenFileName(const char* prompt, std::string& directory, std::string& name, int fileType,
                       const char* initialName) {
    if (!gnFileDialogs.open) return gniNoFileDialog();
    return gnFileDialogs.open(prompt, directory, name, fileType, initialName);
}

bool ouGetSaveFileName(const char* prompt, std::string& directory, std::string& name, int fileType,
                       const char* title) {
    if (!gnFileDialogs.save) return gniNoFileDialog();
    return gnFileDialogs.save(prompt, directory, name, fileType, title);
}

void ouSetStartDirectory(const char* path) {
    startDirectory = path ? path : "";
    startDirectoryKnown = true;
}

void ouGetStartDirectory(std::string& out) {
    if (!startDirectoryKnown) {
        std::vector<char> buffer(4096, '\0');
        startDirectory = getcwd(buffer.data(), buffer.size()) ? buffer.data() : "";
        startDirectoryKnown = true;
    }
    out = startDirectory;
    // "/tmp" becomes "/tmp/" and an empty path "/"; a trailing backslash also counts as a
    // separator.
    if (out.empty() || (out.back() != '/' && out.back() != '\\')) out += '/';
}
