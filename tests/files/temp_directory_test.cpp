// The scratch directory: the -tmp option, the usual places, the question
// asked when nothing is writable, and the scratch files made in it.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "app/shell.h"
#include "data/files/temp_directory.h"
#include "platform/system/files.h"
#include "support/dialog_driver.h"
#include "support/headless.h"
#include "foundation/messages.h"

namespace temp_directory_test {
namespace {

namespace fs = std::filesystem;

// The dialog the search puts up when no candidate is writable. In answers() item 3 takes the typed
// text, item 1 confirms and item 2 cancels.
constexpr int kTextDialog = 49;

// The presenter hook takes a plain function, which cannot reach the fixture, so the messages
// gather in a function static. It outlives a test, hence the clear in SetUp.
std::vector<std::pair<int, std::string>>& told() {
    static std::vector<std::pair<int, std::string>> said;
    return said;
}

// A null text is stored as an empty string, because building a std::string from null is undefined.
void record(int kind, const char* text) { told().emplace_back(kind, text ? text : ""); }

// Gives each test its own root directory and puts the process-wide state back around it: the
// presenter, the option, the candidate list, the platform's directory and the remembered folder. A
// test that skipped one of these would pass its setting on to the next.
class TempDirectory : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "zuv-tempdir-XXXXXX").string();
        // mkdtemp overwrites the X's in place, so it needs the string's own writable buffer, and
        // root can be taken only after the call.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
        told().clear();
        previous = gnSetMessagePresenter(record);
        tmpDirOption = kNotDefined;
        daiForgetTempDirectory();
    }
    void TearDown() override {
        gnSetMessagePresenter(previous);
        daiSetTempDirectoryCandidates(nullptr);
        tmpDirOption = kNotDefined;
        platformSetTempDirectory(nullptr);
        // The folder found here is about to go: later tests find their own.
        daiForgetTempDirectory();
        std::error_code ec;
        // Entries can be removed only from a directory that is writable, and a test here sets one
        // to 0555, so the owner's rights come back before remove_all. The error_code overloads
        // keep a failure here from throwing out of TearDown.
        fs::permissions(root, fs::perms::owner_all, fs::perm_options::add, ec);
        for (const auto& entry : fs::recursive_directory_iterator(root, ec))
            fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(root, ec);
    }
    // Returns the path without a trailing slash, which is why the expectations add "/". An
    // existing directory is accepted, so a loop may ask for the same name twice.
    std::string dir(const std::string& name) {
        fs::create_directories(fs::path(root) / name);
        return root + "/" + name;
    }
    void useCandidates(std::vector<std::string> list) {
        // The list is passed by address, so it is kept in a member that lasts as long as the test;
        // TearDown passes null before that member goes.
        candidates = std::move(list);
        daiSetTempDirectoryCandidates(&candidates);
    }

    std::string root;
    std::vector<std::string> candidates;
    GnMessagePresenter previous = nullptr;
};

// Answers the directory question: each answer typed and confirmed, or
// cancelled when it is null.
std::vector<std::function<bool()>> answers(const std::vector<const char*>& list) {
    // A typed answer takes two steps, fill in and confirm, while a cancel takes one: {wrong, null,
    // good} becomes 2 + 1 + 2 = 5 steps. The text is captured by value, so a step does not depend
    // on the caller's pointer when it runs later.
    std::vector<std::function<bool()>> steps;
    for (const char* a : list) {
        if (a) {
            std::string text = a;
            steps.push_back(zuvtest::whenShown(kTextDialog, [text] { zuvtest::typeInto(kTextDialog, 3, text); }));
            steps.push_back(zuvtest::whenShown(kTextDialog, [] { zuvtest::clickItem(kTextDialog, 1); }));
        } else {
            steps.push_back(zuvtest::whenShown(kTextDialog, [] { zuvtest::clickItem(kTextDialog, 2); }));
        }
    }
    return steps;
}

TEST_F(TempDirectory, OptionDirectoryGetsItsSlashAndIsUsedWithoutQuestions) {
    const std::string option = dir("opt");
    // A writable candidate is on offer as well, so the result shows that the option goes first.
    useCandidates({dir("temp")});
    tmpDirOption = option;  // no trailing slash
    std::string out;
    ASSERT_TRUE(daGetTempDirectory(out));
    EXPECT_EQ(out, option + "/");
    EXPECT_EQ(platformTempDirectory(), option + "/");
    EXPECT_TRUE(told().empty());
    // A second call finds the same place again.
    ASSERT_TRUE(daGetTempDirectory(out));
    EXPECT_EQ(out, option + "/");
}

TEST_F(TempDirectory, UnwritableOptionWarnsAndFallsBackToTheUsualPlaces) {
    struct Case {
        const char* name;
        bool readOnly;  // made and chmod 555; otherwise the directory is missing
    };
    const Case cases[] = {{"missing", false}, {"readonly", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.readOnly && geteuid() == 0) continue;  // root writes anywhere
        // Both cases run in one test, so the log and the remembered folder are reset here;
        // otherwise the second case would start from the folder the first one found.
        told().clear();
        daiForgetTempDirectory();
        std::string option = root + "/" + c.name;
        if (c.readOnly) {
            dir(c.name);
            ASSERT_EQ(chmod(option.c_str(), 0555), 0);
        }
        const std::string temp = dir("temp");
        // The absent candidate is passed over in silence: the single message expected below is
        // about the option.
        useCandidates({root + "/absent", temp});
        tmpDirOption = option;
        std::string out;
        ASSERT_TRUE(daGetTempDirectory(out));
        EXPECT_EQ(out, temp + "/");
        EXPECT_EQ(platformTempDirectory(), temp + "/");
        ASSERT_EQ(told().size(), 1u);
        EXPECT_EQ(told()[0].first, mkWarning);
        EXPECT_EQ(told()[0].second,
                  "No write permissions in specified directory " + option + "/ for temp files.");
        // The refused option is dropped, not kept for the next call.
        EXPECT_EQ(tmpDirOption, kNotDefined);
    }
}

TEST_F(TempDirectory, LostDirectoryWarnsAndSearchesAgain) {
    const std::string first = dir("first");
    const std::string second = dir("second");
    useCandidates({first, second});
    std::string out;
    ASSERT_TRUE(daGetTempDirectory(out));
    EXPECT_EQ(out, first + "/");
    // The first call has settled on this folder. With it gone, the next call has to notice the
    // loss, warn once and go through the candidates again, where first now fails without a message
    // of its own.
    fs::remove_all(first);
    ASSERT_TRUE(daGetTempDirectory(out));
    EXPECT_EQ(out, second + "/");
    ASSERT_EQ(told().size(), 1u);
    EXPECT_EQ(told()[0].first, mkWarning);
    EXPECT_EQ(told()[0].second, "Permission to write to " + first + "/ for temp files was lost.");
}

TEST_F(TempDirectory, TheFoundFolderServesThePlatformUntilItIsForgotten) {
    const std::string found = dir("found");
    useCandidates({found});
    std::string out;
    ASSERT_TRUE(daGetTempDirectory(out));
    EXPECT_EQ(platformTempDirectory(), found + "/");
    // Forgotten (a new start, or a folder about to be removed): the
    // platform's own scratch files no longer go there.
    daiForgetTempDirectory();
    EXPECT_NE(platformTempDirectory(), found + "/");
}

TEST_F(TempDirectory, NothingWritableAsksUntilAnAnswerWorks) {
    zuvtest::runInToolkit([this] {
        const std::string missing = root + "/missing";
        const std::string wrong = root + "/wrong";
        const std::string good = dir("good");
        useCandidates({missing});
        std::string out;
        bool found = false;
        {
            zuvtest::IdleScript script(answers({wrong.c_str(), nullptr, good.c_str()}));
            found = daGetTempDirectory(out);
            // All five steps were used, so neither the wrong answer nor the cancel ended the
            // search.
            EXPECT_TRUE(script.finished());
        }
        // An ASSERT macro returns from the function around it, here just the lambda, which
        // therefore has to return void.
        ASSERT_TRUE(found);
        EXPECT_EQ(out, good + "/");
        // The whole list is compared, so order counts too: the complaint about wrong stands after
        // the one about the cancel, although wrong was answered first.
        const std::vector<std::pair<int, std::string>> expected = {
            {mkStop, "You do not have write permissions in " + missing + "/."},
            {mkStop, "Cannot cancel: Must have a directory for temporary files!"},
            {mkStop, "You do not have write permissions in " + wrong + "/ either."},
        };
        EXPECT_EQ(told(), expected);
    });
}

TEST_F(TempDirectory, SearchGivesUpAndTheProgramGoesOn) {
    zuvtest::runInToolkit([this] {
        useCandidates({root + "/missing"});
        // Fourteen cancels, one step each. The number is tied to how often the search asks before
        // giving up: with fewer questions steps are left over and finished() fails.
        std::vector<const char*> list(14, nullptr);
        std::string out = "unchanged";
        // Starts with text in it, so that the emptying on failure can be seen.
        std::string path = "unchanged";
        {
            zuvtest::IdleScript script(answers(list));
            EXPECT_FALSE(daMakeTempFilePath("tmp", path));
            EXPECT_TRUE(script.finished());
        }
        EXPECT_TRUE(path.empty());
        ASSERT_FALSE(told().empty());
        EXPECT_EQ(told().back(), std::make_pair(int(mkStop), std::string("No writable directory for temporary files was found.")));
        bool askedForValid = false;
        // This message may stand anywhere in the log; only the closing one has a fixed place.
        for (const auto& m : told()) askedForValid |= m.second == "Please give me a valid directory.";
        EXPECT_TRUE(askedForValid);
    });
}

TEST_F(TempDirectory, ScratchPathsAreNewFilesThatDiffer) {
    const std::string temp = dir("temp");
    useCandidates({temp});
    // Something already standing under a fixed probe name must not make
    // the directory look unwritable.
    fs::create_directory(fs::path(temp) / "kqdkqd.kqd");
    std::string a, b;
    ASSERT_TRUE(daMakeTempFilePath("tmp", a));
    ASSERT_TRUE(daMakeTempFilePath("tmp", b));
    EXPECT_NE(a, b);
    for (const std::string& p : {a, b}) {
        // rfind with position 0 can match at the start only, so this tests for the prefix.
        EXPECT_EQ(p.rfind(temp + "/", 0), 0u) << p;
        EXPECT_EQ(p.substr(p.size() - 3), "tmp");
        struct stat st {};
        // The path comes with its file already made, empty and open to the owner alone. That is
        // what keeps the second call from getting the same name.
        ASSERT_EQ(stat(p.c_str(), &st), 0) << p;
        EXPECT_EQ(st.st_size, 0);
        // The mask drops the file type bits that st_mode also carries.
        EXPECT_EQ(st.st_mode & 0777, 0600u);
    }
    EXPECT_TRUE(told().empty());
}

}  // namespace
}  // namespace temp_directory_test
