// The filter lists of the open and save dialogs, by filter code.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/common/shell_options.h"
#include "ui/files/file_filters.h"
#include "render/view/view.h"
#include "support/dialog_driver.h"
#include "support/headless.h"
#include "toolkit/toolkit.h"
#include "foundation/progress.h"
#include "data/common/module_codes.h"

namespace {

// One row of a filter list as the dialogs take it: the text the user sees and the file pattern
// behind it. entriesOf cuts the list into these pairs, and shownOf keeps the texts alone for the
// comparisons.
struct Entry {
    std::string shown;
    std::string pattern;
};

// The entries of a list text; checks the pairing and the two final NULs.
std::vector<Entry> entriesOf(int code) {
    // Filled with 'x' so that a NUL found at the end was written by the builder; a zeroed buffer
    // would pass these checks by itself.
    std::vector<char> buffer(OU_FILTER_BUFFER, 'x');
    const int n = ouBuildFileFilter(code, buffer.data(), OU_FILTER_BUFFER);
    EXPECT_GT(n, 0);
    // The returned length counts each string with its own NUL but not the NULs that close the
    // list, so those stand at n and n + 1.
    EXPECT_EQ(buffer[static_cast<std::size_t>(n)], '\0');
    EXPECT_EQ(buffer[static_cast<std::size_t>(n) + 1], '\0');
    std::vector<Entry> out;
    std::size_t at = 0;
    // Each pass steps over two strings. With an odd number of strings the last pattern would be
    // read as empty from the closing NUL, leaving at on n + 1, which the check after the loop
    // catches.
    while (at < static_cast<std::size_t>(n)) {
        Entry e;
        e.shown = buffer.data() + at;
        at += e.shown.size() + 1;
        e.pattern = buffer.data() + at;
        at += e.pattern.size() + 1;
        out.push_back(e);
    }
    EXPECT_EQ(at, static_cast<std::size_t>(n));
    return out;
}

std::vector<std::string> shownOf(int code) {
    std::vector<std::string> out;
    for (const Entry& e : entriesOf(code)) out.push_back(e.shown);
    return out;
}

const std::string kAll = "All Files (*.*)";

}  // namespace

TEST(FileFilters, ListsByCode) {
    // Some lists depend on this global and no test puts it back, so a test whose lists depend on
    // the module sets it first.
    ModuleCode = 3;
    struct Case {
        int code;
        std::vector<std::string> shown;
    };
    // The row for all files ends each of these lists. A code without rows of its own, zero and
    // negative ones included, gets that row alone.
    const Case cases[] = {
        {1, {"TIN Files (*.tin)", kAll}},
        {24,
         {"Data Set Files (*.dat)", "Scalar Files (*.scl)", "Concentration Files (*.con)", "Vector Files (*.vec)", kAll}},
        {44, {"SEEP2D Super Files (*.sps)", "2D Mesh Files (*.2dm)", "SEEP2D Input Files (*.s2d)", kAll}},
        {101, {"FEMWATER Super Files (*.fws)", "3D Mesh Files (*.3dm)", "FEMWATER BC Files (*.3bc)", kAll}},
        {76, {"MT3D Super Files (*.mts)", "RT3D Super Files (*.rts)", kAll}},
        {77, {"MT3D Super Files (*.mts)", "RT3D Super Files (*.rts)", kAll}},
        {83, {"Hogentogler Sample Data Files (*.int)", "SCAPS Sample Data Files (*.sfx)", kAll}},
        {63, {"MODFLOW Head Files (*.hed)", kAll}},
        {64, {"MODFLOW Drawdown Files (*.drw)", kAll}},
        {25, {"Map Files (*.map)", "Image Files (*.img)", kAll}},
        {73, {"MT3D Dispersion Files (*.dsp)", kAll}},
        {14, {"2D Adaptive Grid Files (*.ag2)", kAll}},
        {87, {"Model Check Files (*.chk)", kAll}},
        {26, {kAll}},
        {43, {kAll}},
        {85, {kAll}},
        {0, {kAll}},
        {-5, {kAll}},
    };
    for (const Case& c : cases) EXPECT_EQ(shownOf(c.code), c.shown) << "code " << c.code;
    // The pattern after each text is the one inside its parentheses.
    for (const Entry& e : entriesOf(999)) EXPECT_EQ(e.shown.substr(e.shown.size() - e.pattern.size() - 1), e.pattern + ")");
}

TEST(FileFilters, TheModuleDecidesBetweenConcentrationAndSeep2DSolutions) {
    // The reverse of module 3: code 24 now loses the concentration row and gains the SEEP2D
    // solutions.
    ModuleCode = 6;
    EXPECT_EQ(shownOf(24), (std::vector<std::string>{"Data Set Files (*.dat)", "Scalar Files (*.scl)",
                                                     "Vector Files (*.vec)", "SEEP2D Solution Files (*.sol)", kAll}));
    EXPECT_EQ(shownOf(18), (std::vector<std::string>{"Scalar Files (*.scl)", kAll}));
    ModuleCode = 3;
    EXPECT_EQ(shownOf(42), (std::vector<std::string>{kAll}));
}

TEST(FileFilters, ProjectAndEveryList) {
    ModuleCode = 3;
    const std::vector<std::string> project = shownOf(998);
    // Stops here on a wrong count, since the fixed indexes below, up to 14, would otherwise reach
    // past the end.
    ASSERT_EQ(project.size(), 16u);
    EXPECT_EQ(project.front(), kAll);
    EXPECT_EQ(project[1], "Super Files (*.sup)");
    EXPECT_EQ(project[2], "TIN Files (*.tin)");
    EXPECT_EQ(project[14], "Image Files (*.img)");
    EXPECT_EQ(project.back(), "Data Set Files (*.dat)");

    const std::vector<std::string> every = shownOf(999);
    // Rows 1 to 72 less the two adaptive grid rows and the SEEP2D solutions
    // (not while the 2D mesh is away).
    EXPECT_EQ(every.size(), 69u);
    // The project list and the full list put the row for all files first, unlike the lists of
    // single codes.
    EXPECT_EQ(every.front(), kAll);
    EXPECT_EQ(every.back(), "Model Check Files (*.chk)");
    for (const std::string& s : every) {
        EXPECT_EQ(s.find("Adaptive"), std::string::npos);
        EXPECT_NE(s, "SEEP2D Solution Files (*.sol)");
    }
    std::vector<char> buffer(OU_FILTER_BUFFER);
    // Called without a size, so the default applies. The length leaves out the two closing NULs,
    // hence the 2 taken off the room.
    EXPECT_LT(ouBuildFileFilter(999, buffer.data()), OU_FILTER_BUFFER - 2);
}

TEST(FileFilters, ASmallBufferKeepsWholeRowsAndEndsTheList) {
    std::vector<char> buffer(40, 'x');
    const int n = ouBuildFileFilter(999, buffer.data(), 40);
    // "All Files (*.*)" and "*.*" take 20 bytes; the next row would not fit.
    EXPECT_EQ(n, 20);
    // The 'x' fill makes these two checks prove that the list is closed right after the last whole
    // row, not at the buffer's end.
    EXPECT_EQ(buffer[20], '\0');
    EXPECT_EQ(buffer[21], '\0');
    EXPECT_EQ(ouBuildFileFilter(1, nullptr, 40), 0);
}

TEST(FileFilters, TheStringFormForTheDialogs) {
    const std::string text = ouFileFilterText(1);
    // The length is given because a plain literal would end at its first NUL. It is 18 + 6 for the
    // TIN row, 16 + 4 for all files and 1 closing NUL, 45 in all.
    EXPECT_EQ(text, std::string("TIN Files (*.tin)\0*.tin\0All Files (*.*)\0*.*\0\0", 45));
}

TEST(FileFilters, WorldWidthIsTheViewWindowsWidth) {
    // The width comes from the first two numbers, 750 - (-250) = 1000; the other two would give
    // 10.
    vwView.viewWindow = ViewWindow{-250.0, 750.0, 0.0, 10.0};
    EXPECT_DOUBLE_EQ(ouGetWorldWidth(), 1000.0);
}

TEST(FileFilters, PostscriptPictureChoice) {
    constexpr int kOptionDialog = 92;
    struct Case {
        const char* name;
        int before;
        int chosen;  // radio item, or 0 to cancel
        int after;
    };
    // In printImageOption 1 is wireframe and 0 shaded, while the radio items are 5 and 4. Each
    // cancel row starts from a different value, so a cancel that always stored the same one would
    // fail.
    const Case cases[] = {
        {"cancel keeps wireframe", 1, 0, 1},
        {"cancel keeps shaded", 0, 0, 0},
        {"shaded chosen", 1, 4, 0},
        {"wireframe chosen", 0, 5, 1},
    };
    zuvtest::runInToolkit([&] {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            printImageOption = c.before;
            std::string title;
            int result = 0;
            {
                // The script must exist before the call, because its steps run while the call
                // waits in the dialog. The radio is set in one step and the dialog closed in the
                // next, by item 1 to accept or 2 to cancel.
                zuvtest::IdleScript script({
                    zuvtest::whenShown(kOptionDialog,
                                       [&] {
                                           title = zuvtest::text(tkGetWindowHandle(kOptionDialog));
                                           if (c.chosen) zuvtest::chooseRadio(kOptionDialog, 4, 5, c.chosen);
                                       }),
                    zuvtest::whenShown(kOptionDialog, [&] { zuvtest::clickItem(kOptionDialog, c.chosen ? 1 : 2); }),
                });
                result = ouSelectPostscriptImage();
                EXPECT_TRUE(script.finished());
            }
            // The result is 1 after a cancel too, so only printImageOption shows what was chosen.
            EXPECT_EQ(result, 1);
            EXPECT_EQ(title, "Select Postscript Image");
            EXPECT_EQ(printImageOption, c.after);
        }
    });
}
