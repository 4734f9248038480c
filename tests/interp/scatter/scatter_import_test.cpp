// Tabular scatter point files with several data sets or one transient one.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "app/shell.h"
#include "data/datasets/dataset.h"
#include "data/interp/scatter/scatter.h"
#include "ui/interp/scatter/scatter_import.h"
#include "support/scratch.h"
#include "foundation/messages.h"
#include "data/common/module_codes.h"

namespace scatter_import_test {
namespace {

// The presenter lambda captures nothing, so the messages go to a static list that SetUp empties.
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
    // The importers put their sets into the program-wide lists, so both lists are emptied here or
    // the next test would count leftovers. The presenter is put back last, so a message raised by
    // the deletion still lands in told().
    void TearDown() override {
        scDeleteAllScatteredDataSets(&sc2DScatterSets);
        scDeleteAllScatteredDataSets(&sc3DScatterSets);
        gnSetMessagePresenter(previous_);
    }
    std::string write(const std::string& text) {
        // The name is fixed because the expected messages contain it. A second call in the same
        // test replaces the text of the first.
        const std::string path = (dir_.path() / "wells.txt").string();
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before an importer opens the path. Binary mode keeps the line ends as written.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    static std::vector<std::string> dataSetNames(const ScatterSet* set) {
        std::vector<std::string> out;
        // Gives the names in chain order, which is not the order of the columns in the file.
        for (const DataSet* d = set->vertices.scalarDataSets.first; d; d = d->next) out.push_back(d->name);
        return out;
    }
    static std::vector<float> valuesOf(const DataSet* d, int n, std::vector<std::uint8_t>* flags) {
        std::vector<float> values;
        std::vector<std::uint8_t> f;
        // Reads the step that is active at the moment. To look at another step, a test first moves
        // d->activeTimeStep.
        EXPECT_TRUE(fnGetScalarDataFromBinaryFile(d->fileName.c_str(), d->activeTimeStep->fileOffset, n, n, values, f));
        if (flags) *flags = f;
        return values;
    }
    zuvtest::ScratchDir dir_;
    GnMessagePresenter previous_ = nullptr;
};

TEST_F(TabularImport, ColumnsBecomeDataSetsInReverseOrderWithTheFirstActive) {
    // The points labelled 8 and 9 both lie at (1, 0). The later one is dropped, which leaves three
    // points and the Head values 10, 20 and 40.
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
    // The chain has the last column at its head, while the active data set is the first column,
    // Conc.
    EXPECT_EQ(dataSetNames(set), (std::vector<std::string>{"Head", "Conc"}));
    EXPECT_EQ(set->vertices.scalarDataSets.active->name, "Conc");
    ASSERT_EQ(told().size(), 1u);
    EXPECT_EQ(told()[0], "There were 1 duplicate data points found in the file.  Duplicate data points were removed.");
    ASSERT_EQ(set->vertices.count, 3);
    // Later points keep their own values and ids.
    EXPECT_EQ(valuesOf(set->vertices.scalarDataSets.first, 3, nullptr), (std::vector<float>{10, 20, 40}));
    // The last point of the file heads the vertex chain. Its labelId 10 comes from the ID column,
    // while its id is 3, its place among the points that were kept.
    EXPECT_EQ(set->vertices.first->labelId, 10);
    EXPECT_EQ(set->vertices.first->id, 3);
}

TEST_F(TabularImport, NonDetectValuesMakeTheirPointsInactive) {
    // The header has no id column, so the points are labelled 1 to 3 by their order, and the head
    // of the chain has label 3.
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
    // The match with the NONDETECT number is exact and not a threshold: -999 gets flag 0, while
    // -999.5, though lower, stays active and becomes the minimum of the step.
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
        // Has to be an ASSERT, since told()[0] below would read past the end of an empty list.
        ASSERT_FALSE(told().empty());
        EXPECT_EQ(told()[0], c.message);
        const ScatterSetList& list = c.module == MODULE_2DSCAT ? sc2DScatterSets : sc3DScatterSets;
        // Nothing is deleted between the cases. The set made by the last case stays until
        // TearDown, so another 3D case put after it would find that set in the count.
        EXPECT_EQ(list.count, c.made ? 1 : 0);
        if (c.made) {
            EXPECT_EQ(list.first->vertices.scalarDataSets.count, 0);
        }
    }
}

// A transient table: one data set whose steps are the times line; the
// first data line decides whether the lines carry ids.
TEST_F(TabularImport, TransientTablesGiveOneDataSetWithAStepPerTime) {
    struct Case {
        const char* text;
        int module;
        std::vector<int> labels;  // vertex chain order
        std::vector<float> lastStep;
    };
    // Each case has three times. A 2D line therefore has 5 numbers without an id and 6 with one.
    // Without ids the labels are the points' order, 1 and 2. The labels are listed from the head
    // of the chain, so the last point of the file comes first, while the values in lastStep go by
    // point id.
    const Case cases[] = {
        // 3D, 3 + T numbers on the first data line: no ids.
        {"Conc extra words\n0 10 20.5\n0 0 0 1 2 3\n1 0 0 4 5 6\n", MODULE_3DSCAT, {2, 1}, {3, 6}},
        // 3D, 4 + T numbers: every line starts with an id.
        {"Conc\n0 10 20.5\n7 0 0 0 1 2 3\n9 1 0 0 4 5 6\n", MODULE_3DSCAT, {9, 7}, {3, 6}},
        // 2D with ids, commas, a duplicate third point dropped without a word.
        {"Conc\n0,10,20.5\n7,0,0,1,2,3\n8,1,0,4,5,6\n9,1,0,7,8,9\n", MODULE_2DSCAT, {8, 7}, {3, 6}},
        // 2D without ids, times line ending in a word.
        {"Conc\n0 10 20.5 days\n0 0 1 2 3\n1 0 4 5 6\n", MODULE_2DSCAT, {2, 1}, {3, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        told().clear();
        ASSERT_TRUE(scImportTabularTransientData(write(c.text).c_str(), c.module));
        // The streamed told()[0] is evaluated only when the check fails, and then the list has an
        // entry, so an empty list is not indexed.
        EXPECT_TRUE(told().empty()) << told()[0];
        ScatterSetList& list = c.module == MODULE_2DSCAT ? sc2DScatterSets : sc3DScatterSets;
        ASSERT_EQ(list.count, 1);
        const ScatterSet* set = list.first;
        std::vector<int> labels;
        for (const TinVertex* v = set->vertices.first; v; v = v->next) labels.push_back(v->labelId);
        EXPECT_EQ(labels, c.labels);
        ASSERT_EQ(dataSetNames(set), std::vector<std::string>{"Conc"});
        DataSet* d = set->vertices.scalarDataSets.first;
        EXPECT_EQ(set->vertices.scalarDataSets.active, d);
        std::vector<double> times;
        for (const DataSetTimeStep* t = d->timeSteps; t; t = t->next) times.push_back(t->time);
        EXPECT_EQ(times, (std::vector<double>{0, 10, 20.5}));
        // The first step is active after an import, so the next call reads the values at time 0.
        EXPECT_EQ(d->activeTimeStep, d->timeSteps);
        EXPECT_EQ(valuesOf(d, 2, nullptr), (std::vector<float>{1, 4}));
        // Moves to the third step, time 20.5, because valuesOf follows the active step.
        d->activeTimeStep = d->timeSteps->next->next;
        EXPECT_EQ(valuesOf(d, 2, nullptr), c.lastStep);
        // The range of the data set spans all its steps, here 1 to 6. In the case with the
        // duplicate point its values 7, 8 and 9 must not raise the maximum.
        EXPECT_DOUBLE_EQ(d->min, 1);
        EXPECT_DOUBLE_EQ(d->max, 6);
        // Each case expects to find exactly one set, so this one goes before the next import.
        scDeleteAllScatteredDataSets(&list);
    }
}

TEST_F(TabularImport, TransientNonDetectValuesAreInactiveInTheirStep) {
    // Two times and four numbers on the first data line mean 2D points without ids. Both steps
    // hold a number near the non-detect one, but only the exact -999 is flagged.
    ASSERT_TRUE(scImportTabularTransientData(write("nondetect -999\n"
                                                   "Head\n"
                                                   "1 2\n"
                                                   "0 0 -999 5\n"
                                                   "1 0 3 -999.5\n")
                                                 .c_str(),
                                             MODULE_2DSCAT));
    DataSet* d = sc2DScatterSets.first->vertices.scalarDataSets.first;
    ASSERT_NE(d, nullptr);
    std::vector<std::uint8_t> flags;
    // The value -999 is still written to the file; its flag alone marks it as inactive.
    EXPECT_EQ(valuesOf(d, 2, &flags), (std::vector<float>{-999, 3}));
    EXPECT_EQ(flags, (std::vector<std::uint8_t>{0, 1}));
    // With -999 left out, the minimum of the first step is the 3 of the second point.
    EXPECT_DOUBLE_EQ(d->timeSteps->min, 3);
    d->activeTimeStep = d->timeSteps->next;
    EXPECT_EQ(valuesOf(d, 2, &flags), (std::vector<float>{5, -999.5}));
    EXPECT_EQ(flags, (std::vector<std::uint8_t>{1, 1}));
    // The number -999.5 of the second step is an ordinary value and so sets the minimum of the
    // whole data set.
    EXPECT_DOUBLE_EQ(d->min, -999.5);
}

TEST_F(TabularImport, BadTransientFilesAreReportedAndMakeNoSet) {
    const char* const lineThree =
        "The number of values on line 3 of wells.txt does not correspond with the header of the same file.";
    struct Case {
        const char* text;
        const char* message;
    };
    // The "NONDET -1" line is not taken as the name of the data set: if it were, Conc would be the
    // times line and the complaint would be about missing timesteps. A word at the start of the
    // times line leaves no times at all, whereas one at the end is harmless. The id 99999999999
    // does not fit a 32-bit integer and is reported as a wrong count of values.
    const Case cases[] = {
        {"", "Unexpected end of file in wells.txt."},
        {"Conc\n", "Unexpected end of file in wells.txt."},
        {"NONDET -1\nConc\n", "Unexpected end of file in wells.txt."},
        {"Conc\ndays 1 2\n0 0 1 2\n", "wells.txt contains no timesteps for the given data set."},
        {"Conc\n1 2\n", "No data found in wells.txt."},
        // The first data line is line 2: a line short of a value is read
        // with an id column and runs out.
        {"Conc\n1 2\n0 0 1\n",
         "The number of values on line 2 of wells.txt does not correspond with the header of the same file."},
        {"Conc\n1 2\n0 0 1 2\n0 1 x 2\n", lineThree},
        {"Conc\n1 2\n5 0 0 1 2\n99999999999 0 1 1 2\n", lineThree},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        told().clear();
        EXPECT_FALSE(scImportTabularTransientData(write(c.text).c_str(), MODULE_2DSCAT));
        // Comparing the whole list also demands that there is exactly one message.
        EXPECT_EQ(told(), std::vector<std::string>{c.message});
        EXPECT_EQ(sc2DScatterSets.count, 0);
    }
    told().clear();
    // The path is absolute, but the message gives the bare file name followed by the system's
    // reason.
    EXPECT_FALSE(scImportTabularTransientData((dir_.path() / "missing.txt").string().c_str(), MODULE_2DSCAT));
    EXPECT_EQ(told(), std::vector<std::string>{"Cannot open file missing.txt (No such file or directory)"});
}

// A coordinate that is not finite or a number cut short is refused with
// the file, the line and the field, and no set is made.
TEST_F(TabularImport, UnusableCoordinatesAndValuesAreRefusedByField) {
    struct Case {
        const char* text;
        int module;
        bool transient;
        const char* message;
    };
    // Words such as nan and inf count as numbers when a line is split up, so the error names the
    // field and not a wrong count. In "0 nan 1 2" with two times there are still four fields,
    // hence no id, and nan is y. A value is numbered among the data columns, so "1.5e" in the
    // fourth column is value 2. The text "1e400" lies above the largest double, about 1.8e308.
    const Case cases[] = {
        {"x y c\n0 0 1\nnan 0 1\n", MODULE_2DSCAT, false, "wells.txt, line 3: x is \"nan\", not a finite number."},
        {"id x y c\n1 0 inf 1\n", MODULE_2DSCAT, false, "wells.txt, line 2: y is \"inf\", not a finite number."},
        {"x y z c\n0 0 -inf 1\n", MODULE_3DSCAT, false, "wells.txt, line 2: z is \"-inf\", not a finite number."},
        {"x y z c\n0 0 1e400 1\n", MODULE_3DSCAT, false, "wells.txt, line 2: z is \"1e400\", beyond the range of a number."},
        {"x y c d\n0 0 1 1.5e\n", MODULE_2DSCAT, false, "wells.txt, line 2: value 2 is \"1.5e\", not a complete number."},
        {"Conc\n1 2\n0 nan 1 2\n", MODULE_2DSCAT, true, "wells.txt, line 2: y is \"nan\", not a finite number."},
        {"Conc\n1 2.5e+\n0 0 1 2\n", MODULE_2DSCAT, true, "wells.txt, line 2: time 2 is \"2.5e+\", not a complete number."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        told().clear();
        const std::string path = write(c.text);
        EXPECT_FALSE(c.transient ? scImportTabularTransientData(path.c_str(), c.module)
                                 : scImportTabularScatteredData(path.c_str(), c.module));
        EXPECT_EQ(told(), std::vector<std::string>{c.message});
        // The sum covers both lists, so a set made in the wrong one would be noticed too.
        EXPECT_EQ(sc2DScatterSets.count + sc3DScatterSets.count, 0);
    }
}

}  // namespace
}  // namespace scatter_import_test
