// The cross-section commands of the shell: deleting the selected sections
// and the Cross Section Options dialog.
#pragma once

// Deletes the section of every cell of the selected-cross-sections list, in
// order; the list is empty afterwards.
void xsDeleteSelectedXSections();
// Dialog 191: how sections are displayed. Cancel leaves every setting as
// it was.
void xsXSectionOptionsDialog();
// The Delete row of selected cross sections.
void xsConnectSections();
