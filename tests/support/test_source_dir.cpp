#include "support/test_source_dir.h"

#include <filesystem>
#include <map>
#include <mutex>
#include <string>

#include "platform/resource/resource_table.h"

namespace {

// A map's nodes never move, so each text handed out stays where it is.
const char* remembered(std::map<std::string, std::string>& texts, const std::string& key, const std::string& value) {
    return texts.try_emplace(key, value).first->second.c_str();
}

// A test object may come from the compiler cache, compiled in another
// checkout: its file names are then that checkout's, which may since have
// been removed or hold other sources. A folder under tests/ is therefore
// taken as the same folder of this checkout.
std::string folderOf(const char* file) {
    std::filesystem::path p(file);
    if (p.is_relative()) p = std::filesystem::path(zuvTestCompileDir) / p;
    const std::string folder = p.lexically_normal().parent_path().generic_string();
    const std::filesystem::path tests = std::filesystem::path(zuvTestSourceDir) / "tests";
    if (const auto at = folder.rfind("/tests/"); at != std::string::npos)
        return (tests / folder.substr(at + 7)).lexically_normal().string();
    if (folder.size() >= 6 && folder.compare(folder.size() - 6, 6, "/tests") == 0) return tests.string();
    return folder;
}

}  // namespace

const char* zuvTestFolderOf(const char* file) {
    static std::mutex lock;
    static std::map<std::string, std::string> folders;
    const std::lock_guard<std::mutex> guard(lock);
    auto found = folders.find(file);
    if (found != folders.end()) return found->second.c_str();
    return remembered(folders, file, folderOf(file));
}

void zuvTestChooseTableOf(const char* file) {
    const std::string folder = zuvTestFolderOf(file);
    for (const ZuvTestFolder* f = zuvTestFolders; f->folder; ++f) {
        if (folder == f->folder) {
            resChooseProgramTable(f->table);
            return;
        }
    }
}

const char* ZuvTestPrograms::operator[](const char* name) const {
    static std::mutex lock;
    static std::map<std::string, std::string> paths;
    const std::lock_guard<std::mutex> guard(lock);
    auto found = paths.find(name);
    if (found != paths.end()) return found->second.c_str();
    return remembered(paths, name, std::string(zuvTestBinaryDir) + "/" + name);
}
