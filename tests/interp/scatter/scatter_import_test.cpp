// Tabular scatter point files with several data sets.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "app/shell.h"
#include "datasets/dataset.h"
#include "interp/scatter/scatter.h"
#include "interp/scatter/scatter_import.h"
#include "support/scratch.h"
#include "toolkit/services/messages.h"

namespace {

std::vector<std::string>& told() {
    static std::vector<std::string> messages;
    return messages;
}

class TabularImport : public ::testing::Test {
protected:
    void SetUp() override {
        told().clear();
        previous_ = gnSetMessagePresenter([](int, const char* text) { told().push_back(text); });
    }
    void TearDown() override {
        scDeleteAllScatteredDataSets(&sc2DScatterSets);
        scDeleteAllScatteredDataSets(&sc3DScatterSets);
        gnSetMessagePresenter(previous_);
    }
    std::string write(const std::string& text) {
        const std::string path = (dir_.path() / "wells.txt").string();
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    static std::vector<std::string> dataSetNames(const ScatterSet* set) {
        std::vector<std::string> out;
        for (const DataSet* d = set->vertices.scalarDataSets.first; d; d = d->next) out.push_back(d->name);
        return out;
    }
    static std::vector<float> valuesOf(const DataSet* d, int n, std::vector<std::uint8_t>* flags) {
        std::vector<float> values;
        std::vector<std::uint8_t> f;
        EXPECT_TRUE(fnGetScalarDataFromBinaryFile(d->fileName.c_str(), d->activeTimeStep->fileOffset, n, n, values, f));
        if (flags) *flags = f;
        return values;
    }
    zuvtest::ScratchDir dir_;
    GnMessagePresenter previous_ = nullptr;
};

TEST_F(TabularImport, ColumnsBecomeDataSetsInReverseOrderWithTheFirstActive) {
    ASSERT_TRUE(scImportTabularScatteredData(write("ID X Y Conc Head\n"
                                                   "7 0 0 1.5 10\n"
                                                   "8 1 0 2.5 20\n"
                                                   "9 1 0 3.5 30\n"
                                                   "10 2 2 4.5 40\n")
                                                 .c_str(),
                                             MODULE_2DSCAT));
    const ScatterSet* set = sc2DScatterSets.first;
    ASSERT_NE(set, nullptr);
    EXPECT_STREQ(set->name, "wells.txt");
    EXPECT_EQ(dataSetNames(set), (std::vector<std::string>{"Head", "Conc"}));
    EXPECT_EQ(set->vertices.scalarDataSets.active->name, "Conc");
    ASSERT_EQ(told().size(), 1u);
    EXPECT_EQ(told()[0], "There were 1 duplicate data points found in the file.  Duplicate data points were removed.");
    ASSERT_EQ(set->vertices.count, 3);
    // Later points keep their own values and ids.
    EXPECT_EQ(valuesOf(set->vertices.scalarDataSets.first, 3, nullptr), (std::vector<float>{10, 20, 40}));
    EXPECT_EQ(set->vertices.first->labelId, 10);
    EXPECT_EQ(set->vertices.first->id, 3);
}

TEST_F(TabularImport, NonDetectValuesMakeTheirPointsInactive) {
    ASSERT_TRUE(scImportTabularScatteredData(write("NONDETECT -999\n"
                                                   "x y z c\n"
                                                   "0 0 0 -999\n"
                                                   "1 0 0 5\n"
                                                   "2 0 0 -999.5\n")
                                                 .c_str(),
                                             MODULE_3DSCAT));
    const ScatterSet* set = sc3DScatterSets.first;
    ASSERT_NE(set, nullptr);
    const DataSet* d = set->vertices.scalarDataSets.first;
    ASSERT_NE(d, nullptr);
    std::vector<std::uint8_t> flags;
    valuesOf(d, 3, &flags);
    EXPECT_EQ(flags, (std::vector<std::uint8_t>{0, 1, 1}));
    EXPECT_DOUBLE_EQ(d->activeTimeStep->min, -999.5);
    EXPECT_DOUBLE_EQ(d->activeTimeStep->max, 5);
    EXPECT_EQ(set->vertices.first->labelId, 3);
}

TEST_F(TabularImport, BadFilesAreReportedAndMakeNoSet) {
    struct Case {
        const char* text;
        int module;
        bool made;
        const char* message;
    };
    const Case cases[] = {
        {"", MODULE_2DSCAT, false, "No data found in wells.txt."},
        {"name x y\n1 2 3\n", MODULE_2DSCAT, false, "Header in wells.txt not consistent with file format."},
        {"x y c\n1 2\n", MODULE_2DSCAT, false,
         "The number of values on line 2 of wells.txt does not correspond with the header of the same file."},
        {"id x y c\n1 1 2 3\n2 x 2 3\n", MODULE_2DSCAT, false,
         "The number of values on line 3 of wells.txt does not correspond with the header of the same file."},
        {"X Y Z\n1 2 3\n4 5 6\n", MODULE_3DSCAT, true, "wells.txt contains no data sets for the given scatter point set."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        told().clear();
        EXPECT_EQ(scImportTabularScatteredData(write(c.text).c_str(), c.module), c.made);
        ASSERT_FALSE(told().empty());
        EXPECT_EQ(told()[0], c.message);
        const ScatterSetList& list = c.module == MODULE_2DSCAT ? sc2DScatterSets : sc3DScatterSets;
        EXPECT_EQ(list.count, c.made ? 1 : 0);
        if (c.made) {
            EXPECT_EQ(list.first->vertices.scalarDataSets.count, 0);
        }
    }
}

}  // namespace
