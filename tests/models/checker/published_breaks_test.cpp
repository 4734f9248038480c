// The flow, transport and particle-tracking checkers on the published
// problems: every clean original gives no error, and each way the problems
// are broken that makes the programs stop or give nonsense (made on a copy
// in the test's own folder) gives its error with the cell, layer or period;
// valid changes that once drew false findings draw none.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "../modflow/files/name_file_entries.h"
#include "../modflow/files/package_files_fixture.h"
#include "../modflow/files/super_file_globals.h"
#include "data/models/modflow/fortran/unit_files.h"
#include "data/models/modpath/modpath_data.h"
#include "data/models/mt3d/mt3d_data.h"
#include "foundation/file_names.h"
#include "support/scratch.h"
#include "support/test_data.h"
#include "work/models/modflow/check/modflow_check.h"
#include "work/models/modflow/files/super_file.h"
#include "work/models/modpath/check/modpath_check.h"
#include "work/models/modpath/files/response_file.h"
#include "work/models/mt3d/check/mt3d_check.h"
#include "work/models/mt3d/files/adv_dsp_files.h"
#include "work/models/mt3d/files/btn_file.h"
#include "work/models/mt3d/files/ssm_file.h"

namespace fs = std::filesystem;

namespace published_breaks_test {
namespace {

::testing::Environment* const scratch = ::testing::AddGlobalTestEnvironment(new GridScratchEnvironment);

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}
void writeAll(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// The text with line n (from 1) replaced by the lines given.
std::string withLine(const std::string& text, int n, const std::string& replacement) {
    std::istringstream in(text);
    std::string out, line;
    for (int at = 1; std::getline(in, line); ++at) out += (at == n ? replacement : line) + "\n";
    return out;
}

enum Model { kFlow, kTransport, kParticles };

// The super file of a flow problem from the later release's name file:
// every package this program reads, on its card with the name file's unit
// (the cells' packages left to the particle tracker's name file when
// `cellsToo` is false).
std::string flowCards(const std::string& folder, const std::string& problem, bool cellsToo = true) {
    const std::pair<const char*, const char*> cards[] = {
        {"BAS", "BAS1"}, {"BCF", "BCF3"}, {"OC", "OUT1"}, {"WEL", "WEL1"}, {"DRN", "DRN1"}, {"RIV", "RIV1"},
        {"GHB", "GHB1"}, {"RCH", "RCH1"}, {"EVT", "EVT1"}, {"SIP", "SIP1"}, {"SOR", "SOR1"}, {"PCG", "PCG2"},
        {"STR", "STR1"}, {"HFB", "HFB1"}, {"CHD", "CHD1"}};
    std::string out = "MODSUP\n";
    for (const NameFileEntry& n : nameFileEntries(folder + problem + ".nam")) {
        const bool cells = n.kind == "WEL" || n.kind == "RIV" || n.kind == "RCH";
        for (const auto& [k, card] : cards)
            if (n.kind == k && (cellsToo || !cells)) out += std::string(card) + " " + std::to_string(n.unit) + " " + n.file + "\n";
    }
    return out;
}

// The units of a name file's DATA files bound for the flow model's arrays,
// as the program binds them when it runs.
void bindDataFiles(const std::string& nam) {
    for (const NameFileEntry& n : nameFileEntries(nam)) {
        if (n.kind.rfind("DATA", 0) != 0) continue;
        UnitFile bound;
        bound.path = fs::path(nam).parent_path().string() + "/" + n.file;
        bound.unit = n.unit;
        mfUnitFiles.push_back(std::move(bound));
    }
}

class PublishedBreaks : public PackageFiles {
protected:
    void SetUp() override {
        PackageFiles::SetUp();
        transportOptions_ = transportCheckOptions;
        modpathOptions_ = modpathCheckerOptions;
        transportCheckOptions = TransportCheckOptions();
        modpathCheckerOptions = ModpathCheckerOptions();
        ouGetStartDirectory(start_);
    }
    void TearDown() override {
        clear();
        ouSetStartDirectory(start_.c_str());
        transportCheckOptions = transportOptions_;
        modpathCheckerOptions = modpathOptions_;
        PackageFiles::TearDown();
    }
    static void clear() {
        mpDeleteModel();
        mtDeleteModel();
        resetModel();
    }
    // A copy of a published folder in the scratch; its path with '/'.
    std::string copy(const std::string& data, const std::string& name) {
        const fs::path to = dir.path() / name;
        fs::create_directories(to);
        for (const auto& e : fs::directory_iterator(zuvtest::testData(data)))
            if (e.is_regular_file()) fs::copy_file(e.path(), to / e.path().filename(), fs::copy_options::overwrite_existing);
        return to.string() + "/";
    }
    // The checker's lines of the model read from the folder.
    // A read refused (`refused`) says so in stops_, and the check runs on
    // what there is.
    std::vector<std::string> checked(Model model, const std::string& folder, const std::string& stem,
                                     const std::function<void()>& after = {}, bool refused = false) {
        clear();
        MessageLog::entries().clear();
        std::vector<CheckerError> records;
        std::vector<std::string> lines;
        if (model == kFlow || model == kParticles) {
            // A particle run's flow problem is named by its response file:
            // path-s1.rsp runs on demo-s.
            const std::string super = folder + "run.mfs", problem = model == kFlow ? stem : std::string("demo-") + stem[5];
            writeAll(super, flowCards(folder, problem, model == kFlow));
            bindDataFiles(folder + problem + ".nam");
            EXPECT_EQ(mfReadModelWithFilename(super.c_str()), !refused);
        }
        if (model == kParticles) {
            ouSetStartDirectory(folder.c_str());
            EXPECT_TRUE(mpiImportResponseFile((folder + stem).c_str()));
        }
        if (model == kTransport) {
            EXPECT_EQ(mtImportBasic((folder + stem + ".btn").c_str()), 1);
            const std::pair<const char*, bool (*)(const char*)> packages[] = {
                {".adv", mtImportAdvection}, {".dsp", mtImportDispersion}, {".ssm", mtImportSourceSink}};
            for (const auto& [ext, read] : packages) {
                if (fs::exists(folder + stem + ext)) {
                    EXPECT_TRUE(read((folder + stem + ext).c_str())) << ext;
                }
            }
        }
        stops_.clear();
        for (const auto& [kind, text] : MessageLog::entries())
            if (kind == mkStop) stops_.push_back(text);
        if (!refused) {
            EXPECT_EQ(stops_, std::vector<std::string>{});
        }
        if (after) after();
        if (model == kFlow) {
            mfCheckModflowModel(records, ModflowCheckScope());
            for (const CheckerError& r : records) lines.push_back(gnGetModflowErrorText(r));
        } else if (model == kTransport) {
            mtRunMt3dCheck(records);
            for (const CheckerError& r : records) lines.push_back(gnGetMt3dErrorText(r));
        } else {
            mpRunModpathCheck(records);
            for (const CheckerError& r : records) lines.push_back(gnGetModpathErrorText(r));
        }
        return lines;
    }
    static std::vector<std::string> errors(const std::vector<std::string>& lines) {
        std::vector<std::string> out;
        for (const std::string& l : lines)
            if (l.find("Error:") != std::string::npos) out.push_back(l);
        return out;
    }
    static std::string joined(const std::vector<std::string>& lines) {
        std::string out;
        for (const std::string& l : lines) out += l + "\n";
        return out;
    }

    std::vector<std::string> stops_;
    SuperFileGlobals globals_;

private:
    TransportCheckOptions transportOptions_;
    ModpathCheckerOptions modpathOptions_;
    std::string start_;
};

TEST_F(PublishedBreaks, CleanOriginalsGiveNoError) {
    ZUV_REQUIRE_TEST_DATA("modflow-data/mf96/twri.nam");
    ZUV_REQUIRE_TEST_DATA("mt3d-data/P07/p7.btn");
    ZUV_REQUIRE_TEST_DATA("modpath-3.2/data/path-s1.rsp");
    const std::string flow = copy("modflow-data/mf96", "mf96");
    for (const auto& e : fs::directory_iterator(flow))
        if (e.path().extension() == ".nam") {
            SCOPED_TRACE(e.path().stem().string());
            const std::vector<std::string> lines = checked(kFlow, flow, e.path().stem().string());
            EXPECT_EQ(errors(lines), std::vector<std::string>{}) << joined(lines);
        }
    for (const auto& e : fs::recursive_directory_iterator(zuvtest::testData("mt3d-data")))
        if (e.path().extension() == ".btn") {
            const std::string name = fs::relative(e.path().parent_path(), zuvtest::testData("mt3d-data")).string();
            SCOPED_TRACE(name);
            const std::string folder = copy("mt3d-data/" + name, "mt3d-" + std::to_string(std::hash<std::string>()(name)));
            const std::vector<std::string> lines = checked(kTransport, folder, e.path().stem().string());
            EXPECT_EQ(errors(lines), std::vector<std::string>{}) << joined(lines);
        }
    const std::string particles = copy("modpath-3.2/data", "data");
    for (const char* rsp : {"path-s1.rsp", "path-s2.rsp", "path-s3.rsp", "path-s4.rsp", "path-t1.rsp", "path-t2.rsp",
                            "path-t3.rsp", "path-t4.rsp"}) {
        SCOPED_TRACE(rsp);
        const std::vector<std::string> lines = checked(kParticles, particles, rsp);
        EXPECT_EQ(errors(lines), std::vector<std::string>{}) << joined(lines);
    }
}

// A change to the copy of a published folder: the file's line n (from 1)
// becomes the text given (several lines when it holds them); line 0: the
// whole file.
struct LineEdit {
    std::string file;
    int line;
    std::string text;
};

void applyEdits(const std::string& folder, const std::vector<LineEdit>& edits) {
    for (const LineEdit& e : edits)
        writeAll(folder + e.file, e.line == 0 ? e.text + "\n" : withLine(readAll(folder + e.file), e.line, e.text));
}

// A layer of IBOUND values of 1 with a 0 at row i, column j, in free format.
std::string iboundWithHole(int rows, int columns, int i, int j) {
    std::string out = "INTERNAL 1 (free) 0";
    for (int r = 1; r <= rows; ++r) {
        out += "\n";
        for (int c = 1; c <= columns; ++c) out += r == i && c == j ? " 0" : " 1";
    }
    return out;
}

TEST_F(PublishedBreaks, EachBreakGivesItsMessage) {
    ZUV_REQUIRE_TEST_DATA("modflow-data/mf96/twri.nam");
    ZUV_REQUIRE_TEST_DATA("mt3d-data/P07/p7.btn");
    ZUV_REQUIRE_TEST_DATA("modpath-3.2/data/path-s3.rsp");
    // The first particle of the third sample run: its cell is made inactive.
    // The samples' response files name their files in "../data/".
    const std::string clean = copy("modpath-3.2/data", "clean/data");
    checked(kParticles, clean, "path-s3.rsp");
    const StartingParticle* first = mpStartingParticles;
    while (first && first->next) first = first->next;
    ASSERT_NE(first, nullptr);
    const int pi = first->i, pj = first->j, pk = first->k;
    char inactive[96];
    std::snprintf(inactive, sizeof inactive, " Error:  Starting particles in inactive cell i=%d, j=%d, k=%d.", pi, pj, pk);
    const std::string oc =
        "        -4        -4        50        50\n"
        "         1         1         1         0\n         1         0         1         0\n"
        "         1         0         1         1\n"
        "         1         1         1         0\n         1         0         1         0\n"
        "         1         0         1         1";
    struct Case {
        const char* what;
        Model model;
        const char* data;  // the published folder
        const char* stem;
        std::vector<LineEdit> edits;
        std::function<void()> after;  // a change in memory after the read
        std::string present;          // a line the check must give
        const char* absent;           // the start of lines it must not give
        bool errorFree;               // and no error at all
        const char* refusal = nullptr;  // the file is not read: the first Stop
    };
    const Case cases[] = {
        // What makes the flow programs stop or give nonsense.
        {"twri without its solver", kFlow, "modflow-data/mf96", "twri",
         {{"twri.bas", 4, " 11 12 13  0  0  0  0 18  0  0  0 00"}, {"twri.nam", 7, ""}}, {},
         " Error:  No solver package (SIP, SSOR or PCG2) is in use.  MODFLOW would not solve the model.", nullptr,
         false},
        {"twri's layer 1 holding both elevations, its top below its bottom", kFlow, "modflow-data/mf96", "twri",
         {{"twri.bcf", 2, " 3 0 0"}, {"twri.bcf", 8, "         0     2.E-8\n         0     -200.          TOP-1"}}, {},
         " Error:  Bottom elevations are all above top elevations in layer 1.", nullptr, false},
        {"twri's period of no length", kFlow, "modflow-data/mf96", "twri",
         {{"twri.bas", 43, "        0.         1        1."}}, {},
         " Error:  Stress period 1 has a length of zero or less.", nullptr, false},
        {"twri's period of no steps", kFlow, "modflow-data/mf96", "twri",
         {{"twri.bas", 43, "    86400.         0        1."}}, {}, "", nullptr, false,
         // Refused at its line rather than given a step it lacks.
         "Error reading twri.bas at line 43. Failed reading nstp: a stress period needs one time step or more."},
        // Valid flow models that once drew false findings: a steady model
        // whose wells pump in its second period; drawdowns saved for layer 2.
        {"bcf2ss as published", kFlow, "modflow-data/mf96", "bcf2ss", {}, {}, "",
         " Warning:  Well flowrate is zero over all stress periods", true},
        {"bcf2ss saving drawdowns of layer 2 only", kFlow, "modflow-data/mf96", "bcf2ss",
         {{"bcf2ss.bas", 5, "         0         1"},
          {"bcf2ss.oc", 0, oc}},
         {}, "", " Warning:  Save Drawdowns is not selected", true},
        // The transport program makes every cell of no porosity or thickness
        // inactive and says it completed; PERCEL above 1 it takes.
        {"P07's layer 3 of porosity 0", kTransport, "mt3d-data/P07", "p7", {{"p7.btn", 20, "         0        0."}}, {},
         " Error:  Porosity values are all zero in layer #3.", nullptr, false},
        {"P07's layer 2 of thickness 0", kTransport, "mt3d-data/P07", "p7", {{"p7.btn", 11, "         0        0."}}, {},
         " Error:  Thickness values are all zero in layer #2.", nullptr, false},
        {"P07's period of no length", kTransport, "mt3d-data/P07", "p7", {{"p7.btn", 53, "        0.         1        1."}},
         {}, " Error:  Stress period 1 has a length of zero or less.", nullptr, false},
        {"P07 by finite differences with PERCEL 1.5", kTransport, "mt3d-data/P07", "p7",
         {{"p7.adv", 1, "         0       1.5"}}, {},
         " Warning:  PERCEL above 1 is written as 1 for the finite difference method.", nullptr, true},
        // The particle tracker needs |IBOUND| below 1000, a porosity above
        // 0 (it never ends otherwise) and a particle in an active cell; a
        // balance tolerance of 0 it runs with.
        {"the sample's zone code 1000", kParticles, "modpath-3.2/data", "path-s3.rsp",
         {{"ibound.1", 1, " 1000 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1"}}, {},
         " Error:  Zone code is not within the 1 - 999 range in cell i=1, j=1, k=1.", nullptr, false},
        {"the sample's layer 1 of porosity 0", kParticles, "modpath-3.2/data", "path-s3.rsp",
         {{"demo-s.mp", 23, "constant 0."}}, {}, " Error:  Aquifer layer porosity values are all zero in layer 1.",
         nullptr, false},
        {"the sample's first particle in an inactive cell", kParticles, "modpath-3.2/data", "path-s3.rsp",
         {{"demo-s.bas", 5 + pk, iboundWithHole(27, 27, pi, pj)}}, {}, inactive, nullptr, false},
        {"the sample with a balance tolerance of 0", kParticles, "modpath-3.2/data", "path-s3.rsp", {},
         [] {
             mpGeneralOptions->checkBalance = 1;
             mpGeneralOptions->balanceTolerance = 0.0;
         },
         " Warning:  Volumetric tolerance should be greater than zero in general options dialog.", nullptr, true},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string folder = copy(c.data, "case" + std::to_string(++n) + (c.model == kParticles ? "/data" : ""));
        applyEdits(folder, c.edits);
        const std::vector<std::string> lines = checked(c.model, folder, c.stem, c.after, c.refusal != nullptr);
        if (c.refusal) {
            ASSERT_FALSE(stops_.empty());
            EXPECT_EQ(stops_.front(), c.refusal);
            continue;
        }
        if (!c.present.empty()) {
            EXPECT_NE(std::find(lines.begin(), lines.end(), c.present), lines.end()) << joined(lines);
        }
        if (c.absent) {
            for (const std::string& l : lines) EXPECT_NE(l.rfind(c.absent, 0), 0u) << l;
        }
        if (c.errorFree) {
            EXPECT_EQ(errors(lines), std::vector<std::string>{}) << joined(lines);
        }
    }
}

}  // namespace
}  // namespace published_breaks_test
