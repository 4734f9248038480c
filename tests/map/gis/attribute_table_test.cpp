// 2D scatter points and their data sets exchanged as point generate files
// and attribute tables.
#include <array>
#include <fstream>
#include <sstream>

#include "../../datasets/scratch.h"
#include "../../files/grid_import_fixture.h"
#include "data/datasets/dataset.h"
#include "data/interp/scatter/scatter.h"
#include "data/map/gis/gis_export.h"
#include "data/map/gis/gis_files.h"
#include "support/dialog_driver.h"
#include "support/headless.h"
#include "data/tin/tin.h"

namespace {

using gridimport::told;

constexpr int kTextPrompt = 49;

class AttributeTables : public gridimport::GridImportTest {
protected:
    std::string file(const char* name) { return (files_.path() / name).string(); }
    ScatterSet* addSet(const std::vector<std::array<double, 3>>& points) {
        ScatterSet* set = scNewScatteredDataSet(&sc2DScatterSets);
        for (const auto& p : points) {
            TinVertex* v = nullptr;
            vrNewVertex(&set->vertices, &v);
            v->x = p[0], v->y = p[1];
            v->labelId = static_cast<int>(p[2]);
        }
        return set;
    }
    // The values of a data set's first step, by vertex id.
    std::vector<float> values(const DataSet* d, int n) {
        std::vector<float> v;
        std::vector<std::uint8_t> flags;
        EXPECT_TRUE(fnGetScalarDataFromBinaryFile(d->fileName.c_str(), d->timeSteps->fileOffset, n, n, v, flags));
        return v;
    }
    static std::function<bool()> answerName(const char* name) {
        return zuvtest::whenShown(kTextPrompt, [name] {
            if (name) {
                zuvtest::typeInto(kTextPrompt, 3, name);
                zuvtest::clickItem(kTextPrompt, 1);
            } else {
                zuvtest::clickItem(kTextPrompt, 2);
            }
        });
    }
    void TearDown() override {
        scDeleteAllScatteredDataSets(&sc2DScatterSets);
        GridImportTest::TearDown();
    }
};

TEST_F(AttributeTables, ExportWritesOneColumnPerStepNamedWithoutTheActiveMark) {
    ScatterSet* set = addSet({{{0, 0, 11}}, {{1, 0, 12}}});
    DataSet* d = makeDataSet(&set->vertices.scalarDataSets, "head (active step 2)",
                             {{0, {1, 2}, {}}, {1, {3, 4}, {}}, {2, {5, 6.5f}, {}}});
    ASSERT_NE(d, nullptr);
    set->vertices.scalarDataSets.active = d;
    ASSERT_TRUE(giExportDatasets(file("t.txt").c_str(), 1));
    EXPECT_EQ(zuvtest::readWholeFile(file("t.txt")),
              "\"id\" \"head_0\" \"head_1\" \"head_2\"\n"
              "11, 1.000000, 3.000000, 5.000000\n"
              "12, 2.000000, 4.000000, 6.500000\n");
    // One step: the name alone.
    DataSet* one = makeDataSet(&set->vertices.scalarDataSets, "k", {{0, {7, 8}, {}}});
    set->vertices.scalarDataSets.active = one;
    ASSERT_TRUE(giExportDatasets(file("one.txt").c_str(), 0));
    EXPECT_EQ(zuvtest::readWholeFile(file("one.txt")), "\"id\" \"k\"\n11, 7.000000\n12, 8.000000\n");
    EXPECT_TRUE(told.empty());
}

TEST_F(AttributeTables, ExportRefusesWithoutSetOrActiveDataSet) {
    EXPECT_FALSE(giExportDatasets(file("t.txt").c_str(), 0));
    addSet({{{0, 0, 1}}});
    EXPECT_FALSE(giExportDatasets(file("t.txt").c_str(), 0));
    ASSERT_EQ(told.size(), 2u);
    EXPECT_EQ(told[0].second, "There are no 2d scatter datasets to export!");
    EXPECT_EQ(told[1].first, mkWarning);
    EXPECT_FALSE(std::filesystem::exists(file("t.txt")));
}

TEST_F(AttributeTables, ImportLandsEachValueOnThePointWithItsId) {
    struct Case {
        const char* name;
        std::string text;
        bool ok;
        const char* message;
    };
    const Case cases[] = {
        {"rows in another order", "\"ID\", \"a\", \"b\"\n30, 3, 0.5\n10, 1, 0.25\n20, 2\nEND\n99 9 9\n", true, ""},
        {"a row too few", "id a\n10 1\n20 2\n", false, "t.txt not compatible with the current scatterdata."},
        {"not a table", "5 a\n", false, "t.txt is not an attribute filetype."},
        {"no columns", "id\n10\n", false, "No datasets found in t.txt."},
        {"empty", "", false, "No data found in t.txt."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scDeleteAllScatteredDataSets(&sc2DScatterSets);
        told.clear();
        ScatterSet* set = addSet({{{0, 0, 10}}, {{1, 0, 20}}, {{2, 0, 30}}});
        EXPECT_EQ(giImportAttributes(put("t.txt", c.text).c_str()), c.ok);
        if (!c.ok) {
            ASSERT_EQ(told.size(), 1u);
            EXPECT_EQ(told[0].second, c.message);
            EXPECT_EQ(set->vertices.scalarDataSets.count, 0);
            continue;
        }
        ASSERT_EQ(set->vertices.scalarDataSets.count, 2);
        const DataSet* a = set->vertices.scalarDataSets.first;
        EXPECT_EQ(a->name, "a");
        EXPECT_EQ(values(a, 3), (std::vector<float>{1, 2, 3}));
        // A missing number reads 0.
        EXPECT_EQ(values(a->next, 3), (std::vector<float>{0.25f, 0, 0.5f}));
    }
}

TEST_F(AttributeTables, PointTablesAndGenerateFilesMakeNewSets) {
    zuvtest::runInToolkit([&] {
        {
            zuvtest::IdleScript script({answerName("wells")});
            ASSERT_TRUE(giImportAttributesAndPoints(put("w.csv", "ID,X,Y,\"conc\"\n4, 1.5, 2, 0.5\n7, 3, 4, 1\n").c_str()));
            EXPECT_TRUE(script.finished());
        }
        ScatterSet* set = sc2DScatterSets.first;
        ASSERT_NE(set, nullptr);
        EXPECT_STREQ(set->name, "wells");
        ASSERT_EQ(set->vertices.count, 2);
        ASSERT_NE(set->vertices.scalarDataSets.first, nullptr);
        EXPECT_EQ(set->vertices.scalarDataSets.first->name, "conc");
        EXPECT_EQ(values(set->vertices.scalarDataSets.first, 2), (std::vector<float>{0.5f, 1}));

        // Points written and read back keep their order and ids; a blank
        // line is dropped, 'D' exponents read.
        {
            zuvtest::IdleScript script({answerName("again")});
            ASSERT_TRUE(giImportPoints(put("p.gen", "3 1.0D+02 2.0D+02\n\n8 5 6 7\nEND\n9 9 9\n").c_str()));
            EXPECT_TRUE(script.finished());
        }
        ScatterSet* again = sc2DScatterSets.first;
        ASSERT_EQ(again->vertices.count, 2);
        vrReverseVertexList(&again->vertices);
        EXPECT_EQ(again->vertices.first->labelId, 3);
        EXPECT_EQ(again->vertices.first->x, 100);
        EXPECT_EQ(again->vertices.first->next->labelId, 8);
        vrReverseVertexList(&again->vertices);

        // Cancelling the name leaves no set behind.
        const int before = sc2DScatterSets.count;
        {
            zuvtest::IdleScript script({answerName(nullptr)});
            EXPECT_FALSE(giImportPoints(put("c.gen", "1 0 0\n").c_str()));
            EXPECT_TRUE(script.finished());
        }
        EXPECT_EQ(sc2DScatterSets.count, before);

        // A name given is taken: no prompt shows (it would be cancelled).
        for (const bool table : {false, true}) {
            zuvtest::IdleScript script({answerName(nullptr)});
            const std::string path = table ? put("n.csv", "ID,X,Y,head\n1,0,0,5\n2,1,1,6\n")
                                           : put("n.gen", "1 0 0\n2 1 1\n");
            ASSERT_TRUE(table ? giImportAttributesAndPointsAs(path.c_str(), "named")
                              : giImportPointsAs(path.c_str(), "named"));
            EXPECT_FALSE(script.finished());
            EXPECT_STREQ(sc2DScatterSets.first->name, "named");
            EXPECT_EQ(sc2DScatterSets.first->vertices.count, 2);
        }
        EXPECT_TRUE(told.empty());
    });
}

TEST_F(AttributeTables, PointTableHeadersAreChecked) {
    struct Case {
        std::string text;
        const char* message;
    };
    for (const Case& c : {Case{"x y z\n", "Header in t.txt not consistent with file format."},
                          Case{"id x\n", "t.txt is not a point filetype."}}) {
        told.clear();
        EXPECT_FALSE(giImportAttributesAndPoints(put("t.txt", c.text).c_str()));
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(told[0].second, c.message);
    }
    EXPECT_EQ(sc2DScatterSets.count, 0);
}

}  // namespace
