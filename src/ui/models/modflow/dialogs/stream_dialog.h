// The stream package dialog: the reaches and the segments of one stress
// period at a time in two tables, the package's options, carry-forward into
// the periods that use their predecessor's values, and New, Import and
// Export of the package file. Segments and reaches are made elsewhere; the
// dialog edits their values only.
#pragma once

// A package without its record beeps and opens nothing.
void mfStreamPackageDialog();
// Builds the working tables from the stored segments and lays out both
// sheets; false after the out-of-memory report, or when a period's
// segments differ from the first period's (told in a Stop message).
bool mfiInitializeStreamDialog();
// Binds and shows period p (from 1) of the s segments and r reaches.
void mfiShowStreamValues(int s, int r, int p);
// Periods 2..n (from 1) that use previous values take every entry of the
// period before, in order.
void mfiCopyForwardStreamValues(int n, int s, int r);
void mfiUnbindStreamSheets();
void mfiFreeStreamDialog();
