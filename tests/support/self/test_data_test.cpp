// The published data's folder, found from the checkout or named by
// ZUV_TEST_DATA: a test that needs data the folder lacks is skipped with
// the folder named, and fails when CI runs it. A probe test is run in a
// child process under each environment.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "child_run.h"
#include "support/scratch.h"
#include "support/test_data.h"
#include "support/test_source_dir.h"

namespace test_data_test {
namespace {

// Registered only in the child runs below.
class NeedsData : public testing::Test {
    void TestBody() override {
        ZUV_REQUIRE_TEST_DATA("probe/present.txt");
        SUCCEED();
    }
};

const bool probeRegistered = [] {
    if (!std::getenv("ZUV_DATA_PROBE")) return false;
    testing::RegisterTest("DataProbe", "NeedsData", nullptr, nullptr, __FILE__, __LINE__,
                          []() -> testing::Test* { return new NeedsData; });
    return true;
}();

TEST(TestData, AbsentDataSkipsNamingTheFolderAndFailsUnderCi) {
    ASSERT_FALSE(probeRegistered);
    zuvtest::ScratchDir with, without;
    std::filesystem::create_directories(with.path() / "probe");
    with.write("probe/present.txt", "x");
    const std::string withDir = with.path().string() + "/", withoutDir = without.path().string() + "/";
    // Without ZUV_TEST_DATA the folder is "shared" beside the checkout.
    const std::string beside =
        (std::filesystem::path(zuvTestSourceDir) / ".." / "shared").lexically_normal().string() + "/";
    const struct {
        std::vector<std::string> env;
        const char* outcome;  // GoogleTest's word for the probe's end
        std::string folder;   // named in the output; empty: not asked
    } cases[] = {
        {{"ZUV_TEST_DATA=" + withDir, "CI"}, "[       OK ]", ""},
        {{"ZUV_TEST_DATA=" + withDir, "CI=true"}, "[       OK ]", ""},
        {{"ZUV_TEST_DATA=" + withoutDir, "CI"}, "[  SKIPPED ]", withoutDir},
        {{"ZUV_TEST_DATA=" + withoutDir, "CI=false"}, "[  SKIPPED ]", withoutDir},
        {{"ZUV_TEST_DATA=" + withoutDir, "CI=0"}, "[  SKIPPED ]", withoutDir},
        {{"ZUV_TEST_DATA=" + withoutDir, "CI=true"}, "[  FAILED  ]", withoutDir},
        {{"ZUV_TEST_DATA=" + withoutDir, "CI=1"}, "[  FAILED  ]", withoutDir},
        {{"ZUV_TEST_DATA=" + with.path().string(), "CI"}, "[       OK ]", ""},  // no closing slash
        {{"ZUV_TEST_DATA", "CI"}, nullptr, beside},
        {{"ZUV_TEST_DATA=", "CI=true"}, nullptr, beside},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.env));
        std::vector<std::string> env = c.env;
        env.push_back("ZUV_DATA_PROBE=1");
        const zuvtest::ChildRun run = zuvtest::runSelf("DataProbe.NeedsData", env);
        if (c.outcome) {
            EXPECT_NE(run.output.find(std::string(c.outcome) + " DataProbe.NeedsData"), std::string::npos)
                << run.output;
            EXPECT_EQ(run.status, std::string(c.outcome) == "[  FAILED  ]" ? 1 : 0) << run.output;
        }
        if (!c.folder.empty()) {
            EXPECT_NE(run.output.find("test data folder " + c.folder + " "), std::string::npos) << run.output;
        }
    }
}

}  // namespace
}  // namespace test_data_test
