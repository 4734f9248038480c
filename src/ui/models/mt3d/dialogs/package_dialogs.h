// The two small dialogs the basic transport package dialog opens: which
// optional packages the model uses (and, for RT3D, which reaction), and the
// output control with its output times.
#pragma once

#include <string>

// The reaction types the short list offers, by entry.
constexpr int kMtShortReactionTypes[5] = {0, 1, 3, 6, 10};

// The combo entry a reaction type shows: the type itself in the full list
// (10 for a type beyond it), its entry in the short list, else entry 0.
int mtiReactionEntry(int reactionType, bool fullList);
// Fills combo box 23 of dialog 170 with the full list (11 entries) or the
// short list (5).
void mtiFillReactionList(bool fullList);
// Frees every layer's starting concentrations and the RT3D reaction
// package's per-species sorption constants (clearing its sorption flag):
// the values that belong to the species list being replaced.
void mtiFreeSpeciesValues();
// Drops the species, reaction parameters, starting concentrations, source
// and sink data and sorption constants that belong to a reaction, and
// starts again with the species and parameters of reactionType (none when
// the chemical reaction package is off). previousCount is the mobile count
// the per-species source/sink arrays were made for.
void mtiRebuildReaction(int reactionType, bool reactionOn, int previousCount);

// Dialog 170. fullList when Shift was held on the button. True on OK.
bool mtMt3dPackagesDialog(bool fullList);
// Dialog 171, creating the output control record first when there is none.
// True when the caller should label its Cancel button "Close": after OK,
// and after Cancel when the output times were edited.
bool mtMt3dOutputControlDialog();

// The package-file steps the advection, dispersion and chemical reaction
// dialogs share. mtiReplaceAsked: true when the package still holds only
// its defaults, else the answer to `question`.
bool mtiReplaceAsked(bool isDefault, const char* question);
// The Open dialog, then `read` on a package `renew` makes afresh; a file
// that cannot be read leaves a fresh default package, never a half-read
// one. The unit files the reader opened are closed. True when a file was
// read; *chosen tells whether one was chosen at all.
bool mtiImportPackage(const char* title, int fileType, void (*renew)(), bool (*read)(const char*), bool* chosen);
// The Save dialog from `fileName`, then `write`; the package keeps its
// file name.
void mtiExportPackage(const char* title, int fileType, const std::string& fileName, bool (*write)(const char*));
