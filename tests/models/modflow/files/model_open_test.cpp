// Opening a simulation over the one in memory: a file that cannot be read
// (a super file that is none, a basic file that stops at a line, one of
// another size that stops, one whose grid finds no memory) leaves the
// simulation and its grid whole, and says which file and line; a BCF file
// that stops part way is refused whole while the packages after it are
// read; a super file opened by a relative path saves into its own folder;
// the prompt for an external unit starts beside the super file.
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "data/common/pool.h"
#include "data/files/file_type.h"
#include "platform/system/process.h"
#include "render/view/view.h"
#include "work/files/file_open.h"
#include "work/models/modflow/files/super_file.h"
#include "package_files_fixture.h"
#include "super_file_globals.h"
#include "support/dialog_driver.h"
#include "support/test_data.h"

namespace fs = std::filesystem;

namespace model_open_test {
namespace {

::testing::Environment* const scratch = ::testing::AddGlobalTestEnvironment(new GridScratchEnvironment);

const std::string kData = zuvtest::testData("modflow-data/mf88/");

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The file's lines with line n (from 1) replaced, or cut after it when the
// replacement is null.
std::string withLine(const std::string& text, int n, const char* replacement) {
    std::istringstream in(text);
    std::string out, line;
    for (int at = 1; std::getline(in, line); ++at) {
        if (at == n) {
            if (!replacement) break;
            line = replacement;
        }
        out += line + "\n";
    }
    return out;
}

constexpr const char* kBcf2ssCards =
    "MODSUP\nBAS1 5 bcf2ss.bas\nBCF3 11 bcf2ss.bcf\nWEL1 12 bcf2ss.wel\nRIV1 14 bcf2ss.riv\nRCH1 18 bcf2ss.rch\n"
    "PCG2 19 bcf2ss.pcg\nOUT1 20 bcf2ss.oc\n";

void keep(int kind, const char* text) { MessageLog::entries().emplace_back(kind, text ? text : ""); }

// Runs f in the toolkit (the menu's read frames the view in the graphics
// window at its end), its messages kept in the test's log.
void inToolkit(const std::function<void()>& f) {
    zuvtest::runInToolkit([&] {
        const GnMessagePresenter saved = gnSetMessagePresenter(keep);
        f();
        gnSetMessagePresenter(saved);
    });
}
void readMenu(const std::string& folder) {
    inToolkit([&] { mfReadModel("run.mfs", folder.c_str()); });
}

class ModelOpen : public PackageFiles {
protected:
    void SetUp() override {
        PackageFiles::SetUp();
        ASSERT_TRUE(vwAllocViewMatrices());
    }
    void TearDown() override {
        vwFreeViewMatrices();
        PackageFiles::TearDown();
    }
    // The published bcf2ss files in a folder of the scratch with a super
    // file; the basic file's text changed by `edit`. The folder.
    std::string bcf2ss(const std::string& folder, const std::function<std::string(const std::string&)>& edit = {},
                       const char* cards = kBcf2ssCards) {
        const fs::path to = dir.path() / folder;
        fs::create_directories(to);
        for (const char* n : {"bcf2ss.bas", "bcf2ss.bcf", "bcf2ss.oc", "bcf2ss.pcg", "bcf2ss.wel", "bcf2ss.riv",
                              "bcf2ss.rch"})
            fs::copy_file(kData + n, to / n, fs::copy_options::overwrite_existing);
        if (edit) std::ofstream(to / "bcf2ss.bas", std::ios::binary) << edit(readAll(kData + "bcf2ss.bas"));
        std::ofstream(to / "run.mfs", std::ios::binary) << cards;
        return to.string() + "/";
    }
    // The simulation in memory saved into a new folder of the scratch; the
    // folder.
    std::string saved(const std::string& folder) {
        const fs::path to = dir.path() / folder;
        fs::create_directories(to);
        EXPECT_TRUE(mfiSetModflowDirectory(to.string()));
        EXPECT_TRUE(mfiWriteSimulation("model.mfs"));
        return to.string() + "/";
    }
    std::string stopsSaid() const {
        std::string out;
        for (const auto& [kind, text] : MessageLog::entries())
            if (kind == mkStop) out += text + "\n";
        return out;
    }
    SuperFileGlobals globals_;
};

TEST_F(ModelOpen, AFileThatCannotBeReadKeepsTheSimulationInMemoryWhole) {
    ZUV_REQUIRE_TEST_DATA("modflow-data/mf88/bcf2ss.bas");
    const std::string good = bcf2ss("good");
    readMenu(good);
    ASSERT_NE(mfBasic, nullptr);
    ASSERT_EQ(stopsSaid(), "");
    const std::string before = saved("before");
    const BasicPackage* basic = mfBasic;
    const std::string superName = modflowSuperFileName, folder = mfSaveDirectory;
    const int cells = dims(0) * dims(1) * dims(2);
    // A grid larger than every record the pools hold then, so that its
    // records must come from a new block.
    int blocks = 0, freeRecords = 0, stack = 0;
    ASSERT_TRUE(gmiGetPoolCounts(prGridCell, &blocks, &freeRecords, &stack));
    const int wide = (freeRecords + cells) / 20 + 100;
    const std::string wideLine = "         2        10" + std::string(10 - std::to_string(wide).size(), ' ') +
                                 std::to_string(wide) + "         2         4";
    struct Case {
        const char* what;
        std::string folder;
        const char* message;  // the first Stop
        bool gated;           // no memory for a new grid's records
    };
    const Case cases[] = {
        {"a field of the basic file that is no number", bcf2ss("field", [](const std::string& t) {
             return withLine(t, 8, "    999x99");
         }), "Error reading bcf2ss.bas at line 8. Failed reading hnoflo.", false},
        {"a basic file that ends in its periods", bcf2ss("short", [](const std::string& t) {
             return withLine(t, 11, nullptr);
         }), "Error reading bcf2ss.bas. Premature end of file. Failed to read stress period info.", false},
        {"a basic file of another grid that stops at a line", bcf2ss("other", [](const std::string& t) {
             return withLine(withLine(t, 3, "         2        10        16         2         4"), 8, "    999x99");
         }), "Error reading bcf2ss.bas at line 8. Failed reading hnoflo.", false},
        {"a basic file of another grid without memory for it", bcf2ss("memory", [&](const std::string& t) {
             return withLine(t, 3, wideLine.c_str());
         }), "Not enough memory for", true},
        {"a super file that is none", bcf2ss("none", {}, "BAS1 5 bcf2ss.bas\n"), "This file is not a MODFLOW super file.",
         false},
        {"a super file without a basic file", bcf2ss("nobasic", {}, "MODSUP\nBCF3 11 bcf2ss.bcf\n"),
         "run.mfs names no basic package file (no BAS1 card): nothing was read.", false},
    };
    // Whatever memory the machine has free, the grid asks for no more.
    struct Unlimited {
        Unlimited() { platformLimitAvailableMemory(1LL << 50); }
        ~Unlimited() { platformLimitAvailableMemory(-1); }
    } unlimited;
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MessageLog::entries().clear();
        if (c.gated) gmiSetAllocationGate([](int kind, std::size_t) { return kind != prGridCell && kind != prGridNode; });
        readMenu(c.folder);
        gmiSetAllocationGate(nullptr);
        EXPECT_EQ(stopsSaid().substr(0, std::string(c.message).size()), c.message) << stopsSaid();
        EXPECT_EQ(mfBasic, basic);
        EXPECT_EQ(dims(0) * dims(1) * dims(2), cells);
        EXPECT_EQ(modflowSuperFileName, superName);
        EXPECT_EQ(std::string(mfSaveDirectory), folder);
        // Saved again, the simulation gives every file of the save before.
        const std::string after = saved("after" + std::to_string(++n));
        for (const auto& e : fs::directory_iterator(before)) {
            const std::string name = e.path().filename().string();
            EXPECT_EQ(readAll(after + name), readAll(before + name)) << name;
        }
        ASSERT_TRUE(mfiSetModflowDirectory(folder));
        modflowSuperFileName = superName;
    }
}

// twri's BCF file read as a transient one: after its steady arrays the file
// ends. The values it did hold land on no cell (they once shifted, HY taking
// the bottoms), the grid keeps its lines, the record its defaults, and the
// wells, drains, recharge and solver after it are read.
TEST_F(ModelOpen, ABcfFileThatStopsIsRefusedWholeAndThePackagesAfterItRead) {
    ZUV_REQUIRE_TEST_DATA("modflow-data/mf88/twri.bas");
    const fs::path to = dir.path() / "twri";
    fs::create_directories(to);
    for (const char* n : {"twri.bas", "twri.bcf", "twri.wel", "twri.drn", "twri.rch", "twri.sip"})
        fs::copy_file(kData + n, to / n);
    const std::string bcf = readAll(kData + "twri.bcf");
    std::ofstream(to / "twri.bcf", std::ios::binary) << "         0" << bcf.substr(10);
    std::ofstream(to / "run.mfs", std::ios::binary)
        << "MODSUP\nBAS1 5 twri.bas\nBCF3 11 twri.bcf\nWEL1 12 twri.wel\nDRN1 13 twri.drn\nRCH1 18 twri.rch\n"
           "SIP1 19 twri.sip\n";
    readMenu(to.string() + "/");
    ASSERT_NE(mfBasic, nullptr);
    std::string all;
    for (const auto& [kind, text] : MessageLog::entries()) all += text + "\n";
    EXPECT_EQ(stopsSaid(),
              "Error reading twri.bcf. Premature end of file. Array-control record for 2D float array does not "
              "exist.\nError reading the specified BCF package file . Default BCF parameters used.\n");
    EXPECT_EQ(all.find("must follow"), std::string::npos) << all;
    EXPECT_EQ(all.find("No BCF package file defined"), std::string::npos) << all;
    ASSERT_NE(mfBCF, nullptr);
    EXPECT_EQ(mfBCF->isDefault, 1);
    for (int k = 1; k <= 3; ++k)
        for (int i = 1; i <= 15; i += 7)
            for (int j = 1; j <= 15; j += 7) {
                const ModflowCellValues* v = values(i, j, k);
                ASSERT_NE(v, nullptr);
                EXPECT_EQ(v->sf1, 0.0) << i << " " << j << " " << k;
                EXPECT_EQ(v->hy, 0.0);
                EXPECT_EQ(v->tran, 0.0);
                EXPECT_EQ(v->bot, 0.0);
                EXPECT_EQ(v->vcont, 0.0);
            }
    double si = 0, sj = 0, sk = 0;
    gdGet3DGridCellSize(1, 1, 1, &si, &sj, &sk);
    EXPECT_EQ(si, 1.0) << "DELR and DELC of the refused file are not the grid's";
    for (const void* package : {static_cast<const void*>(mfWell), static_cast<const void*>(mfDrain),
                                static_cast<const void*>(mfRecharge), static_cast<const void*>(mfSIP)})
        EXPECT_NE(package, nullptr);
    ASSERT_TRUE(mfWell && mfDrain && mfRecharge && mfSIP);
    EXPECT_EQ(mfWell->isDefault, 0);
    EXPECT_EQ(mfDrain->isDefault, 0);
    EXPECT_EQ(mfRecharge->isDefault, 0);
    int wells = 0;
    for (const WellCell* w = mfStressPeriods->wells; w; w = w->next) ++wells;
    EXPECT_EQ(wells, 15);
}

// Opened by a path relative to the working folder, the simulation is saved
// beside its super file, wherever the working folder is at the save.
TEST_F(ModelOpen, ARelativePathSavesWhereTheFileWasRead) {
    ZUV_REQUIRE_TEST_DATA("modflow-data/mf88/bcf2ss.bas");
    bcf2ss("rel");
    const fs::path cwd = fs::current_path();
    fs::current_path(dir.path());
    {
        inToolkit([] {
            DaFile file(std::fopen("rel/run.mfs", "rb"));
            daOpenFileByPath(kFileTypeModflowSuper, file, "rel/run.mfs");
        });
    }
    fs::current_path(cwd);
    ASSERT_NE(mfBasic, nullptr) << stopsSaid();
    EXPECT_EQ(std::string(mfSaveDirectory), (dir.path() / "rel").string() + "/");
    EXPECT_EQ(modflowSuperFileName, (dir.path() / "rel" / "run.mfs").string());
}

// A basic file whose starting heads lie on an external unit that no file
// names: the prompt for the unit's file starts in the super file's folder.
TEST_F(ModelOpen, ThePromptForAnExternalUnitStartsBesideTheSuperFile) {
    ZUV_REQUIRE_TEST_DATA("modflow-data/mf88/bcf2ss.bas");
    const std::string folder = bcf2ss("ext", [](const std::string& t) {
        return withLine(t, 9, "        44        1.              (free)         0");
    });
    std::string heads;
    for (int n = 0; n < 150; ++n) heads += "5.0 ";
    std::ofstream(folder + "heads.dat") << heads << "\n";
    static std::vector<std::string> asked;
    asked.clear();
    const UnitFileChooser chooser = mfUnitFileChooser;
    mfUnitFileChooser = [](const char*, std::string& directory, std::string& name, int, const char*) {
        asked.push_back(directory);
        name = "heads.dat";
        return !directory.empty();
    };
    const fs::path cwd = fs::current_path();
    fs::current_path(dir.path());
    readMenu(folder);
    fs::current_path(cwd);
    mfUnitFileChooser = chooser;
    ASSERT_FALSE(asked.empty());
    for (const std::string& d : asked) EXPECT_EQ(d, folder);
    ASSERT_NE(mfBasic, nullptr) << stopsSaid();
    EXPECT_EQ(values(1, 1, 1)->startingHead, 5.0);
}

}  // namespace
}  // namespace model_open_test
