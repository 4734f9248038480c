// The chemical reaction package files: the MT3D form with and without
// sorption and reaction and its per-layer-array form; the RT3D form with
// its species tables, tolerances and parameters constant or varying from
// cell to cell; refusals leaving a default package; the benchmark inputs.
#include <cstdlib>
#include <string>
#include <vector>

#include "work/models/mt3d/files/rct_files.h"
#include "data/models/mt3d/species.h"
#include "package_files_fixture.h"

using pkgtest::PackageFileTest;

namespace rct_files_test {
namespace {

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> out;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        out.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return out;
}

bool importTaking(const char* path) { return mtImportRT3DChemical(path, true); }

std::vector<std::string> parameterNames() {
    std::vector<std::string> names;
    for (const ReactionParameter* p = mtParameters->head; p; p = p->next) names.push_back(p->name);
    return names;
}

}  // namespace

TEST_F(PackageFileTest, Mt3dReactionFilesHoldTheArraysTheirSwitchesAsk) {
    model(2);
    ASSERT_TRUE(mtInitializeChemical());
    ChemicalReactionPackage& c = *mtChemical;
    c.rhob = {1.6, 1.7};
    c.sp1 = {0.25, 0.25};
    c.sp2 = {1e-4, 2e-4};
    c.rc1 = {2e-3, 3e-3};
    c.rc2 = {4e-3, 4e-3};
    const struct {
        BYTE sorption;
        int type;
        BYTE reaction;
        std::size_t lines;
        const char* first;
    } cases[] = {
        // ISOTHM, IREACT, then IRCTOP and IGETSC as read (0 here).
        {0, 0, 0, 1, "         0         0         0         0"},
        {1, 1, 1, 9, "         2         1         0         0"},
        {1, 2, 0, 6, "         3         0         0         0"},
        {0, 0, 1, 4, "         0         1         0         0"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.first);
        c.sorption = k.sorption;
        c.sorptionType = k.type;
        c.reaction = k.reaction;
        const std::string first = path("first.rct");
        ASSERT_TRUE(mtExportChemical(first.c_str()));
        const std::string text = zuvtest::readWholeFile(first);
        const std::vector<std::string> lines = splitLines(text);
        ASSERT_EQ(lines.size(), k.lines);
        EXPECT_EQ(lines[0], k.first);
        EXPECT_EQ(again(first, mtExportChemical, mtImportChemical), text);
        EXPECT_EQ(mtChemical->sorption, k.sorption);
        EXPECT_EQ(mtChemical->sorptionType, k.sorption ? k.type : -1);
    }
    EXPECT_EQ(mtChemical->rc1, (std::vector<double>{2e-3, 3e-3}));
    EXPECT_EQ(mtChemical->sp2, (std::vector<double>{1e-4, 2e-4}));
}

TEST_F(PackageFileTest, Mt3dLayerArraysAreReadOnlyWhenEachIsOneValue) {
    model(2);
    const std::string layered = put("layered.rct",
                                    "         1         0         2         0  |ISOTHM,IREACT,IRCTOP\r\n"
                                    "         0       1.7\r\n         0       1.8\r\n"
                                    "         0      .176\r\n         0      .177\r\n"
                                    "       100       2.0            (3F10.0)         0\r\n"
                                    "       1.0       1.0       1.0\r\n       1.0       1.0       1.0\r\n"
                                    "         0    .15e-3\r\n");
    EXPECT_TRUE(logged([&] { EXPECT_TRUE(mtImportChemical(layered.c_str())); }).empty());
    EXPECT_EQ(mtChemical->rhob, (std::vector<double>{1.7, 1.8}));
    EXPECT_EQ(mtChemical->sp1, (std::vector<double>{0.176, 0.177}));
    EXPECT_EQ(mtChemical->sp2, (std::vector<double>{2.0, 0.15e-3}));
    EXPECT_EQ(mtChemical->sorptionType, 0);
    const struct {
        const char* text;
        const char* message;
    } refused[] = {
        {"         1         0         2\n         0       1.7\n"
         "       100       1.0            (3F10.0)         0\n       1.0       1.0       1.0\n       1.0       2.0       1.0\n",
         "Error reading bad.rct at line 5. Failed reading rhob: values that vary within a layer are not read."},
        {"         7         0\n", "Error reading bad.rct at line 1. Failed reading isothm."},
        {"         0         x\n", "Error reading bad.rct at line 1. Failed reading ireact."},
        {"", "Error reading bad.rct. Premature end of file. Cannot read line containing isothm, ireact."},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.message);
        const std::string file = put("bad.rct", r.text);
        EXPECT_EQ(logged([&] { EXPECT_FALSE(mtImportChemical(file.c_str())); }), std::vector<std::string>{r.message});
        ASSERT_TRUE(mtChemical);
        EXPECT_EQ(mtChemical->rhob, (std::vector<double>{0.0, 0.0})) << "a default package";
    }
}

TEST_F(PackageFileTest, Rt3dFilesKeepDensitySpeciesTablesAndTolerances) {
    model(2, 2, 1);
    mtTrnop.reaction = 1;
    mtRT3DReactionType = 3;
    mtAddDefaultParameters(3);
    ASSERT_TRUE(mtrtInitializeChemical());
    RT3DReactionPackage& r = *mtrtChemical;
    r.bulkDensity = {1.6e6, 1.7e6};
    int s = 0;
    for (Species* sp = mtSpecies->head; sp; sp = sp->next, ++s) {
        sp->atol = 1e-10 * (s + 1);
        sp->rtol = 1e-6 * (s + 1);
    }
    const std::string first = path("first.rct");
    for (BYTE sorption : {0, 1}) {
        SCOPED_TRACE(static_cast<int>(sorption));
        r.sorption = sorption;
        r.sorptionType = 1;
        r.sorption1 = {{0.1, 0.2}, {0.3, 0.4}};
        r.sorption2 = {{0.5, 0.6}, {0.7, 0.8}};
        ASSERT_TRUE(mtExportRT3DChemical(first.c_str()));
        const std::string text = zuvtest::readWholeFile(first);
        const std::vector<std::string> lines = splitLines(text);
        // Header, density, 2 + 2 sorption arrays, a tolerance line per
        // species of the list, immobile ones too, and the 21 constants.
        ASSERT_EQ(lines.size(), sorption ? 14u + 21u : 6u + 21u);
        EXPECT_EQ(lines[0], sorption ? "         2         3        21         0         1"
                                     : "         0         3        21         0         1");
        EXPECT_EQ(lines[lines.size() - 22], "3.000000000000000e-10 3.000000000000000e-06");
        r.sorption1.clear();
        r.bulkDensity = {0, 0};
        for (Species* sp = mtSpecies->head; sp; sp = sp->next) sp->atol = 0;
        EXPECT_EQ(again(first, mtExportRT3DChemical, importTaking), text);
        EXPECT_EQ(mtrtChemical->bulkDensity, (std::vector<double>{1.6e6, 1.7e6}));
        EXPECT_DOUBLE_EQ(mtSpecies->head->next->atol, 2e-10);
        if (sorption) {
            EXPECT_EQ(mtrtChemical->sorption1, (std::vector<std::vector<double>>{{0.1, 0.2}, {0.3, 0.4}}));
            EXPECT_EQ(mtrtChemical->sorptionType, 1);
        }
    }
}

TEST_F(PackageFileTest, Rt3dParametersConstantOrVaryingRoundTrip) {
    model(2);
    mtTrnop.reaction = 1;
    const struct {
        int type;
        BYTE allVariable;
        const char* counts;  // NCRXNDATA, NVRXNDATA
        std::size_t size;    // parameters after the read
    } cases[] = {
        {0, 0, "         0         0", 0},
        {1, 0, "         1         0", 1},
        {6, 0, "         7         0", 7},
        {6, 1, "         0         7", 7},
        {10, 0, "         2         1", 3},
    };
    const std::string first = path("first.rct");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type * 10 + c.allVariable);
        mtRenewParameterList();
        mtRT3DReactionType = c.type;
        mtAllParametersVariable = c.allVariable;
        if (c.type == 10) {
            for (int n = 0; n < 3; ++n) {
                ReactionParameter* p = mtNewParameter(mtParameters);
                p->name = "new parameter " + std::to_string(n);
                p->spatiallyVariable = n == 0;
                p->constantValue = 0.5 * n;
            }
        } else {
            mtAddDefaultParameters(c.type);
            // A built-in reaction writes its parameters all one way, the
            // marks notwithstanding: the counts follow what is written.
            if (mtParameters->head) mtParameters->head->spatiallyVariable = 1;
        }
        for (int k = 1; k <= 2; ++k)
            for (int i = 1; i <= 2; ++i)
                for (int j = 1; j <= 3; ++j) {
                    TransportCellData* t = cellValues(i, j, k);
                    std::free(t->reactionParameterValues);
                    t->reactionParameterValues =
                        static_cast<double*>(std::calloc(mtParameters->count + 1u, sizeof(double)));
                    for (int p = 0; p < mtParameters->count; ++p) t->reactionParameterValues[p] = k * 100 + i * 10 + j + p;
                }
        ASSERT_TRUE(mtExportRT3DChemical(first.c_str()));
        const std::string text = zuvtest::readWholeFile(first);
        EXPECT_EQ(text.substr(20, 20), c.counts);
        mtAllParametersVariable = 0;
        EXPECT_EQ(again(first, mtExportRT3DChemical, importTaking), text);
        ASSERT_EQ(static_cast<std::size_t>(mtParameters->count), c.size);
        // No constants in the file: every parameter varies.
        EXPECT_EQ(mtAllParametersVariable, c.type == 0 || c.allVariable);
        if (c.type == 6 && !c.allVariable) {
            EXPECT_DOUBLE_EQ(mtParameters->head->next->constantValue, 0.001);
        }
        if (c.type == 10 || c.allVariable) {
            EXPECT_DOUBLE_EQ(cellValues(2, 3, 2)->reactionParameterValues[0], 223.0);
        }
        if (c.type == 10) {
            EXPECT_EQ(parameterNames(), (std::vector<std::string>{"new parameter 0", "new parameter 1", "new parameter 2"}));
            EXPECT_DOUBLE_EQ(mtParameters->head->next->next->constantValue, 1.0);
        }
    }
}

TEST_F(PackageFileTest, Rt3dCountsDecideTheParameterList) {
    model(1);
    // A user-defined reaction: generic names, the variable ones first.
    const std::string density = "         0     1.6e6\n";
    const std::string user = put("user.rct", "         0        10         2         1         1\n" + density +
                                                 "1.0e-10 1.0e-6\n1.0e-10 1.0e-6\n" + "2.5\n3.5\n" + mtiRealConstantLine(7.0));
    mtNewSpecies(mtSpecies);
    mtCountMobileSpecies();
    mtSpecies->head->next->mobile = 0;
    mtCountMobileSpecies();
    const std::vector<std::string> read = logged([&] { EXPECT_TRUE(mtImportRT3DChemical(user.c_str(), true)); });
    EXPECT_TRUE(read.empty()) << read.front();
    EXPECT_EQ(mtRT3DReactionType, 10);
    EXPECT_EQ(parameterNames(), (std::vector<std::string>{"new parameter 0", "new parameter 1", "new parameter 2"}));
    ASSERT_EQ(mtParameters->count, 3);
    EXPECT_TRUE(mtParameters->head->spatiallyVariable);
    EXPECT_FALSE(mtParameters->head->next->spatiallyVariable);
    EXPECT_DOUBLE_EQ(mtParameters->head->next->next->constantValue, 3.5);
    EXPECT_DOUBLE_EQ(cellValues(2, 3, 1)->reactionParameterValues[0], 7.0);
    EXPECT_EQ(mtAllParametersVariable, 0);
    EXPECT_DOUBLE_EQ(mtSpecies->head->next->rtol, 1e-6) << "the immobile species' tolerances too";

    // A built-in reaction with no constants: its own parameters, all varying.
    std::string text = "         0         1         0         1         0\n" + density + mtiRealConstantLine(3.08);
    const std::string builtIn = put("builtin.rct", text);
    EXPECT_TRUE(logged([&] { EXPECT_TRUE(mtImportRT3DChemical(builtIn.c_str(), true)); }).empty());
    EXPECT_EQ(parameterNames(), std::vector<std::string>{"F1"});
    EXPECT_TRUE(mtParameters->head->spatiallyVariable);
    EXPECT_EQ(mtAllParametersVariable, 1);
    EXPECT_DOUBLE_EQ(cellValues(1, 1, 1)->reactionParameterValues[0], 3.08);

    // From the dialog the file must be of the current reaction.
    mtRT3DReactionType = 2;
    mtrtChemical->bulkDensity = {9.0};
    EXPECT_EQ(logged([&] { EXPECT_FALSE(mtImportRT3DChemical(builtIn.c_str(), false)); }),
              std::vector<std::string>{"Error reading builtin.rct at line 1. This file reaction type does not match "
                                       "the reaction currently defined in RT3D packages dialog."});
    ASSERT_TRUE(mtrtChemical);
    EXPECT_EQ(mtrtChemical->bulkDensity, std::vector<double>{1.6e6}) << "a default package";
    EXPECT_EQ(mtRT3DReactionType, 2);

    const struct {
        const char* text;
        const char* message;
    } refused[] = {
        {"         0         1        -1         0         0\n", "Error reading bad.rct at line 1. Failed reading number of reaction parameters."},
        {"         0         1         0        -2         0\n", "Error reading bad.rct at line 1. Failed reading reaction parameters."},
        {"        -1         1         0         0         0\n", "Error reading bad.rct at line 1. Failed reading isothm."},
        {"         0         3         0         0         1\n         0     1.6e6\n1.0e-10\n",
         "Error reading bad.rct. Premature end of file. Cannot read line containing isolver."},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.message);
        const std::string file = put("bad.rct", r.text);
        EXPECT_EQ(logged([&] { EXPECT_FALSE(mtImportRT3DChemical(file.c_str(), true)); }),
                  std::vector<std::string>{r.message});
        ASSERT_TRUE(mtrtChemical);
        EXPECT_EQ(mtrtChemical->isDefault, 1);
    }
}

TEST_F(PackageFileTest, TheBenchmarkReactionInputs) {
    ZUV_REQUIRE_TEST_DATA("mt3d-data/P10/p10.btn");
    const struct {
        const char* basic;
        const char* file;
        std::vector<double> rhob, sp1, sp2, rc1;
    } cases[] = {
        {"P01/case1c/p1.btn", "P01/case1c/p1.rct", {0.25}, {4.0}, {0.0}, {0.0}},
        {"P01/case1d/p1.btn", "P01/case1d/p1.rct", {0.25}, {4.0}, {0.0}, {2e-3}},
        {"P10/p10.btn", "P10/p10.rct", {1.7, 1.7, 1.7, 1.7}, {0.176, 0.176, 0.176, 0.176},
         {0.15e-3, 0.15e-3, 0.15e-3, 0.15e-3}, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        mtDeleteModel();
        mfDeleteAllSP(3);
        dropGrid();
        std::vector<std::string> texts = logged([&] {
            ASSERT_EQ(mtImportBasic((pkgtest::dataFolder() + c.basic).c_str()), 1);
            EXPECT_TRUE(mtImportChemical((pkgtest::dataFolder() + c.file).c_str()));
        });
        EXPECT_TRUE(texts.empty()) << texts.front();
        ASSERT_TRUE(mtChemical);
        EXPECT_EQ(mtChemical->rhob, c.rhob);
        EXPECT_EQ(mtChemical->sp1, c.sp1);
        EXPECT_EQ(mtChemical->sp2, c.sp2);
        EXPECT_EQ(mtChemical->rc1, c.rc1);
    }
}
}  // namespace rct_files_test
