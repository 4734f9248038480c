// The super file: its card lookup and package paths, published simulations
// read, saved, read again and saved to the same bytes, the order rules,
// failing packages and the IUNIT completion, the grid cards and the
// materials, and the writer's budget cards and link-file card.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "work/models/modflow/files/super_file.h"
#include "work/files/file_open.h"
#include "data/files/file_type.h"
#include "data/models/mt3d/mt3d_data.h"
#include "toolkit/services/file_dialogs.h"
#include "name_file_entries.h"
#include "package_files_fixture.h"
#include "package_reader_support.h"
#include "super_file_globals.h"
#include "support/full_disk.h"
#include "support/test_source_dir.h"
#include "support/test_data.h"

namespace fs = std::filesystem;

namespace super_file_test {
namespace {

::testing::Environment* const scratch = ::testing::AddGlobalTestEnvironment(new GridScratchEnvironment);

// The published data in the test data folder: one folder per release.
std::string dataOf(const std::string& release) { return zuvtest::testData("modflow-data/" + release + "/"); }
const std::string kData = dataOf("mf88");

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> filesIn(const fs::path& dir) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

class SuperFile : public PackageFiles {
protected:
    // The published files of a simulation copied into a folder of the scratch.
    std::string copyExample(const std::string& folder, const std::vector<std::string>& names,
                            const std::string& from = kData) {
        const fs::path to = dir.path() / folder;
        fs::create_directories(to);
        for (const std::string& n : names) fs::copy_file(from + n, to / n, fs::copy_options::overwrite_existing);
        return to.string();
    }
    // The model saved into a new folder of the scratch; the folder.
    std::string saveTo(const std::string& folder, const std::string& superName = "model.mfs") {
        const fs::path to = dir.path() / folder;
        fs::create_directories(to);
        EXPECT_TRUE(mfiSetModflowDirectory(to.string()));
        EXPECT_TRUE(mfiWriteSimulation(superName));
        return to.string();
    }
    // Empties the simulation and the grid, as a fresh program has them.
    void fresh() {
        resetModel();
        mlDeleteMaterialList();
        mlMaterialList = mlInitializeMaterialList();
    }
    int stops() const {
        int n = 0;
        for (const auto& [k, t] : MessageLog::entries()) n += k == mkStop;
        return n;
    }
    std::string messages() const {
        std::string out;
        for (const auto& [k, t] : MessageLog::entries()) out += std::to_string(k) + ": " + t + "\n";
        return out;
    }
    // The same files with the same bytes (the lists of rivers, wells,
    // drains and general heads included: they keep the file's order).
    static void expectSameFiles(const std::string& a, const std::string& b) {
        const auto names = filesIn(a);
        EXPECT_EQ(names, filesIn(b));
        for (const std::string& n : names) EXPECT_EQ(readAll(a + "/" + n), readAll(b + "/" + n)) << n;
    }
    // Reads the super file of a saved folder into a fresh program and saves
    // it again into the next folder.
    std::string readAndSave(const std::string& from, const std::string& to, const std::string& name) {
        fresh();
        MessageLog::entries().clear();
        EXPECT_TRUE(mfReadModelWithFilename((from + "/" + name).c_str())) << messages();
        EXPECT_EQ(stops(), 0) << messages();
        return saveTo(to, name);
    }

    SuperFileGlobals globals_;
};

TEST(SuperFileCards, LookupTakesTheKeywordOffOnlyForKnownCapitalWords) {
    struct Case {
        std::string line;
        int card;
        std::string rest;
    } cases[] = {
        {"MODSUP", mscMODSUP, ""},
        {"  \t\r\nBAS1 5 \"a.bas\"", mscBAS1, " 5 \"a.bas\""},
        {"modsup", mscUnknown, "modsup"},
        {"MATX 1", mscUnknown, "MATX 1"},
        {"MAT", mscMAT, ""},
        {"HEAD  -30 \"x.hed\"\r", mscHEAD, "  -30 \"x.hed\"\r"},
        {"", mscUnknown, ""},
        {"   ", mscUnknown, "   "},
        {"MWDF\t2 1 0.5", mscMWDF, "\t2 1 0.5"},
    };
    for (Case c : cases) {
        std::string line = c.line;
        EXPECT_EQ(mfiLookupSuperCard(line), c.card) << c.line;
        EXPECT_EQ(line, c.rest) << c.line;
    }
}

TEST_F(SuperFile, PackageNamesResolveAgainstTheSuperFilesFolder) {
    fs::create_directories(dir.path() / "sim" / "sub");
    dir.write("sim/sub/x.bas", "");
    dir.write("sim/y.bas", "");
    dir.write("sim/Mixed.BAS", "");
    const std::string super = dir.file("sim/m.mfs");
    const std::string folder = dir.file("sim") + "/";
    struct Case {
        std::string name, path;
    } cases[] = {
        {"sub\\x.bas", folder + "sub/x.bas"},
        {"sub/x.bas", folder + "sub/x.bas"},
        {"/abs/x.bas", "/abs/x.bas"},
        {"\\abs\\x.bas", "/abs/x.bas"},
        {"C:\\d\\y.bas", folder + "y.bas"},
        {"c:y.bas", folder + "y.bas"},
        {"mixed.bas", folder + "Mixed.BAS"},
        {"missing.bas", folder + "missing.bas"},
    };
    for (const Case& c : cases) EXPECT_EQ(mfiResolvePackagePath(super, c.name), c.path) << c.name;
    // A super file named without a folder reads its packages from the
    // current folder, where it lies itself.
    EXPECT_EQ(mfiResolvePackagePath("m.mfs", "y.bas"), "y.bas");
}

struct Example {
    std::string name;     // the problem and the release
    std::string folder;   // where its files lie
    std::vector<std::string> files;
    std::string cards;
    std::vector<std::pair<std::string, std::string>> packages;  // the package kind and the file of each card
};

// Named in test output by the simulation (not by its bytes).
void PrintTo(const Example& e, std::ostream* out) { *out << e.name; }

// Every problem of both releases, its super file made from the name file
// of the later release: each package this program reads on its card with
// the name file's unit; packages it does not read (subsidence, reservoirs,
// time-variant heads, aquifer leakage) stay named in the basic file only.
std::vector<Example> publishedExamples() {
    const std::pair<const char*, const char*> cards[] = {
        {"BAS", "BAS1"}, {"BCF", "BCF3"}, {"OC", "OUT1"}, {"WEL", "WEL1"}, {"DRN", "DRN1"}, {"RIV", "RIV1"},
        {"GHB", "GHB1"}, {"RCH", "RCH1"}, {"EVT", "EVT1"}, {"SIP", "SIP1"}, {"SOR", "SOR1"}, {"PCG", "PCG2"},
        {"STR", "STR1"}, {"HFB", "HFB1"}, {"CHD", "CHD1"}};
    std::vector<Example> out;
    const std::string names = dataOf("mf96");
    if (!fs::exists(names)) return out;
    std::vector<std::string> problems;
    for (const auto& e : fs::directory_iterator(names))
        if (e.path().extension() == ".nam") problems.push_back(e.path().stem().string());
    std::sort(problems.begin(), problems.end());
    for (const std::string& problem : problems)
        for (const char* release : {"mf88", "mf96"}) {
            const std::string folder = dataOf(release);
            if (!fs::exists(folder + problem + ".bas")) continue;
            Example e{problem + "_" + release, folder, {}, "", {}};
            for (const NameFileEntry& n : nameFileEntries(names + problem + ".nam"))
                for (const auto& [k, card] : cards)
                    if (n.kind == k && fs::exists(folder + n.file)) {
                        e.files.push_back(n.file);
                        e.cards += std::string(card) + " " + std::to_string(n.unit) + " " + n.file + "\n";
                        e.packages.push_back({n.kind, n.file});
                    }
            out.push_back(e);
        }
    return out;
}

class PublishedSuperFiles : public SuperFile, public ::testing::WithParamInterface<Example> {
protected:
    // The model's counts: layers, rows, columns, periods and all steps.
    static std::vector<int> counts() {
        int ni = 0, nj = 0, nk = 0;
        gdGet3DGridDimensions(&ni, &nj, &nk);
        int steps = 0;
        for (StressPeriod* p = mfStressPeriods; p; p = p->next) steps += p->nstp;
        return {nk, ni, nj, mfCountSP(), steps};
    }
};

#if defined(ZUV_PACKAGE_READER) && defined(ZUV_LIST_READER)
namespace {

// The flow model's reading of a list file: per period the lines that act
// (a period reusing takes the previous one's; a line without conductance
// or rate does nothing), sorted.
std::vector<std::vector<std::vector<double>>> actingLists(const std::string& kind, const std::string& file, int nper,
                                                          const std::string& out) {
    const std::string command = std::string("\"") + ZUV_LIST_READER + "\" " + kind + " " + std::to_string(nper) +
                                " 0 < \"" + file + "\" > \"" + out + "\"";
    std::vector<std::vector<std::vector<double>>> periods;
    if (std::system(command.c_str()) != 0) return periods;
    std::istringstream in(readAll(out));
    std::string word;
    std::vector<std::vector<double>> current;
    int itmp = 0;
    auto close = [&] {
        std::sort(current.begin(), current.end());
        periods.push_back(current);
    };
    bool open = false;
    while (in >> word) {
        if (word == "MAX") {
            std::string rest;
            std::getline(in, rest);
        } else if (word == "PERIOD") {
            if (open) close();
            int p = 0;
            in >> p >> itmp;
            if (itmp >= 0 || periods.empty()) current.clear();
            else current = periods.back();
            open = true;
        } else {
            std::vector<double> line = {std::stod(word)};
            for (int n = 0; n < 6; ++n) {
                double v = 0;
                in >> v;
                line.push_back(v);
            }
            const double acting = kind == "WEL" ? line[3] : line[4];
            if (acting != 0.0) current.push_back(line);
        }
    }
    if (open) close();
    return periods;
}

void expectSameLists(const std::vector<std::vector<std::vector<double>>>& ours,
                     const std::vector<std::vector<std::vector<double>>>& theirs, const std::string& file) {
    ASSERT_EQ(ours.size(), theirs.size()) << readAll(file);
    for (std::size_t p = 0; p < ours.size(); ++p) {
        ASSERT_EQ(ours[p].size(), theirs[p].size()) << file << " period " << p + 1;
        for (std::size_t n = 0; n < ours[p].size(); ++n)
            for (std::size_t f = 0; f < ours[p][n].size(); ++f)
                ASSERT_NEAR(ours[p][n][f], theirs[p][n][f], 1e-6 * std::max(1.0, std::abs(theirs[p][n][f])))
                    << file << " period " << p + 1 << " line " << n + 1;
    }
}

// The first line of a BCF file names HDRY and the wetting values in the
// later form.
int bcfForm(const std::string& path) {
    std::ifstream in(path);
    std::string first;
    std::getline(in, first);
    std::istringstream words(first.substr(0, std::min<std::size_t>(first.size(), 70)));
    int n = 0;
    for (std::string w; words >> w;) ++n;
    return n > 2 ? 2 : 1;
}

}  // namespace
#endif

// Every published problem: read, saved with a new prefix, read again and
// saved: the second save repeats the first byte for byte; and the flow
// model's own reading (the FORTRAN readers) of each saved package gives
// the numbers it gives of the original, to the originals' printed digits.
TEST_P(PublishedSuperFiles, ReadSaveReadSaveGivesTheSameBytes) {
    ZUV_REQUIRE_TEST_DATA("modflow-data/mf88/twri.bas");
    const Example& e = GetParam();
    const std::string from = copyExample("in", e.files, e.folder);
    std::ofstream(from + "/run.mfs", std::ios::binary) << "MODSUP\n" << e.cards;
    // Read from another working folder than the files'.
    ASSERT_TRUE(mfReadModelWithFilename((from + "/run.mfs").c_str())) << messages();
    EXPECT_EQ(stops(), 0) << messages();
    ASSERT_NE(mfBasic, nullptr);
    ASSERT_NE(mfBCF, nullptr);
    EXPECT_EQ(modflowSuperFileName, from + "/run.mfs");
    const std::vector<int> read = counts();
    // Without the transport model's link file, which a save offers to add:
    // the basic files compared name no link unit.
    saveHff = 0;
    const std::string first = saveTo("one");
    const std::string written = readAll(first + "/model.mfs");
    EXPECT_EQ(written.rfind("MODSUP\nIJK ", 0), 0u) << written;
    const std::string second = readAndSave(first, "two", "model.mfs");
    EXPECT_EQ(counts(), read) << "periods and steps as read";
    expectSameFiles(first, second);
    expectSameFiles(first, readAndSave(second, "three", "model.mfs"));
#if defined(ZUV_PACKAGE_READER) && defined(ZUV_LIST_READER)
    const int nlay = read[0], nrow = read[1], ncol = read[2], nper = read[3], steps = read[4];
    for (const auto& [kind, file] : e.packages) {
        SCOPED_TRACE(file);
        const std::string original = from + "/" + file, saved = first + "/" + file;
        ASSERT_TRUE(fs::exists(saved)) << "the save names its packages as they were named";
        if (kind == "WEL" || kind == "DRN" || kind == "RIV" || kind == "GHB") {
            expectSameLists(actingLists(kind, saved, nper, dir.file("ours.txt")),
                            actingLists(kind, original, nper, dir.file("theirs.txt")), saved);
            continue;
        }
        std::string ours, theirs;
        if (kind == "BAS" || kind == "SIP" || kind == "PCG" || kind == "SOR") {
            ours = theirs = kind;
        } else if (kind == "OC") {
            ours = theirs = "OC " + std::to_string(nlay) + " " + std::to_string(steps);
        } else if (kind == "BCF") {
            const std::string shape = " " + std::to_string(nlay) + " " + std::to_string(nrow) + " " + std::to_string(ncol);
            ours = "BCF " + std::to_string(bcfForm(saved)) + shape;
            theirs = "BCF " + std::to_string(bcfForm(original)) + shape;
        } else if (kind == "RCH" || kind == "EVT") {
            ours = theirs = kind + " " + std::to_string(nrow) + " " + std::to_string(ncol) + " " + std::to_string(nper);
        } else {
            continue;  // the stream file has its own tests
        }
        std::vector<double> a = fortranRead(ours, saved, dir.file("ours.txt"));
        std::vector<double> b = fortranRead(theirs, original, dir.file("theirs.txt"));
        ASSERT_FALSE(b.empty()) << "the FORTRAN reader read the original";
        if (kind == "RCH" || kind == "EVT") {
            // A period's flags tell only whether an array follows (>= 0) or
            // the previous one is used again (< 0).
            const std::size_t flags = kind == "EVT" ? 4 : 2, cells = static_cast<std::size_t>(nrow) * ncol;
            for (std::vector<double>* v : {&a, &b}) {
                if (v->size() < 2) continue;
                const bool zones = (*v)[0] == 2;
                for (std::size_t at = 2, p = 0; p < static_cast<std::size_t>(nper) && at + flags <= v->size(); ++p) {
                    std::vector<bool> follows;
                    for (std::size_t f = 0; f < flags; ++f) {
                        follows.push_back((*v)[at + f] >= 0);
                        // The zone flag means nothing without zones.
                        (*v)[at + f] = (*v)[at + f] >= 0 || (f + 1 == flags && !zones) ? 0 : -1;
                    }
                    at += flags;
                    for (std::size_t f = 0; f + 1 < flags; ++f) at += follows[f] ? cells : 0;
                    at += zones && follows[flags - 1] ? cells : 0;
                }
            }
        }
        if (kind == "OC") {
            // INCODE tells only its sign: the flags used again (< 0), one
            // line for every layer (0) or a line per layer (> 0).
            for (std::vector<double>* v : {&a, &b})
                for (std::size_t at = 4; at + 4 <= v->size();) {
                    double& incode = (*v)[at];
                    incode = incode < 0 ? -1 : incode > 0 ? 1 : 0;
                    at += 4 + (incode == 0 ? 4 : incode > 0 ? 4 * static_cast<std::size_t>(nlay) : 0);
                }
        }
        if (kind == "BCF" && bcfForm(saved) != bcfForm(original)) {
            // The later form adds HDRY and four wetting values after ISS and
            // IBCFCB; what follows must agree.
            ASSERT_GE(a.size(), 5u);
            a.erase(a.begin() + 2, a.begin() + 7);
        }
        expectNear(a, b, saved);
    }
#endif
}

INSTANTIATE_TEST_SUITE_P(Published, PublishedSuperFiles, ::testing::ValuesIn(publishedExamples()),
                         [](const ::testing::TestParamInfo<Example>& info) { return info.param.name; });
// Without the data there are no examples: the test below says so.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(PublishedSuperFiles);

TEST(PublishedSuperFilesData, EveryReleaseIsThere) {
    ZUV_REQUIRE_TEST_DATA("modflow-data/mf88/twri.bas");
    ZUV_REQUIRE_TEST_DATA("modflow-data/mf96/twri.nam");
    EXPECT_FALSE(publishedExamples().empty());
}

TEST_F(SuperFile, RefusesWhatIsNotASuperFile) {
    struct Case {
        std::string text, message;
    } cases[] = {
        {"modsup\nBAS1 5 a.bas\n", "This file is not a MODFLOW super file."},
        {"", "This file is not a MODFLOW super file."},
        {"BAS1 5 a.bas\nMODSUP\n", "This file is not a MODFLOW super file."},
    };
    for (const Case& c : cases) {
        MessageLog::entries().clear();
        EXPECT_FALSE(mfReadModelWithFilename(dir.write("x.mfs", c.text).c_str()));
        ASSERT_FALSE(MessageLog::entries().empty());
        EXPECT_EQ(MessageLog::entries().back(), std::make_pair(int(mkStop), c.message));
    }
    MessageLog::entries().clear();
    EXPECT_FALSE(mfReadModelWithFilename(dir.file("none.mfs").c_str()));
    EXPECT_EQ(MessageLog::entries().back().second, "File does not exist");
    // Leading blanks before the keyword are fine; the file then has no basic
    // package and the read still succeeds.
    MessageLog::entries().clear();
    EXPECT_TRUE(mfReadModelWithFilename(dir.write("y.mfs", "   MODSUP\n\nNONSENSE 1 2\nCCF -40 x\n").c_str()));
    EXPECT_TRUE(MessageLog::entries().empty()) << messages();
}

TEST_F(SuperFile, OrderRulesFailuresAndTheIunitCompletion) {
    ZUV_REQUIRE_TEST_DATA("modflow-data/mf88/twri.bas");
    const std::string from = copyExample("in", {"twri.bas", "twri.bcf", "twri.wel", "twri.drn", "twri.sip"});
    std::ofstream(from + "/bad.rch", std::ios::binary) << "         1        40\n";
    std::ofstream(from + "/run.mfs", std::ios::binary)
        << "MODSUP\n"
           "RIV1 14 twri.riv\n"   // before the basic file: made with defaults, refused
           "SIP1 19 twri.sip\n"   // before the basic file
           "BAS1 5 twri.bas\n"
           "DRN1 13 twri.drn\n"   // before BCF
           "BCF3 11 twri.bcf\n"
           "BCF1 11 twri.bcf\n"   // a second BCF
           "RIV1 14 twri.riv\n"   // a second river
           "WEL1 12 twri.wel\n"
           "RCH1 77 bad.rch\n";   // fails: slot back to 18, record freed
    ASSERT_TRUE(mfReadModelWithFilename((from + "/run.mfs").c_str()));
    const std::vector<std::pair<int, std::string>> expected = {
        {mkWarning, "Warning: RIV1 package must follow BASIC and BCF package in the super file, (RIV1 not read)"},
        {mkWarning, "Warning: SIP1 package must follow BASIC package in the super file, (SIP1 not read)"},
        {mkWarning, "Warning: DRN1 package must follow BASIC and BCF package in the super file, (DRN1 not read)"},
        {mkWarning, "Warning: Multiple BCF packages encountered in super file. (Ignored)"},
        {mkWarning, "Warning: Multiple RIV1 packages encountered in super file. (Ignored)"},
    };
    // The basic reader's own note on its short IUNIT line is not ours.
    std::vector<std::pair<int, std::string>> all;
    for (const auto& e : MessageLog::entries())
        if (e.second.find("Old format detected") == std::string::npos) all.push_back(e);
    ASSERT_GE(all.size(), expected.size() + 3) << messages();
    for (std::size_t n = 0; n < expected.size(); ++n) EXPECT_EQ(all[n], expected[n]) << messages();
    // The recharge reader's own line message, then the super file's Stop,
    // then the completion gives the package back its defaults.
    const std::size_t r = expected.size();
    EXPECT_EQ(all[r].first, mkStop);
    EXPECT_EQ(all[r + 1], std::make_pair(int(mkStop), std::string("Error reading the specified RCH1 package file .")));
    EXPECT_EQ(all.back(),
              std::make_pair(int(mkWarning),
                             std::string("Warning: recharge package indicated in BASIC IUNIT array but no recharge "
                                         "filename defined in super file. (Default recharge parameters used)")));
    EXPECT_EQ(mfBasic->iunit[mfIunitSlots.rch1], 18);
    ASSERT_NE(mfRecharge, nullptr);
    EXPECT_EQ(mfRecharge->isDefault, 1);
    ASSERT_NE(mfRiver, nullptr);  // kept with its defaults
    EXPECT_EQ(mfRiver->isDefault, 1);
    ASSERT_NE(mfDrain, nullptr);
    EXPECT_EQ(mfDrain->isDefault, 1);
    ASSERT_NE(mfWell, nullptr);
    EXPECT_EQ(mfWell->isDefault, 0);
    EXPECT_EQ(mfBCF->isDefault, 0);
    EXPECT_EQ(mfBasic->isDefault, 0);
}

TEST_F(SuperFile, AFailingBasicFileEndsTheRead) {
    dir.write("bad.bas", "title\n");
    const std::string super = dir.write("run.mfs", "MODSUP\nBAS1 5 bad.bas\nBCF3 11 x.bcf\n");
    EXPECT_FALSE(mfReadModelWithFilename(super.c_str()));
    ASSERT_FALSE(MessageLog::entries().empty());
    EXPECT_EQ(MessageLog::entries().back(),
              std::make_pair(int(mkStop), std::string("Error reading the specified basic package file.")));
    // The super file path in the record stays whole.
    EXPECT_EQ(modflowSuperFileName, super);
}

TEST_F(SuperFile, OutputControlBeforeBcfIsReadOnceBcfArrives) {
    ZUV_REQUIRE_TEST_DATA("modflow-data/mf88/twri.bas");
    const std::string from = copyExample("in", {"bcf2ss.bas", "bcf2ss.bcf", "bcf2ss.oc", "bcf2ss.pcg", "bcf2ss.wel",
                                                "bcf2ss.riv", "bcf2ss.rch"});
    std::ofstream(from + "/run.mfs", std::ios::binary)
        << "MODSUP\nBAS1 5 bcf2ss.bas\nOUT1 33 bcf2ss.oc\nHEAD -31 heads.hed\nLIST 26 run.lst\n"
           "BCF3 11 bcf2ss.bcf\n";
    ASSERT_TRUE(mfReadModelWithFilename((from + "/run.mfs").c_str()));
    ASSERT_NE(mfOutput, nullptr);
    EXPECT_EQ(mfOutput->isDefault, 0);
    EXPECT_EQ(mfBasic->iunit[mfIunitSlots.out1], 33);
    EXPECT_EQ(mfOutput->headFile, "heads.hed");
    EXPECT_EQ(mfOutput->ihedun, 31);
    EXPECT_EQ(mfBasic->listFile, "run.lst");
    // The IUNIT line names wells, rivers, recharge and PCG2, none of them on a card.
    int completions = 0;
    for (const auto& [k, t] : MessageLog::entries()) completions += t.find("indicated in BASIC IUNIT") != std::string::npos;
    EXPECT_EQ(completions, 4) << messages();
    EXPECT_NE(mfWell, nullptr);
    EXPECT_NE(mfPCG2, nullptr);
}

TEST_F(SuperFile, GridCardsAndMaterials) {
    makeModel(23, 2, 3, 1);
    mfDeleteModel();
    std::string text = "MODSUP\nORIG 1.5 -2 3\nROTZ 30\nLAYER 1 ignored\n";
    for (int n = 1; n <= 23; ++n) text += std::to_string(n) + (n % 10 == 0 || n == 23 ? "\n" : " ");
    text += "MPSC 1 1 0.25\nMWDF 1 0 -3\nMHC 99 1 7\nMAT\n 2\n 3\n";
    ASSERT_TRUE(mfReadModelWithFilename(dir.write("g.mfs", text).c_str()));
    EXPECT_DOUBLE_EQ(gd3DGrid.originX, 1.5);
    EXPECT_DOUBLE_EQ(gd3DGrid.originY, -2.0);
    EXPECT_DOUBLE_EQ(gd3DGrid.originZ, 3.0);
    EXPECT_DOUBLE_EQ(gd3DGrid.angle, 30.0);
    for (int n = 1; n <= 23; ++n) EXPECT_DOUBLE_EQ(gd3DGrid.coordZ[n] - gd3DGrid.coordZ[n - 1], n) << n;
    EXPECT_DOUBLE_EQ(gd3DGrid.lengthZ, gd3DGrid.coordZ[23]);
    const Material* one = mlFindMaterialById(mlMaterialList, 1);
    ASSERT_NE(one, nullptr);
    EXPECT_DOUBLE_EQ(one->properties.primaryStorage, 0.25);
    EXPECT_EQ(one->properties.modflowUse[0], 1);
    EXPECT_DOUBLE_EQ(one->properties.wetDryFlag, -3.0);
    EXPECT_EQ(one->properties.modflowUse[7], 0);
    EXPECT_EQ(mlFindMaterialById(mlMaterialList, 99), nullptr);  // the card makes no material
    // Two lines for 138 cells: the rest keep their materials.
    EXPECT_EQ(gd3DGrid.cells[0]->material->id, 2);
    EXPECT_EQ(gd3DGrid.cells[1]->material->id, 3);
    EXPECT_EQ(gd3DGrid.cells[2]->material->id, 1);
    EXPECT_EQ(MessageLog::entries().back(),
              std::make_pair(int(mkWarning), std::string("Premature end of file- all material ids not defined.")));
    // LAYER 0 gives every layer the one spacing; a short value line leaves
    // the grid lines it does not give where they were.
    MessageLog::entries().clear();
    ASSERT_TRUE(mfReadModelWithFilename(dir.write("h.mfs", "MODSUP\nLAYER 0 2.5\nDMAT 4\nLAYER 1\n7 8\n").c_str()));
    EXPECT_DOUBLE_EQ(gd3DGrid.coordZ[1] - gd3DGrid.coordZ[0], 7.0);
    EXPECT_DOUBLE_EQ(gd3DGrid.coordZ[2] - gd3DGrid.coordZ[1], 8.0);
    EXPECT_DOUBLE_EQ(gd3DGrid.coordZ[3], gd3DGrid.coordZ[0] + 7.5);
    for (int c = 0; c < 138; ++c) EXPECT_EQ(gd3DGrid.cells[c]->material->id, 4);
    EXPECT_TRUE(MessageLog::entries().empty()) << messages();
}

TEST_F(SuperFile, WholeModelRoundTripWithRotationRenumberingAndMaterials) {
    ZUV_REQUIRE_TEST_DATA("modflow-data/mf88/twri.bas");
    for (const bool renumbered : {false, true}) {
        SCOPED_TRACE(renumbered);
        fresh();
        const std::string from = copyExample("in", {"bcf2ss.bas", "bcf2ss.bcf", "bcf2ss.oc", "bcf2ss.pcg",
                                                    "bcf2ss.wel", "bcf2ss.riv", "bcf2ss.rch"});
        std::ofstream(from + "/run.mfs", std::ios::binary)
            << "MODSUP\n" << (renumbered ? "IJK -y +x -z\n" : "IJK +y +x -z\n")
            << "BAS1 5 bcf2ss.bas\nBCF3 11 bcf2ss.bcf\nWEL1 12 bcf2ss.wel\nRIV1 14 bcf2ss.riv\n"
               "RCH1 18 bcf2ss.rch\nPCG2 19 bcf2ss.pcg\nOUT1 20 bcf2ss.oc\n"
               "ORIG 100.25 -50 7\nROTZ 12.5\n";
        ASSERT_TRUE(mfReadModelWithFilename((from + "/run.mfs").c_str())) << messages();
        // Every other package in use too, with its defaults.
        const struct {
            std::int32_t MfIunitSlots::*slot;
            int unit;
            int (*create)();
        } more[] = {{&MfIunitSlots::drn1, 13, mfInitializeDrain},   {&MfIunitSlots::evt1, 15, mfInitializeET},
                    {&MfIunitSlots::ghb1, 17, mfInitializeGeneralHead}, {&MfIunitSlots::hfb1, 23, mfInitializeBarrier},
                    {&MfIunitSlots::str1, 24, mfInitializeStream},  {&MfIunitSlots::chd1, 25, mfInitializeSpecHead},
                    {&MfIunitSlots::sip1, 26, mfInitializeSIP},     {&MfIunitSlots::sor1, 27, mfInitializeSSOP}};
        for (const auto& m : more) {
            mfBasic->iunit[mfIunitSlots.*m.slot] = m.unit;
            ASSERT_EQ(m.create(), 1);
        }
        // Mixed materials, uneven layers and flow values in use.
        std::uint8_t created = 0;
        Material* two = mlGetMaterialById(2, &created);
        ASSERT_NE(two, nullptr);
        two->properties.hydraulicConductivity = 12.5;
        two->properties.modflowUse[2] = 1;
        for (int c = 0; c < 150; c += 7) gd3DGrid.cells[c]->material = two;
        const std::string first = saveTo("one", "whole.mfs");
        const std::string super = readAll(first + "/whole.mfs");
        EXPECT_NE(super.find("ORIG 1.002500000000000e+02 -5.000000000000000e+01 7.000000000000000e+00\n"),
                  std::string::npos)
            << super;
        EXPECT_NE(super.find("ROTZ 12.5\n"), std::string::npos);
        EXPECT_NE(super.find("\nMAT\n"), std::string::npos);
        EXPECT_NE(super.find("MHC 2 1 12.5\n"), std::string::npos);
        for (const char* card : {"BAS1", "BCF3", "OUT1", "HEAD", "CCF", "PCG2", "SOR1", "SIP1", "RIV1", "STR1",
                                 "WEL1", "DRN1", "GHB1", "CHD1", "HFB1", "RCH1", "EVT1", "MT3D", "LAYER"})
            EXPECT_NE(super.find(std::string("\n") + card + " "), std::string::npos) << card;
        const int codes[3] = {gd3DGrid.codeI, gd3DGrid.codeJ, gd3DGrid.codeK};
        fresh();
        MessageLog::entries().clear();
        ASSERT_TRUE(mfReadModelWithFilename((first + "/whole.mfs").c_str())) << messages();
        EXPECT_EQ(stops(), 0) << messages();
        EXPECT_EQ(gd3DGrid.codeI, codes[0]);
        EXPECT_EQ(gd3DGrid.codeJ, codes[1]);
        EXPECT_EQ(gd3DGrid.codeK, codes[2]);
        EXPECT_DOUBLE_EQ(gd3DGrid.angle, 12.5);
        EXPECT_EQ(gd3DGrid.cells[7]->material->id, 2);
        EXPECT_EQ(gd3DGrid.cells[8]->material->id, 1);
        EXPECT_EQ(mlFindMaterialById(mlMaterialList, 2)->properties.modflowUse[2], 1);
        const std::string second = saveTo("two", "whole.mfs");
        expectSameFiles(first, second);
        expectSameFiles(first, readAndSave(second, "three", "whole.mfs"));
        for (const char* d : {"in", "one", "two", "three"}) fs::remove_all(dir.path() / d);
    }
}

// A disk with room for the super file but not for a package it names: the
// save fails as a whole, says so, and leaves no super file naming files
// that are not there (once it said "Error writing file" and succeeded).
TEST_F(SuperFile, APackageThatFailsLeavesNoSuperFile) {
    ZUV_REQUIRE_TEST_DATA("modflow-data/mf88/twri.bas");
    const std::string from = copyExample("in", {"twri.bas", "twri.bcf", "twri.wel", "twri.drn", "twri.rch", "twri.sip"});
    std::ofstream(from + "/run.mfs", std::ios::binary)
        << "MODSUP\nBAS1 5 twri.bas\nBCF3 11 twri.bcf\nWEL1 12 twri.wel\nDRN1 13 twri.drn\nRCH1 18 twri.rch\n"
           "SIP1 19 twri.sip\n";
    ASSERT_TRUE(mfReadModelWithFilename((from + "/run.mfs").c_str())) << messages();
    const std::string whole = saveTo("whole");
    const auto superSize = fs::file_size(whole + "/model.mfs");
    ASSERT_GT(fs::file_size(whole + "/twri.bas"), superSize);
    const fs::path full = dir.path() / "full";
    fs::create_directories(full);
    ASSERT_TRUE(mfiSetModflowDirectory(full.string()));
    MessageLog::entries().clear();
    {
        const zuvtest::FullDisk disk(static_cast<long long>(superSize));
        EXPECT_FALSE(mfiWriteSimulation("model.mfs"));
    }
    EXPECT_EQ(stops(), 1) << messages();
    EXPECT_FALSE(fs::exists(full / "model.mfs"));
    EXPECT_FALSE(fs::exists(full / "twri.bas"));
}

// Head and drawdown units written as one signed number each (a single
// digit once went out as "HEAD  - 6"), and a unit that heads and
// drawdowns share (fhb's 41, tlkp1's 61) named once: it is one file.
TEST_F(SuperFile, HeadAndDrawdownUnitsAsTheProgramsReadThem) {
    const struct {
        int head, draw;
        const char* headCard;
        const char* drawCard;
    } cases[] = {
        {6, 7, "HEAD   -6 \"a.hed\"\n", "DRAW   -7 \"a.ddn\"\n"},
        {41, 41, "HEAD  -41 \"a.hed\"\n", "DRAW  -41 \"a.hed\"\n"},
        {30, 35, "HEAD  -30 \"a.hed\"\n", "DRAW  -35 \"a.ddn\"\n"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.headCard);
        fresh();
        makeModel(1, 2, 2, 1);
        mfBasic->iunit[mfIunitSlots.out1] = 22;
        mfBasic->istrt = 1;
        ASSERT_EQ(mfInitializeOutput(), 1);
        ASSERT_EQ(mfInitializeBCF(), 1);
        mfOutput->ihedun = c.head;
        mfOutput->iddnun = c.draw;
        mfOutput->headFile = "a.hed";
        mfOutput->drawdownFile = "a.ddn";
        saveHff = 0;
        const std::string folder = saveTo("units" + std::to_string(n++));
        const std::string super = readAll(folder + "/model.mfs");
        EXPECT_NE(super.find(c.headCard), std::string::npos) << super;
        EXPECT_NE(super.find(c.drawCard), std::string::npos) << super;
        fresh();
        ASSERT_TRUE(mfReadModelWithFilename((folder + "/model.mfs").c_str())) << messages();
        ASSERT_NE(mfOutput, nullptr);
        EXPECT_EQ(mfOutput->ihedun, c.head);
        EXPECT_EQ(mfOutput->iddnun, c.draw);
    }
}

TEST_F(SuperFile, BudgetCardsOncePerUnitAndTheLinkFileCard) {
    makeModel(1, 2, 2, 1);
    mfBasic->iunit[mfIunitSlots.out1] = 22;
    ASSERT_EQ(mfInitializeOutput(), 1);
    mfOutput->cbcPrefix = "run";
    mfOutput->cbcSuffix = "ccf";
    ASSERT_EQ(mfInitializeBCF(), 1);
    mfBCF->cbcUnit = 40;
    ASSERT_EQ(mfInitializeRiver(), 1);
    mfRiver->cbcUnit = 41;
    ASSERT_EQ(mfInitializeWell(), 1);
    mfWell->cbcUnit = 40;
    ASSERT_EQ(mfInitializeDrain(), 1);
    mfDrain->cbcOption = 1;
    mfDrain->cbcUnit = 42;
    saveHff = 1;
    hffUnit = 29;
    std::snprintf(hffFile, sizeof hffFile, "%s", "link.hff");
    std::string super = readAll(saveTo("a") + "/model.mfs");
    EXPECT_NE(super.find("CCF   -40 \"run40.ccf\"\nCCF   -41 \"run41.ccf\"\n"), std::string::npos) << super;
    EXPECT_EQ(super.find("CCF   -42"), std::string::npos);
    EXPECT_NE(super.find("MT3D  -29 \"link.hff\"\n"), std::string::npos) << super;
    EXPECT_EQ(mfBasic->iunit[kMfHffSlot], 29);
    EXPECT_NE(super.find("LAYER   0 "), std::string::npos);
    EXPECT_NE(super.find("DMAT 1\nMPSC 1 0 "), std::string::npos) << super;
    saveHff = 0;
    super = readAll(saveTo("b") + "/model.mfs");
    EXPECT_EQ(super.find("MT3D"), std::string::npos);
    EXPECT_EQ(mfBasic->iunit[kMfHffSlot], 0);
    // Reading a file without the card leaves the link file as it was; one
    // with it takes its unit and name.
    hffUnit = 55;
    ASSERT_TRUE(mfReadModelWithFilename(dir.write("n.mfs", "MODSUP\n").c_str()));
    EXPECT_EQ(hffUnit, 55);
    EXPECT_STREQ(hffFile, "link.hff");
    ASSERT_TRUE(mfReadModelWithFilename(dir.write("m.mfs", "MODSUP\nMT3D  -31 \"other.hff\"\n").c_str()));
    EXPECT_EQ(hffUnit, 31);
    EXPECT_STREQ(hffFile, "other.hff");
}

// A super file opened by its path (File Open, the command line) from
// another working folder, after a dialog visited yet another folder, finds
// its packages beside itself, whatever form their names take.
TEST_F(SuperFile, OpenedByPathFromAnotherFolderFindsItsPackages) {
    ZUV_REQUIRE_TEST_DATA("modflow-data/mf88/twri.bas");
    const std::string from = copyExample("sim", {"twri.bas", "twri.bcf", "twri.sip"});
    fs::create_directories(dir.path() / "sim" / "sub");
    fs::rename(from + "/twri.bcf", from + "/sub/twri.bcf");
    fs::create_directories(dir.path() / "elsewhere");
    std::ofstream(from + "/run.mfs", std::ios::binary)
        << "MODSUP\nBAS1 5 \"C:\\models\\twri.bas\"\nBCF3 11 \"sub\\twri.bcf\"\nSIP1 19 \"" << from
        << "/twri.sip\"\n";
    const fs::path cwd = fs::current_path();
    std::string start;
    ouGetStartDirectory(start);
    fs::current_path(dir.path() / "elsewhere");
    ouSetStartDirectory((dir.path() / "elsewhere").c_str());
    DaFile file(std::fopen((from + "/run.mfs").c_str(), "rb"));
    daOpenFileByPath(kFileTypeModflowSuper, file, (from + "/run.mfs").c_str());
    fs::current_path(cwd);
    ouSetStartDirectory(start.c_str());
    EXPECT_EQ(stops(), 0) << messages();
    ASSERT_NE(mfBasic, nullptr);
    EXPECT_EQ(mfBasic->isDefault, 0);
    ASSERT_NE(mfBCF, nullptr);
    EXPECT_EQ(mfBCF->isDefault, 0);
    ASSERT_NE(mfSIP, nullptr);
    EXPECT_EQ(mfSIP->isDefault, 0);
    EXPECT_EQ(modflowSuperFileName, from + "/run.mfs");
}

// A model without a solver is saved as it stands, but the program would
// run it without solving: the save says so (it once said nothing).
TEST_F(SuperFile, ASaveWithoutASolverSaysSo) {
    makeModel(1, 2, 2, 1);
    const char* const warning =
        "The simulation has no solver package (SIP, SSOR or PCG2): MODFLOW will not solve it.";
    MessageLog::entries().clear();
    saveTo("none");
    EXPECT_TRUE(log.contains(mkWarning, warning)) << messages();
    ASSERT_EQ(mfInitializeSIP(), 1);
    mfBasic->iunit[mfIunitSlots.sip1] = 19;
    MessageLog::entries().clear();
    saveTo("sip");
    EXPECT_FALSE(log.contains(mkWarning, warning)) << messages();
    EXPECT_TRUE(fs::exists(dir.path() / "sip" / "model.mfs"));
}

// Package names that came from another super file with folders in them are
// saved into the save folder all the same, by their last part, and the
// super file names them so.
TEST_F(SuperFile, NamesWithFoldersSaveIntoTheSaveFolder) {
    makeModel(1, 2, 2, 1);
    ASSERT_EQ(mfInitializeWell(), 1);
    mfBasic->iunit[mfIunitSlots.wel1] = 12;
    mfWell->welFile = "../outside/far.wel";
    mfBasic->basFile = "/tmp/elsewhere/far.bas";
    const std::string saved = saveTo("names");
    const std::string super = readAll(saved + "/model.mfs");
    EXPECT_NE(super.find("WEL1   12 \"far.wel\"\n"), std::string::npos) << super;
    EXPECT_NE(super.find("\"far.bas\"\n"), std::string::npos) << super;
    EXPECT_TRUE(fs::exists(saved + "/far.wel"));
    EXPECT_TRUE(fs::exists(saved + "/far.bas"));
    EXPECT_FALSE(fs::exists(dir.path() / "outside" / "far.wel"));
    EXPECT_FALSE(fs::exists("/tmp/elsewhere/far.bas"));
}
}  // namespace super_file_test
