// MODFLOW > Save: the save dialog, then the writing sequence. The fields
// edit copies of the records' file names; Save puts them into the records
// before writing and Cancel leaves the records as they were, so the
// toolkit's restore of the bound copies is all Cancel needs.
#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "data/files/card_file.h"
#include "ui/common/path_text.h"
#include "work/models/modflow/files/super_file.h"
#include "work/models/runs/saved_model.h"
#include "ui/models/modflow/ui/modflow_menu.h"
#include "data/models/modflow/modflow_options.h"
#include "data/models/model_flags.h"
#include "data/models/modflow/modflow_packages.h"
#include "data/models/modpath/modpath_data.h"
#include "data/models/mt3d/mt3d_data.h"
#include "toolkit/controls/controls.h"
#include "toolkit/services/file_dialogs.h"
#include "toolkit/services/messages.h"
#include "toolkit/toolkit.h"

namespace {

// Lets the user name the files of a MODFLOW simulation and then writes it. Names are copied from
// the package records into fixed text buffers, which are bound to the dialog's controls and read
// back before each action that uses them. The event loop handles the super file choice, the shared
// prefix, the head and flow file's check box, and Save, which goes through checks and questions
// that can each send the user back. Only after the loop ends in Save do the buffers go into the
// records, followed by mfiWriteSimulation. The simulation is noted as saved only if that succeeds.
constexpr int kModflowSaveDialog = 142;
constexpr int kPathWidth = 320;
using Text = std::array<char, 256>;

// Fits the string into the 256-byte buffer: at most 255 characters are kept, and the text is
// always terminated.
void put(Text& t, const std::string& s) { std::snprintf(t.data(), t.size(), "%s", s.c_str()); }

// Cuts at the first dot, not the last: "site.v2.bas" gives "site". A name without a dot is
// returned whole.
std::string prefixOf(const std::string& name) {
    const std::size_t dot = name.find('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

// Takes a pointer to a member so that the field table can name a slot without holding its number.
// It reads mfBasic without a test; mfWriteModel has already returned if there is none.
bool slotUsed(std::int32_t MfIunitSlots::*slot) { return mfBasic->iunit[mfIunitSlots.*slot] != 0; }

// One file-name field bound to a record's name.
struct NameField {
    // The label's number directly precedes that of its edit control, so the pair can be passed to
    // enable as one range.
    int label, edit;
    std::int32_t MfIunitSlots::*slot;  // null: not a package of its own
    std::string* name;                 // the record's field; null when the record is absent
    const char* extension;
    const char* check;                 // the Stop text of an empty name
    // The edited copy. Its address is given to the control when bound, so the vector holding these
    // fields must not grow or be reordered while the dialog is open.
    Text text{};
    // Set once when the dialog is filled. It decides whether the control is bound and read back,
    // and which of several fields sharing one record name is stored last.
    bool enabled = false;
};

// True if at least one existing package record saves cell-by-cell flows. The two kinds of flag run
// opposite ways: cbcOption means yes at 0, saveCbc at 1. Absent records count as no.
bool anyBudgetFile() {
    return (mfBCF && mfBCF->cbcOption == 0) || (mfRiver && mfRiver->cbcOption == 0) ||
           (mfStream && mfStream->cbcOption == 0) || (mfDrain && mfDrain->cbcOption == 0) ||
           (mfGeneralHead && mfGeneralHead->cbcOption == 0) || (mfWell && mfWell->cbcOption == 0) ||
           (mfRecharge && mfRecharge->saveCbc == 1) || (mfET && mfET->saveCbc == 1);
}

void enable(int first, int last, bool on) {
    if (on)
        tkEnableControls(kModflowSaveDialog, first, last);
    else
        tkDisableControls(kModflowSaveDialog, first, last);
}

// Changes the displayed path only. The full directory and name stay in mfSaveDirectory and
// superName, so the shortened text is never read back.
void showPath(const std::string& superName) {
    std::string shown;
    daAbbreviatePath((std::string(mfSaveDirectory) + superName).c_str(), shown, kPathWidth);
    tkSetText(kModflowSaveDialog, 5, shown.c_str());
}

}  // namespace

void mfWriteModel() {
    if (!mfBasic) return;
    // Both the slot and the record are needed, since the output fields are filled from the record.
    const bool hasOutput = slotUsed(&MfIunitSlots::out1) && mfOutput;
    // The suggestion follows the basic file: "site.bas" gives the prefix "site" and the super file
    // "site.mfs".
    std::string prefix = prefixOf(mfBasic->basFile);
    // The prefix the file names were last made from. Save compares it with the prefix field to
    // notice a prefix that was typed or chosen but not applied.
    std::string applied = prefix;
    std::string superName = prefix + ".mfs";
    // The budget files take the prefix before anything is bound, so that
    // Cancel leaves them with it.
    if (mfOutput) mfOutput->cbcPrefix = prefix;

    // Positions count: the code below relies on 0 being the basic file, 1 to 3 the BCF forms, 4
    // the output control and 5 onwards the rest. A new package belongs at the end or after 4. The
    // three BCF rows point to the same string in the record.
    std::vector<NameField> fields = {
        {9, 10, &MfIunitSlots::bas1, &mfBasic->basFile, ".bas", "Check basic file name."},
        {13, 14, &MfIunitSlots::bcf1, mfBCF ? &mfBCF->bcfFile : nullptr, ".bcf", "Check BCF1 file name."},
        {15, 16, &MfIunitSlots::bcf2, mfBCF ? &mfBCF->bcfFile : nullptr, ".bcf", "Check BCF2 file name."},
        {17, 18, &MfIunitSlots::bcf3, mfBCF ? &mfBCF->bcfFile : nullptr, ".bcf", "Check BCF3 file name."},
        {11, 12, &MfIunitSlots::out1, mfOutput ? &mfOutput->ocFile : nullptr, ".oc", "Check output control file name."},
        {19, 20, &MfIunitSlots::pcg2, mfPCG2 ? &mfPCG2->pcgFile : nullptr, ".pcg", "Check PCG2 file name."},
        {21, 22, &MfIunitSlots::sor1, mfSSOR ? &mfSSOR->sorFile : nullptr, ".sso", "Check SSOR file name."},
        {23, 24, &MfIunitSlots::sip1, mfSIP ? &mfSIP->sipFile : nullptr, ".sip", "Check SIP file name."},
        {25, 26, &MfIunitSlots::riv1, mfRiver ? &mfRiver->rivFile : nullptr, ".riv", "Check river file name."},
        {73, 74, &MfIunitSlots::str1, mfStream ? &mfStream->strFile : nullptr, ".str", "Check stream file name."},
        {27, 28, &MfIunitSlots::wel1, mfWell ? &mfWell->welFile : nullptr, ".wel", "Check well file name."},
        {29, 30, &MfIunitSlots::drn1, mfDrain ? &mfDrain->drnFile : nullptr, ".drn", "Check drain file name."},
        {31, 32, &MfIunitSlots::ghb1, mfGeneralHead ? &mfGeneralHead->ghbFile : nullptr, ".ghb",
         "Check general head file name."},
        {75, 76, &MfIunitSlots::chd1, mfSpecHead ? &mfSpecHead->chdFile : nullptr, ".chd",
         "Check Time variant specified head file name."},
        {71, 72, &MfIunitSlots::hfb1, mfBarrier ? &mfBarrier->hfbFile : nullptr, ".hfb",
         "Check horizontal flow barrier file name."},
        {33, 34, &MfIunitSlots::rch1, mfRecharge ? &mfRecharge->rchFile : nullptr, ".rch", "Check recharge file name."},
        {35, 36, &MfIunitSlots::evt1, mfET ? &mfET->evtFile : nullptr, ".et", "Check evapotranspiration file name."},
    };
    // The output files: listing, head, drawdown, budget prefix and suffix.
    Text listText{}, headText{}, drawText{}, cbcPrefixText{}, cbcSuffixText{}, hffText{}, prefixText{};
    put(listText, mfBasic->listFile);
    put(prefixText, prefix);
    put(hffText, hffFile);
    std::int8_t hffChecked = saveHff ? 1 : 0;

    showPath(superName);
    tkBindString(kModflowSaveDialog, 7, prefixText.data(), prefixText.size());
    enable(41, 42, true);
    tkBindString(kModflowSaveDialog, 42, listText.data(), listText.size());
    const bool budgets = hasOutput && anyBudgetFile();
    for (NameField& f : fields) {
        f.enabled = slotUsed(f.slot) && f.name;
        if (f.slot == &MfIunitSlots::bas1) f.enabled = slotUsed(f.slot);
        if (f.slot == &MfIunitSlots::out1) f.enabled = hasOutput;
        enable(f.label, f.edit, f.enabled);
        // A field without a record keeps an empty text. One whose package is merely not in use
        // still gets its name, so that storing it after Save does not blank the record.
        if (!f.name) continue;
        put(f.text, *f.name);
        if (f.enabled) tkBindString(kModflowSaveDialog, f.edit, f.text.data(), f.text.size());
    }
    if (hasOutput) {
        put(headText, mfOutput->headFile);
        put(drawText, mfOutput->drawdownFile);
        put(cbcPrefixText, mfOutput->cbcPrefix);
        put(cbcSuffixText, mfOutput->cbcSuffix);
        enable(37, 40, true);
        tkBindString(kModflowSaveDialog, 44, cbcPrefixText.data(), cbcPrefixText.size());
        tkBindString(kModflowSaveDialog, 46, cbcSuffixText.data(), cbcSuffixText.size());
        tkBindString(kModflowSaveDialog, 38, headText.data(), headText.size());
        tkBindString(kModflowSaveDialog, 40, drawText.data(), drawText.size());
        // With istrt at 0 the drawdown file is not asked for, and the check in Save skips it under
        // the same condition.
        if (!mfBasic->istrt) enable(39, 40, false);
        enable(43, 46, budgets);
    } else {
        enable(37, 40, false);
        enable(43, 46, false);
    }
    enable(69, 69, saveHff != 0);
    tkBindString(kModflowSaveDialog, 69, hffText.data(), hffText.size());
    tkBindCheck(kModflowSaveDialog, 70, &hffChecked);

    // Brings the buffers up to what is on screen. Disabled fields were never bound, so they are
    // left out and keep their buffer text. Every branch that uses or replaces names calls this
    // first, so edits typed so far are not lost.
    auto readBack = [&] {
        tkGetString(kModflowSaveDialog, 7, prefixText.data(), prefixText.size());
        tkGetString(kModflowSaveDialog, 42, listText.data(), listText.size());
        for (NameField& f : fields)
            if (f.enabled) tkGetString(kModflowSaveDialog, f.edit, f.text.data(), f.text.size());
        if (hasOutput) {
            tkGetString(kModflowSaveDialog, 38, headText.data(), headText.size());
            tkGetString(kModflowSaveDialog, 40, drawText.data(), drawText.size());
            tkGetString(kModflowSaveDialog, 44, cbcPrefixText.data(), cbcPrefixText.size());
            tkGetString(kModflowSaveDialog, 46, cbcSuffixText.data(), cbcSuffixText.size());
        }
        tkGetString(kModflowSaveDialog, 69, hffText.data(), hffText.size());
        tkGetCheck(kModflowSaveDialog, 70, &hffChecked);
    };
    // Buffer and control are changed together; otherwise the next readBack would fetch the old
    // text from the control again.
    auto rename = [&](Text& t, int edit, const std::string& name) {
        put(t, name);
        tkSetText(kModflowSaveDialog, edit, t.data());
    };
    // The checks of Save in order; false after the message, with the focus
    // in the field named. The input files' names are collected for the
    // overwrite question.
    auto checked = [&](std::string* names, int* count) {
        // Returns false in every case, so that a check can report and leave in one statement. An
        // edit number of 0 means there is no field to put the focus in.
        auto stop = [](const char* text, int edit) {
            gnMessage(mkStop, text);
            if (edit) tkSetFocusEdit(kModflowSaveDialog, edit);
            return false;
        };
        // Tests the file name without its directory, so a path that ends in a directory does not
        // pass as a name.
        std::string bare = superName;
        daExtractFileName(bare);
        if (bare.empty()) return stop("Check superfile name.", 0);
        *names = superName;
        *count = 1;
        // Builds the tab-separated list that ouCheckFile receives, with its count: "site.mfs", a
        // tab and "site.bas" go with a count of 2. Output files such as the listing and the heads
        // are checked for a name but not added.
        auto collect = [&](const Text& t) {
            *names += '\t';
            *names += t.data();
            ++*count;
        };
        NameField& basic = fields[0];
        if (slotUsed(basic.slot)) {
            if (!basic.text[0]) return stop(basic.check, basic.edit);
            collect(basic.text);
        }
        if (!listText[0]) return stop("Check output listing file name.", 42);
        // Forms that are not in use are skipped, so their shared name is neither demanded nor
        // listed on their behalf.
        for (int n = 1; n <= 3; ++n) {
            NameField& f = fields[static_cast<std::size_t>(n)];
            if (!slotUsed(f.slot)) continue;
            if (!f.text[0]) return stop(f.check, f.edit);
            collect(f.text);
        }
        if (slotUsed(&MfIunitSlots::out1)) {
            NameField& f = fields[4];
            if (!f.text[0]) return stop(f.check, f.edit);
            collect(f.text);
            // The prefix and suffix are demanded only if some package saves its flows, which is
            // also when their fields are enabled.
            if (budgets) {
                if (!cbcPrefixText[0]) return stop("Check cell-by-cell flow prefix file name.", 44);
                if (!cbcSuffixText[0]) return stop("Check cell-by-cell flow suffix file name.", 46);
            }
            if (!headText[0]) return stop("Check head output file name.", 38);
            if (mfBasic->istrt && !drawText[0]) return stop("Check drawdown output file name.", 40);
        }
        for (std::size_t n = 5; n < fields.size(); ++n) {
            NameField& f = fields[n];
            if (!slotUsed(f.slot)) continue;
            if (!f.text[0]) return stop(f.check, f.edit);
            collect(f.text);
        }
        if (hffChecked && !hffText[0]) return stop("Check MT3D head and flow file name.", 69);
        return true;
    };

    bool save = false;
    for (;;) {
        int x = 0, y = 0, dialog = -1, window = -1, modifiers[6] = {};
        int n = kModflowSaveDialog;
        // The returned code is either an EV_ constant or a control number such as 4, 8 or 70.
        // Codes that no branch handles just lead to the next wait.
        const int code = tkWaitEvent(0, &n, 1, nullptr, 0, &x, &y, &dialog, &window, modifiers);
        if (code == EV_CANCEL || code == EV_CLOSE) {
            tkRestoreBoundValues(kModflowSaveDialog);
            break;
        }
        if (code == 4) {
            readBack();
            std::string directory = mfSaveDirectory;
            std::string name = superName;
            // Choosing a super file sets the directory at once and takes the prefix from the new
            // name, but leaves the other file names alone. Since applied is not changed either,
            // Save will ask about the mismatch if the prefix is now a different one.
            if (ouGetSaveFileName("Enter Super File Name and Path", directory, name, 68)) {
                mfiSetModflowDirectory(directory);
                superName = name;
                showPath(superName);
                prefix = prefixOf(superName);
                rename(prefixText, 7, prefix);
            }
        } else if (code == 8) {
            readBack();
            prefix = prefixText.data();
            // Applying the prefix rebuilds all names from it: "run2" gives run2.mfs, run2.bas,
            // run2.out and so on. Setting applied here is what keeps Save from asking about the
            // prefix.
            superName = prefix + ".mfs";
            applied = prefix;
            showPath(superName);
            rename(fields[0].text, 10, prefix + ".bas");
            rename(listText, 42, prefix + ".out");
            if (mfOutput) {
                rename(fields[4].text, 12, prefix + ".oc");
                rename(headText, 38, prefix + ".hed");
                rename(drawText, 40, prefix + ".drw");
                // The budget prefix is the bare prefix, because the suffix has a field of its own.
                rename(cbcPrefixText, 44, prefix);
                // The particle tracker reads the budget file the BCF package
                // writes; its name follows at once, not on Save.
                if (mpModelDefined && mpFileData && mfBCF)
                    std::snprintf(mpFileData->budgetFile, sizeof mpFileData->budgetFile, "%s%d.ccf", prefix.c_str(),
                                  mfBCF->cbcUnit);
            }
            // Starts at 1 and skips 4 because the basic and output control names were set above.
            // Fields not in use are renamed too, and Save stores them, so a package switched on
            // later already has a matching name.
            for (std::size_t f = 1; f < fields.size(); ++f)
                if (fields[f].name && f != 4) rename(fields[f].text, fields[f].edit, prefix + fields[f].extension);
            rename(hffText, 69, prefix + ".hff");
        } else if (code == 70) {
            tkGetCheck(kModflowSaveDialog, 70, &hffChecked);
            // The name can be edited only while the box is ticked, and Save demands it under the
            // same condition.
            enable(69, 69, hffChecked != 0);
        } else if (code == EV_ENTER) {
            readBack();
            prefix = prefixText.data();
            std::string names;
            int count = 0;
            // Each continue from here on returns to the open dialog with the entries kept. The
            // questions come after the checks, so the user is not asked about names that would be
            // refused anyway.
            if (!checked(&names, &count)) continue;
            if (prefix != applied) {
                unsigned char answer = 0;
                gnInquiry(mkInquiry,
                          "The filenames have not been updated to match the 'Prefix for all files' edit field.  "
                          "Select OK to continue without updating, or select CANCEL to go back and update.",
                          &answer);
                if (!answer) continue;
            }
            // Comes last, when the list of names is complete and the prefix question is settled.
            if (!ouCheckFile(mfSaveDirectory, names.c_str(), count)) continue;
            save = true;
            break;
        }
    }
    tkCloseWindow(kModflowSaveDialog);
    // Leaving without Save ends here, before any buffer is copied into a record.
    if (!save) return;
    // The fields of one record (the three BCF forms) share its name: the
    // one in use has the last word.
    for (const bool inUse : {false, true})
        for (NameField& f : fields)
            if (f.name && f.enabled == inUse) *f.name = f.text.data();
    mfBasic->listFile = listText.data();
    // If output control is not in use, these buffers were not filled from the record, and copying
    // them could replace its names with empty ones.
    if (hasOutput) {
        mfOutput->headFile = headText.data();
        mfOutput->drawdownFile = drawText.data();
        mfOutput->cbcPrefix = cbcPrefixText.data();
        mfOutput->cbcSuffix = cbcSuffixText.data();
    }
    std::snprintf(hffFile, sizeof hffFile, "%s", hffText.data());
    saveHff = hffChecked ? 1 : 0;
    // The records already hold the new names at this point, as the writing works from them. If it
    // fails they keep those names, but the simulation is not noted as saved.
    if (!mfiWriteSimulation(superName)) {
        gnMessage(mkStop, ("The MODFLOW simulation was not saved: " + superName +
                           " was not written, and a run would not find the files it names.")
                              .c_str());
        return;
    }
    gnNoteModelSaved(gsmModflow);
}
