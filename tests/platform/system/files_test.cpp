/*
 * Checks the temp-file, path lookup and current-directory functions against a real scratch folder,
 * and the tick counter against a real sleep. The tests create their files beneath one scratch
 * folder held by the fixture. Both the temp directory setting and the current directory belong to
 * the whole process, so a test that changes them has to put them back. The Windows-style calls are
 * checked for their size protocol as well: a buffer that is too small is left as it was and the
 * needed size comes back.
 */
#include "platform/system/files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <set>
#include <string>

#include "platform/system/clock.h"
#include "scratch.h"

namespace {

class FilesTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(dir.path().empty()); }
    // The temp directory set by a test would otherwise stay in force for the tests that run after
    // it in this process.
    void TearDown() override { platformSetTempDirectory(nullptr); }

    std::string tempPath() {
        char buf[512];
        const DWORD n = GetTempPathA(sizeof buf, buf);
        // On success the count leaves out the NUL and is therefore smaller than the buffer; a
        // larger value would be the size needed, and the string below would read past what was
        // filled.
        EXPECT_LT(n, sizeof buf);
        return std::string(buf, n);
    }

    ScratchDir dir;
};

TEST_F(FilesTest, TempDirectoryComesFromOptionThenTempThenTmpdirThenTmp) {
    using O = std::optional<std::string>;
    struct Case {
        // An empty optional leaves the variable unset or the option not given. With none of the
        // three present, the expected result is /tmp/.
        O temp, tmpdir, option;
        std::string expected;
    } cases[] = {
        {O{"/a/temp"}, O{"/b/tmpdir"}, O{}, "/a/temp/"},
        {O{"/a/temp/"}, O{}, O{}, "/a/temp/"},
        {O{}, O{"/b/tmpdir"}, O{}, "/b/tmpdir/"},
        {O{""}, O{"/b/tmpdir"}, O{}, "/b/tmpdir/"},
        {O{}, O{}, O{}, "/tmp/"},
        {O{"/a/temp"}, O{"/b/tmpdir"}, O{"/c/option"}, "/c/option/"},
        {O{"/a/temp"}, O{}, O{"C:\\scratch"}, "C:/scratch/"},
    };
    for (const Case& c : cases) {
        EnvVar temp("TEMP", c.temp);
        EnvVar tmpdir("TMPDIR", c.tmpdir);
        // The option is set again on each pass, so a case without one clears what the case before
        // it left.
        platformSetTempDirectory(c.option ? c.option->c_str() : nullptr);
        EXPECT_EQ(tempPath(), c.expected);
        EXPECT_EQ(platformTempDirectory(), c.expected);
    }

    EnvVar temp("TEMP", "/a/temp");
    platformSetTempDirectory(nullptr);
    // Four bytes cannot hold the path, so the call must answer with the size including the NUL and
    // write nothing. A successful call would count 8 for the same path.
    char small[4] = "QQQ";
    EXPECT_EQ(GetTempPathA(sizeof small, small), 9u);  // "/a/temp/" and its NUL
    EXPECT_STREQ(small, "QQQ");
}

TEST_F(FilesTest, TempFilesAreNewUniqueAndPrivate) {
    std::set<std::string> names;
    for (int i = 0; i < 50; ++i) {
        char out[PLATFORM_TEMP_NAME_SIZE];
        // Odd passes give the folder without a trailing slash and even ones with it; both must
        // lead to names with exactly one slash after the folder.
        const std::string folder = (i % 2) ? dir.path() : dir.path() + "/";
        ASSERT_NE(GetTempFileNameA(folder.c_str(), "tmpfile", 0, out), 0u);
        const std::string name = out;
        // With a start position of 0, rfind can match at the beginning alone, which makes this a
        // prefix test.
        EXPECT_EQ(name.rfind(dir.path() + "/tmp", 0), 0u) << name;
        EXPECT_EQ(name.substr(name.size() - 4), ".tmp");
        struct stat st;
        ASSERT_EQ(::stat(out, &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode));
        EXPECT_EQ(st.st_mode & 0777, 0600u);
        EXPECT_EQ(st.st_size, 0);
        names.insert(name);
    }
    // The set merges equal names, so fifty entries mean that no name came up twice.
    EXPECT_EQ(names.size(), 50u);

    // A given number makes a predictable name: it is still created
    // exclusively, so the second request for it fails.
    char out[PLATFORM_TEMP_NAME_SIZE];
    // The number is returned as given and appears in the name as upper-case hexadecimal.
    EXPECT_EQ(GetTempFileNameA(dir.path().c_str(), "ab", 0x1A2B, out), 0x1A2Bu);
    EXPECT_EQ(std::string(out), dir.path() + "/ab1A2B.tmp");
    EXPECT_TRUE(fileExists(out));
    EXPECT_EQ(GetTempFileNameA(dir.path().c_str(), "ab", 0x1A2B, out), 0u);
    EXPECT_STREQ(out, "");

    EXPECT_EQ(GetTempFileNameA((dir / "missing").c_str(), "tmp", 0, out), 0u);
    EXPECT_EQ(GetTempFileNameA(dir.path().c_str(), "a/b", 0, out), 0u);
    // A component of 300 characters is longer than the 255 bytes that common Linux file systems
    // allow for a name.
    const std::string deep = dir.path() + "/" + std::string(300, 'd');
    EXPECT_EQ(GetTempFileNameA(deep.c_str(), "tmp", 0, out), 0u);

    std::string path;
    int fd = -1;
    // The descriptor arrives open and belongs to the caller, who has to close it. The prefix is
    // kept whole, blanks included.
    ASSERT_TRUE(platformCreateTempFile(dir.path(), "long prefix ", path, &fd));
    EXPECT_GE(fd, 0);
    EXPECT_EQ(::write(fd, "x", 1), 1);
    ::close(fd);
    EXPECT_EQ(readFile(path), "x");
    EXPECT_EQ(path.rfind(dir.path() + "/long prefix ", 0), 0u);
}

TEST_F(FilesTest, ScopedTempFileIsRemovedUnlessReleased) {
    platformSetTempDirectory(dir.path().c_str());
    std::string gone, kept;
    {
        PlatformTempFile a("frm");
        PlatformTempFile b("frm");
        ASSERT_TRUE(a.ok());
        ASSERT_TRUE(b.ok());
        EXPECT_NE(a.path(), b.path());
        EXPECT_EQ(a.path().rfind(dir.path() + "/frm", 0), 0u);
        gone = a.path();
        // Releasing hands the path to the caller and ends the object's ownership, so leaving the
        // block deletes the file of a but not that of b.
        kept = b.release();
        EXPECT_FALSE(b.ok());
    }
    EXPECT_FALSE(fileExists(gone));
    EXPECT_TRUE(fileExists(kept));
    PlatformTempFile nowhere("x", dir / "missing");
    EXPECT_FALSE(nowhere.ok());
}

TEST_F(FilesTest, FindsFilesWhoseNamesDifferInCaseOrSeparators) {
    ASSERT_EQ(::mkdir((dir / "Data").c_str(), 0700), 0);
    writeFile(dir / "Data/Mesh.2DM", "m");
    writeFile(dir / "Data/a.txt", "lower");
    // This name and the one before it differ in case alone, so the test needs a case-sensitive
    // file system.
    writeFile(dir / "Data/A.TXT", "upper");
    writeFile(dir / "Data/b.TXT", "");
    writeFile(dir / "Data/B.txt", "");
    struct Case {
        std::string asked;
        std::string found;
    } cases[] = {
        {dir / "Data/Mesh.2DM", dir / "Data/Mesh.2DM"},
        {dir / "data/mesh.2dm", dir / "Data/Mesh.2DM"},
        {dir.path() + "\\DATA\\MESH.2dm", dir / "Data/Mesh.2DM"},
        {dir / "Data/a.txt", dir / "Data/a.txt"},
        {dir / "Data/A.txt", dir / "Data/A.TXT"},  // first in byte order
        {dir / "data/b.txt", dir / "Data/B.txt"},
        {dir / "Data/./../data/MESH.2DM", dir / "Data/./../Data/Mesh.2DM"},
        {dir / "Data/missing", ""},
        {dir / "nothing/Mesh.2DM", ""},
        {"", ""},
    };
    // An exact name wins; otherwise the first match in byte order does, where capitals precede
    // small letters: A.txt finds A.TXT, not a.txt. The result has the spelling found on disk,
    // while dot components stay in place.
    for (const Case& c : cases) EXPECT_EQ(platformFindFileCaseInsensitive(c.asked), c.found) << c.asked;

    EXPECT_EQ(platformNormalizePath("C:\\models\\run 1\\a.mfs"), "C:/models/run 1/a.mfs");
    EXPECT_EQ(platformNormalizePath("/already/fine"), "/already/fine");
}

TEST_F(FilesTest, CurrentDirectoryRoundTrip) {
    char start[PATH_MAX];
    ASSERT_NE(::getcwd(start, sizeof start), nullptr);
    ASSERT_EQ(::mkdir((dir / "Work").c_str(), 0700), 0);
    char real[PATH_MAX];
    // The system reports the current directory with links resolved, so the expected path must be
    // resolved too.
    ASSERT_NE(::realpath((dir / "Work").c_str(), real), nullptr);

    // The folder was made as Work, so this succeeds only if the change of directory ignores case.
    EXPECT_TRUE(SetCurrentDirectoryA((dir / "work").c_str()));
    char buf[PATH_MAX];
    const DWORD n = GetCurrentDirectoryA(sizeof buf, buf);
    EXPECT_EQ(std::string(buf, n), real);
    char small[2] = "Q";
    EXPECT_EQ(GetCurrentDirectoryA(sizeof small, small), n + 1);
    EXPECT_STREQ(small, "Q");

    EXPECT_FALSE(SetCurrentDirectoryA((dir / "missing").c_str()));
    EXPECT_FALSE(SetCurrentDirectoryA(nullptr));
    // Later tests must not start inside this test's scratch folder.
    EXPECT_TRUE(SetCurrentDirectoryA(start));
}

TEST(ClockTest, TickCountFollowsSleep) {
    const DWORD before = GetTickCount();
    Sleep(30);
    // Unsigned subtraction stays right even if the counter wraps between the calls: 0x10 minus
    // 0xFFFFFFF0 is 0x20, or 32. The upper bound is loose to allow for a busy machine.
    const DWORD elapsed = GetTickCount() - before;
    EXPECT_GE(elapsed, 30u);
    EXPECT_LT(elapsed, 5000u);
    Sleep(0);
}

}  // namespace
