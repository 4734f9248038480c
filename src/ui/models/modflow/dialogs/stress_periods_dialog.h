// The stress periods dialog: the period list edited as a working array of
// entries (insert, delete, change) that replaces the list only on OK, a
// graph of the periods along the time axis with their time steps, and the
// dialog that replaces the whole list with equal periods at once.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/types.h"

struct StressPeriod;

// One period as the dialog shows it; `period` is null for a period
// inserted in this opening of the dialog.
struct StressPeriodEntry {
    StressPeriod* period = nullptr;
    double perlen = 1.0;
    std::int32_t nstp = 1;
    double tsmult = 1.0;
    double dt0 = 0.0;
    std::int32_t mxstrn = 1000;
};

// The working state of the open dialog.
struct StressPeriodsWork {
    std::vector<StressPeriodEntry> entries;
    std::vector<StressPeriodEntry> deleted;
    StressPeriod* spTemplate = nullptr;
};
extern StressPeriodsWork mfSPWork;

// The 1-based current entry; kept for the program run.
extern std::int32_t currentPeriodIndex;

// The highlight last drawn on the graph (pixels; width 0 for none); kept
// for the program run so that the next drawing can erase it.
struct SpHighlight {
    int x = 0, y = 0, width = 0, height = 0;
};
extern SpHighlight mfSPHighlight;

// Dialog 114. mode 1 is the transport model's form (step size and step
// count per period), any other the flow model's. True after OK; cancelled
// is 1 after Cancel or when the dialog could not start, 0 after OK.
bool mfModflowStressPeriodsDialog(BYTE* cancelled, int mode);

bool mfiCreateSPArray();
bool mfiInsertSPArray(int index, double perlen, int nstp, double tsmult, double dt0, int mxstrn);
bool mfiDeleteSPArray(int index);
void mfiFreeSPArrays();
bool mfiInitializeSPArray(int count, double perlen, int nstp, double tsmult, double dt0, int mxstrn);
// Writes the working array into the period list (deleted periods first,
// then new periods from the template, changed step counts and values).
// False when a new period could not be made: the periods made before it
// stay, and the rest of the array is not committed.
bool mfiCommitSPArray(int nlay);
// A period made for the dialog holding the first period's boundary
// conditions and transport data; null after a failure.
StressPeriod* mfiMakeSPTemplate();
// Clears every use-previous flag of the first period.
void mfiClearFirstSPUsePrevious();

// Dialog 115 on the "Stress Periods Init." defaults: after OK (and the
// overwrite question) the period list is replaced at once.
void mfiStressPeriodsInitDialog(BYTE* cancelled, int mode);

void mfiShowCurrentSP(int mode);
// The graph geometry of a canvas of width w and height h.
struct SpGraphFrame {
    double left, right, span, top, bottom, middle, tickTop, tickBottom;
};
SpGraphFrame mfiSPGraphFrame(int w, int h);
void mfiDrawSPGraph();
void mfiHighlightCurrentSP(bool eraseFirst);
// Makes the period under x current; a click on a divider changes nothing.
void mfiPickSPFromGraph(int x);
// The period a graph position falls in (1-based), or 0 for a divider.
int mfiSPAtGraphX(const std::vector<StressPeriodEntry>& entries, double x, const SpGraphFrame& frame);
