// The filter table of the open and save dialogs and the list text built
// from it; the world width and the print picture choice.
#include "ui/files/file_filters.h"

#include <array>
#include <cstring>
#include <initializer_list>

#include "ui/common/settings_hooks.h"
#include "ui/common/shell_options.h"
#include "render/view/view.h"
#include "toolkit/services/file_dialogs.h"
#include "toolkit/services/standard_dialogs.h"
#include "data/common/module_codes.h"
#include "toolkit/print/print.h"

namespace {

// Which module must (or must not) be current for a row to be listed.
enum class ModuleRule { Any, Not2DMesh, Only2DMesh };

// One line of the dialog's file type list. The codes name the filters that show it; the two flags
// serve the collective codes 998 and 999, which no row lists among its codes.
struct FilterRow {
    const char* description;
    const char* pattern;  // set into the pattern table at start-up
    std::initializer_list<int> codes;
    bool project = false;    // listed by 998
    bool notEvery = false;   // left out of 999
    ModuleRule module = ModuleRule::Any;
};

constexpr int kProjectCode = 998;
constexpr int kEveryCode = 999;
constexpr int k2DMeshModule = 6;

// Rows 1 to 73 in the order they are written.
const FilterRow kRows[OU_FILTER_ROWS] = {
    {"All Files (", "*.*", {}},
    {"Super Files (", "*.sup", {12}, true},
    {"FEMWATER Super Files (", "*.fws", {101}},
    {"SEEP2D Super Files (", "*.sps", {44}},
    {"TIN Files (", "*.tin", {1}, true},
    {"Material Files (", "*.mat", {2}, true},
    {"Solid Files (", "*.sol", {3}, true},
    {"Borehole Files (", "*.bor", {4}, true},
    {"Cross Section Files (", "*.xsc", {5}, true},
    {"2D Mesh Files (", "*.2dm", {6, 44}, true},
    {"2D Grid Files (", "*.2dg", {7}, true},
    {"2D Scatter Point Files (", "*.xy", {8}, true},
    {"3D Mesh Files (", "*.3dm", {9, 101}, true},
    {"3D Grid Files (", "*.3dg", {10}, true},
    {"3D Scatter Point Files (", "*.xyz", {11}, true},
    {"Map Files (", "*.map", {25}, true},
    {"Image Files (", "*.img", {25}, true},
    {"Polygon Files (", "*.ply", {13}},
    {"2D Adaptive Grid Files (", "*.ag2", {14}, false, true},
    {"3D Adaptive Grid Files (", "*.ag3", {15}, false, true},
    {"Film Loop Files (", "*.avi", {27}},
    {"Film Loop Files (", "*.alp", {16}},
    {"World Coordinates File (", "*.tfw", {28}},
    {"Postscript Files (", "*.ps", {17}},
    {"Data Set Files (", "*.dat", {24}, true},
    {"Scalar Files (", "*.scl", {18, 24}},
    {"Concentration Files (", "*.con", {18, 24}, false, false, ModuleRule::Not2DMesh},
    {"Vector Files (", "*.vec", {19, 24}},
    {"SEEP2D Solution Files (", "*.sol", {24, 42}, false, false, ModuleRule::Only2DMesh},
    {"SEEP2D Geometry Files (", "*.geo", {41}},
    {"SEEP2D Input Files (", "*.s2d", {44}},
    {"DXF Files (", "*.dxf", {20}},
    {"Tiff Files (", "*.tif", {21}},
    {"Variogram Files (", "*.var", {22}},
    {"Image Register Points Files (", "*.rpt", {23}},
    {"FEMWATER BC Files (", "*.3bc", {40, 101}},
    {"MODFLOW Super Files (", "*.mfs", {68}},
    {"MODFLOW Basic Files (", "*.bas", {50}},
    {"MODFLOW BCF Files (", "*.bcf", {51}},
    {"MODFLOW River Files (", "*.riv", {52}},
    {"MODFLOW Well Files (", "*.wel", {53}},
    {"MODFLOW Drain Files (", "*.drn", {54}},
    {"MODFLOW Barrier Files (", "*.hfb", {65}},
    {"MODFLOW Stream Files (", "*.str", {66}},
    {"MODFLOW Spec. Head Files (", "*.chd", {67}},
    {"MODFLOW General Head Files (", "*.ghb", {55}},
    {"MODFLOW Recharge Files (", "*.rch", {56}},
    {"MODFLOW Evapotranspiration Files (", "*.et", {57}},
    {"MODFLOW SIP Files (", "*.sip", {58}},
    {"MODFLOW SSOR Files (", "*.sso", {59}},
    {"MODFLOW PCG Files (", "*.pcg", {60}},
    {"MODFLOW Output Control Files (", "*.oc", {61}},
    {"MODFLOW Cell Centered Flow Files (", "*.ccf", {62}},
    {"MODFLOW Head Files (", "*.hed", {63}},
    {"MODFLOW Drawdown Files (", "*.drw", {64}},
    {"MODPATH Response Data Files (", "*.rsp", {90}},
    {"MODPATH Endpoint Data Files (", "*.ept", {91}},
    {"MODPATH Pathline Data Files (", "*.pth", {92}},
    {"MODPATH Time Series Data Files (", "*.ts", {93}},
    {"MT3D Super Files (", "*.mts", {76, 77}},
    {"RT3D Super Files (", "*.rts", {76, 77}},
    {"MT3D Basic Files (", "*.btn", {70}},
    {"MT3D Output Control Files (", "*.out", {71}},
    {"MT3D Advection Files (", "*.adv", {72}},
    {"MT3D Dispersion Files (", "*.dsp", {73}},
    {"MT3D SSM Files (", "*.ssm", {74}},
    {"MT3D Chemical Files (", "*.rct", {75}},
    {"Hogentogler Sample Data Files (", "*.int", {80, 83}},
    {"SCAPS Sample Data Files (", "*.sfx", {81, 83}},
    {"Range Files (", "*.ran", {82}},
    {"XY Series Files (", "*.xys", {86}},
    // The model checker saves its report as "model.chk"; an empty pattern
    // would end the dialog's list at this row.
    {"Model Check Files (", "*.chk", {87}},
    {"All Files (", "*.*", {}},
};

// A static inside the function is built at the first call, so the table exists even if another
// file's start-up code asks for it. Its strings are empty until ouInitializeFileExtensions fills
// them.
std::array<std::string, OU_FILTER_ROWS>& patterns() {
    static std::array<std::string, OU_FILTER_ROWS> table;
    return table;
}

// Lets ouBuildFileFilter fill the table on first use, so that no list is built from empty
// patterns.
bool patternsSet = false;

// The module rule comes first and therefore also limits the collective codes. With code 24 in
// module 6 the "*.sol" row of SEEP2D is listed and the "*.con" row is not; in any other module it
// is the other way round.
bool rowSelected(const FilterRow& row, int code) {
    if (row.module == ModuleRule::Not2DMesh && ModuleCode == k2DMeshModule) return false;
    if (row.module == ModuleRule::Only2DMesh && ModuleCode != k2DMeshModule) return false;
    if (code == kEveryCode) return !row.notEvery;
    if (code == kProjectCode) return row.project;
    for (int c : row.codes)
        if (c == code) return true;
    return false;
}

// Appends row i when it fits with room for the two final NULs.
bool appendRow(int i, char* buffer, int size, int& position) {
    const std::string& pattern = patterns()[static_cast<std::size_t>(i)];
    const std::string shown = std::string(kRows[i].description) + pattern + ")";
    // Counts both texts with their NULs. "TIN Files (*.tin)" has 17 characters and its pattern 5,
    // so the row needs 18 + 6 = 24 bytes.
    const int need = static_cast<int>(shown.size() + 1 + pattern.size() + 1);
    // The 2 bytes are kept back for the end of the list: a 24 byte row fits an empty buffer of 26
    // bytes but not one of 25. A refused row writes nothing and leaves position unchanged.
    if (position + need + 2 > size) return false;
    // The extra byte copies the NUL that separates the texts.
    std::memcpy(buffer + position, shown.c_str(), shown.size() + 1);
    position += static_cast<int>(shown.size()) + 1;
    std::memcpy(buffer + position, pattern.c_str(), pattern.size() + 1);
    position += static_cast<int>(pattern.size()) + 1;
    return true;
}

}  // namespace

// Repeating the call only stores the same patterns again.
void ouInitializeFileExtensions() {
    for (int i = 0; i < OU_FILTER_ROWS; ++i) patterns()[static_cast<std::size_t>(i)] = kRows[i].pattern;
    patternsSet = true;
}

int ouBuildFileFilter(int code, char* buffer, int size) {
    // Even an empty list needs two NULs, so a smaller buffer is left untouched.
    if (!buffer || size < 2) return 0;
    if (!patternsSet) ouInitializeFileExtensions();
    int position = 0;
    bool room = true;
    // The collective codes put "All Files" first, the others put it last. Code 1 thus gives the
    // TIN row and then "All Files", and a code that no row knows gives "All Files" alone.
    if (code == kProjectCode || code == kEveryCode) room = appendRow(0, buffer, size, position);
    // The first and last rows are both "All Files" and are placed by hand, so the loop skips them;
    // otherwise code 999 would list the last one as well. The first row that does not fit ends the
    // list, even if a later, shorter one would fit.
    for (int i = 1; room && i < OU_FILTER_ROWS - 1; ++i)
        if (rowSelected(kRows[i], code)) room = appendRow(i, buffer, size, position);
    if (room && code != kProjectCode && code != kEveryCode) appendRow(OU_FILTER_ROWS - 1, buffer, size, position);
    // appendRow never lets position pass size - 2, so both NULs land inside the buffer.
    buffer[position] = '\0';
    buffer[position + 1] = '\0';
    return position;
}

std::string ouFileFilterText(int code) {
    std::string buffer(OU_FILTER_BUFFER, '\0');
    // The count includes the NUL of every text but not the two at the end. Code 1 gives 24 bytes
    // for the TIN row and 20 for "All Files", 44 in all, and the string is cut to 45. The string's
    // own terminator then serves as the second final NUL.
    const int n = ouBuildFileFilter(code, buffer.data(), OU_FILTER_BUFFER);
    // The dialogs' form: the texts, each with its NUL, and one empty text.
    buffer.resize(static_cast<std::size_t>(n) + 1);
    return buffer;
}

double ouGetWorldWidth() { return vwView.viewWindow.xMax - vwView.viewWindow.xMin; }

// The dialog works on a copy that starts at the current choice. The choice is stored only when the
// call returns 0, and any positive selection becomes 1.
int ouSelectPostscriptImage() {
    int selection = printImageOption;
    if (!gnSelectOption("Select Postscript Image", "Shaded postscript image", "Wireframe postscript image",
                        "Generate shaded postscript image", "Generate wireframe postscript image", &selection)) {
        printImageOption = selection > 0 ? 1 : 0;
    }
    return 1;
}

// Only stores function pointers and fills no patterns. The table is filled when the settings hook
// runs or, failing that, when the first list is built.
void ouInstallFileFilters() {
    pnPrintHooks.worldWidth = ouGetWorldWidth;
    pnPrintHooks.selectPostscriptImage = ouSelectPostscriptImage;
    ouSetFilterBuilder(ouFileFilterText);
    gsSettingsHooks.daInitFileFilters = ouInitializeFileExtensions;
}
