// A river arc of the map with many-digit stages, bottoms and conductance,
// carried into the flow model and saved as Save Simulation saves it: every
// number of every package file stands apart, so a program that reads the
// files word by word (as the particle tracker reads the river file) takes
// each one, and takes the values the flow model holds.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/kept.h"
#include "support/message_log.h"
#include "support/scratch.h"
#include "tomodel_fixture.h"
#include "work/models/modflow/files/point_bc_files.h"
#include "work/models/modflow/files/super_file.h"

namespace saved_words_test {
namespace {

namespace fs = std::filesystem;

class SavedWords : public tomodeltest::ToModelTest {
protected:
    void SetUp() override {
        ToModelTest::SetUp();
        std::memcpy(saveFolder_, mfSaveDirectory, sizeof saveFolder_);
    }
    void TearDown() override {
        mfFreeBCF(&mfBCF);
        mfFreeOutput();
        mfFreePCG2();
        std::memcpy(mfSaveDirectory, saveFolder_, sizeof saveFolder_);
        ToModelTest::TearDown();
    }
    zuvtest::Kept<std::string> superFile_{modflowSuperFileName};
    char saveFolder_[sizeof mfSaveDirectory] = {};
};

std::vector<std::string> linesOf(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

std::vector<std::string> wordsOf(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// A word as a list-directed FORTRAN read takes a number: the whole word, a
// D exponent read as E.
bool number(std::string word, double* value) {
    for (char& c : word)
        if (c == 'd' || c == 'D') c = 'E';
    char* end = nullptr;
    *value = std::strtod(word.c_str(), &end);
    return end != word.c_str() && *end == '\0';
}

// Every word of the file is one number, a format in parentheses or a word
// of letters (a logical, a keyword); `skip` leading lines are titles.
void expectSeparateNumbers(const std::string& path, std::size_t skip) {
    const std::vector<std::string> lines = linesOf(path);
    for (std::size_t n = skip; n < lines.size(); ++n)
        for (const std::string& w : wordsOf(lines[n])) {
            double v = 0;
            const bool letters = w.find_first_of("0123456789") == std::string::npos;
            EXPECT_TRUE(number(w, &v) || w.front() == '(' || letters)
                << fs::path(path).filename().string() << " line " << n + 1 << ": \"" << w << "\" in \"" << lines[n]
                << "\"";
        }
}

// A record's layer, row and column, and its stage, conductance and bottom
// as the words stand.
struct Record {
    int k, i, j;
    std::string stage, cond, rbot;
};

// The river file read word by word: MXRIVR and IRIVCB, then for each
// period ITMP and ITMP records of layer, row, column, stage, conductance
// and bottom (an IFACE after them in the particle tracker's form).
std::vector<std::vector<Record>> riverByWords(const std::string& path, int periods, bool face) {
    const std::vector<std::string> lines = linesOf(path);
    std::vector<std::vector<Record>> out;
    std::size_t at = 1;
    for (int p = 0; p < periods && at < lines.size(); ++p) {
        const std::vector<std::string> head = wordsOf(lines[at++]);
        double itmp = 0;
        if (head.empty() || !number(head[0], &itmp)) break;
        std::vector<Record> records;
        for (int r = 0; r < static_cast<int>(itmp) && at < lines.size(); ++r) {
            const std::vector<std::string> w = wordsOf(lines[at++]);
            double v[7] = {};
            const std::size_t count = face ? 7 : 6;
            EXPECT_EQ(w.size(), count) << lines[at - 1];
            for (std::size_t n = 0; n < count && n < w.size(); ++n)
                EXPECT_TRUE(number(w[n], &v[n])) << "\"" << w[n] << "\" in \"" << lines[at - 1] << "\"";
            if (w.size() < 6) continue;
            records.push_back({static_cast<int>(v[0]), static_cast<int>(v[1]), static_cast<int>(v[2]), w[3], w[4], w[5]});
        }
        out.push_back(records);
    }
    return out;
}

// The unit of a number word's last digit.
double lastDigit(const std::string& word) {
    const std::size_t point = word.find('.'), e = word.find_first_of("eEdD");
    const std::size_t digitsEnd = e == std::string::npos ? word.size() : e;
    const int decimals = point == std::string::npos ? 0 : static_cast<int>(digitsEnd - point - 1);
    const int exponent = e == std::string::npos ? 0 : std::atoi(word.c_str() + e + 1);
    return std::pow(10.0, exponent - decimals);
}

// The value read is the value held rounded to the digits written, and
// nearer to it than half the step of single precision there: the fields
// hold more than the programs keep.
void expectHeld(const std::string& word, double held, const char* what) {
    double read = 0;
    ASSERT_TRUE(number(word, &read)) << word;
    EXPECT_LE(std::fabs(read - held), 0.5 * lastDigit(word) * (1 + 1e-9)) << what << " " << word << " " << held;
    const double singleStep = std::ldexp(1.0, std::ilogb(held) - 23);
    EXPECT_LT(std::fabs(read - held), 0.5 * singleStep) << what << " " << word << " " << held;
}

TEST_F(SavedWords, ARiverArcOfManyDigitsSavesFilesReadWordByWord) {
    makeModel({10.0, 20.0});
    FeaturePoint* a = node(0.3, 4.7);
    FeaturePoint* b = node(9.6, 5.35);
    FeatureArc* river = arc(a, b, {{3.3, 6.1}, {7.1, 4.2}});
    ASSERT_TRUE(feCreateArcAtts(&river->atts, apRiver));
    river->atts.beginLayer = river->atts.endLayer = 1;
    river->atts.river->conductance = 9.664432198765;
    const double stages[] = {95.012493712345, 94.664432178901}, bottoms[] = {90.123456789012, 89.987654321098};
    FeaturePoint* ends[] = {a, b};
    for (int e = 0; e < 2; ++e) {
        ASSERT_TRUE(feCreateFpointAtts(&ends[e]->nodeData->atts, apRiver));
        ends[e]->nodeData->atts.river->stage = stages[e];
        ends[e]->nodeData->atts.river->elevation = bottoms[e];
    }
    ASSERT_TRUE(convert());
    ASSERT_TRUE(mfRiver && mfStressPeriods->rivers);

    // The rest of a simulation Save writes: flow values, output control and
    // a solver, under names of their own.
    ASSERT_EQ(mfInitializeBCF(), 1);
    ASSERT_EQ(mfInitializeOutput(), 1);
    ASSERT_EQ(mfInitializePCG2(), 1);
    mfBasic->iunit[mfIunitSlots.bcf3] = 11;
    mfBasic->iunit[mfIunitSlots.out1] = 22;
    mfBasic->iunit[mfIunitSlots.pcg2] = 19;
    mfBasic->basFile = "site.bas";
    mfBCF->bcfFile = "site.bcf";
    mfOutput->ocFile = "site.oc";
    mfPCG2->pcgFile = "site.pcg";
    mfRiver->rivFile = "site.riv";
    zuvtest::ScratchDir dir;
    const std::string folder = dir.path().string() + "/";
    ASSERT_TRUE(mfiSetModflowDirectory(folder));
    {
        zuvtest::MessageLog log;
        ASSERT_TRUE(mfiWriteSimulation("site.mfs")) << (log.empty() ? "" : log.texts().front());
        ASSERT_TRUE(mfExportRiver((folder + "tracker.riv").c_str(), true));
    }
    int files = 0;
    for (const auto& e : fs::directory_iterator(dir.path())) {
        const std::string ext = e.path().extension().string();
        if (ext == ".mfs") continue;
        SCOPED_TRACE(e.path().filename().string());
        ++files;
        expectSeparateNumbers(e.path().string(), ext == ".bas" ? 2 : 0);
    }
    EXPECT_EQ(files, 6);

    // The river records as the particle tracker and the flow model take them.
    for (bool face : {false, true}) {
        SCOPED_TRACE(face ? "tracker.riv" : "site.riv");
        const std::vector<std::vector<Record>> read = riverByWords(folder + (face ? "tracker.riv" : "site.riv"), 2, face);
        ASSERT_EQ(read.size(), 2u);
        std::size_t p = 0;
        int manyDigits = 0;
        for (const StressPeriod* period = mfStressPeriods; period; period = period->next, ++p) {
            const std::vector<RiverCell*> held = list(period->rivers);
            ASSERT_EQ(read[p].size(), held.size());
            for (std::size_t r = 0; r < held.size(); ++r) {
                EXPECT_EQ(read[p][r].k, held[r]->cell->k);
                EXPECT_EQ(read[p][r].i, held[r]->cell->i);
                EXPECT_EQ(read[p][r].j, held[r]->cell->j);
                expectHeld(read[p][r].stage, held[r]->stage, "stage");
                expectHeld(read[p][r].cond, held[r]->cond, "conductance");
                expectHeld(read[p][r].rbot, held[r]->rbot, "bottom");
                char shortest[64];
                std::snprintf(shortest, sizeof shortest, "%.17g", held[r]->stage);
                manyDigits += std::string(shortest).size() > 10;
            }
        }
        EXPECT_GT(manyDigits, 0) << "stages of more digits than a field holds";
    }
}

}  // namespace
}  // namespace saved_words_test
