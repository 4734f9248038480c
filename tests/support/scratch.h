// A folder of the test's own in the temporary folder, made with a unique
// name and removed with everything in it at the end, so that tests run in
// parallel never share a file.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

namespace zuvtest {

class ScratchDir {
public:
    ScratchDir() {
        std::string name = (std::filesystem::temp_directory_path() / "zuv-test-XXXXXX").string();
        if (mkdtemp(name.data())) path_ = name;
    }
    // Only the process that made the folder removes it: a death test's child
    // ends with exit(), which destroys the copies of the parent's scratch
    // folders it inherited (those of a global environment, say) while the
    // parent still works in them.
    ~ScratchDir() {
        std::error_code ec;
        if (!path_.empty() && getpid() == owner_) std::filesystem::remove_all(path_, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string file(const std::string& name) const { return (path_ / name).string(); }
    // Writes the bytes as they are (no line-end conversion) to `name` in the
    // folder; its path.
    std::string write(const std::string& name, const std::string& bytes) const {
        const std::string p = file(name);
        std::ofstream(p, std::ios::binary) << bytes;
        return p;
    }

private:
    std::filesystem::path path_;
    pid_t owner_ = getpid();
};

// A whole file's bytes; empty when it cannot be read.
inline std::string readWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace zuvtest
