// Reading XY series cards back: one XY1 card that stands inside another
// card file (the map file, the FEMWATER boundary-condition file), and the
// series files the XY Series Editor imports and exports.
#pragma once

#include <cstdio>
#include <string>

struct DaLine;
struct TimeSeries;
struct TimeSeriesList;

// Reads one embedded XY1 card into the list: the header values from the
// rest of `line` (the caller has taken the card word off), then the point
// lines from the file. The new series, or null when the card announces no
// points (no message, no line read), after the Stop "Error reading XY
// fields of XY1 card." for a missing or bad point line, and after the
// out-of-memory report. A count never makes room beyond the lines read.
TimeSeries* daReadXYseriesBlock(DaLine& line, TimeSeriesList* list, std::FILE* file);
// The same with the caller's line for the points, for a reader of many
// cards that would otherwise make a line per card.
TimeSeries* daReadXYseriesBlock(DaLine& line, TimeSeriesList* list, std::FILE* file, DaLine& point);

// ---- Series files (".xys") -------------------------------------------------------------------
// Reads every card of the list's kind (XY1, XY2 or XY3) from the file into
// the list; the number of series added. The first bad card stops the
// reading (series read before it stay) after a message naming its line and
// the file; a file without a card of that kind gets the warning "No XY1 type
// cards found in this file" (XY2, XY3).
int daReadXYseriesData(TimeSeriesList* list, std::FILE* file, const char* fileName);
// The text of the progress bar of reading series from the file: a reader
// of another file's XY1 cards shows the same.
std::string daXYseriesProgressTitle(const char* fileName);
// Asks for a series file and reads it into the list; true when a series
// was read.
bool daImportXYseriesFile(TimeSeriesList* list);
// Asks for the name of a series file to write, proposing the series name
// (its first 8 characters, blanks as underscores, ".xys"); the chosen path,
// or an empty one after Cancel.
std::string daChooseXYseriesFileName(const char* seriesName);
// Writes `first` (with `all`, it and every series after it) as cards of the
// kind (1 XY1, 2 XY2, 3 XY3) to path. The new file takes the old one's
// place only when whole: false after the Stop naming the file and the
// system's reason, the old file then kept.
bool daWriteXYseriesFile(const char* path, const TimeSeries* first, bool all, int kind);
// The name proposed for a series file: what daChooseXYseriesFileName
// offers.
std::string daXYseriesFileName(const char* seriesName);
