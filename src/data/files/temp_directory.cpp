// The scratch directory: found once, re-tested whenever a scratch path is
// made, asked of the user while nothing writable is known.
#include "data/files/temp_directory.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/system/files.h"
#include "foundation/messages.h"
#include "foundation/questions.h"

std::string tmpDirOption = daOptionNotDefined;

namespace {

// How many failed tests the search makes before it gives up on finding a
// directory (the caller then reports that its file could not be made).
constexpr int kMaxTempTests = 15;

std::string gTempDirectory;                   // empty until a directory was found
bool gUseCandidateOverride = false;           // tests choose the candidates themselves
std::vector<std::string> gCandidateOverride;

std::string withSlash(std::string dir) {
    dir = platformNormalizePath(dir);
    if (dir.empty() || dir.back() != '/') dir += '/';
    return dir;
}

// A directory is writable when a uniquely named file can be created in it;
// a fixed probe name could hit a user's own file or be taken by someone
// else, and would then prove nothing.
bool directoryWritable(const std::string& dir) {
    std::string probe;
    if (!platformCreateTempFile(dir, "", probe)) return false;
    std::remove(probe.c_str());
    return true;
}

std::vector<std::string> candidates() {
    if (gUseCandidateOverride) return gCandidateOverride;
    std::vector<std::string> out;
    for (const char* variable : {"TEMP", "TMPDIR"}) {
        const char* value = std::getenv(variable);
        if (value && *value) out.emplace_back(value);
    }
    out.emplace_back("/tmp");
    return out;
}

void remember(const std::string& dir) {
    gTempDirectory = dir;
    // Whatever else makes scratch files through the platform goes to the
    // same place, also after the -tmp directory was dropped.
    platformSetTempDirectory(dir.c_str());
}

}  // namespace

void daiSetTempDirectoryCandidates(const std::vector<std::string>* list) {
    gUseCandidateOverride = list != nullptr;
    gCandidateOverride = list ? *list : std::vector<std::string>{};
}

void daiForgetTempDirectory() {
    gTempDirectory.clear();
    // The platform's scratch files follow: they no longer go to the folder
    // forgotten here, which may be removed since.
    platformSetTempDirectory(nullptr);
}

bool daGetTempDirectory(std::string& out) {
    const bool fromOption = tmpDirOption != daOptionNotDefined && !tmpDirOption.empty();
    if (fromOption) gTempDirectory = withSlash(tmpDirOption);

    if (!gTempDirectory.empty()) {
        if (directoryWritable(gTempDirectory)) {
            if (fromOption) remember(gTempDirectory);
            out = gTempDirectory;
            return true;
        }
        if (fromOption) {
            const std::string text = gnFormatText("No write permissions in specified directory %s for temp files.",
                                                  gTempDirectory.c_str());
            gnMessage(mkWarning, text.c_str());
            tmpDirOption = daOptionNotDefined;
        } else {
            const std::string text =
                gnFormatText("Permission to write to %s for temp files was lost.", gTempDirectory.c_str());
            gnMessage(mkWarning, text.c_str());
        }
        gTempDirectory.clear();
    }

    // The usual places first, without asking.
    const std::vector<std::string> list = candidates();
    for (const std::string& candidate : list) {
        const std::string dir = withSlash(candidate);
        if (directoryWritable(dir)) {
            remember(dir);
            out = dir;
            return true;
        }
    }

    // Nothing usual is writable: ask, telling the user what failed.
    std::string candidate = withSlash(list.empty() ? std::string("/") : list.front());
    std::string failed = candidate;
    for (int pass = 1; pass < kMaxTempTests; ++pass) {
        char answer[256];
        std::snprintf(answer, sizeof answer, "%s", candidate.c_str());
        unsigned char cancelled = 0;
        gnInputString("Enter TEMP directory:", answer, &cancelled);
        if (cancelled) {
            gnMessage(mkStop, "Cannot cancel: Must have a directory for temporary files!");
        } else {
            candidate = withSlash(answer);  // an empty answer is the root directory
        }
        if (pass == 1) {
            const std::string text = gnFormatText("You do not have write permissions in %s.", failed.c_str());
            gnMessage(mkStop, text.c_str());
        } else if (pass == 2) {
            const std::string text = gnFormatText("You do not have write permissions in %s either.", failed.c_str());
            gnMessage(mkStop, text.c_str());
        } else if (pass == 6) {
            gnMessage(mkStop, "Please give me a valid directory.");
        }
        if (directoryWritable(candidate)) {
            remember(candidate);
            out = candidate;
            return true;
        }
        failed = candidate;
    }
    gnMessage(mkStop, "No writable directory for temporary files was found.");
    return false;
}

bool daMakeTempFilePath(const char* name, std::string& out) {
    out.clear();
    const std::string suffix = name ? name : "";
    if (suffix.find('/') != std::string::npos) return false;
    std::string dir;
    if (!daGetTempDirectory(dir)) return false;
    // The name is made and the file created in one step, so that no other
    // process can take the name between the two.
    std::string pattern = dir + "XXXXXX" + suffix;
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    const int fd = mkostemps(buffer.data(), static_cast<int>(suffix.size()), O_CLOEXEC);
    if (fd < 0) {
        const std::string text = gnFormatText("Could not create a temporary file in %s.", dir.c_str());
        gnMessage(mkStop, text.c_str());
        return false;
    }
    close(fd);
    out = buffer.data();
    return true;
}
