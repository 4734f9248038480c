/*
 * Saves real files in a scratch folder through PlatformAtomicFile and checks what is left on disk
 * afterwards. Text goes in through file(), commit() puts it under the target's name, and a save
 * that is refused before that point or dropped must leave the old bytes and no temporary. Refusals
 * come from FullDisk and FailingSave, from a lowered file size limit and from permissions taken
 * away. The inner blocks matter: leaving one destroys the save, which drops uncommitted text, and
 * ends a simulated failure before the next step. The folder listing is compared as well as the
 * target, since a forgotten temporary shows up there.
 */
#include "platform/system/atomic_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>

#include "scratch.h"
#include "support/full_disk.h"
#include "support/unprivileged.h"

namespace {

// Hidden names are listed too, while "." and ".." are not, so a temporary that starts with a dot
// is caught. The set makes the order in which the folder is read irrelevant.
std::set<std::string> entries(const std::string& dir) {
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir)) names.insert(e.path().filename().string());
    return names;
}

// The mask drops the file type bits and keeps the permissions. The struct starts zeroed, so a path
// that cannot be read gives 0, which matches none of the expected modes.
mode_t modeOf(const std::string& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st.st_mode & 07777;
}

// Old text long enough that a cut-short replacement would show.
std::string oldText() {
    std::string s;
    for (int i = 0; i < 4000; ++i) s += "old line " + std::to_string(i) + "\n";
    return s;
}

// Makes 314125 bytes against the 54890 of oldText, so a mix of the two could not pass for either
// one, and the 65536 limit used below falls well inside the text.
std::string newText() {
    std::string s;
    for (int i = 0; i < 30000; ++i) s += "new " + std::to_string(i * 7) + "\n";
    return s;
}

// Returns false at the first short write. True does not mean that the text is on the disk: stdio
// may still hold the last part in its buffer, so a refusal may come to light as late as commit().
// Tests that expect a failure therefore ignore this result.
bool writeAll(PlatformAtomicFile& out, const std::string& text) {
    // In small writes, as the writers' fprintf calls come.
    for (std::size_t at = 0; at < text.size(); at += 100) {
        // The last piece may be shorter: 314125 bytes end in a piece of 25.
        const std::size_t n = std::min<std::size_t>(100, text.size() - at);
        if (std::fwrite(text.data() + at, 1, n, out.file()) != n) return false;
    }
    return true;
}

class AtomicFile : public ::testing::Test {
protected:
    // A fatal failure in SetUp makes googletest skip the test body, so no test goes on to build
    // its file names on an empty folder path.
    void SetUp() override { ASSERT_FALSE(dir.path().empty()); }
    ScratchDir dir;
};

TEST_F(AtomicFile, AFailedWriteAnywhereLeavesTheOldFileWholeAndNoTemporary) {
    const std::string target = dir / "site.tin";
    const std::string fresh = newText();
    // Where the disk fills: at once, inside the first buffer, on a buffer
    // boundary, halfway, and at the very last byte.
    for (long long limit : {0LL, 1LL, 65536LL, static_cast<long long>(fresh.size() / 2),
                            static_cast<long long>(fresh.size()) - 1}) {
        // Both outcomes matter: over an old file its text must stay, and without one the name must
        // not appear at all.
        for (bool existed : {true, false}) {
            SCOPED_TRACE(std::to_string(limit) + (existed ? " over a file" : " new"));
            // The round before may have left its old file, which would make the "new" case a
            // replacement.
            std::filesystem::remove(target);
            if (existed) {
                writeFile(target, oldText());
                ::chmod(target.c_str(), 0640);
            }
            bool committed = true;
            {
                // Declared before the save, so it is destroyed after it: dropping the save still
                // happens on the full disk. The old text is written earlier, outside the limit.
                zuvtest::FullDisk full(limit);
                PlatformAtomicFile out(target);
                // Opening works even with a limit of 0, since no byte of the text has been written
                // yet.
                ASSERT_TRUE(out.isOpen());
                EXPECT_EQ(out.replacing(), existed);
                // The result is ignored on purpose: whether fwrite notices the full disk depends
                // on the buffer, while commit() has to report it in either case.
                writeAll(out, fresh);
                committed = out.commit();
                EXPECT_EQ(out.error(), ENOSPC);
                EXPECT_EQ(out.reason(), "No space left on device");
                EXPECT_EQ(out.failureText(), "Error: Could not write the file " + target +
                                                 ": No space left on device." +
                                                 (existed ? "  The file keeps its previous contents."
                                                          : "  No file was made."));
            }
            EXPECT_FALSE(committed);
            if (existed) {
                EXPECT_EQ(readFile(target), oldText());
                // The mode is checked as well as the text, since a file that was rewritten could
                // have the right bytes and still lose its 0640.
                EXPECT_EQ(modeOf(target), 0640u);
                EXPECT_EQ(entries(dir.path()), std::set<std::string>{"site.tin"});
            } else {
                EXPECT_TRUE(entries(dir.path()).empty());
            }
        }
    }
}

TEST_F(AtomicFile, ACommittedFileReplacesTheOldOneKeepingItsPermissionsAndLinks) {
    const std::string target = dir / "grid.2dg";
    writeFile(target, oldText());
    ::chmod(target.c_str(), 0604);
    // The link's target is relative, so it is resolved from the folder that holds the link.
    ASSERT_EQ(::symlink("grid.2dg", (dir / "latest").c_str()), 0);
    {
        // Written through the link: the file it names is replaced.
        PlatformAtomicFile out(dir / "latest");
        ASSERT_TRUE(out.isOpen());
        EXPECT_TRUE(out.replacing());
        EXPECT_TRUE(writeAll(out, "GRID2D\n"));
        // Nothing shows at the name before the commit.
        EXPECT_EQ(readFile(target), oldText());
        EXPECT_TRUE(out.good());
        EXPECT_TRUE(out.commit());
        EXPECT_EQ(out.error(), 0);
    }
    EXPECT_EQ(readFile(target), "GRID2D\n");
    // 0604 is neither the 0600 of a temporary nor the 0644 of a usual new file, so it shows that
    // the mode was taken from the replaced file.
    EXPECT_EQ(modeOf(target), 0604u);
    struct stat st {};
    // lstat looks at the link itself. stat would follow it and report a regular file even if the
    // save had put its new file in the link's place.
    ASSERT_EQ(::lstat((dir / "latest").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(entries(dir.path()), (std::set<std::string>{"grid.2dg", "latest"}));

    // A new file gets the usual permissions, not a temporary file's 0600.
    const mode_t mask = ::umask(022);
    {
        PlatformAtomicFile out(dir / "new.xy");
        EXPECT_TRUE(writeAll(out, "SCAT2D\n"));
        EXPECT_TRUE(out.commit());
    }
    ::umask(mask);
    // The umask was set to 022 for this save, so the result does not depend on the user's own
    // setting: 0666 without 022 is 0644.
    EXPECT_EQ(modeOf(dir / "new.xy"), 0644u);
}

TEST_F(AtomicFile, AppendingAddsToACopySoAFailureKeepsTheOldText) {
    const std::string target = dir / "run.isc";
    writeFile(target, "ISCRIPT\nBI\n");
    {
        PlatformAtomicFile out(target, PlatformSaveMode::Append);
        ASSERT_TRUE(out.isOpen());
        std::fputs("BI\n", out.file());
        EXPECT_TRUE(out.commit());
    }
    EXPECT_EQ(readFile(target), "ISCRIPT\nBI\nBI\n");
    // The file holds 14 bytes by now. A limit of 5 stops while the old text is being copied; 14
    // lets the copy through and refuses the first added byte.
    for (long long limit : {5LL, 14LL}) {  // inside the copy, inside the new text
        zuvtest::FullDisk full(limit);
        PlatformAtomicFile out(target, PlatformSaveMode::Append);
        // The copy of the old text may already fail while opening, and then there is no stream to
        // write to. The error must be ENOSPC on both paths.
        if (out.isOpen()) {
            std::fputs("BI\nSS 0 1\n", out.file());
            EXPECT_FALSE(out.commit());
        }
        EXPECT_EQ(out.error(), ENOSPC);
        EXPECT_EQ(readFile(target), "ISCRIPT\nBI\nBI\n");
        // The save object still exists here, so the temporary must have been removed by the
        // failure itself and not by the destructor.
        EXPECT_EQ(entries(dir.path()), std::set<std::string>{"run.isc"});
    }
    {
        // A new file appended to starts empty.
        PlatformAtomicFile out(dir / "first.isc", PlatformSaveMode::Append);
        std::fputs("ISCRIPT\n", out.file());
        EXPECT_TRUE(out.commit());
    }
    EXPECT_EQ(readFile(dir / "first.isc"), "ISCRIPT\n");
}

TEST_F(AtomicFile, AWriterThatGivesUpOrIsDroppedLeavesTheOldFile) {
    const std::string target = dir / "m.2dm";
    writeFile(target, oldText());
    {
        PlatformAtomicFile out(target);
        writeAll(out, newText());
        // Gives up without a system error number; error() then reports EIO, so a failed save does
        // not look like one without an error.
        out.fail(0);
        EXPECT_FALSE(out.good());
        EXPECT_FALSE(out.commit());
        EXPECT_EQ(out.error(), EIO);
    }
    {
        PlatformAtomicFile out(target);
        writeAll(out, newText());
    }  // neither committed nor discarded
    {
        PlatformAtomicFile out(target);
        writeAll(out, newText());
        out.discard();
        // Once discarded, a save cannot be committed after all.
        EXPECT_FALSE(out.commit());
    }
    EXPECT_EQ(readFile(target), oldText());
    EXPECT_EQ(entries(dir.path()), std::set<std::string>{"m.2dm"});
}

TEST_F(AtomicFile, NamesThatCannotBeReplacedAreRefusedAtOpen) {
    std::filesystem::create_directory(dir / "folder");
    writeFile(dir / "kept.mat", "MAT\n");
    struct Case {
        std::string path;
        int error;
    } cases[] = {
        {dir / "folder", EISDIR},
        {dir / "missing/out.tin", ENOENT},
        {"", ENOENT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        PlatformAtomicFile out(c.path);
        EXPECT_FALSE(out.isOpen());
        // A refused open leaves no stream, so callers must check isOpen() before they write;
        // commit() may still be called and returns false.
        EXPECT_EQ(out.file(), nullptr);
        EXPECT_EQ(out.error(), c.error);
        EXPECT_FALSE(out.commit());
    }
    // Permissions bind only a user who is not root.
    zuvtest::runUnprivileged({dir.path()}, [&] {
        ::chmod((dir / "kept.mat").c_str(), 0444);
        // The folder is still writable, and a rename asks for rights on the folder, not on the
        // file it replaces. Putting a new file over this one would therefore work, so the save has
        // to respect the file's own read-only mode.
        PlatformAtomicFile readOnlyFile(dir / "kept.mat");
        EXPECT_FALSE(readOnlyFile.isOpen());
        EXPECT_EQ(readOnlyFile.error(), EACCES);
        // The refusal tells the system's reason and that the file stays.
        EXPECT_TRUE(readOnlyFile.replacing());
        EXPECT_EQ(readOnlyFile.failureText(), "Error: Could not write the file " + (dir / "kept.mat") +
                                                  ": Permission denied.  The file keeps its previous contents.");
        ::chmod((dir / "kept.mat").c_str(), 0644);
        ::chmod(dir.path().c_str(), 0555);
        // Now the reverse: the file may be written, but its folder takes no new entries, so there
        // is no place for a temporary beside it.
        PlatformAtomicFile readOnlyFolder(dir / "kept.mat");
        EXPECT_FALSE(readOnlyFolder.isOpen());
        EXPECT_EQ(readOnlyFolder.error(), EACCES);
        ::chmod(dir.path().c_str(), 0755);
        EXPECT_EQ(readFile(dir / "kept.mat"), "MAT\n");
    });
    EXPECT_EQ(entries(dir.path()), (std::set<std::string>{"folder", "kept.mat"}));
}

TEST_F(AtomicFile, ADeviceIsWrittenWhereItIs) {
    PlatformAtomicFile out("/dev/null");
    ASSERT_TRUE(out.isOpen());
    // The name exists, yet nothing is replaced: renaming a new file over a device would put a
    // regular file in its place.
    EXPECT_FALSE(out.replacing());
    std::fputs("anything\n", out.file());
    EXPECT_TRUE(out.commit());
}

// A real limit of the system rather than the seam: the file size limit makes
// the kernel refuse the write ("File too large") without any privilege.
TEST_F(AtomicFile, TheSystemsOwnRefusalIsReportedAndTheOldFileKept) {
    const std::string target = dir / "big.dat";
    writeFile(target, oldText());
    struct rlimit before {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    // By default SIGXFSZ ends the process. With the signal ignored, the write fails with EFBIG
    // instead, and the save can report it.
    void (*handler)(int) = std::signal(SIGXFSZ, SIG_IGN);
    bool committed = true;
    int error = 0;
    {
        PlatformAtomicFile out(target);
        ASSERT_TRUE(out.isOpen());
        // Just the soft limit is lowered; the hard limit stays, so the process may raise the soft
        // one again afterwards. The old file is far above 1000 bytes already, but it is not
        // written to, so the limit does not touch it.
        struct rlimit small = before;
        small.rlim_cur = 1000;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
        writeAll(out, newText());
        committed = out.commit();
        ::setrlimit(RLIMIT_FSIZE, &before);
        // Read after the limit is back and while the save still exists; the checks follow once
        // both the limit and the signal handler are restored.
        error = out.error();
    }
    std::signal(SIGXFSZ, handler);
    EXPECT_FALSE(committed);
    EXPECT_EQ(error, EFBIG);
    EXPECT_EQ(readFile(target), oldText());
    EXPECT_EQ(entries(dir.path()), std::set<std::string>{"big.dat"});
}

// Each step the system may refuse: before the rename the old file stays
// whole and no new file is left; a folder that cannot be synced after the
// rename leaves the new file in place, but the save is not reported as
// safely done.
TEST_F(AtomicFile, EveryRefusedStepIsReported) {
    const std::string target = dir / "site.xy";
    struct Case {
        PlatformSaveStep step;
        int error;
        // True when the rename has already happened, so the new text is under the name although
        // commit() returns false.
        bool inPlace;
        std::string text;
    } cases[] = {
        {PlatformSaveStep::Write, ENOSPC, false,
         "Error: Could not write the file " + target + ": No space left on device.  The file keeps its previous contents."},
        {PlatformSaveStep::Sync, EIO, false,
         "Error: Could not write the file " + target + ": Input/output error.  The file keeps its previous contents."},
        {PlatformSaveStep::Rename, EXDEV, false,
         "Error: Could not write the file " + target + ": Invalid cross-device link.  The file keeps its previous contents."},
        {PlatformSaveStep::FolderSync, EIO, true,
         "Error: The file " + target + " was written, but its folder could not be synced to the disk: Input/output "
         "error.  A crash now could still lose the new file."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Starts each round from the old text, so the file's contents tell whether this round's
        // save reached its name.
        writeFile(target, oldText());
        // The failure is the save of site.xy's: another file's goes through.
        zuvtest::FailingSave failing("site.xy", c.step, c.error);
        {
            PlatformAtomicFile first(dir / "other.xy");
            ASSERT_TRUE(writeAll(first, "SCAT2D\n"));
            EXPECT_TRUE(first.commit());
        }
        PlatformAtomicFile out(target);
        ASSERT_TRUE(out.isOpen());
        writeAll(out, newText());
        EXPECT_FALSE(out.commit());
        EXPECT_EQ(out.error(), c.error);
        EXPECT_EQ(out.inPlace(), c.inPlace);
        EXPECT_EQ(out.failureText(), c.text);
        // A caller cannot take a false commit() to mean that the old text is still there;
        // inPlace() tells the two cases apart.
        EXPECT_EQ(readFile(target), c.inPlace ? newText() : oldText());
        EXPECT_EQ(entries(dir.path()), (std::set<std::string>{"other.xy", "site.xy"}));
    }
}

// What saves killed part way left beside a file goes with its next save;
// the new file of a save still running, one too young to have been locked
// yet, and the hidden files of other names stay.
TEST_F(AtomicFile, ASaveRemovesTheLeftoversOfKilledSavesOfItsFile) {
    const std::string target = dir / "site.tin";
    writeFile(target, oldText());
    // Moves the modification time 60 seconds back and leaves the access time alone through
    // UTIME_OMIT. Leftovers are judged by age as well as by name, so a file just written by the
    // test would otherwise count as too young to remove.
    const auto age = [&](const std::string& name) {
        const timespec times[2] = {{0, UTIME_OMIT}, {::time(nullptr) - 60, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, (dir / name).c_str(), times, 0), 0);
    };
    for (const char* name : {".site.tin.0badf00d.tmp", ".site.tin.1234abcd.tmp"}) {
        writeFile(dir / name, "half a save");
        age(name);
    }
    writeFile(dir / ".site.tin.89abcdef.tmp", "killed a moment ago");
    // These are aged as well, so their names alone must keep them: one belongs to another target,
    // one lacks the eight hex digits, and one has a character after ".tmp".
    for (const char* kept : {".other.tin.0badf00d.tmp", ".site.tin.notmine.tmp", ".site.tin.0badf00d.tmp~"}) {
        writeFile(dir / kept, "not a leftover of site.tin");
        age(kept);
    }
    // A save of the same file in progress (another window, another run).
    PlatformAtomicFile running(target);
    ASSERT_TRUE(running.isOpen());
    std::string runningName;
    // Finds the running save's temporary by its shape: ".site.tin." is 10 characters, the digits 8
    // and ".tmp" 4, together 22. The names planted above that share this shape are ruled out one
    // by one.
    for (const std::string& name : entries(dir.path()))
        if (name.rfind(".site.tin.", 0) == 0 && name.size() == 22 && name != ".site.tin.0badf00d.tmp" &&
            name != ".site.tin.1234abcd.tmp" && name != ".site.tin.89abcdef.tmp")
            runningName = name;
    ASSERT_FALSE(runningName.empty());
    // Made old on purpose: its age no longer protects it, so the next save must see that it is
    // still in use.
    age(runningName);

    {
        PlatformAtomicFile out(target);
        ASSERT_TRUE(writeAll(out, newText()));
        EXPECT_TRUE(out.commit());
    }
    EXPECT_EQ(readFile(target), newText());
    // The two aged leftovers are gone, while the young one, the files with other names and the
    // running save's temporary remain.
    EXPECT_EQ(entries(dir.path()),
              (std::set<std::string>{"site.tin", ".site.tin.89abcdef.tmp", ".other.tin.0badf00d.tmp",
                                     ".site.tin.notmine.tmp", ".site.tin.0badf00d.tmp~", runningName}));
    // The running save still finishes.
    ASSERT_TRUE(writeAll(running, "TIN\n"));
    // The later commit wins: this save was opened first, but its text replaces what the other one
    // put there in the meantime.
    EXPECT_TRUE(running.commit());
    EXPECT_EQ(readFile(target), "TIN\n");
}

}  // namespace
