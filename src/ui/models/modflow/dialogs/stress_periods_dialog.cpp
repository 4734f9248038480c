#include "ui/models/modflow/dialogs/stress_periods_dialog.h"

#include <cmath>
#include <cstdio>
#include <new>
#include <utility>

#include "data/grid/grid.h"
#include "data/models/modflow/modflow_options.h"
#include "data/models/modflow/modflow_values.h"
#include "data/models/modflow/stress_periods.h"
#include "data/models/mt3d/source_sink_data.h"
#include "render/style/draw_calls.h"
#include "render/style/draw_calls_extra.h"
#include "toolkit/controls/controls.h"
#include "toolkit/controls/dialog_loop.h"
#include "toolkit/input/interactive_input.h"
#include "foundation/messages.h"
#include "toolkit/toolkit.h"

StressPeriodsWork mfSPWork;
std::int32_t currentPeriodIndex = 1;
SpHighlight mfSPHighlight;

namespace {

constexpr int kStressPeriodsDialog = 114;
constexpr int kInitDialog = 115;
constexpr int kCanvas = 9;
constexpr int kIndexField = 10;

// What the fields showed last, to notice the user's edits.
struct LastSeen {
    std::int32_t index = 0;
    double perlen = 0.0;
    std::int32_t nstp = 0;
    double tsmult = 0.0;
    double dt0 = 0.0;
    std::int32_t mxstrn = 0;
};
LastSeen spLast;

int layers() {
    int ni = 0, nj = 0, nk = 0;
    gdGet3DGridDimensions(&ni, &nj, &nk);
    return nk;
}

double totalTime(const std::vector<StressPeriodEntry>& entries) {
    double t = 0.0;
    for (const StressPeriodEntry& e : entries) t += e.perlen;
    return t;
}

double timeBefore(const std::vector<StressPeriodEntry>& entries, int index) {
    double t = 0.0;
    for (int n = 0; n < index - 1 && n < static_cast<int>(entries.size()); ++n)
        t += entries[static_cast<std::size_t>(n)].perlen;
    return t;
}

StressPeriodEntry* currentEntry() {
    const int n = static_cast<int>(mfSPWork.entries.size());
    if (currentPeriodIndex < 1 || currentPeriodIndex > n) return nullptr;
    return &mfSPWork.entries[static_cast<std::size_t>(currentPeriodIndex) - 1];
}

void rememberEntry() {
    spLast.index = currentPeriodIndex;
    if (const StressPeriodEntry* e = currentEntry()) {
        spLast.perlen = e->perlen;
        spLast.nstp = e->nstp;
        spLast.tsmult = e->tsmult;
        spLast.dt0 = e->dt0;
        spLast.mxstrn = e->mxstrn;
    }
}

void showTime(int id, double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%6.2f ", value);
    tkSetLabel(kStressPeriodsDialog, id, text);
}

// The steps of an existing period resized to nstp: kept steps unchanged,
// added ones with the dialog's output defaults. The array is built whole
// before it replaces the old one.
bool resizeSteps(StressPeriod* p, int nstp, int nlay) {
    try {
        std::vector<TimeStepOutput> steps(static_cast<std::size_t>(nstp));
        const std::size_t n = static_cast<std::size_t>(nlay < 0 ? 0 : nlay);
        for (std::size_t s = 0; s < steps.size(); ++s) {
            if (s < p->steps.size()) {
                steps[s] = p->steps[s];
                continue;
            }
            TimeStepOutput& t = steps[s];
            t.incode = s == 0 ? 0 : -1;
            t.ihddfl = t.ibudfl = t.icbcfl = 1;
            for (std::vector<BYTE>* flags : {&t.hdpr, &t.ddpr, &t.hdsv, &t.ddsv}) flags->assign(n, 1);
        }
        p->steps.swap(steps);
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("mfModflowStressPeriodsDialog");
        return false;
    }
    p->nstp = nstp;
    return true;
}

void copyTemplateInto(const StressPeriod* source, StressPeriod* target) {
    mfCopySPBoundaryConditions(source, target);
    mtCopySPSourceSink(source, target);
}

void bindInitDialog(int mode) {
    MfDefaults& d = mfDefaults;
    tkBindLong(kInitDialog, 3, &d.numberOfStressPeriods);
    tkSetLongLimits(kInitDialog, 3, 1, 2147483647);
    tkBindReal(kInitDialog, 4, &d.stressPeriodLength, 3);
    tkSetRealLimits(kInitDialog, 4, 1e-8, 1e37);
    tkBindLong(kInitDialog, 5, &d.numberOfTimesteps);
    tkSetLongLimits(kInitDialog, 5, 1, 2147483647);
    tkBindReal(kInitDialog, 6, &d.timestepMultiplier, 3);
    tkSetRealLimits(kInitDialog, 6, 1e-8, 1e37);
    if (mode == 1) {
        tkEnableControl(kInitDialog, 12);
        tkEnableControl(kInitDialog, 14);
        tkBindReal(kInitDialog, 12, &d.transportStepSize, 3);
        tkBindLong(kInitDialog, 14, &d.maxTransportSteps);
        tkSetLongLimits(kInitDialog, 14, 1, 2147483647);
    } else {
        tkUnlinkControl(kInitDialog, 12);
        tkUnlinkControl(kInitDialog, 14);
        tkDisableControl(kInitDialog, 12);
        tkDisableControl(kInitDialog, 14);
    }
}

}  // namespace

// ---- The working array ----------------------------------------------------------------------

bool mfiCreateSPArray() {
    std::vector<StressPeriodEntry> entries;
    try {
        for (StressPeriod* p = mfStressPeriods; p; p = p->next)
            entries.push_back({p, p->perlen, p->nstp, p->tsmult, p->dt0, p->mxstrn});
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("mfiCreateSPArray");
        return false;
    }
    mfSPWork.entries.swap(entries);
    mfSPWork.deleted.clear();
    return true;
}

bool mfiInsertSPArray(int index, double perlen, int nstp, double tsmult, double dt0, int mxstrn) {
    std::vector<StressPeriodEntry>& a = mfSPWork.entries;
    if (index < 0 || index > static_cast<int>(a.size())) return false;
    try {
        a.insert(a.begin() + index, StressPeriodEntry{nullptr, perlen, nstp, tsmult, dt0, mxstrn});
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("mfiInsertSPArray");
        return false;
    }
    return true;
}

bool mfiDeleteSPArray(int index) {
    std::vector<StressPeriodEntry>& a = mfSPWork.entries;
    if (index < 0 || index >= static_cast<int>(a.size())) return false;
    // The deleted list grows first, so a failure leaves both lists whole.
    try {
        mfSPWork.deleted.push_back(a[static_cast<std::size_t>(index)]);
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("mfiDeleteSPArray");
        return false;
    }
    a.erase(a.begin() + index);
    return true;
}

void mfiFreeSPArrays() {
    mfSPWork.entries = {};
    mfSPWork.deleted = {};
}

bool mfiInitializeSPArray(int count, double perlen, int nstp, double tsmult, double dt0, int mxstrn) {
    std::vector<StressPeriodEntry> entries;
    try {
        entries.assign(static_cast<std::size_t>(count < 0 ? 0 : count),
                       StressPeriodEntry{nullptr, perlen, nstp, tsmult, dt0, mxstrn});
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("mfiInitializeSPArray");
        return false;
    }
    mfSPWork.entries.swap(entries);
    mfSPWork.deleted.clear();
    return true;
}

StressPeriod* mfiMakeSPTemplate() {
    StressPeriod* t = mfNewSP();
    if (!t) return nullptr;
    copyTemplateInto(mfStressPeriods, t);
    return t;
}

bool mfiCommitSPArray(int nlay) {
    for (StressPeriodEntry& e : mfSPWork.deleted)
        if (e.period) {
            mfDeleteSP(e.period);
            e.period = nullptr;
        }
    mfSPWork.deleted.clear();
    StressPeriod* previous = nullptr;
    for (StressPeriodEntry& e : mfSPWork.entries) {
        if (!e.period) {
            StressPeriod* p = mfInsertSP(previous, e.perlen, e.nstp, e.tsmult, e.dt0, e.mxstrn, 3);
            if (!p) return false;
            e.period = p;
            copyTemplateInto(mfSPWork.spTemplate, p);
        } else {
            StressPeriod* p = e.period;
            if (e.nstp != p->nstp || p->steps.size() != static_cast<std::size_t>(e.nstp))
                if (!resizeSteps(p, e.nstp, nlay)) return false;
            if (p->perlen != e.perlen) p->perlen = e.perlen;
            if (p->tsmult != e.tsmult) p->tsmult = e.tsmult;
            if (p->dt0 != e.dt0) p->dt0 = e.dt0;
            if (p->mxstrn != e.mxstrn) p->mxstrn = e.mxstrn;
        }
        previous = e.period;
    }
    return true;
}

void mfiClearFirstSPUsePrevious() {
    StressPeriod* p = mfStressPeriods;
    if (!p) return;
    p->riverUsePrevious = p->inrech = p->inirch = p->wellUsePrevious = p->drainUsePrevious = 0;
    p->insurf = p->inevtr = p->inexdp = p->inievt = 0;
    p->ghbUsePrevious = p->chdUsePrevious = p->streamUsePrevious = 0;
    p->transportPointsUsePrevious = p->incrch = p->incevt = 0;
}

// ---- Fields and graph -----------------------------------------------------------------------

void mfiShowCurrentSP(int mode) {
    const int count = static_cast<int>(mfSPWork.entries.size());
    if (currentPeriodIndex < 1 || currentPeriodIndex > count) currentPeriodIndex = 1;
    StressPeriodEntry* e = currentEntry();
    tkBindLong(kStressPeriodsDialog, kIndexField, &currentPeriodIndex);
    tkSetLongLimits(kStressPeriodsDialog, kIndexField, 1, count);
    if (e) {
        tkBindReal(kStressPeriodsDialog, 11, &e->perlen, 3);
        tkSetRealLimits(kStressPeriodsDialog, 11, 1e-8, 1e37);
        tkBindLong(kStressPeriodsDialog, 12, &e->nstp);
        tkSetLongLimits(kStressPeriodsDialog, 12, 1, 2147483647);
        tkBindReal(kStressPeriodsDialog, 13, &e->tsmult, 3);
        tkSetRealLimits(kStressPeriodsDialog, 13, 1e-8, 1e37);
        if (mode == 1) {
            tkBindReal(kStressPeriodsDialog, 26, &e->dt0, 3);
            tkBindLong(kStressPeriodsDialog, 27, &e->mxstrn);
            tkSetLongLimits(kStressPeriodsDialog, 27, 1, 2147483647);
        }
    }
    tkSetControlEnabled(kStressPeriodsDialog, 7, currentPeriodIndex > 1);
    tkSetControlEnabled(kStressPeriodsDialog, 8, currentPeriodIndex < count);
    tkSetControlEnabled(kStressPeriodsDialog, 5, count >= 2);
    char text[32];
    std::snprintf(text, sizeof text, "%d ", count);
    tkSetLabel(kStressPeriodsDialog, 15, text);
    showTime(25, timeBefore(mfSPWork.entries, currentPeriodIndex));
    showTime(17, totalTime(mfSPWork.entries));
    tkSetFocusEdit(kStressPeriodsDialog, kIndexField);
}

SpGraphFrame mfiSPGraphFrame(int w, int h) {
    SpGraphFrame f{};
    f.left = 0.05 * w + 0.5;
    f.right = w - f.left;
    f.span = f.right - f.left;
    f.top = h / 3.0 + 0.5;
    f.bottom = h - f.top;
    f.middle = 0.5 * h + 0.5;
    f.tickTop = 0.4 * h + 0.5;
    f.tickBottom = h - f.tickTop;
    return f;
}

namespace {

SpGraphFrame canvasFrame() {
    int w = 0, h = 0;
    rdGetWindowCanvasSize(&w, &h, kStressPeriodsDialog, kCanvas);
    return mfiSPGraphFrame(w, h);
}

}  // namespace

void mfiDrawSPGraph() {
    const std::vector<StressPeriodEntry>& a = mfSPWork.entries;
    const SpGraphFrame f = canvasFrame();
    rdSelectCanvas(kStressPeriodsDialog, kCanvas);
    rdClearCanvas();
    // A cleared canvas holds no highlight to erase.
    mfSPHighlight = {};
    const double total = totalTime(a);
    rdSetColor(1);
    rdMoveTo(f.left, f.middle);
    rdLineTo(f.right, f.middle);
    double x0 = f.left + 0.5;
    rdMoveTo(x0, f.bottom);
    rdLineTo(x0, f.top);
    if (total > 0.0) {
        double c = 0.0;
        for (const StressPeriodEntry& e : a) {
            const double x = (c + e.perlen) / total * f.span + f.left + 0.5;
            rdSetColor(1);
            rdMoveTo(x, f.bottom);
            rdLineTo(x, f.top);
            const int n = e.nstp < 1 ? 1 : e.nstp;
            const double m = e.tsmult;
            double s = 0.0;
            for (int k = 0; k < n; ++k) s += std::pow(m, k);
            if (s > 0.0 && std::isfinite(s)) {
                const double d = (x - x0) / s;
                rdSetColor(3);
                double tick = x0 + d;
                rdMoveTo(tick, f.tickTop);
                rdLineTo(tick, f.tickBottom);
                for (int k = 2; k <= n - 1; ++k) {
                    tick += std::pow(m, k - 1) * d;
                    rdMoveTo(tick, f.tickTop);
                    rdLineTo(tick, f.tickBottom);
                }
            }
            c += e.perlen;
            x0 = x;
        }
    }
    mfiHighlightCurrentSP(false);
}

void mfiHighlightCurrentSP(bool eraseFirst) {
    const std::vector<StressPeriodEntry>& a = mfSPWork.entries;
    const SpGraphFrame f = canvasFrame();
    rdSelectCanvas(kStressPeriodsDialog, kCanvas);
    iaApplyRubberBandPen();
    rdSetDrawMode(1);
    SpHighlight& h = mfSPHighlight;
    if (eraseFirst && h.width > 0) rdDrawFilledRectangle(h.x, h.y, h.width, h.height);
    h = {};
    const double total = totalTime(a);
    if (total > 0.0 && currentPeriodIndex >= 1 && currentPeriodIndex <= static_cast<int>(a.size())) {
        const double b = timeBefore(a, currentPeriodIndex);
        const double e = b + a[static_cast<std::size_t>(currentPeriodIndex) - 1].perlen;
        const double x = b / total * f.span + f.left + 0.5;
        const int ix = static_cast<int>(x);
        const int iy = static_cast<int>(f.top);
        const int iw = static_cast<int>(f.left + f.span * e / total + 1.5 - x);
        const int ih = static_cast<int>(f.bottom - f.top + 1.0);
        if (iw > 0) {
            rdDrawFilledRectangle(ix, iy, iw, ih);
            h = {ix, iy, iw, ih};
        }
    }
    rdSetColor(1);
    rdSetDrawMode(0);
}

int mfiSPAtGraphX(const std::vector<StressPeriodEntry>& a, double x, const SpGraphFrame& f) {
    if (a.empty()) return 0;
    if (x <= f.left) return 1;
    if (x >= f.right) return static_cast<int>(a.size());
    const double total = totalTime(a);
    const double t = (x - f.left) / f.span * total;
    double c = 0.0;
    for (std::size_t n = 0; n < a.size(); ++n) {
        if (c < t && t < c + a[n].perlen) return static_cast<int>(n) + 1;
        c += a[n].perlen;
    }
    return 0;
}

void mfiPickSPFromGraph(int x) {
    const int p = mfiSPAtGraphX(mfSPWork.entries, x, canvasFrame());
    if (p > 0) currentPeriodIndex = p;
}

// ---- The init dialog ------------------------------------------------------------------------

void mfiStressPeriodsInitDialog(BYTE* cancelled, int mode) {
    StressPeriod* initTemplate = mfiMakeSPTemplate();
    bindInitDialog(mode);
    const MfDefaults& d = mfDefaults;
    const bool ok = tkRunDialog(kInitDialog, [](int) {});
    bool done = false;
    if (ok) {
        unsigned char answer = 1;
        for (bool asking = mfStressPeriods != nullptr; asking;) {
            gnInquiry(mkInquiry, "Overwrite existing stress periods?", &answer);
            if (answer) break;
            // Cancelled question: the dialog stays open for another choice.
            if (!tkRunDialog(kInitDialog, [](int) {})) {
                asking = false;
                answer = 0;
            }
        }
        if (answer) {
            mfDeleteAllSP(3);
            mfiFreeSPArrays();
            if (mfiInitializeSPArray(d.numberOfStressPeriods, d.stressPeriodLength, d.numberOfTimesteps,
                                     d.timestepMultiplier, d.transportStepSize, d.maxTransportSteps)) {
                StressPeriod* previous = nullptr;
                for (StressPeriodEntry& e : mfSPWork.entries) {
                    StressPeriod* p = mfInsertSP(previous, e.perlen, e.nstp, e.tsmult, e.dt0, e.mxstrn, 3);
                    if (!p) break;
                    if (!previous) copyTemplateInto(initTemplate, p);
                    e.period = p;
                    previous = p;
                }
                // Entries whose period could not be made are dropped, so the
                // array and the list stay one for one.
                std::size_t made = 0;
                while (made < mfSPWork.entries.size() && mfSPWork.entries[made].period) ++made;
                mfSPWork.entries.resize(made);
            }
            currentPeriodIndex = 1;
            done = true;
        }
    }
    if (!done) tkRestoreBoundValues(kInitDialog);
    *cancelled = done ? 0 : 1;
    if (initTemplate) mfDeleteSP(initTemplate);
    tkCloseWindow(kInitDialog);
}

// ---- The dialog -----------------------------------------------------------------------------

bool mfModflowStressPeriodsDialog(BYTE* cancelled, int mode) {
    *cancelled = 1;
    const int nk = layers();
    if (!mfiCreateSPArray()) return false;
    mfSPWork.spTemplate = mfiMakeSPTemplate();
    if (!mfSPWork.spTemplate) {
        mfiFreeSPArrays();
        return false;
    }
    tkSetIconBitmap(kStressPeriodsDialog, 7, 105, 0, 0, 0);
    tkSetIconBitmap(kStressPeriodsDialog, 8, 106, 0, 0, 0);
    if (currentPeriodIndex > static_cast<int>(mfSPWork.entries.size())) currentPeriodIndex = 1;
    if (mode == 1) {
        tkEnableControls(kStressPeriodsDialog, 26, 27);
    } else {
        tkUnlinkControls(kStressPeriodsDialog, 26, 27);
        tkDisableControls(kStressPeriodsDialog, 26, 27);
    }
    mfiShowCurrentSP(mode);
    rememberEntry();
    mfSPHighlight = {};

    bool result = false;
    for (;;) {
        int x = 0, y = 0, window = -1, control = -1, modifiers[6] = {};
        int dialog = kStressPeriodsDialog;
        const int code = tkWaitEvent(0, &dialog, 1, nullptr, 0, &x, &y, &window, &control, modifiers);
        if (code == EV_DIALOG_REDRAW) {
            mfiDrawSPGraph();
            continue;
        }
        if (code > 0) {
            if (currentPeriodIndex != spLast.index) {
                mfiShowCurrentSP(mode);
                mfiHighlightCurrentSP(true);
                rememberEntry();
            } else if (const StressPeriodEntry* e = currentEntry()) {
                const bool changed = e->nstp != spLast.nstp || e->perlen != spLast.perlen ||
                                     e->tsmult != spLast.tsmult || e->dt0 != spLast.dt0 || e->mxstrn != spLast.mxstrn;
                if (changed) {
                    if (e->perlen != spLast.perlen) showTime(17, totalTime(mfSPWork.entries));
                    mfiDrawSPGraph();
                    rememberEntry();
                }
            }
        }
        if (code == EV_ENTER) {
            // A failed period creation has been reported; the periods made so
            // far stay in the list.
            result = mfiCommitSPArray(nk);
            if (result) *cancelled = 0;
            break;
        }
        if (code == EV_CANCEL || code == EV_CLOSE) {
            tkRestoreBoundValues(kStressPeriodsDialog);
            break;
        }
        const int count = static_cast<int>(mfSPWork.entries.size());
        bool acted = false;
        const MfDefaults& d = mfDefaults;
        switch (code) {
            case 3:
                if (mfiInsertSPArray(currentPeriodIndex - 1, d.stressPeriodLength, d.numberOfTimesteps,
                                     d.timestepMultiplier, d.transportStepSize, d.maxTransportSteps)) {
                    ++currentPeriodIndex;
                    acted = true;
                }
                break;
            case 4:
                acted = mfiInsertSPArray(currentPeriodIndex, d.stressPeriodLength, d.numberOfTimesteps,
                                         d.timestepMultiplier, d.transportStepSize, d.maxTransportSteps);
                break;
            case 5:
                if (count >= 2 && mfiDeleteSPArray(currentPeriodIndex - 1)) {
                    if (currentPeriodIndex > count - 1) --currentPeriodIndex;
                    acted = true;
                }
                break;
            case 6: {
                BYTE initCancelled = 1;
                mfiStressPeriodsInitDialog(&initCancelled, mode);
                acted = initCancelled == 0;
                break;
            }
            case 7:
                if (currentPeriodIndex > 1) {
                    --currentPeriodIndex;
                    acted = true;
                }
                break;
            case 8:
                if (currentPeriodIndex < count) {
                    ++currentPeriodIndex;
                    acted = true;
                }
                break;
            case kCanvas: {
                const std::int32_t before = currentPeriodIndex;
                mfiPickSPFromGraph(x);
                acted = currentPeriodIndex != before;
                break;
            }
            default: break;
        }
        if (acted) {
            mfiShowCurrentSP(mode);
            mfiDrawSPGraph();
            rememberEntry();
        }
    }

    rdSelectCanvas(0, -1);
    // The dialog goes before the entries its fields are bound to.
    tkCloseWindow(kStressPeriodsDialog);
    mfiFreeSPArrays();
    mfDeleteSP(mfSPWork.spTemplate);
    mfSPWork.spTemplate = nullptr;
    mfiClearFirstSPUsePrevious();
    return result;
}
