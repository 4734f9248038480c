// Every published transport benchmark: its basic, advection, dispersion,
// source/sink and reaction files read, saved, read again and saved to the
// same bytes; and the basic file of each save read by a FORTRAN program
// with the transport model's own edit formats gives the numbers it gives of
// the original.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "data/models/modflow/stress_periods.h"
#include "work/models/mt3d/files/adv_dsp_files.h"
#include "work/models/mt3d/files/btn_file.h"
#include "work/models/mt3d/files/rct_files.h"
#include "work/models/mt3d/files/ssm_file.h"
#include "data/models/mt3d/mt3d_data.h"
#include "package_files_fixture.h"

namespace fs = std::filesystem;

namespace {

struct Package {
    const char* extension;
    bool (*write)(const char*);
    bool (*read)(const char*);
};

const Package kPackages[] = {
    {".adv", mtExportAdvection, mtImportAdvection},
    {".dsp", mtExportDispersion, mtImportDispersion},
    {".ssm", mtExportSourceSink, mtImportSourceSink},
    {".rct", mtExportChemical, mtImportChemical},
};

// The folders of the benchmarks that hold a basic transport file, and the
// file's stem.
std::vector<std::pair<std::string, std::string>> benchmarks() {
    std::vector<std::pair<std::string, std::string>> out;
    if (!fs::exists(pkgtest::dataFolder())) return out;
    for (const auto& e : fs::recursive_directory_iterator(pkgtest::dataFolder()))
        if (e.path().extension() == ".btn") out.push_back({e.path().parent_path().string() + "/", e.path().stem().string()});
    std::sort(out.begin(), out.end());
    return out;
}

#ifdef ZUV_BTN_READER
// The numbers the FORTRAN reading of a basic file prints.
std::vector<double> fortranNumbers(const std::string& file, const std::string& out) {
    const std::string command =
        std::string("\"") + ZUV_BTN_READER + "\" < \"" + file + "\" > \"" + out + "\" 2>/dev/null";
    std::vector<double> numbers;
    if (std::system(command.c_str()) != 0) return numbers;
    std::istringstream words(zuvtest::readWholeFile(out));
    for (std::string w; words >> w;) {
        char* end = nullptr;
        const double v = std::strtod(w.c_str(), &end);
        if (end != w.c_str() && *end == '\0') numbers.push_back(v);
    }
    return numbers;
}
#endif

}  // namespace

class PublishedTransport : public pkgtest::PackageFileTest {
protected:
    void clear() {
        mtDeleteModel();
        mfDeleteAllSP(3);
        dropGrid();
    }
    // Reads the basic file and the packages beside it; the package files read.
    std::vector<const Package*> readAll(const std::string& folder, const std::string& stem) {
        std::vector<const Package*> read;
        const std::vector<std::string> texts = logged([&] {
            ASSERT_EQ(mtImportBasic((folder + stem + ".btn").c_str()), 1);
            for (const Package& p : kPackages) {
                const std::string file = folder + stem + p.extension;
                if (!fs::exists(file)) continue;
                EXPECT_TRUE(p.read(file.c_str())) << file;
                read.push_back(&p);
            }
        });
        for (const std::string& t : texts) ADD_FAILURE() << t;
        return read;
    }
    // Saves the basic file and the packages into a new folder of the scratch.
    std::string saveAll(const std::string& name, const std::string& stem, const std::vector<const Package*>& packages) {
        const std::string folder = path(name) + "/";
        fs::create_directories(folder);
        const std::vector<std::string> texts = logged([&] {
            EXPECT_TRUE(mtExportBasic((folder + stem + ".btn").c_str()));
            for (const Package* p : packages) EXPECT_TRUE(p->write((folder + stem + p->extension).c_str()));
        });
        for (const std::string& t : texts) ADD_FAILURE() << t;
        return folder;
    }
};

TEST_F(PublishedTransport, EveryBenchmarkReadSaveReadSaveGivesTheSameBytes) {
    ZUV_REQUIRE_TEST_DATA("mt3d-data/P10/p10.btn");
    const auto all = benchmarks();
    ASSERT_FALSE(all.empty());
    int n = 0;
    for (const auto& [folder, stem] : all) {
        SCOPED_TRACE(folder);
        clear();
        const std::vector<const Package*> packages = readAll(folder, stem);
        const int periods = mfCountSP();
        const std::string one = saveAll("one" + std::to_string(n), stem, packages);
        clear();
        ASSERT_EQ(readAll(one, stem).size(), packages.size());
        EXPECT_EQ(mfCountSP(), periods);
        const std::string two = saveAll("two" + std::to_string(n), stem, packages);
        for (const std::string ext : {".btn", ".adv", ".dsp", ".ssm", ".rct"}) {
            if (!fs::exists(one + stem + ext)) continue;
            EXPECT_EQ(zuvtest::readWholeFile(one + stem + ext), zuvtest::readWholeFile(two + stem + ext)) << stem << ext;
        }
#ifdef ZUV_BTN_READER
        const std::vector<double> ours = fortranNumbers(one + stem + ".btn", path("ours.txt"));
        const std::vector<double> theirs = fortranNumbers(folder + stem + ".btn", path("theirs.txt"));
        if (!theirs.empty()) {
            ASSERT_EQ(ours.size(), theirs.size()) << zuvtest::readWholeFile(one + stem + ".btn");
            for (std::size_t v = 0; v < ours.size(); ++v)
                ASSERT_NEAR(ours[v], theirs[v], 1e-6 * std::max(1.0, std::fabs(theirs[v]))) << "number " << v;
        }
#endif
        ++n;
    }
    clear();
}
