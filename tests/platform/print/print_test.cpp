/*
 * Exercises printing from the GDI calls down to the finished file, along with the printer list,
 * the default printer and the default paper. The fixture puts its own lpstat and lp scripts first
 * on PATH and sets its own TEMP, configuration folder and paper, so that the machine's print
 * set-up does not decide the results. Most cases run StartDocA, StartPage, EndPage and EndDoc and
 * then read the file written or the arguments lp stored. The printer list is remembered between
 * calls, so a changed lpstat script counts only after platformForgetPrinters. The later suites
 * call the parsing, set-up block and paper functions without the fixture.
 */
#include "platform/print/print.h"

#include <dirent.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "platform/clipboard/global_memory.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/png.h"
#include "platform/print/printer.h"
#include "platform/print/run.h"
#include "platform/system/process.h"
#include "platform/system/profile.h"
#include "platform/system/files.h"
#include "platform/system/scratch.h"
#include "support/full_disk.h"

namespace {

// The print system of the tests: lpstat lists two queues with "lab" the
// default; lp writes its arguments to lp.args and a copy of the file it was
// given to lp.copy, beside itself, and fails when lp.fail exists there.
const char* const kLpstat =
    "#!/bin/sh\n"
    "case \"$1\" in\n"
    "  -e) printf 'office\\nlab\\n' ;;\n"
    "  -d) printf 'system default destination: lab\\n' ;;\n"
    "  *) exit 1 ;;\n"
    "esac\n";
// An lpstat that fails whatever it is asked, which leaves printing to a file as the default. The
// fixture starts out with it.
const char* const kNoQueues = "#!/bin/sh\nexit 1\n";
// The file is the last argument, so the variable last holds its path when the loop ends. The copy
// is made before lp.fail is looked at, so it exists for a refused job too.
const char* const kLp =
    "#!/bin/sh\n"
    "here=\"$(dirname \"$0\")\"\n"
    ": > \"$here/lp.args\"\n"
    "for a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$here/lp.args\"; last=\"$a\"; done\n"
    "cp \"$last\" \"$here/lp.copy\"\n"
    "[ -e \"$here/lp.fail\" ] && exit 1\n"
    "exit 0\n";

// Only text closed by a newline counts: "a\nb" gives just "a", and an empty line gives an empty
// string.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::string line;
    for (char c : text) {
        if (c == '\n') {
            out.push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    return out;
}

std::vector<std::string> filesIn(const std::string& dir);

// Files a document was written to on its way and should have gone.
std::vector<std::string> leftovers(const std::string& dir) {
    // A name counts when it contains zuvprint, or ends in .tmp with at least one character before
    // that. Subfolders are not searched.
    std::vector<std::string> out;
    for (const std::string& f : filesIn(dir))
        if (f.find("zuvprint") != std::string::npos || (f.size() > 4 && f.compare(f.size() - 4, 4, ".tmp") == 0))
            out.push_back(f);
    return out;
}

// Gives bare names in whatever order readdir has them. A folder that cannot be opened gives an
// empty list, like an empty one.
std::vector<std::string> filesIn(const std::string& dir) {
    std::vector<std::string> out;
    if (DIR* d = ::opendir(dir.c_str())) {
        while (dirent* e = ::readdir(d))
            if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) out.push_back(e->d_name);
        ::closedir(d);
    }
    return out;
}

class PrintTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(dir.path().empty());
        bin = dir / "bin";
        tmp = dir / "tmp";
        ASSERT_EQ(::mkdir(bin.c_str(), 0700), 0);
        ASSERT_EQ(::mkdir(tmp.c_str(), 0700), 0);
        tool("lpstat", kNoQueues);
        // The remembered list belongs to the process, not to the fixture; without this, queues
        // seen by an earlier case could still answer here.
        platformForgetPrinters();
        tool("lp", kLp);
        const char* old = std::getenv("PATH");
        // The scripts in bin win over the real lpstat and lp, while the rest of PATH still
        // supplies cp, dirname and the PDF tools.
        path.emplace("PATH", bin + ":" + (old ? old : "/usr/bin:/bin"));
        temp.emplace("TEMP", tmp);
        // TEMP is read only when no folder was chosen before (the -tmp
        // option, or the folder a program start found and kept).
        platformSetTempDirectory(nullptr);
        config.emplace("XDG_CONFIG_HOME", dir / "config");
        // With A4 as the system's paper, a page that comes out as Letter must have taken its size
        // from the device mode.
        paper.emplace("PAPERSIZE", "a4");
        platformInstallPrinting();
        // Printing to a file asks nobody unless a case says who answers.
        platformSetPrintFileChooser(nullptr);
    }
    void TearDown() override {
        // Both settings outlive the fixture, and the next test must not inherit this one's chooser
        // or folder.
        platformSetPrintFileChooser(nullptr);
        platformSetTempDirectory(nullptr);
    }

    // Puts a script into bin under a command's name; a second call with the same name replaces the
    // first.
    void tool(const std::string& name, const char* body) {
        writeFile(bin + "/" + name, body);
        ASSERT_EQ(::chmod((bin + "/" + name).c_str(), 0755), 0);
    }
    // Swaps in the two queues and drops the answer that may already be remembered from the failing
    // lpstat.
    void withQueues() {
        tool("lpstat", kLpstat);
        platformForgetPrinters();
    }

    static HDC printer(const char* device, short paperId, short orientation, int dpi) {
        DEVMODEA dm;
        // Only members named in dmFields count. dmSize is not set here and keeps the value
        // DEVMODEA starts with; a mode with another size would be ignored.
        dm.dmFields = DM_PAPERSIZE | DM_ORIENTATION | DM_PRINTQUALITY;
        dm.dmPaperSize = paperId;
        dm.dmOrientation = orientation;
        dm.dmPrintQuality = static_cast<short>(dpi);
        // Null comes back for a refused mode or an unknown queue. Otherwise the caller has to
        // delete the DC.
        return CreateDCA(nullptr, device, nullptr, &dm);
    }
    // At 72 dpi one dot is one point, so a Letter page is just 612 x 792 dots.
    static HDC filePrinter(short paperId = DMPAPER_LETTER, short orientation = DMORIENT_PORTRAIT, int dpi = 72) {
        return printer(PLATFORM_FILE_PRINTER, paperId, orientation, dpi);
    }
    // Only the pointers are stored, so the output string must outlive the returned struct; callers
    // keep it in a named variable for that reason. A null output means the queue, or for the file
    // printer a question to the user.
    static DOCINFOA doc(const char* output, const char* name = "Model") {
        DOCINFOA d;
        d.lpszDocName = name;
        d.lpszOutput = output;
        return d;
    }
    // One page with a black square near its top left corner.
    static void printOnePage(HDC dc) {
        // A failed ASSERT leaves only this helper, so the calling test runs on after it.
        ASSERT_GT(StartPage(dc), 0);
        RECT r{20, 20, 60, 60};
        FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        ASSERT_GT(EndPage(dc), 0);
    }

    // What pdfinfo says of a file: "Pages" and every "Page N size" line.
    static std::string pdfinfo(const std::string& file, int pages = 1) {
        // Given a page range, pdfinfo prints a size line for each page in it, so pages has to
        // reach the last page whose size is checked.
        std::string out;
        const auto r = platform::print::runProgram(
            {"pdfinfo", "-f", "1", "-l", std::to_string(pages), file}, &out, 20000);
        EXPECT_TRUE(r.ok()) << "pdfinfo " << file;
        return out;
    }
    static bool havePdfTools() { return !platformFindProgram("pdfinfo").empty(); }

    ScratchDir dir;
    std::string bin, tmp;
    // Filled in SetUp, where the values are known. Members are destroyed in reverse order, so
    // these go before the scratch folder they point into.
    std::optional<EnvVar> path, temp, config, paper;
};

TEST_F(PrintTest, LetterPageAt300DpiAnswersForItsPaperAndPrintsAs612By792Points) {
    HDC dc = filePrinter(DMPAPER_LETTER, DMORIENT_PORTRAIT, 300);
    ASSERT_NE(dc, nullptr);
    // Letter is 8.5 x 11 inches, which makes 2550 x 3300 dots at 300 dpi; its 215.9 x 279.4 mm
    // round to 216 x 279. There are no unprintable margins, so the physical size equals the
    // printable one and the offsets are 0.
    struct Cap {
        int index, value;
    } caps[] = {{HORZRES, 2550},       {VERTRES, 3300},       {LOGPIXELSX, 300},    {LOGPIXELSY, 300},
                {HORZSIZE, 216},       {VERTSIZE, 279},       {PHYSICALWIDTH, 2550}, {PHYSICALHEIGHT, 3300},
                {PHYSICALOFFSETX, 0},  {PHYSICALOFFSETY, 0},  {TECHNOLOGY, DT_RASPRINTER}};
    for (const Cap& c : caps) EXPECT_EQ(GetDeviceCaps(dc, c.index), c.value) << "index " << c.index;
    POINT page{};
    // The Escape query has to agree with PHYSICALWIDTH and PHYSICALHEIGHT.
    ASSERT_GT(Escape(dc, GETPHYSPAGESIZE, 0, nullptr, &page), 0);
    EXPECT_EQ(page.x, 2550);
    EXPECT_EQ(page.y, 3300);

    const std::string out = dir / "letter.pdf";
    const DOCINFOA d = doc(out.c_str());
    ASSERT_GT(StartDocA(dc, &d), 0);
    printOnePage(dc);
    EXPECT_GT(EndDoc(dc), 0);
    DeleteDC(dc);

    // Needs no outside tool, so it is checked even where the rest is skipped.
    ASSERT_EQ(readFile(out).substr(0, 5), "%PDF-");
    if (!havePdfTools()) GTEST_SKIP() << "pdfinfo (poppler-utils) is not installed";
    const std::string info = pdfinfo(out);
    // The run of blanks is pdfinfo's own column layout and has to match exactly.
    EXPECT_NE(info.find("Pages:           1"), std::string::npos) << info;
    // A PDF measures in points of 1/72 inch, so 8.5 x 72 = 612 and 11 x 72 = 792 whatever the
    // resolution was.
    EXPECT_NE(info.find("612 x 792 pts"), std::string::npos) << info;
}

TEST_F(PrintTest, LandscapePagesAndPostScriptFiles) {
    HDC dc = filePrinter(DMPAPER_A4, DMORIENT_LANDSCAPE, 100);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 1170);  // 297 mm at 100 dpi, rounded up
    // 210 mm is 826.8 dots at 100 dpi, again rounded up.
    EXPECT_EQ(GetDeviceCaps(dc, VERTRES), 827);

    // The file's ending picks the format without regard to letter case: .PS gives PostScript. Both
    // documents go through the same DC, so one that has ended must leave it ready for the next.
    const std::string pdf = dir / "a4.pdf", ps = dir / "a4.PS";
    for (const std::string& out : {pdf, ps}) {
        const DOCINFOA d = doc(out.c_str());
        ASSERT_GT(StartDocA(dc, &d), 0);
        printOnePage(dc);
        ASSERT_GT(EndDoc(dc), 0);
    }
    DeleteDC(dc);

    const std::string postscript = readFile(ps);
    EXPECT_EQ(postscript.substr(0, 10), "%!PS-Adobe");
    // 297 mm is 841.89 points and 210 mm is 595.28; the media line carries them as whole numbers,
    // while the PDF keeps the fractions.
    EXPECT_NE(postscript.find("%%DocumentMedia: 297x210mm 842 595"), std::string::npos);
    if (!havePdfTools()) GTEST_SKIP() << "pdfinfo (poppler-utils) is not installed";
    EXPECT_NE(pdfinfo(pdf).find("841.89 x 595.276 pts"), std::string::npos) << pdfinfo(pdf);
}

TEST_F(PrintTest, TwoPagesComeOutInOrderEachWithItsOwnDrawing) {
    HDC dc = filePrinter();
    ASSERT_NE(dc, nullptr);
    const int w = GetDeviceCaps(dc, HORZRES), h = GetDeviceCaps(dc, VERTRES);
    const std::string out = dir / "two.pdf";
    const DOCINFOA d = doc(out.c_str());
    ASSERT_GT(StartDocA(dc, &d), 0);
    for (int pageNo = 0; pageNo < 2; ++pageNo) {
        ASSERT_GT(StartPage(dc), 0);
        // The left half on the first page, the right half on the second; the
        // second page starts white again.
        RECT r{pageNo == 0 ? 0 : w / 2, 0, pageNo == 0 ? w / 2 : w, h};
        FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        ASSERT_GT(EndPage(dc), 0);
    }
    ASSERT_GT(EndDoc(dc), 0);
    DeleteDC(dc);

    if (!havePdfTools()) GTEST_SKIP() << "pdfinfo (poppler-utils) is not installed";
    const std::string info = pdfinfo(out, 2);
    EXPECT_NE(info.find("Pages:           2"), std::string::npos) << info;
    EXPECT_NE(info.find("Page    2 size:  612 x 792 pts"), std::string::npos) << info;

    // pdftoppm belongs to poppler-utils like pdfinfo, so the skip above covers it as well. At 10
    // dpi a Letter page becomes 85 x 110 pixels, written as page-1.png and page-2.png.
    ASSERT_TRUE(platform::print::runProgram({"pdftoppm", "-r", "10", "-png", out, dir / "page"}, nullptr, 20000).ok());
    for (int pageNo = 1; pageNo <= 2; ++pageNo) {
        const std::string png = readFile(dir / ("page-" + std::to_string(pageNo) + ".png"));
        platform::Surface img;
        ASSERT_TRUE(platform::readPng(png.data(), png.size(), img)) << pageNo;
        // Green alone tells black from white after the renderer's rounding.
        const bool leftDark = ((img.at(img.width / 4, img.height / 2) >> 8) & 0xFF) < 0x40;
        // The samples lie in the middle of each half, columns 21 and 63 of 85, well away from the
        // edge between black and white.
        const bool rightDark = ((img.at(3 * img.width / 4, img.height / 2) >> 8) & 0xFF) < 0x40;
        // Swapped pages would fail both checks, and a first drawing left on the second page would
        // fail this one.
        EXPECT_EQ(leftDark, pageNo == 1) << "page " << pageNo;
        EXPECT_EQ(rightDark, pageNo == 2) << "page " << pageNo;
    }
}

TEST_F(PrintTest, QueuePrintingHandsTheFileToLpAndRemovesItAfterwards) {
    withQueues();
    HDC dc = printer("office", DMPAPER_A4, DMORIENT_PORTRAIT, 72);
    ASSERT_NE(dc, nullptr);
    // The null output sends the document to the queue. The title ends in a blank, which has to
    // reach lp inside one argument.
    const DOCINFOA d = doc(nullptr, "ZUV 2.1 ");
    ASSERT_GT(StartDocA(dc, &d), 0);
    printOnePage(dc);
    ASSERT_GT(EndDoc(dc), 0);

    const std::vector<std::string> args = lines(readFile(bin + "/lp.args"));
    ASSERT_EQ(args.size(), 5u);
    EXPECT_EQ(args[0], "-d");
    EXPECT_EQ(args[1], "office");
    EXPECT_EQ(args[2], "-t");
    EXPECT_EQ(args[3], "ZUV 2.1 ");
    // A search backwards from position 0 can match only at the start, so this checks that the path
    // begins with the temporary folder.
    EXPECT_EQ(args[4].rfind(tmp + "/", 0), 0u) << args[4];
    // lp got the whole document, not one still being written.
    const std::string copy = readFile(bin + "/lp.copy");
    EXPECT_EQ(copy.substr(0, 5), "%PDF-");
    // A PDF closes with %%EOF, so finding it in the last 16 bytes shows the file was finished
    // before lp ran. The size test keeps the subtraction from wrapping round on a shorter copy.
    EXPECT_NE(copy.find("%%EOF", copy.size() > 16 ? copy.size() - 16 : 0), std::string::npos);
    // lp receives a path and not the contents, so the file has to stay until lp is done and can go
    // only then.
    EXPECT_TRUE(filesIn(tmp).empty());

    // A queue that refuses the job: EndDoc fails, and the file still goes.
    writeFile(bin + "/lp.fail", "");
    ASSERT_GT(StartDocA(dc, &d), 0);
    printOnePage(dc);
    EXPECT_EQ(EndDoc(dc), SP_ERROR);
    EXPECT_TRUE(filesIn(tmp).empty());

    // A document of no pages reaches nobody.
    ::unlink((bin + "/lp.args").c_str());
    ASSERT_GT(StartDocA(dc, &d), 0);
    EXPECT_GT(EndDoc(dc), 0);
    // The list from the earlier job was deleted above, so its return would mean that lp had been
    // started.
    EXPECT_FALSE(fileExists(bin + "/lp.args"));
    EXPECT_TRUE(filesIn(tmp).empty());
    DeleteDC(dc);

    // A queue this system does not have makes no printer.
    EXPECT_EQ(printer("elsewhere", DMPAPER_A4, DMORIENT_PORTRAIT, 72), nullptr);
}

TEST_F(PrintTest, TheFilePrinterWritesTheFileTheUserNames) {
    HDC dc = filePrinter();
    ASSERT_NE(dc, nullptr);
    const DOCINFOA d = doc(nullptr);

    // No way to ask: the document cannot start.
    EXPECT_EQ(StartDocA(dc, &d), SP_ERROR);

    // Static, so that the lambda below can use it without a capture. It keeps its value if the
    // test is repeated in one process, hence the clear.
    static std::string chosen;
    chosen.clear();
    // False from the chooser means the user cancelled, which callers can tell from the SP_ERROR
    // given when nobody can be asked.
    platformSetPrintFileChooser([](const std::string&, std::string&) { return false; });
    EXPECT_EQ(StartDocA(dc, &d), SP_USERABORT);

    chosen = dir / "chosen.pdf";
    // Receives the document's name and hands the chosen path back through the reference; true
    // accepts it.
    platformSetPrintFileChooser([](const std::string& name, std::string& path) {
        EXPECT_EQ(name, "Model");
        path = chosen;
        return true;
    });
    ASSERT_GT(StartDocA(dc, &d), 0);
    printOnePage(dc);
    ASSERT_GT(EndDoc(dc), 0);
    DeleteDC(dc);
    EXPECT_EQ(readFile(chosen).substr(0, 5), "%PDF-");
    EXPECT_TRUE(leftovers(dir.path()).empty());
}

TEST_F(PrintTest, OutputThatCannotBeWrittenFailsWithTheMatchingCode) {
    HDC dc = filePrinter();
    ASSERT_NE(dc, nullptr);
    // Neither can become a file: the first lies in a folder that does not exist, the second is a
    // folder itself.
    const std::string missing = dir / "no/such/folder/out.pdf";
    const std::string folder = dir / "bin";
    for (const std::string& out : {missing, folder}) {
        const DOCINFOA d = doc(out.c_str());
        EXPECT_EQ(StartDocA(dc, &d), SP_ERROR) << out;
        EXPECT_EQ(StartPage(dc), SP_ERROR) << "no document is open after " << out;
    }

    // A full disk: the document fails as out of disk space at the first
    // call that writes, and every call after it says so.
    const DOCINFOA full = doc("/dev/full");
    // /dev/full can be opened, but writing to it fails with "no space left". Which call writes
    // first is left open, so rc ends up with the code of the first one that fails.
    int rc = StartDocA(dc, &full);
    if (rc > 0) {
        ASSERT_GT(StartPage(dc), 0);
        rc = EndPage(dc);
        // After a failed EndPage the document is still open, and EndDoc has to repeat the disk
        // code instead of reporting success or a plain SP_ERROR.
        if (rc > 0) rc = EndDoc(dc);
        else EXPECT_EQ(EndDoc(dc), SP_OUTOFDISK);
    }
    EXPECT_EQ(rc, SP_OUTOFDISK);
    // SP_OUTOFDISK is -4, and a small negative number has the SP_NOTREPORTED bit, 0x4000, set.
    // Callers test that bit to learn that the user has not been told yet.
    EXPECT_TRUE(rc & SP_NOTREPORTED);
    DeleteDC(dc);
}

TEST_F(PrintTest, AnExistingFileIsReplacedOnlyByADocumentThatEndsWell) {
    const std::string out = dir / "kept.pdf";
    writeFile(out, "earlier");
    // An unusual mode, so that the last check can tell the replaced file's permissions from those
    // a new file would get.
    ASSERT_EQ(::chmod(out.c_str(), 0640), 0);
    HDC dc = filePrinter();
    ASSERT_NE(dc, nullptr);
    const DOCINFOA d = doc(out.c_str());

    ASSERT_GT(StartDocA(dc, &d), 0);
    printOnePage(dc);
    EXPECT_GT(AbortDoc(dc), 0);
    // The earlier text is intact although a page was finished, so pages must not go straight into
    // the target before EndDoc.
    EXPECT_EQ(readFile(out), "earlier");

    // A DC deleted in the middle of a document leaves nothing behind either.
    ASSERT_GT(StartDocA(dc, &d), 0);
    printOnePage(dc);
    DeleteDC(dc);
    // The first DC is gone, so the remaining documents need a new one.
    HDC next = filePrinter();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(readFile(out), "earlier");
    EXPECT_TRUE(leftovers(dir.path()).empty());

    // Nor does a document the disk has no room for.
    ASSERT_GT(StartDocA(next, &d), 0);
    {
        // The disk fills only after StartDocA has succeeded. printOnePage asserts that its page
        // calls work, so the shortage has to come out at EndDoc. The block ends it before the last
        // document is written.
        zuvtest::FullDisk disk(100);
        printOnePage(next);
        EXPECT_EQ(EndDoc(next), SP_OUTOFDISK);
    }
    EXPECT_EQ(readFile(out), "earlier");
    EXPECT_TRUE(leftovers(dir.path()).empty());

    ASSERT_GT(StartDocA(next, &d), 0);
    printOnePage(next);
    ASSERT_GT(EndDoc(next), 0);
    DeleteDC(next);
    EXPECT_EQ(readFile(out).substr(0, 5), "%PDF-");
    struct stat st;
    ASSERT_EQ(::stat(out.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST_F(PrintTest, CallsOutOfOrderOrOnOtherDCsFail) {
    HDC dc = filePrinter();
    // An information context answers questions about the device, as HORZRES shows, but cannot
    // carry a document.
    HDC info = CreateICA(nullptr, PLATFORM_FILE_PRINTER, nullptr, nullptr);
    HDC memory = CreateCompatibleDC(nullptr);
    ASSERT_NE(dc, nullptr);
    ASSERT_NE(info, nullptr);
    EXPECT_GT(GetDeviceCaps(info, HORZRES), 0);
    const std::string out = dir / "order.pdf";
    const DOCINFOA d = doc(out.c_str());

    // With no document open, each of these calls has nothing to work on and must say so.
    EXPECT_EQ(StartPage(dc), SP_ERROR);
    EXPECT_EQ(EndPage(dc), SP_ERROR);
    EXPECT_EQ(EndDoc(dc), SP_ERROR);
    EXPECT_EQ(AbortDoc(dc), SP_ERROR);
    EXPECT_EQ(StartDocA(dc, nullptr), SP_ERROR);
    // The cast gives all three list elements the type HDC; a bare nullptr would leave the list's
    // type undeduced.
    for (HDC other : {info, memory, static_cast<HDC>(nullptr)}) {
        EXPECT_EQ(StartDocA(other, &d), SP_ERROR);
        EXPECT_EQ(StartPage(other), SP_ERROR);
        EXPECT_EQ(EndDoc(other), SP_ERROR);
    }
    ASSERT_GT(StartDocA(dc, &d), 0);
    // The refused second start must not disturb the first document, which goes on to open a page
    // and end well.
    EXPECT_EQ(StartDocA(dc, &d), SP_ERROR);
    // A document is open now, but no page is, so there is nothing to end.
    EXPECT_EQ(EndPage(dc), SP_ERROR);
    ASSERT_GT(StartPage(dc), 0);
    EXPECT_EQ(StartPage(dc), SP_ERROR);
    // A page still open is ended by the document's end.
    EXPECT_GT(EndDoc(dc), 0);
    EXPECT_EQ(readFile(out).substr(0, 5), "%PDF-");
    DeleteDC(dc);
    DeleteDC(info);
    DeleteDC(memory);
    EXPECT_EQ(StartDocA(dc, &d), SP_ERROR);  // deleted
}

TEST_F(PrintTest, PagesNoPrinterCanHaveAreRefusedAndLargeOnesGetALowerResolution) {
    // Only the members named in fields count, so the zeros elsewhere are not read as values.
    // Lengths are in tenths of a millimetre: 100 is 10 mm, less than the 25.4 of an inch, and
    // 32000 is 3.2 metres.
    struct Case {
        const char* what;
        DWORD fields;
        short paperId, orientation, length, width, quality;
    } refused[] = {
        {"resolution far too high", DM_PRINTQUALITY, 0, 0, 0, 0, 30000},
        {"resolution too low", DM_PRINTQUALITY, 0, 0, 0, 0, 10},
        {"unknown paper", DM_PAPERSIZE, 999, 0, 0, 0, 0},
        {"unknown orientation", DM_ORIENTATION, 0, 7, 0, 0, 0},
        {"negative size", DM_PAPERWIDTH | DM_PAPERLENGTH, 0, 0, -2970, -2100, 0},
        {"paper under an inch", DM_PAPERWIDTH, 0, 0, 0, 100, 0},
        {"paper over three metres square", DM_PAPERWIDTH | DM_PAPERLENGTH, 0, 0, 32000, 32000, 0},
    };
    for (const Case& c : refused) {
        DEVMODEA dm;
        dm.dmFields = c.fields;
        dm.dmPaperSize = c.paperId;
        dm.dmOrientation = c.orientation;
        dm.dmPaperLength = c.length;
        dm.dmPaperWidth = c.width;
        dm.dmPrintQuality = c.quality;
        EXPECT_EQ(CreateDCA(nullptr, PLATFORM_FILE_PRINTER, nullptr, &dm), nullptr) << c.what;
        // An information context refuses the same modes, so a program cannot be given sizes for a
        // page it could not print.
        EXPECT_EQ(CreateICA(nullptr, PLATFORM_FILE_PRINTER, nullptr, &dm), nullptr) << c.what;
    }
    // A missing, empty or unknown device name makes no printer; the default printer does not step
    // in for it.
    EXPECT_EQ(CreateDCA(nullptr, nullptr, nullptr, nullptr), nullptr);
    EXPECT_EQ(CreateDCA(nullptr, "", nullptr, nullptr), nullptr);
    EXPECT_EQ(CreateDCA("winspool", "HP LaserJet 4", "LPT1:", nullptr), nullptr);

    // A3 at 1200 dpi would be 280 million pixels: it gets fewer dots per
    // inch, and the DC says how many.
    HDC big = printer(PLATFORM_FILE_PRINTER, DMPAPER_A3, DMORIENT_PORTRAIT, 1200);
    ASSERT_NE(big, nullptr);
    const int dpi = GetDeviceCaps(big, LOGPIXELSX);
    EXPECT_LT(dpi, 1200);
    EXPECT_GE(dpi, 300);
    // The limit is 41,943,040 dots. A3 at 300 dpi is about 3508 x 4961, or 17.4 million, so it
    // fits without going below the 300 asked for above.
    EXPECT_LE(static_cast<long long>(GetDeviceCaps(big, HORZRES)) * GetDeviceCaps(big, VERTRES), 40LL << 20);
    // Only the resolution gives way; the paper is still A3.
    EXPECT_EQ(GetDeviceCaps(big, HORZSIZE), 297);
    DeleteDC(big);

    // A device mode of another size is not read: the defaults apply.
    DEVMODEA foreign;
    foreign.dmSize = 12;
    foreign.dmFields = DM_PRINTQUALITY;
    // This resolution is refused when it is read, as the table above shows, so getting a DC at all
    // proves the mode was passed over.
    foreign.dmPrintQuality = 30000;
    HDC plain = CreateDCA(nullptr, PLATFORM_FILE_PRINTER, nullptr, &foreign);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(GetDeviceCaps(plain, LOGPIXELSX), 300);
    EXPECT_EQ(GetDeviceCaps(plain, HORZSIZE), 210);  // PAPERSIZE=a4
    DeleteDC(plain);
}

TEST_F(PrintTest, DefaultPrinterComesFromTheProfileThenTheDefaultQueueThenTheFilePrinter) {
    EXPECT_EQ(platformDefaultPrinter().name, PLATFORM_FILE_PRINTER);
    EXPECT_TRUE(platformDefaultPrinter().toFile);
    // An entry has the form device,driver,port.
    EXPECT_EQ(platformDefaultPrinterEntry(), "Print to file (PDF),PDF,FILE:");
    withQueues();
    EXPECT_EQ(platformDefaultPrinterEntry(), "lab,lp,lp:");
    // Blanks around the parts do not matter. A printer that is not among the queues, and an entry
    // lacking its driver and port, both fall through to the default queue, lab.
    struct Case {
        const char* entry;  // null: none
        const char* printer;
    } cases[] = {
        {nullptr, "lab"},
        {"office,lp,lp:", "office"},
        {" office , lp , lp: ", "office"},
        {"HP LaserJet 4,winspool,LPT1:", "lab"},
        {"office", "lab"},
        {"Print to file (PDF),PDF,FILE:", PLATFORM_FILE_PRINTER},
    };
    for (const Case& c : cases) {
        // A null value removes the entry, so the first case runs as if none had been set.
        ASSERT_TRUE(WriteProfileStringA("windows", "device", c.entry));
        const PlatformPrinter p = platformDefaultPrinter();
        EXPECT_EQ(p.name, c.printer) << (c.entry ? c.entry : "(none)");
        // The entry names a printer but no paper, which still comes from PAPERSIZE.
        EXPECT_EQ(p.paper, DMPAPER_A4);
        HDC dc = CreateICA(nullptr, p.name.c_str(), nullptr, nullptr);
        EXPECT_NE(dc, nullptr) << p.name;
        DeleteDC(dc);
    }
    // The last entry written names the file printer, yet the list holds just the two queues and
    // marks lab: isDefault follows the print system, not the profile.
    const std::vector<PlatformPrinter> all = platformListPrinters();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_FALSE(all[0].isDefault);
    EXPECT_TRUE(all[1].isDefault);
}

TEST_F(PrintTest, ThePrintSystemIsAskedOnceAndAHungOneStallsOnlyOnce) {
    // Each run of lpstat leaves a line behind; "office" hangs the print system.
    const std::string log = dir / "lpstat.log";
    // The substr drops the ten characters of "#!/bin/sh" and its newline, since the new script
    // starts with its own. Each run adds its first argument to the log before it answers.
    const std::string counting = "#!/bin/sh\necho \"$1\" >> '" + log + "'\n" + std::string(kLpstat).substr(10);
    tool("lpstat", counting.c_str());
    platformForgetPrinters();
    for (int i = 0; i < 5; ++i) ASSERT_EQ(platformListPrinters().size(), 2u);
    PlatformPrinter found;
    EXPECT_TRUE(platformFindPrinter("office", found));
    EXPECT_EQ(platformDefaultPrinter().name, "lab");
    // Seven questions led to two runs of lpstat, one for the names and one for the default.
    EXPECT_EQ(lines(readFile(log)), (std::vector<std::string>{"-e", "-d"}));

    // Forgetting the answer (the print set-up opening) asks again.
    platformForgetPrinters();
    EXPECT_EQ(platformListPrinters().size(), 2u);
    EXPECT_EQ(lines(readFile(log)).size(), 4u);

    // With exec the sleep takes over the shell's process, so stopping that process leaves no child
    // sleeping on.
    tool("lpstat", "#!/bin/sh\nexec sleep 30\n");
    platformForgetPrinters();
    const auto start = std::chrono::steady_clock::now();
    const std::vector<PlatformPrinter> hung = platformListPrinters();
    // A print system that gives no answer still leaves the file printer to choose.
    ASSERT_EQ(hung.size(), 1u);
    EXPECT_TRUE(hung[0].toFile);
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(platformDefaultPrinter().toFile);
    const auto waited = std::chrono::steady_clock::now() - start;
    // The limit spans all six questions and lies far below the script's 30 seconds, so lpstat has
    // to be given up on early and that outcome remembered.
    EXPECT_LT(waited, std::chrono::seconds(5)) << "one short wait, not one per question";
}

TEST(PrintQueues, LpstatOutputIsReadOneQueueALine) {
    // defaultIndex is the place of the marked queue in names, or -1 when there are no queues. A
    // default line naming none of them marks the first queue. Carriage returns, blank lines,
    // message lines, repeated names and surrounding blanks are dropped, and the default is read
    // after the colon, so the line may be in another language.
    struct Case {
        const char* queues;
        const char* defaultLine;
        std::vector<std::string> names;
        int defaultIndex;
    } cases[] = {
        {"office\nlab\n", "system default destination: lab\n", {"office", "lab"}, 1},
        {"office\r\nlab\r\n", "system default destination: lab\r\n", {"office", "lab"}, 1},
        {"office\nlab\n", "no system default destination\n", {"office", "lab"}, 0},
        {"office\n\nlpstat: some message here\noffice\n", "system default destination: gone", {"office"}, 0},
        {"", "system default destination: lab", {}, -1},
        {"  spaced  \n", "Standardziel des Systems: spaced", {"spaced"}, 0},
    };
    for (const Case& c : cases) {
        const std::vector<PlatformPrinter> got = platformParsePrintQueues(c.queues, c.defaultLine);
        ASSERT_EQ(got.size(), c.names.size()) << c.queues;
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].name, c.names[i]);
            // Compares the mark on each entry, so a second queue marked as default would fail as
            // well.
            EXPECT_EQ(got[i].isDefault, static_cast<int>(i) == c.defaultIndex) << c.queues << " " << i;
            EXPECT_FALSE(got[i].toFile);
        }
    }
}

TEST(PrintSetupBlocks, DeviceNamesAndModeCarryTheChoiceToTheDC) {
    PlatformPrinter p;
    p.name = "office";
    p.isDefault = true;
    p.paper = DMPAPER_LETTER;
    // Fills both sizes through its reference parameters. They are those of the upright sheet;
    // orientation is kept apart.
    platformPaperSize(p.paper, p.paperWidth, p.paperLength);
    p.orientation = DMORIENT_LANDSCAPE;
    p.dpi = 150;

    HGLOBAL names = platformMakeDevNames(p);
    ASSERT_NE(names, nullptr);
    // The block is reached by locking its handle, and it belongs to the caller, who unlocks and
    // frees it.
    const auto* bytes = static_cast<const char*>(GlobalLock(names));
    DEVNAMES dn;
    std::memcpy(&dn, bytes, sizeof dn);
    // The strings lie in the same block as the DEVNAMES header, and each offset counts from the
    // start of that block.
    EXPECT_STREQ(bytes + dn.wDriverOffset, "lp");
    EXPECT_STREQ(bytes + dn.wDeviceOffset, "office");
    EXPECT_STREQ(bytes + dn.wOutputOffset, "lp:");
    EXPECT_EQ(dn.wDefault, DN_DEFAULTPRN);
    GlobalUnlock(names);
    GlobalFree(names);

    HGLOBAL mode = platformMakeDevMode(p);
    ASSERT_NE(mode, nullptr);
    // A fresh printer, so the choices checked below can only have come through the device mode or
    // from its own defaults.
    PlatformPrinter back;
    ASSERT_TRUE(platformApplyDevMode(GlobalLock(mode), back));
    GlobalUnlock(mode);
    GlobalFree(mode);
    EXPECT_EQ(back.paper, DMPAPER_LETTER);
    EXPECT_EQ(back.orientation, DMORIENT_LANDSCAPE);
    EXPECT_EQ(back.dpi, 150);
    // Landscape swaps the sides of the 612 x 792 point sheet.
    EXPECT_DOUBLE_EQ(back.pageWidthPoints(), 792.0);
    EXPECT_DOUBLE_EQ(back.pageHeightPoints(), 612.0);

    std::string device, driver, port;
    EXPECT_TRUE(platformSplitPrinterEntry(platformPrinterEntry(p), device, driver, port));
    EXPECT_EQ(device, "office");
    // An entry without a port, one without a device and an empty one are all turned down.
    EXPECT_FALSE(platformSplitPrinterEntry("office,lp", device, driver, port));
    EXPECT_FALSE(platformSplitPrinterEntry(",lp,lp:", device, driver, port));
    EXPECT_FALSE(platformSplitPrinterEntry("", device, driver, port));
}

TEST(PrintPaper, TheSystemsPaperIsTheDefault) {
    // PAPERSIZE comes first: its A4 beats the American locale, with the case and the newline
    // ignored. An unset or unknown name such as tabloid leaves the choice to the locale, where the
    // United States and Canada give Letter and Germany A4.
    struct Case {
        const char* papersize;
        const char* lang;
        short paper;
        // False where the answer comes from past PAPERSIZE, which a machine's
        // own /etc/papersize (installed with the print tools) decides first.
        bool envDecides;
    } cases[] = {
        {"letter", nullptr, DMPAPER_LETTER, true},
        {"A4\n", "en_US.UTF-8", DMPAPER_A4, true},
        {nullptr, "en_US.UTF-8", DMPAPER_LETTER, false},
        {nullptr, "de_DE.UTF-8", DMPAPER_A4, false},
        {"tabloid", "fr_CA.UTF-8", DMPAPER_LETTER, false},
    };
    for (const Case& c : cases) {
        EnvVar size("PAPERSIZE", c.papersize ? std::optional<std::string>(c.papersize) : std::nullopt);
        // LC_ALL and LC_PAPER outrank LANG in the locale rules, so they are removed or the
        // machine's own values could decide the case.
        EnvVar all("LC_ALL", std::nullopt);
        EnvVar paper("LC_PAPER", std::nullopt);
        EnvVar lang("LANG", c.lang ? std::optional<std::string>(c.lang) : std::nullopt);
        if (fileExists("/etc/papersize") && !c.envDecides) continue;
        EXPECT_EQ(platformDefaultPaper(), c.paper) << (c.papersize ? c.papersize : "-") << " " << (c.lang ? c.lang : "-");
    }
}

}  // namespace
