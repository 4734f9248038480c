// The horizontal flow barrier package file: the barrier total, then one
// block per grid layer, its barrier count followed by a line per barrier
// (row and column of both cells and the hydraulic characteristic). The
// layer of a barrier is the block it stands in.
#pragma once

struct BarrierPackage;

// Writes the model's barrier package (mfBarrier). The total on line 1 and
// each block's count are the barriers the lists hold, whatever the record's
// counts say, so the file always matches its blocks. False after the Stop
// message when the file cannot be made or written, or there is no package.
bool mfExportBarrier(const char* path, bool ignored);

// Reads the blocks into the package's layers, one block per grid layer: a
// layer's barriers are replaced by its block's. A line whose cells lie
// outside the grid or are not horizontal neighbours fails the read there.
// Afterwards `nhfb` is the layers' total. False after a reported failure
// (Escape in the progress display fails without a message); the caller
// frees the package.
bool mfImportBarrier(const char* path, BarrierPackage* package, bool ignored);
