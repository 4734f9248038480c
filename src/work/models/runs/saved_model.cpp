#include "work/models/runs/saved_model.h"

#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "data/files/temp_directory.h"
#include "data/models/model_flags.h"
#include "data/models/modflow/modflow_options.h"
#include "data/models/modflow/modflow_packages.h"
#include "data/models/modpath/modpath_data.h"
#include "data/models/modpath/modpath_options.h"
#include "foundation/messages.h"
#include "work/models/modflow/files/super_file.h"
#include "work/models/modpath/files/response_file.h"

namespace {

struct Noted {
    bool set = false;
    bool known = false;  // false: the files could not be made to compare
    std::uint64_t hash = 0;
};
Noted notedModels[2];

std::string savedFileName(const std::string& path, const char* fallback) {
    const std::size_t slash = path.find_last_of("/\\");
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    return name.empty() ? fallback : name;
}

bool modelExists(int model) {
    return model == gsmModflow ? modflowPresent && mfBasic : mpModelDefined && mpFileData;
}

// FNV-1a: a hash only told apart from its own earlier values.
void mixBytes(std::uint64_t& h, const char* bytes, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        h ^= static_cast<unsigned char>(bytes[i]);
        h *= 1099511628211ull;
    }
}

// The files in the folder, by name, with the folder's own path taken out
// of their text: a writer that names a file by its full path would
// otherwise differ from one scratch folder to the next.
std::optional<std::uint64_t> hashWrittenFolder(const std::string& dir) {
    namespace fs = std::filesystem;
    std::error_code error;
    std::vector<fs::path> files;
    for (fs::directory_iterator it(dir, error), end; !error && it != end; it.increment(error))
        if (it->is_regular_file(error)) files.push_back(it->path());
    if (error || files.empty()) return std::nullopt;
    std::sort(files.begin(), files.end());
    std::uint64_t h = 14695981039346656037ull;
    for (const fs::path& p : files) {
        std::ifstream in(p, std::ios::binary);
        if (!in) return std::nullopt;
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        for (std::size_t at = text.find(dir); at != std::string::npos; at = text.find(dir, at)) text.erase(at, dir.size());
        const std::string name = p.filename().string();
        mixBytes(h, name.data(), name.size() + 1);
        mixBytes(h, text.data(), text.size());
        const char end = 0;
        mixBytes(h, &end, 1);
    }
    return h;
}

// Writes the model with its own writers into the folder; the records'
// file names and folders are put back, so the model keeps naming the files
// it was read from or saved to.
bool writeModelInto(int model, const std::string& dir) {
    if (model == gsmModflow) {
        char folder[sizeof mfSaveDirectory];
        std::memcpy(folder, mfSaveDirectory, sizeof folder);
        const std::string super = modflowSuperFileName;
        const bool ok = mfiSetModflowDirectory(dir) && mfiWriteSimulation(savedFileName(super, "model.mfs"));
        std::memcpy(mfSaveDirectory, folder, sizeof folder);
        modflowSuperFileName = super;
        return ok;
    }
    char folder[sizeof mpDirectory];
    char response[sizeof mpResponseFileName];
    std::memcpy(folder, mpDirectory, sizeof folder);
    std::memcpy(response, mpResponseFileName, sizeof response);
    std::snprintf(mpDirectory, sizeof mpDirectory, "%s", dir.c_str());
    const bool ok = dir.size() < sizeof mpDirectory &&
                    mpiExportResponseFile((dir + savedFileName(response, "model.rsp")).c_str());
    std::memcpy(mpDirectory, folder, sizeof folder);
    std::memcpy(mpResponseFileName, response, sizeof response);
    return ok;
}

std::optional<std::uint64_t> modelFingerprint(int model) {
    if (!modelExists(model)) return std::nullopt;
    std::string temp;
    if (!daGetTempDirectory(temp)) return std::nullopt;
    std::string dir = temp + "zuv-model-XXXXXX";
    if (!::mkdtemp(dir.data())) return std::nullopt;
    dir += '/';
    // What the writers would say is said when the user saves, not here.
    std::vector<GnHeldMessage> held;
    gnHoldMessages(&held);
    const bool written = writeModelInto(model, dir);
    gnHoldMessages(nullptr);
    const std::optional<std::uint64_t> hash = written ? hashWrittenFolder(dir) : std::nullopt;
    std::error_code error;
    std::filesystem::remove_all(dir, error);
    return hash;
}

int notedSlot(int model) { return model == gsmModpath ? 1 : 0; }

}  // namespace

void gnNoteModelSaved(int model) {
    const std::optional<std::uint64_t> hash = modelFingerprint(model);
    Noted& n = notedModels[notedSlot(model)];
    n.set = true;
    n.known = hash.has_value();
    n.hash = hash.value_or(0);
}

bool gnModelChangedSinceSaved(int model) {
    if (!modelExists(model)) return false;
    const Noted& n = notedModels[notedSlot(model)];
    if (!n.set) return true;
    if (!n.known) return false;
    const std::optional<std::uint64_t> hash = modelFingerprint(model);
    return hash && *hash != n.hash;
}

void gnForgetSavedModel(int model) { notedModels[notedSlot(model)] = Noted{}; }
