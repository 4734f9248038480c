// The status-line help text of each control, found in the program's string
// table by window number and control id.
#include <cstring>

#include "platform/resource/resource.h"
#include "toolkit/toolkit.h"

namespace {

// The one text of every control of windows 0 and 138.
constexpr int kGraphicsWindowText = 10837;
constexpr int kPlotWindowText = 12703;

// Shorts are wide enough, as the largest id in the table is 13715.
struct HelpEntry {
    short window;
    short control;
    short id;
};

// (window, control) -> string id, sorted by window, then control. Each
// window's ids stay inside its block.
constexpr HelpEntry kHelpIds[] = {
    {1, 3, 10852},    {1, 16, 10862},   {1, 17, 10863},
    {2, 18, 10870},   {2, 20, 10871},   {2, 22, 10872},   {2, 41, 10873},   {2, 50, 10874},   {2, 51, 10875},
    {11, 1, 10969},   {11, 2, 10968},
    {16, 1, 11017},
    {17, 1, 11019},   {17, 2, 11020},
    {22, 7, 11094},   {22, 12, 11090},
    {23, 1, 11098},   {23, 2, 11099},   {23, 3, 11097},
    {30, 1, 11144},   {30, 2, 11145},   {30, 3, 11146},
    {31, 1, 11147},   {31, 2, 11149},   {31, 3, 11148},
    {48, 1, 11340},   {48, 2, 11341},   {48, 3, 11339},
    {49, 1, 11343},   {49, 2, 11344},   {49, 3, 11342},
    {60, 1, 11548},   {60, 2, 11549},   {60, 4, 11547},   {60, 6, 11550},   {60, 7, 11551},
    {92, 1, 12084},   {92, 2, 12085},   {92, 4, 12086},   {92, 5, 12087},
    {181, 34, 13396},
    {204, 3, 13715},   {204, 4, 13692},   {204, 5, 13693},   {204, 6, 13694},   {204, 7, 13696},   {204, 11, 13697},
    {204, 12, 13698},   {204, 13, 13699},   {204, 14, 13700},   {204, 15, 13701},   {204, 16, 13702},   {204, 17, 13703},
    {204, 18, 13704},   {204, 19, 13705},   {204, 20, 13706},   {204, 21, 13707},   {204, 22, 13708},   {204, 23, 13709},
    {204, 24, 13710},   {204, 25, 13711},   {204, 27, 13713},   {204, 28, 13712},   {204, 29, 13714},   {204, 32, 13695},
};

// Returns 0 for "no text", which works as a marker because no entry uses id 0. The two single-text
// windows are answered before the table is consulted.
int helpStringId(unsigned window, int control) {
    if (window == 0) return kGraphicsWindowText;
    if (window == 138) return kPlotWindowText;
    if (window > 282) return 0;
    // A plain scan that doesn't depend on the sort order. Control 4 of window 60 gives 11547,
    // while control 3 of that window has no entry and falls through to 0.
    for (const HelpEntry& e : kHelpIds)
        if (static_cast<unsigned>(e.window) == window && e.control == control) return e.id;
    return 0;
}

}  // namespace

// The text is emptied first, so each early return below leaves the record without help rather than
// with an old text.
void tkLoadHelpText(unsigned window, ControlRecord* record) {
    if (!record) return;
    record->helpText[0] = '\0';
    const int id = helpStringId(window, record->id);
    if (id == 0) return;
    // The buffer has the size of the record's field, so LoadStringA cuts a long text to what fits.
    // The zero fill means the full-size copy below carries no stray bytes after the text.
    char text[sizeof record->helpText] = {};
    if (LoadStringA(tkInstance, static_cast<UINT>(id), text, static_cast<int>(sizeof text)) <= 0) return;
    std::memcpy(record->helpText, text, sizeof text);
    record->helpText[sizeof record->helpText - 1] = '\0';
}
