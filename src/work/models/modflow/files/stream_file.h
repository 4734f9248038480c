// The stream package file: the package line, then per stress period its
// reach lines (cell, segment, reach, the segment's inflow on its first
// reach, stage, conductance, bed bottom and top), the channel geometry when
// the stage is computed, the tributaries and the diversions. In the
// particle tracker's form every reach line ends with its face (IFACE).
#pragma once

struct StreamPackage;

// Writes the model's stream package (mfStream) and the periods' segments.
// The tributary and diversion counts and the largest reach total are taken
// over every period written. False after the Stop message when the file
// cannot be made or written, or there is no package or stress period.
bool mfExportStream(const char* path, bool face);

// Reads the file into the periods' segments and its package line into
// `package`. A reach line whose cell lies outside the grid, or a period
// that leaves a reach of a segment it names without a line of its own,
// fails the read. False after a reported failure (Escape in the progress
// display fails without a message); what was stored stays and the caller
// frees the package.
bool mfImportStream(const char* path, StreamPackage* package, bool face);
