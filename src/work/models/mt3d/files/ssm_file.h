// The source/sink mixing package file (*.ssm): which flow-model sources
// and sinks carry concentrations and, for every stress period, the
// recharge and evapotranspiration concentration arrays of each mobile
// species and the concentrations of the point sources and sinks.
#pragma once

// False after the Stop "Error opening file: " or "Error writing file: "
// with the path.
bool mtExportSourceSink(const char* path);

// False after the read error, or after Escape in the progress display of a
// big file; the whole source/sink mixing data is then freed.
bool mtImportSourceSink(const char* path);
