// A test's folder is found from its file name, which an object from the
// compiler cache carries from the checkout that compiled it first: the
// folder must be this checkout's all the same, or a test reads another
// checkout's fixtures and a program of several folders picks no resource
// table for it.
#include <gtest/gtest.h>

#include <string>

#include "child_run.h"
#include "support/test_source_dir.h"

namespace {

TEST(TestSourceDir, AFileUnderTestsIsTakenAsThisCheckoutsFolder) {
    const std::string tests = std::string(zuvTestSourceDir) + "/tests";
    struct Case {
        const char* file;
        std::string folder;
    };
    const Case cases[] = {
        {"/somewhere/else/clone/tests/converter/convert_test.cpp", tests + "/converter"},
        {"/work/other/tests/models/modflow/files/point_bc_files_test.cpp", tests + "/models/modflow/files"},
        {"/work/other/tests/tests/a_test.cpp", tests + "/tests"},
        {"/work/other/tests/main_test.cpp", tests},
        {"/usr/include/gtest/gtest.h", "/usr/include/gtest"},
    };
    for (const Case& c : cases) EXPECT_EQ(zuvTestFolderOf(c.file), c.folder) << c.file;
    EXPECT_EQ(std::string(ZUV_TEST_SOURCE_DIR), tests + "/support/self");
}

// A run narrowed to one folder runs that folder's tests, and a folder the
// program does not hold ends the run with a failure, never a pass that
// tested nothing.
TEST(TestSourceDir, AFolderRunPicksItsTestsOrFails) {
    const zuvtest::ChildRun own =
        zuvtest::runSelf("TestSourceDir.AFileUnderTestsIsTakenAsThisCheckoutsFolder", {"ZUV_TEST_FOLDER=support/self"});
    EXPECT_EQ(own.status, 0) << own.output;
    EXPECT_NE(own.output.find("[  PASSED  ] 1 test."), std::string::npos) << own.output;

    const zuvtest::ChildRun none = zuvtest::runSelf("*", {"ZUV_TEST_FOLDER=no/such/folder"});
    EXPECT_EQ(none.status, 1) << none.output;
    EXPECT_NE(none.output.find("this program holds no folder tests/no/such/folder"), std::string::npos) << none.output;
}

}  // namespace
