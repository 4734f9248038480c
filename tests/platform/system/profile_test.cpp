/*
 * Checks the reading and writing of INI files through the Windows-style profile calls, comparing
 * both the values returned and the exact text left on disk. Most tests write a file by hand, call
 * through the fixture's short helpers and read the file back. Outside a batch a write reaches the
 * file at once; between begin and the outermost commit, changes are held in memory, where reads
 * already see them. Bare file names resolve to a settings folder that the fixture moves into the
 * scratch directory.
 */
#include "platform/system/profile.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <set>
#include <string>
#include <vector>

#include "scratch.h"
#include "support/unprivileged.h"
#include "support/file_watch.h"

namespace {

class ProfileTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(dir.path().empty());
        ini = dir / "test.ini";
    }

    std::string get(const char* section, const char* key, const char* def, const std::string& file,
                    DWORD size = 1024) {
        // The buffer is one byte longer than the size passed on and filled with X. A missing NUL
        // is thus noticed, and buf[n] stays in range even if n equals size.
        std::vector<char> buf(size + 1, 'X');
        const DWORD n = GetPrivateProfileStringA(section, key, def, buf.data(), size, file.c_str());
        EXPECT_EQ(buf[n], '\0');
        return std::string(buf.data(), n);
    }
    std::string get(const char* section, const char* key, const char* def = "") {
        return get(section, key, def, ini);
    }
    int getInt(const char* section, const char* key, int def) {
        // The call returns an unsigned number; the cast brings back the sign of values such as
        // -13.
        return static_cast<int>(GetPrivateProfileIntA(section, key, def, ini.c_str()));
    }
    BOOL put(const char* section, const char* key, const char* value) {
        return WritePrivateProfileStringA(section, key, value, ini.c_str());
    }
    // Lists what a folder holds so that tests can spot temporary files left behind or a second
    // file under another spelling. A folder that cannot be opened gives an empty set.
    std::set<std::string> filesIn(const std::string& folder) {
        std::set<std::string> names;
        if (DIR* d = ::opendir(folder.c_str())) {
            while (const dirent* e = ::readdir(d))
                if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") names.insert(e->d_name);
            ::closedir(d);
        }
        return names;
    }

    ScratchDir dir;
    // Points bare file names into the scratch folder and away from the user's own settings. It
    // must be declared after dir, since members are initialised in order of declaration and its
    // value uses dir.
    EnvVar xdg{"XDG_CONFIG_HOME", dir.path() + "/config"};
    std::string ini;
};

// Holds what a careless rewrite would tidy away: indentation, trailing blanks, comments, a line
// without an equals sign and a double blank line.
const char* const kOriginal =
    "; settings written by hand\n"
    "\n"
    "[View Options]\n"
    "  Angle = 30  \n"
    "Zoom=1.5\n"
    "; keep me\n"
    "\n"
    "[Unknown Section]\n"
    "Something=else entirely\n"
    "orphan line without equals\n"
    "\n"
    "\n"
    "[Last]\n"
    "x=1\n";

TEST_F(ProfileTest, WritingChangesOnlyTheWrittenLine) {
    writeFile(ini, kOriginal);

    // The section and the key are given in other letter case; the line found keeps its own
    // spelling, so the file says Zoom and not ZOOM.
    ASSERT_TRUE(put("view options", "ZOOM", "2.25"));
    std::string expected = kOriginal;
    expected.replace(expected.find("Zoom=1.5"), 8, "Zoom=2.25");
    EXPECT_EQ(readFile(ini), expected);

    // A new key goes to the end of its section, before its trailing blank
    // lines; a new section to the end of the file.
    ASSERT_TRUE(put("Unknown Section", "Added", "yes"));
    // A replace of length 0 inserts. The position is the newline that ends the orphan line, so the
    // new line lands right after it and before the blank lines.
    expected.replace(expected.find("\n\n\n[Last]"), 0, "\nAdded=yes");
    EXPECT_EQ(readFile(ini), expected);
    ASSERT_TRUE(put("Brand New", "k", "v"));
    expected += "[Brand New]\nk=v\n";
    EXPECT_EQ(readFile(ini), expected);

    // Writing the value already there leaves the file alone.
    struct stat before, after;
    ASSERT_EQ(::stat(ini.c_str(), &before), 0);
    ASSERT_TRUE(put("View Options", "Angle", "30"));
    ASSERT_EQ(::stat(ini.c_str(), &after), 0);
    // Writes replace the file with a new one, which would have another inode; the same inode shows
    // that nothing was rewritten. The line reads "  Angle = 30  ", so the comparison must ignore
    // the blanks around the value.
    EXPECT_EQ(before.st_ino, after.st_ino);
    EXPECT_EQ(readFile(ini), expected);

    EXPECT_EQ(get("View Options", "Zoom"), "2.25");
    EXPECT_EQ(get("Unknown Section", "added"), "yes");
    EXPECT_EQ(get("brand new", "K"), "v");
}

TEST_F(ProfileTest, ReadsNamesWithoutCaseAndValuesWithoutBlanksOrQuotes) {
    writeFile(ini,
              "early=before any section\n"
              "[Desktop]\n"
              "  StatusBarFaceName =  Arial  \n"
              "StatusBarFaceHeight=-13\n"
              "; Hidden=commented out\n"
              "Quoted=\"  padded  \"\n"
              "HalfQuoted=\"abc\n"
              "Font=-13 0 0 0 400 0 0 0 0 3 2 1 18 \"Arial\"\n"
              "Tricky = a=b;c ; d\n"
              "Empty=\n"
              "dup=first\n"
              "DUP=second\n"
              "[ Spaced Name ]\n"
              "k=spaced\n");
    // Quotes are dropped only when a pair encloses the whole value, so HalfQuoted and Font keep
    // theirs. The first equals sign ends the key, and a semicolon starts a comment only at the
    // beginning of a line. Of two equal keys the first wins, and a line before the first section
    // belongs to none.
    struct Case {
        const char* section;
        const char* key;
        const char* expected;
    } cases[] = {
        {"desktop", "statusbarfacename", "Arial"},
        {"DESKTOP", "StatusBarFaceHeight", "-13"},
        {"  Desktop ", " statusbarfacename  ", "Arial"},
        {"Desktop", "Quoted", "  padded  "},
        {"Desktop", "HalfQuoted", "\"abc"},
        {"Desktop", "Font", "-13 0 0 0 400 0 0 0 0 3 2 1 18 \"Arial\""},
        {"Desktop", "Tricky", "a=b;c ; d"},
        {"Desktop", "Empty", ""},
        {"Desktop", "dup", "first"},
        {"spaced name", "K", "spaced"},
        {"Desktop", "Hidden", "<default>"},
        {"Desktop", "early", "<default>"},
    };
    // The marker default separates a key that is missing from one that is present without a value,
    // such as Empty.
    for (const Case& c : cases)
        EXPECT_EQ(get(c.section, c.key, "<default>"), c.expected) << c.section << " / " << c.key;
    EXPECT_EQ(getInt("Desktop", "StatusBarFaceHeight", 0), -13);

    // A write with other letter case changes the line that is there.
    ASSERT_TRUE(put("DESKTOP", "statusbarfacename", "Helvetica"));
    EXPECT_EQ(get("Desktop", "StatusBarFaceName"), "Helvetica");
    // A changed line is written as name=value without blanks around the equals sign, but with the
    // name as the file spelled it.
    EXPECT_NE(readFile(ini).find("StatusBarFaceName=Helvetica\n"), std::string::npos);
    EXPECT_EQ(readFile(ini).find("statusbarfacename"), std::string::npos);
}

TEST_F(ProfileTest, DefaultsWhenFileSectionOrKeyIsMissing) {
    const std::string missing = dir / "nowhere.ini";
    EXPECT_EQ(get("S", "k", "dflt", missing), "dflt");
    EXPECT_EQ(get("S", "k", nullptr, missing), "");
    // Reading must not create the file it did not find.
    EXPECT_FALSE(fileExists(missing));

    writeFile(ini, "[S]\nk=1\n");
    EXPECT_EQ(get("Other", "k", "dflt"), "dflt");
    EXPECT_EQ(get("S", "other", "dflt"), "dflt");
    EXPECT_EQ(getInt("S", "other", 42), 42);
    EXPECT_EQ(static_cast<int>(GetPrivateProfileIntA("S", "k", 42, missing.c_str())), 42);

    // A directory where the file should be reads as empty too.
    EXPECT_EQ(get("S", "k", "dflt", dir.path()), "dflt");
}

TEST_F(ProfileTest, IntegerReadsLeadingSignedNumber) {
    writeFile(ini,
              "[N]\nplain=12\nwords=12 apples\nneg=-7\nplus=+5\nfrac=1.5\nword=abc\nempty=\n"
              "quoted=\"33\"\nhuge=99999999999\ntiny=-99999999999\nsign=-\n");
    // Reading stops at the first character that does not fit, so "12 apples" gives 12 and 1.5
    // gives 1. Without a digit, as with abc or a lone minus sign, the default 77 comes back.
    // Numbers beyond the range of int are held at its ends instead of wrapping, and enclosing
    // quotes are removed before the number is read.
    struct Case {
        const char* key;
        int expected;
    } cases[] = {
        {"plain", 12}, {"words", 12}, {"neg", -7},           {"plus", 5},          {"frac", 1}, {"word", 77},
        {"empty", 77}, {"quoted", 33}, {"huge", INT_MAX}, {"tiny", INT_MIN}, {"sign", 77},
    };
    for (const Case& c : cases) EXPECT_EQ(getInt("N", c.key, 77), c.expected) << c.key;
}

TEST_F(ProfileTest, ValueIsCutToTheBufferAndCounted) {
    writeFile(ini, "[S]\nk=abcdef\n");
    // The size includes the NUL: 7 holds the six characters exactly, 4 leaves room for abc, and 1
    // for the NUL alone. The count returned is that of the characters copied, without the NUL.
    EXPECT_EQ(get("S", "k", "", ini, 7), "abcdef");
    EXPECT_EQ(get("S", "k", "", ini, 4), "abc");
    EXPECT_EQ(get("S", "k", "", ini, 1), "");
    // A default is cut by the same rule as a stored value.
    EXPECT_EQ(get("S", "missing", "defaultvalue", ini, 4), "def");

    char untouched[4] = {'Q', 'Q', 'Q', 'Q'};
    // With a size of 0 there is no room even for the NUL, so the buffer must not be touched.
    EXPECT_EQ(GetPrivateProfileStringA("S", "k", "", untouched, 0, ini.c_str()), 0u);
    EXPECT_EQ(untouched[0], 'Q');
}

TEST_F(ProfileTest, ListsSectionsAndKeys) {
    writeFile(ini,
              "[First]\na=1\n; c=commented\nB = 2\nA=again\n[second]\n[FIRST]\nz=9\n[Third]\nx=\n");
    char buf[64];
    // A null section asks for the section names, and the key is then ignored. Each name ends with
    // a NUL and one more closes the list. The count leaves out that last one: 6 + 7 + 6 = 19.
    // FIRST is not listed again, since it differs from First in case alone.
    DWORD n = GetPrivateProfileStringA(nullptr, "ignored", "dflt", buf, sizeof buf, ini.c_str());
    // The literal contains NULs, so its length has to be given; without it the string would end
    // after First.
    EXPECT_EQ(std::string(buf, n + 1), std::string("First\0second\0Third\0\0", 20));
    EXPECT_EQ(n, 19u);

    // A null key asks for the key names. The repeated A is left out, and so is z, which stands
    // under the second heading of the same name.
    n = GetPrivateProfileStringA("first", nullptr, "dflt", buf, sizeof buf, ini.c_str());
    EXPECT_EQ(std::string(buf, n + 1), std::string("a\0B\0\0", 5));
    EXPECT_EQ(n, 4u);

    // A list that does not fit is cut and still ends with two NULs.
    n = GetPrivateProfileStringA(nullptr, nullptr, nullptr, buf, 9, ini.c_str());
    // A cut list returns the size less two: 9 bytes hold "First", its NUL and the s of second,
    // which makes 7, and then the two closing NULs.
    EXPECT_EQ(n, 7u);
    EXPECT_EQ(std::string(buf, 9), std::string("First\0s\0\0", 9));

    // Nothing to list: an empty list.
    n = GetPrivateProfileStringA("second", nullptr, nullptr, buf, sizeof buf, ini.c_str());
    EXPECT_EQ(n, 0u);
    EXPECT_EQ(buf[0], '\0');
    // Even an empty list ends with two NULs, so a caller that walks the names stops at once.
    EXPECT_EQ(buf[1], '\0');
    n = GetPrivateProfileStringA(nullptr, nullptr, nullptr, buf, sizeof buf, (dir / "none.ini").c_str());
    EXPECT_EQ(n, 0u);
    EXPECT_EQ(buf[0], '\0');
}

TEST_F(ProfileTest, DeletesKeysAndSections) {
    writeFile(ini, "; head\n[A]\nkeep=1\ngone=2\nGONE=3\n; note in A\n\n[B]\nb=1\n[C]\nc=1\n");

    // A null value deletes the key. Both lines go, gone and GONE, since otherwise the second would
    // come to light as the value.
    ASSERT_TRUE(put("a", "Gone", nullptr));
    EXPECT_EQ(readFile(ini), "; head\n[A]\nkeep=1\n; note in A\n\n[B]\nb=1\n[C]\nc=1\n");
    EXPECT_EQ(get("A", "gone", "dflt"), "dflt");

    // A null key deletes the section, heading and lines together. The blank line before it belongs
    // to section A and stays.
    ASSERT_TRUE(put("b", nullptr, nullptr));
    EXPECT_EQ(readFile(ini), "; head\n[A]\nkeep=1\n; note in A\n\n[C]\nc=1\n");
    EXPECT_EQ(get("B", "b", "dflt"), "dflt");

    // Deleting what is not there succeeds and changes nothing.
    ASSERT_TRUE(put("A", "never", nullptr));
    ASSERT_TRUE(put("Never", nullptr, nullptr));
    EXPECT_EQ(readFile(ini), "; head\n[A]\nkeep=1\n; note in A\n\n[C]\nc=1\n");
    const std::string missing = dir / "missing.ini";
    EXPECT_TRUE(WritePrivateProfileStringA("S", "k", nullptr, missing.c_str()));
    // Deleting from a file that does not exist counts as done and must not create it.
    EXPECT_FALSE(fileExists(missing));
}

TEST_F(ProfileTest, ReadsCrlfAndWritesLf) {
    writeFile(ini, "[Window]\r\nWidth = 640\r\nTitle=\"A B\"\r\n\r\n[Other]\r\nx=1\r\n");
    // The carriage return belongs to the line end; left in the value, it would make this "640\r".
    EXPECT_EQ(get("window", "width"), "640");
    EXPECT_EQ(get("Window", "Title"), "A B");
    char buf[32];
    const DWORD n = GetPrivateProfileStringA(nullptr, nullptr, nullptr, buf, sizeof buf, ini.c_str());
    EXPECT_EQ(std::string(buf, n), std::string("Window\0Other\0", 13));

    ASSERT_TRUE(put("Window", "Height", "480"));
    // A change rewrites the whole file with plain newlines, even the lines that were not changed,
    // whose other text stays as it was. The new key goes before the blank line that ends its
    // section.
    EXPECT_EQ(readFile(ini), "[Window]\nWidth = 640\nTitle=\"A B\"\nHeight=480\n\n[Other]\nx=1\n");
}

TEST_F(ProfileTest, ValuesWithEqualsAndSemicolonRoundTrip) {
    ASSERT_TRUE(put("Paths", "Command", "run a=b; c=d ;x"));
    EXPECT_EQ(get("Paths", "Command"), "run a=b; c=d ;x");
    EXPECT_EQ(readFile(ini), "[Paths]\nCommand=run a=b; c=d ;x\n");
}

TEST_F(ProfileTest, RefusesTextThatWouldNotReadBack) {
    writeFile(ini, "[S]\nk=1\n");
    // Each refused text would change the structure of the file when read again: a line break
    // splits the value, a closing bracket ends the section name early, an equals sign ends the key
    // early, and a leading semicolon or bracket turns the line into a comment or a heading. A
    // refusal leaves the file as it was.
    EXPECT_FALSE(put("S", "k", "two\nlines"));
    EXPECT_FALSE(put("S", "k", "cr\rhere"));
    EXPECT_FALSE(put("S\n[T]", "k", "1"));
    EXPECT_FALSE(put("S]x", "k", "1"));
    EXPECT_FALSE(put("S", "a=b", "1"));
    EXPECT_FALSE(put("S", "; note", "1"));
    EXPECT_FALSE(put("S", "[T]", "1"));
    EXPECT_EQ(readFile(ini), "[S]\nk=1\n");
}

TEST_F(ProfileTest, ReplacesTheFileAtomically) {
    writeFile(ini, "[S]\nk=1\n");
    // The mode is set to something particular because a replacing file has to take it over from
    // the old one.
    ASSERT_EQ(::chmod(ini.c_str(), 0640), 0);
    for (int i = 0; i < 20; ++i) ASSERT_TRUE(put("S", ("k" + std::to_string(i)).c_str(), "v"));
    // After twenty writes nothing but the settings file may be left in the folder, so each
    // temporary file was renamed or removed.
    EXPECT_EQ(filesIn(dir.path()), std::set<std::string>{"test.ini"});
    struct stat st;
    ASSERT_EQ(::stat(ini.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(get("S", "k19"), "v");

    // A write through a link changes the file it points to.
    const std::string link = dir / "link.ini";
    ASSERT_EQ(::symlink(ini.c_str(), link.c_str()), 0);
    ASSERT_TRUE(WritePrivateProfileStringA("S", "via", "link", link.c_str()));
    struct stat lst;
    // lstat looks at the link itself, where stat would follow it. A rename onto the link's own
    // name would have put a plain file in its place.
    ASSERT_EQ(::lstat(link.c_str(), &lst), 0);
    EXPECT_TRUE(S_ISLNK(lst.st_mode));
    EXPECT_EQ(get("S", "via"), "link");
}

TEST_F(ProfileTest, FilesThatCannotBeReadOrWrittenAreLeftAlone) {
    // Far larger than any settings file: not read, so never rewritten.
    writeFile(ini, "[S]\nk=1\n");
    // Growing the file this way keeps its first lines, so k=1 is still there; that the default is
    // read below is due to the size alone.
    ASSERT_EQ(::truncate(ini.c_str(), 65 * 1024 * 1024), 0);
    EXPECT_EQ(get("S", "k", "dflt"), "dflt");
    EXPECT_FALSE(put("S", "k", "2"));
    struct stat st;
    ASSERT_EQ(::stat(ini.c_str(), &st), 0);
    EXPECT_EQ(st.st_size, 65 * 1024 * 1024);

    const std::string notAFolder = dir / "plain";
    writeFile(notAFolder, "");
    // The three targets that follow cannot be written: a path through a plain file, a path whose
    // folders do not exist and are not created, and a folder in place of the file.
    EXPECT_FALSE(WritePrivateProfileStringA("S", "k", "1", (notAFolder + "/x.ini").c_str()));
    EXPECT_FALSE(WritePrivateProfileStringA("S", "k", "1", (dir / "no/such/folder.ini").c_str()));
    EXPECT_FALSE(WritePrivateProfileStringA("S", "k", "1", dir.path().c_str()));
}

TEST_F(ProfileTest, PermissionsAreRespected) {
    // Permission bits do not hold back root, so the body has to run without those rights for the
    // refusals to happen.
    zuvtest::runUnprivileged({dir.path()}, [&] {
        const std::string locked = dir / "locked";
        ASSERT_EQ(::mkdir(locked.c_str(), 0700), 0);
        const std::string inLocked = locked + "/x.ini";
        writeFile(inLocked, "[S]\nk=1\n");
        // Mode 0500 allows entering and listing the folder but not creating files in it. Replacing
        // x.ini needs a new file beside it, so the write fails while reading goes on working.
        ASSERT_EQ(::chmod(locked.c_str(), 0500), 0);
        EXPECT_FALSE(WritePrivateProfileStringA("S", "k", "2", inLocked.c_str()));
        EXPECT_EQ(get("S", "k", "", inLocked), "1");
        // Restores write access, without which the files inside could not be removed afterwards.
        ASSERT_EQ(::chmod(locked.c_str(), 0700), 0);

        // Rewriting a file that could not be read would lose what it holds.
        writeFile(ini, "[S]\nprecious=1\n");
        // Mode 0200 lets the owner write but not read, so a write that started from empty text
        // could succeed and destroy the old lines.
        ASSERT_EQ(::chmod(ini.c_str(), 0200), 0);
        EXPECT_EQ(get("S", "precious", "dflt"), "dflt");
        EXPECT_FALSE(put("S", "k", "2"));
        ASSERT_EQ(::chmod(ini.c_str(), 0600), 0);
        EXPECT_EQ(readFile(ini), "[S]\nprecious=1\n");
    });
}

TEST_F(ProfileTest, BareNamesLiveInTheSettingsFolder) {
    const std::string settings = dir.path() + "/config/zuv/";
    EXPECT_EQ(platformSettingsDirectory(), settings);
    EXPECT_EQ(platformProfilePath("ZUV.INI"), settings + "ZUV.INI");
    // Asking for the path creates nothing; the first write below makes the folder, together with
    // its parent.
    EXPECT_FALSE(fileExists(settings));

    ASSERT_TRUE(WritePrivateProfileStringA("Film Loop Options", "Size", "2", "ZUV.INI"));
    EXPECT_EQ(readFile(settings + "ZUV.INI"), "[Film Loop Options]\nSize=2\n");
    EXPECT_EQ(static_cast<int>(GetPrivateProfileIntA("film loop options", "size", 0, "ZUV.INI")), 2);

    // The system profile is a file of the same folder.
    ASSERT_TRUE(WriteProfileStringA("Desktop", "StatusBarFaceName", "Sans"));
    ASSERT_TRUE(WriteProfileStringA("windows", "device", "Office,pdf,file"));
    char buf[64];
    EXPECT_EQ(GetProfileStringA("desktop", "statusbarfacename", "", buf, sizeof buf), 4u);
    EXPECT_STREQ(buf, "Sans");
    EXPECT_EQ(GetProfileIntA("Desktop", "StatusBarFaceHeight", 8), 8u);
    // The count is the length of the value without the NUL: "Office,pdf,file" has 15 characters.
    EXPECT_EQ(GetProfileStringA("Windows", "Device", "", buf, sizeof buf), 15u);
    EXPECT_EQ(readFile(settings + "profile.ini"),
              "[Desktop]\nStatusBarFaceName=Sans\n[windows]\ndevice=Office,pdf,file\n");

    // Without XDG_CONFIG_HOME the folder is under the home folder.
    EnvVar noXdg("XDG_CONFIG_HOME", std::nullopt);
    EnvVar home("HOME", dir.path() + "/home");
    EXPECT_EQ(platformSettingsDirectory(), dir.path() + "/home/.config/zuv/");
}

TEST_F(ProfileTest, FindsAFileWhoseNameDiffersInCase) {
    const std::string settings = dir.path() + "/config/zuv/";
    // The first write decides the spelling on disk; later calls with other letter case must find
    // this file rather than start a second one.
    ASSERT_TRUE(WritePrivateProfileStringA("S", "k", "lower", "zuv.ini"));
    EXPECT_EQ(get("S", "k", "", "ZUV.INI"), "lower");
    ASSERT_TRUE(WritePrivateProfileStringA("S", "k", "upper", "ZUV.INI"));
    EXPECT_EQ(filesIn(settings), std::set<std::string>{"zuv.ini"});
    EXPECT_EQ(get("S", "k", "", "zuv.ini"), "upper");

    // Windows-style separators in a path.
    std::string windowsStyle = ini;
    for (char& c : windowsStyle)
        if (c == '/') c = '\\';
    ASSERT_TRUE(WritePrivateProfileStringA("S", "k", "v", windowsStyle.c_str()));
    EXPECT_EQ(readFile(ini), "[S]\nk=v\n");
}

TEST_F(ProfileTest, SeesChangesMadeByOthers) {
    writeFile(ini, "[S]\nk=1\n");
    // This first read gives the code the chance to keep the text in memory; the reads below must
    // not be answered from it. The values 1, 22 and 333 also give each version another length, so
    // a change does not show in the timestamp alone.
    EXPECT_EQ(get("S", "k"), "1");
    // Another program replaces the file: a new version must be read.
    writeFile(ini + ".new", "[S]\nk=22\n");
    ASSERT_EQ(::rename((ini + ".new").c_str(), ini.c_str()), 0);
    EXPECT_EQ(get("S", "k"), "22");
    // And one edits it in place.
    writeFile(ini, "[S]\nk=333\n");
    EXPECT_EQ(get("S", "k"), "333");
    ::unlink(ini.c_str());
    EXPECT_EQ(get("S", "k", "gone"), "gone");
    // Writing after the file vanished starts a new file.
    ASSERT_TRUE(put("S", "n", "1"));
    // The new file holds just the new key, so nothing remembered from the deleted file was written
    // back.
    EXPECT_EQ(readFile(ini), "[S]\nn=1\n");
}

}  // namespace

namespace {

TEST_F(ProfileTest, ABatchReplacesEachChangedFileOnceAtTheCommit) {
    writeFile(ini, kOriginal);
    const std::string other = dir / "other.ini";
    // Watches the folder for files renamed into place. It is set up before the batch so that no
    // replacement is missed, and the counts checked below start again after each query.
    FileReplacements renames(dir.path());
    // Without a working watch, a count of 0 would prove nothing.
    ASSERT_TRUE(renames.watching());

    platformProfileBeginBatch();
    for (int i = 0; i < 50; ++i) ASSERT_TRUE(put("New", ("k" + std::to_string(i)).c_str(), std::to_string(i).c_str()));
    ASSERT_TRUE(put("View Options", "Zoom", "3"));
    // A null value deletes the key within the batch as it does outside one.
    ASSERT_TRUE(put("Unknown Section", "Something", nullptr));
    ASSERT_TRUE(WritePrivateProfileStringA("S", "k", "v", other.c_str()));
    // A nested batch commits nothing of its own.
    platformProfileBeginBatch();
    ASSERT_TRUE(put("Last", "x", "2"));
    // Ends the inner batch: it reports success, but the change to x waits with the others until
    // the outer commit.
    EXPECT_TRUE(platformProfileCommitBatch(nullptr));

    // Reads see the batch before it is written; the files are not touched yet.
    EXPECT_EQ(get("New", "k49"), "49");
    EXPECT_EQ(get("View Options", "Zoom"), "3");
    EXPECT_EQ(get("Unknown Section", "Something", "gone"), "gone");
    EXPECT_EQ(readFile(ini), kOriginal);
    EXPECT_FALSE(fileExists(other));
    EXPECT_EQ(renames.onto("test.ini"), 0);

    ProfileFailure failure;
    ASSERT_TRUE(platformProfileCommitBatch(&failure));
    // More than fifty changes to this file went into a single replacement.
    EXPECT_EQ(renames.onto("test.ini"), 1);
    EXPECT_EQ(renames.onto("other.ini"), 1);
    // Comments, blank lines, unknown lines and the order stay as they were.
    const std::string text = readFile(ini);
    // The new section is appended at the end, so the text before its heading is the original with
    // the three changes made in place.
    EXPECT_EQ(text.substr(0, text.find("[New]")),
              "; settings written by hand\n\n[View Options]\n  Angle = 30  \nZoom=3\n; keep me\n\n[Unknown Section]\n"
              "orphan line without equals\n\n\n[Last]\nx=2\n");
    EXPECT_EQ(get("New", "k0"), "0");
    EXPECT_EQ(readFile(other), "[S]\nk=v\n");
    EXPECT_EQ(filesIn(dir.path()), (std::set<std::string>{"other.ini", "test.ini"}));

    // A batch that writes back what the file holds leaves it alone.
    platformProfileBeginBatch();
    // Zoom is already 3 in the file, so the commit finds no difference and has nothing to replace.
    ASSERT_TRUE(put("View Options", "Zoom", "3"));
    ASSERT_TRUE(platformProfileCommitBatch(nullptr));
    EXPECT_EQ(renames.onto("test.ini"), 0);
}

TEST_F(ProfileTest, AFailedCommitNamesTheFileAndKeepsItsOldText) {
    writeFile(ini, kOriginal);
    {
        // The rewritten text is far longer than 16 bytes, so under this limit it cannot be written
        // in full. The block ends the limit before the checks that follow it.
        FileSizeLimit full(16);
        platformProfileBeginBatch();
        // In a batch the change is merely held, so the put succeeds and the failure first shows at
        // the commit.
        ASSERT_TRUE(put("View Options", "Zoom", "9"));
        ProfileFailure failure;
        EXPECT_FALSE(platformProfileCommitBatch(&failure));
        EXPECT_EQ(failure.path, ini);
        EXPECT_FALSE(failure.reason.empty());
    }
    EXPECT_EQ(readFile(ini), kOriginal);
    EXPECT_EQ(filesIn(dir.path()), std::set<std::string>{"test.ini"});
    // What the failed batch held is not taken for the file's text.
    EXPECT_EQ(get("View Options", "Zoom"), "1.5");

    // A file that cannot be read is never rewritten, and the commit says so.
    ASSERT_EQ(::truncate(ini.c_str(), 65 * 1024 * 1024), 0);
    platformProfileBeginBatch();
    // The file has to be read before it can be changed, so here the put itself fails. The batch
    // remembers this, and a caller that ignores the result still learns of it from the commit.
    EXPECT_FALSE(put("View Options", "Zoom", "9"));
    ProfileFailure failure;
    EXPECT_FALSE(platformProfileCommitBatch(&failure));
    EXPECT_EQ(failure.path, ini);
    struct stat st;
    ASSERT_EQ(::stat(ini.c_str(), &st), 0);
    EXPECT_EQ(st.st_size, 65 * 1024 * 1024);

    // The next batch starts clean.
    const std::string other = dir / "other.ini";
    platformProfileBeginBatch();
    ASSERT_TRUE(WritePrivateProfileStringA("S", "k", "v", other.c_str()));
    // The earlier failure ended with its own commit and must not make this one fail.
    EXPECT_TRUE(platformProfileCommitBatch(nullptr));
}

TEST_F(ProfileTest, AReadOnlyFolderFailsTheCommit) {
    zuvtest::runUnprivileged({dir.path()}, [&] {
        const std::string locked = dir / "locked";
        ASSERT_EQ(::mkdir(locked.c_str(), 0700), 0);
        const std::string inLocked = locked + "/x.ini";
        writeFile(inLocked, "[S]\nk=1\n");
        // The folder can still be read but takes no new files, so the replacement cannot be
        // created in it.
        ASSERT_EQ(::chmod(locked.c_str(), 0500), 0);
        platformProfileBeginBatch();
        // Reading the old text works and nothing is written yet, so this succeeds; outside a batch
        // the same call would fail at once.
        ASSERT_TRUE(WritePrivateProfileStringA("S", "k", "2", inLocked.c_str()));
        ProfileFailure failure;
        EXPECT_FALSE(platformProfileCommitBatch(&failure));
        EXPECT_EQ(failure.path, inLocked);
        EXPECT_EQ(readFile(inLocked), "[S]\nk=1\n");
    });
}

}  // namespace
