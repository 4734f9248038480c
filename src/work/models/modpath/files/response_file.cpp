/*
 * Turns the simulation's options into the list of prompts and answers that drives the particle
 * tracker, and reads such a list back into the options. Writing saves the name file and all it
 * leads to first, then builds the text in memory and writes it in one go. Reading takes the
 * version line and the name file, after which ResponseReader goes through the answers strictly in
 * order; each answer decides which items follow, so one wrong condition shifts everything after
 * it. Answers holds the shared position in the file. Values go straight into the global records,
 * and a failed read deletes the model.
 */
#include "work/models/modpath/files/response_file.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "foundation/version.h"
#include "data/files/card_file.h"
#include "data/grid/grid.h"
#include "work/models/modflow/files/package_lines.h"
#include "data/models/modflow/modflow_packages.h"
#include "data/models/modflow/modflow_values.h"
#include "data/models/modflow/stress_periods.h"
#include "work/models/modpath/files/loc_tim_files.h"
#include "work/models/modpath/files/name_file.h"
#include "data/models/modpath/modpath_data.h"
#include "data/models/modpath/modpath_options.h"
#include "data/models/modpath/starting_particles.h"
#include "platform/system/atomic_file.h"
#include "foundation/messages.h"
#include "foundation/progress.h"

namespace {

// Must stay equal to the text mpiImportNameFile() puts into the names before it reads, since
// undefined() recognizes a missing name by it.
constexpr const char* kNoName = "__NO_NAME_DEFINED__";
// More particles than this in one subregion is taken for a damaged answer
// rather than attempted: the records alone would fill the memory.
constexpr double kMaxSubregionParticles = 10000000.0;

// Decides which of two question sequences the file has, for the writer and the reader alike. A
// model without this package record counts as steady.
bool transientModel() { return mfBCF && mfBCF->iss == 0; }

// Both kinds of slash end the folder part; a name without either is returned unchanged.
std::string fileNamePart(const std::string& name) {
    const std::size_t slash = name.find_last_of("/\\");
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

// ---- Writing ---------------------------------------------------------------------------------

class ResponseText {
public:
    void line(const std::string& text) { out_ += text + "\n"; }
    // The prompt lines, the help label and the answer of one item.
    void item(std::initializer_list<const char*> prompts, const char* label, const std::string& answer) {
        for (const char* p : prompts) line(p);
        // This text must match the key in Answers::noteLabel() to the last blank, or the labels
        // would not be found again on reading.
        line(std::string("@RESPONSE: HELP LABEL = ") + label);
        line(answer);
    }
    const std::string& text() const { return out_; }

private:
    std::string out_;
};

std::string yn(BYTE flag) { return flag ? "y" : "n"; }
std::string realAnswer(double v) { return mpiFormatReal(v); }
// For items that ask for a value and a units factor. The stored value already has its factor
// multiplied in, so it goes out with 1.0 and comes back the same product.
std::string realAndFactor(double v) { return mpiFormatReal(v) + " 1.0"; }

// Expects the four option records to exist, which mpiExportResponseFile() has checked. The items
// stand in the tracker's order of questions, and each condition has its counterpart in
// ResponseReader, so a change to one needs the same change in the other.
std::string responseText(const std::string& path) {
    const ModpathFileData& d = *mpFileData;
    const ModpathGeneralOptions& g = *mpGeneralOptions;
    const ModpathOutputOptions& o = *mpOutputOptions;
    const ModpathParticleOptions& p = *mpParticleOptions;
    const bool transient = transientModel();
    ResponseText r;
    // Has to be the first line: the reader stores it as the version text without testing whether
    // it is a comment.
    r.line(d.versionText);
    const std::string hyphens = "@" + std::string(58, '-');
    r.line("@");
    r.line(hyphens);
    r.line("@");
    r.line(std::string("@ MODPATH response file built by ZUV ") + kVersion);
    r.line("@ Filename:  " + path);
    r.line("@");
    r.line(hyphens);
    r.line("@");
    // The particle tracker keeps quotes as part of a name: the name goes bare.
    r.item({"* ENTER THE NAME FILE:"}, "4.2.1", fileNamePart(d.nameFile));
    // A steady run needs only the stop time. A transient one also needs a reference time for the
    // release and the source of its heads and flows.
    if (!transient) {
        r.item({"* DO YOU WANT TO STOP COMPUTING PATHS AFTER A SPECIFIED LENGTH OF TIME ?"}, "2.1.41",
               yn(g.stopAtMaxTime));
        if (g.stopAtMaxTime)
            r.item({"* ENTER: MAXIMUM TRACKING TIME & TIME UNITS CONVERSION FACTOR"}, "2.1.30",
                   realAndFactor(g.maxTrackingTime));
    } else {
        r.item({"* DEFINE A REFERENCE TIME FOR RELEASING PARTICLES ...", "*   SELECT AN OPTION:",
                "*      1 = SPECIFY BY ENTERING A STRESS PERIOD AND TIME STEP",
                "*      2 = SPECIFY BY ENTERING A VALUE OF SIMULATION TIME"},
               "2.1.2A", "1");
        r.item({"*   ENTER: STRESS PERIOD & TIME STEP "}, "2.1.2",
               std::to_string(g.refPeriod) + " " + std::to_string(g.refStep));
        r.item({"*   ENTER: RELATIVE TIME WITHIN TIME STEP", "*          (VALUE FROM 0 TO 1)"}, "2.1.32",
               realAnswer(g.refRelativeTime));
        r.item({"* STOP COMPUTING PATHS AT A SPECIFIED VALUE OF TRACKING TIME ?"}, "2.1.42", yn(g.stopAtMaxTime));
        if (g.stopAtMaxTime)
            r.item({"* ENTER: MAXIMUM TRACKING TIME & TIME UNITS CONVERSION FACTOR"}, "2.1.33",
                   realAndFactor(g.maxTrackingTime));
        // No file name follows answer 2, because for a transient run the name file carries the
        // composite budget line. The reader expects a name here only when that line was absent.
        r.item({"* SPECIFY AN OPTION FOR READING HEAD AND FLOW RATE DATA:",
                "*   1 = READ STANDARD MODFLOW UNFORMATTED FILES & GENERATE A", "*       COMPOSITE BUDGET FILE",
                "*   2 = READ FROM AN EXISTING COMPOSITE BUDGET FILE"},
               "2.1.3", g.budgetFileOption == 1 ? "1" : "2");
    }
    // The stored mode counts from 0 and the answer from 1: endpoints 0, pathlines 1 and time
    // series 2 go out as 1, 2 and 3. Other options below are shifted the same way.
    r.item({"* SELECT THE OUTPUT MODE:", "*     1 = ENDPOINTS", "*     2 = PATHLINE", "*     3 = TIME SERIES"}, "2.1.6",
           std::to_string(o.outputMode + 1));
    if (o.outputMode == 1)
        r.item({"* DO YOU WANT TO COMPUTE LOCATIONS AT SPECIFIC POINTS IN TIME ?"}, "2.1.43", yn(o.recordAtTimes));
    // The same condition guards timePoints() in the reader. For time points from a file nothing
    // more is written, as the name file has the time line in just this case.
    if (o.outputMode == 2 || (o.outputMode == 1 && o.recordAtTimes)) {
        r.item({"* HOW SHOULD POINTS IN TIME BE SPECIFIED ?", "*     1 = WITH A CONSTANT TIME INTERVAL",
                "*     2 = VALUES OF TIME POINTS ARE READ FROM A FILE"},
               "2.1.7", std::to_string(o.timePointOption + 1));
        if (o.timePointOption == 0) {
            r.item({"* ENTER: TIME INTERVAL & TIME UNITS CONVERSION FACTOR"}, "2.1.34", realAndFactor(o.timeInterval));
            r.item({"* ENTER THE MAXIMUM NUMBER OF TIME POINTS ALLOWED"}, "2.1.8", std::to_string(o.maxTimePoints));
        }
    }
    // The answer is 1 whatever was read: particles generated from a response file are kept in the
    // simulation and saved as a starting locations file, so the tracker never has to generate them
    // again.
    r.item({"* HOW ARE STARTING LOCATIONS TO BE ENTERED?", "*     1 = FROM AN EXISTING DATA FILE",
            "*     2 = ARRAYS OF PARTICLES WILL BE GENERATED INTERNALLY"},
           "2.1.9", "1");
    r.item({"* IN WHICH DIRECTION SHOULD PARTICLES BE TRACKED?", "*     1 = FORWARD IN THE DIRECTION OF FLOW",
            "*     2 = BACKWARDS TOWARD RECHARGE LOCATIONS"},
           "2.1.10", std::to_string(g.trackBackward + 1));
    r.item({"* HOW SHOULD PARTICLES BE TREATED WHEN THEY ENTER CELLS WITH INTERNAL SINKS ?",
            "*     1 = PASS THROUGH WEAK SINK CELLS", "*     2 = STOP AT WEAK SINK CELLS",
            "*     3 = STOP AT WEAK SINK CELLS THAT EXCEED A SPECIFIED STRENGTH"},
           "2.1.11", std::to_string(p.weakSinkOption + 1));
    // The fraction is asked for only with the third choice, stored as 2; the other two need no
    // number.
    if (p.weakSinkOption == 2)
        r.item({"* ENTER A NUMBER BETWEEN 0 AND 1:",
                "*     (0.0 => NONE OF THE INFLOW TO THE CELL IS DISCHARGED TO INTERNAL SINKS)",
                "*     (1.0 => ALL INFLOW TO THE CELL IS DISCHARGED TO INTERNAL SINKS)"},
               "2.1.35", realAnswer(p.weakSinkFraction));
    r.item({"* DO YOU WANT TO STOP PARTICLES WHENEVER THEY ENTER ONE SPECIFIC ZONE ?"}, "2.1.45", yn(p.stopInZone));
    // The zone number, the endpoint choice and the question about zone codes exist only when
    // particles stop in a zone.
    if (p.stopInZone) {
        r.item({"* ENTER THE ZONE NUMBER (MUST BE > 1):"}, "2.1.12", std::to_string(p.stopZone));
        if (o.outputMode == 0) {
            // Kept in a variable because the prompt list holds bare pointers: the text must live
            // until item() has copied it.
            const std::string last = "*         TERMINATING IN ZONE " + std::to_string(p.stopZone);
            r.item({"* SPECIFY WHICH ENDPOINTS TO RECORD:", "*    1 = ENDPOINT DATA RECORDED FOR ALL PARTICLES",
                    "*    2 = ENDPOINT DATA RECORDED ONLY FOR PARTICLES", last.c_str()},
                   "2.1.13", std::to_string(p.endpointsInZoneOnly + 1));
        }
        // No change is needed here, since the zone codes go out with the main data file.
        r.item({"* DO YOU WANT TO CHANGE ANY OF THE ZONE CODES IN THE IBOUND ARRAY ?"}, "2.1.54", "n");
    }
    r.item({"* DO YOU WANT TO COMPUTE VOLUMETRIC BUDGETS FOR ALL CELLS ?"}, "3.1.4", yn(g.checkBalance));
    if (g.checkBalance)
        r.item({"* SPECIFY AN ERROR TOLERANCE (IN PERCENT):"}, "3.1.1", realAnswer(g.balanceTolerance));
    // These two answers have no setting in the simulation; the reader checks that they are there
    // and does not keep them.
    r.item({"*  DO YOU WANT TO CHECK DATA CELL BY CELL ?"}, "3.1.2", "n");
    r.item({"* SUMMARIZE FINAL STATUS OF PARTICLES IN SUMMARY.PTH FILE ?"}, "3.1.3", "n");
    return r.text();
}

// ---- Reading ---------------------------------------------------------------------------------

bool isCommentLine(const std::string& text) {
    // Only the first character counts, so a prompt with a blank in front would pass for an answer.
    // An empty line is not a comment either: it is accepted as an answer line, and token() then
    // goes on to the next one.
    return !text.empty() && (text[0] == '*' || text[0] == ',' || text[0] == '?' || text[0] == '@');
}

// The answer lines of the file with the line counter of every report, and
// the help label of the item being read.
class Answers {
public:
    explicit Answers(const char* path) : in_(path, "mpiImportResponseFile") {}
    bool open() const { return in_.open(); }
    MfPackageLines& lines() { return in_; }
    const std::string& label() const { return label_; }

    // The next line that is not a prompt or comment; at the end of the file
    // the premature-end report with `missing`.
    bool answerLine(const char* missing) {
        std::string text;
        while (in_.next(&text)) {
            // Prompts are passed over, but their help label is remembered, so that label() names
            // the item whose answer is now held.
            if (isCommentLine(text)) {
                noteLabel(text);
                continue;
            }
            // A new answer line drops whatever was left of the old one, so surplus tokens on a
            // line cannot slip into the next item.
            line_ = std::move(text);
            at_ = 0;
            return true;
        }
        return in_.failEnd(missing);
    }
    // The next token of the answer, going on to following lines while the
    // current one has none; false at the end of the file or at a prompt.
    bool token(std::string* out) {
        for (;;) {
            // The position is stored as an offset and turned into a pointer anew each time, since
            // a pointer would be left dangling when line_ is replaced.
            const char* cursor = line_.c_str() + at_;
            if (daGetToken(cursor, *out)) {
                at_ = static_cast<std::size_t>(cursor - line_.c_str());
                return true;
            }
            std::string text;
            if (!in_.next(&text)) return false;
            line_ = std::move(text);
            // Set to the end before the comment test: a prompt means that the answer is over, and
            // its words must not be taken for tokens by a later call. The prompt itself is used
            // up, so the next answerLine() starts on the line after it.
            at_ = line_.size();
            if (isCommentLine(line_)) {
                noteLabel(line_);
                return false;
            }
            at_ = 0;
        }
    }
    // The whole token must be a number within 32 bits: "3.5" and "7x" fail. The value is changed
    // only on success, but the token is used up either way.
    bool integer(std::int32_t* value) {
        std::string t;
        if (!token(&t)) return false;
        const char* s = t.c_str();
        // std::from_chars does not accept a plus sign, so it is skipped first.
        if (*s == '+') ++s;
        std::int32_t v = 0;
        const auto [end, ec] = std::from_chars(s, t.c_str() + t.size(), v);
        if (ec != std::errc() || end != t.c_str() + t.size() || s == end) return false;
        *value = v;
        return true;
    }
    bool real(double* value) {
        std::string t;
        return token(&t) && mpiParseReal(t, value);
    }
    // A token that starts with y or Y is a yes and anything else a no; only a missing token is a
    // failure.
    bool yesNo(bool* yes) {
        std::string t;
        if (!token(&t)) return false;
        *yes = !t.empty() && (t[0] == 'y' || t[0] == 'Y');
        return true;
    }
    // The whole trimmed answer line without its quotes.
    std::string wholeLine() {
        // File names may contain blanks, so the line is not split into tokens. For example, the
        // line  'run 1.nam'  with blanks around it gives run 1.nam.
        std::string s = line_;
        const std::size_t first = s.find_first_not_of(" \t\r");
        if (first == std::string::npos) return std::string();
        s = s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
        while (!s.empty() && (s.front() == '"' || s.front() == '\'')) s.erase(0, 1);
        while (!s.empty() && (s.back() == '"' || s.back() == '\'')) s.pop_back();
        // Marks the line as used up, so a token() call after this reads on in the file instead of
        // returning a piece of the name.
        at_ = line_.size();
        return s;
    }

    bool fail(const char* text) { return in_.failLine(text); }

private:
    void noteLabel(const std::string& text) {
        // A comment without this key leaves the label alone, so it stays valid over all the
        // prompts and answers up to the next labelled item.
        static const std::string key = "@RESPONSE: HELP LABEL = ";
        if (text.compare(0, key.size(), key) != 0) return;
        label_ = text.substr(key.size());
        // Trailing blanks and the carriage return of a CR LF file are cut, because the label is
        // later compared exactly.
        while (!label_.empty() && (label_.back() == ' ' || label_.back() == '\r' || label_.back() == '\t'))
            label_.pop_back();
    }

    MfPackageLines in_;
    std::string line_;
    // Offset of the first unread character in line_, from 0 to its size; at the size, the next
    // token() call fetches a new line.
    std::size_t at_ = 0;
    std::string label_;
};

void setField(char (&field)[128], const std::string& value) {
    std::snprintf(field, sizeof field, "%s", value.c_str());
}

bool undefined(const char* field) { return std::strcmp(field, kNoName) == 0; }

// A cell that is missing or has no flow model values counts as 0, inactive, and so gets no
// particles.
int iboundOf(const GridCell* cell) {
    return cell && cell->modelData && cell->modelData->modflowValues ? cell->modelData->modflowValues->ibound : 0;
}

// The items after the name file; false at the first failure (reported).
class ResponseReader {
public:
    // The grid size is taken once and bounds the index checks below, so the grid must not change
    // while the reader lives. The Answers object is held by reference and has to outlive it.
    explicit ResponseReader(Answers& a) : a_(a) { gdGet3DGridDimensions(&ni_, &nj_, &nk_); }

    bool read();

private:
    // One value of an item: its answer line is read first by the caller.
    bool integer(std::int32_t* v, const char* failed) { return a_.integer(v) || a_.fail(failed); }
    // fail() reports its text and returns false, so the expression is true for a good value and
    // otherwise false with the message already shown. The helpers below are built on the same
    // pattern.
    bool real(double* v, const char* failed) { return a_.real(v) || a_.fail(failed); }
    // Tells three failures apart, each with its own text: no line, no number, and a number outside
    // low to high, both ends included. In the last case the value has already been stored; the
    // callers then end the import.
    bool ranged(std::int32_t* v, int low, int high, const char* missing, const char* failed, const char* range) {
        if (!a_.answerLine(missing) || !integer(v, failed)) return false;
        return (*v >= low && *v <= high) || a_.fail(range);
    }
    bool yesNo(bool* yes, const char* missing, const char* failed) {
        return a_.answerLine(missing) && (a_.yesNo(yes) || a_.fail(failed));
    }
    // A time and its units factor: their product.
    bool scaled(double* v, const char* missing, const char* failedValue, const char* failedFactor) {
        // Both numbers are read before the product is stored, so a missing factor leaves the
        // target unchanged. The answer "365 2.0" gives 730.
        double value = 0.0, factor = 0.0;
        if (!a_.answerLine(missing) || !real(&value, failedValue) || !real(&factor, failedFactor)) return false;
        *v = value * factor;
        return true;
    }
    bool name(char (&field)[128], const char* missing, const char* failed) {
        if (!a_.answerLine(missing)) return false;
        const std::string n = a_.wholeLine();
        // A name the field cannot hold whole would name another file.
        if (n.empty() || n.size() >= sizeof field) return a_.fail(failed);
        setField(field, n);
        return true;
    }

    bool referenceTime();
    bool timePoints();
    bool startingLocations();
    bool subregion(bool constantHead, bool multiple, bool* another);
    bool releaseTimes(std::vector<double>* times);
    bool zoneCodes();
    bool setZone(int i, int j, int k, std::int32_t code);

    Answers& a_;
    int ni_ = 0, nj_ = 0, nk_ = 0;
    // Serves two items in turn. startingLocations() leaves the source of the particles here, 1 for
    // a file and 2 for generated ones, and read() takes a copy of that; subregion() then uses it
    // for the placement, 1 inside the cell and 2 on its faces.
    std::int32_t locationOption_ = 1;
};

// Reads the items that open the list of a transient run: the reference time, the stop time and the
// source of heads and flows. The reference time ends up in both forms, as a time and as period,
// step and fraction.
bool ResponseReader::referenceTime() {
    ModpathGeneralOptions& g = *mpGeneralOptions;
    std::int32_t option = 0;
    if (!ranged(&option, 1, 2,
                "Cannot read line containing reference time option for releasing particles (2.1.2A)",
                "Failed reading reference time option for releasing particles (2.1.2A)",
                "Reference time option for releasing particles is out of range (2.1.2A)"))
        return false;
    // The writer gives the reference time by period and step, the dialogs
    // show both forms: whichever form is read, the other follows from it.
    if (option == 1) {
        if (!a_.answerLine("Cannot read line containing reference time stress period and time step (2.1.2)") ||
            !integer(&g.refPeriod, "Failed reading reference time stress period (2.1.2)") ||
            !integer(&g.refStep, "Failed reading reference time time step (2.1.2)"))
            return false;
        if (!a_.answerLine("Cannot read line containing reference time relative fraction (2.1.32)") ||
            !real(&g.refRelativeTime, "Failed reading reference time relative fraction (2.1.32)"))
            return false;
        // A result of -999.0 is taken to mean that the period and step give no time; refTime then
        // keeps its earlier value.
        const double t = mfGetTimeInTimestep(g.refPeriod, g.refStep, g.refRelativeTime);
        if (t != -999.0) g.refTime = t;
    } else {
        if (!scaled(&g.refTime, "Cannot read line containing reference time and time units conversion factor (2.1.31)",
                    "Failed reading reference time (2.1.31)",
                    "Failed reading maximum tracking time units conversion factor (2.1.31)"))
            return false;
        int p = 0, s = 0;
        double fraction = 0.0;
        mfGetTimestepFromTime(g.refTime, &p, &s, &fraction);
        g.refPeriod = p, g.refStep = s, g.refRelativeTime = fraction;
    }
    bool stop = false;
    if (!yesNo(&stop, "Cannot read line containing option to stop computing paths after specified time (2.1.42)",
               "Failed reading option to stop computing paths after specified value of tracking time (2.1.42)"))
        return false;
    g.stopAtMaxTime = stop ? 1 : 0;
    if (stop && !scaled(&g.maxTrackingTime, "Cannot read line containing maximum tracking time (2.1.33)",
                        "Failed reading maximum tracking time (2.1.33)",
                        "Failed reading maximum tracking time units conversion factor (2.1.33)"))
        return false;
    std::int32_t budget = 0;
    if (!ranged(&budget, 1, 2, "Cannot read line containing option for reading head and flow rate data (2.1.3)",
                "Failed reading option for reading head and flow rate data (2.1.3)",
                "Option for reading head and flow rate data is out of range (2.1.3)"))
        return false;
    // Stored as 1 when the tracker reads the flow model's own files and as 0 for an existing
    // composite budget. mpiExportNameFile() tests for 1 before it names the head and budget files.
    g.budgetFileOption = budget == 1 ? 1 : 0;
    // The name stands in the response file only when the name file had no such line. Reading it in
    // other cases would swallow the answer of the next item.
    if (budget == 2 && undefined(mpFileData->compositeBudgetFile))
        return name(mpFileData->compositeBudgetFile,
                    "Cannot read line containing name for the composite budget file (2.1.36)",
                    "Failed reading name for the composite budget file (2.1.36)");
    return true;
}

// Called only when the output mode uses time points; a response file for other output does not
// contain these items. The stored option is 0 for a constant interval and 1 for times from a file.
bool ResponseReader::timePoints() {
    ModpathOutputOptions& o = *mpOutputOptions;
    std::int32_t option = 0;
    if (!ranged(&option, 1, 2, "Cannot read line containing option to specify points in time (2.1.7)",
                "Failed reading option to specify points in time (2.1.7)",
                "Option to specify points in time is out of range (2.1.7)"))
        return false;
    if (option == 1) {
        o.timePointOption = 0;
        if (!scaled(&o.timeInterval, "Cannot read line containing constant interval (2.1.34)",
                    "Failed reading constant interval (2.1.34)",
                    "Failed reading constant interval time units conversion factor (2.1.34)"))
            return false;
        return a_.answerLine("Cannot read line containing maximum number of time points allowed (2.1.8)") &&
               integer(&o.maxTimePoints, "Failed reading maximum number of time points allowed (2.1.8)");
    }
    o.timePointOption = 1;
    // With a time line in the name file, the file was named and read there, and no further answer
    // belongs to this item.
    if (!undefined(mpFileData->timeFile)) return true;
    return name(mpFileData->timeFile, "Cannot read line containing name for the time data file (2.1.38)",
                "Failed reading name for the time data file (2.1.38)");
}

// Turns start, final time, interval and units factor into a list of release times. On success the
// list has at least one entry, which the particle count in subregion() and the generator rely on.
bool ResponseReader::releaseTimes(std::vector<double>* times) {
    double start = 0.0, final = 0.0, interval = 0.0, factor = 0.0;
    const char* finalText = "Failed reading particle release final time (2.1.53A)";
    if (!a_.answerLine("Cannot read line containing particle release info (2.1.53A)") ||
        !real(&start, "Failed reading particle release starting time (2.1.53A)") || !real(&final, finalText) ||
        !real(&interval, finalText) || !real(&factor, "Failed reading particle release conversion factor (2.1.53A)"))
        return false;
    // Compared before the factor is applied. A final time before the start gives a single release
    // at time 0.
    if (final < start) {
        times->assign(1, 0.0);
        return true;
    }
    start *= factor, final *= factor, interval *= factor;
    // Written as a negation so that an interval that is not a number also ends here, with one
    // release at the start, and does not reach the division.
    if (!(interval > 0.0)) {
        times->assign(1, start);
        return true;
    }
    const double r = (final - start) / interval;
    // Has to come before the conversion to long below, which is undefined for a value that does
    // not fit. It also bounds the memory reserved for the times.
    if (!std::isfinite(r) || !std::isfinite(start) || r > kMaxSubregionParticles) return a_.fail(finalText);
    // A final time that the interval reaches (within rounding) is released
    // too, as the particle tracker itself does.
    const double whole = std::round(r);
    // Start 0, final 10 and interval 2.5 give r = 4, a whole number, so there are 5 releases: 0,
    // 2.5, 5, 7.5 and 10. With interval 3, r is 3.33 and is cut to 3 releases: 0, 3 and 6.
    const long count = std::fabs(r - whole) <= 1e-9 * r ? static_cast<long>(whole) + 1 : static_cast<long>(r);
    // Reached when the interval is longer than the whole span, such as start 0, final 1 and
    // interval 2, where r = 0.5 is cut to 0. Equal start and final times do not come here, as they
    // count 1 above.
    if (count <= 0) {
        times->assign(1, start);
        return true;
    }
    times->clear();
    times->reserve(static_cast<std::size_t>(count));
    // Each time is computed from its index rather than by adding to the last one, so rounding
    // errors do not pile up over many releases.
    for (long n = 0; n < count; ++n) times->push_back(start + static_cast<double>(n) * interval);
    return true;
}

// Reads one block of generated particles: cell range, placement, counts, release times and whether
// another block follows. The cells are collected before the counts are read, because the limit on
// particles is checked against their number at each count. Particles are generated only after all
// numbers of the block have passed, while blocks before it have already been added.
bool ResponseReader::subregion(bool constantHead, bool multiple, bool* another) {
    std::int32_t minJ = 0, maxJ = 0, minI = 0, maxI = 0, minK = 0, maxK = 0;
    if (!a_.answerLine("Cannot read line containing subregion J,I,K coordinates (2.1.14)") ||
        !integer(&minJ, "Failed reading minimum J coordinate (2.1.14)") ||
        !integer(&maxJ, "Failed reading maximum J coordinate (2.1.14)") ||
        !integer(&minI, "Failed reading minimum I coordinate (2.1.14)") ||
        !integer(&maxI, "Failed reading maximum I coordinate (2.1.14)") ||
        !integer(&minK, "Failed reading minimum K coordinate (2.1.14)") ||
        !integer(&maxK, "Failed reading maximum K coordinate (2.1.14)"))
        return false;
    if (maxJ < 1 || maxJ > nj_) maxJ = nj_;
    if (maxI < 1 || maxI > ni_) maxI = ni_;
    if (maxK < 1 || maxK > nk_) maxK = nk_;
    minJ = std::max(minJ, 1);
    minI = std::max(minI, 1);
    // The cells of the subregion, kept apart from the user's selection.
    std::vector<GridCell*> cells;
    // Inactive cells (0) are never taken. Constant head cells, which have a negative ibound, are
    // taken only if the user allowed it.
    const auto take = [&](GridCell* c) {
        const int ibound = iboundOf(c);
        if (ibound != 0 && (constantHead || ibound > 0)) cells.push_back(c);
    };
    for (int j = minJ; j <= maxJ; ++j)
        for (int i = minI; i <= maxI; ++i) {
            // A minimum layer below 1 asks for one cell in each column: the first one from layer 1
            // on that is not inactive. The search ends there even when take() turns that cell down
            // for its constant head, so a deeper cell is not used instead.
            if (minK < 1) {
                for (int k = 1; k <= nk_; ++k)
                    if (GridCell* c = gdGet3DGridCell(i, j, k); iboundOf(c) != 0) {
                        take(c);
                        break;
                    }
            } else {
                for (int k = minK; k <= maxK; ++k) take(gdGet3DGridCell(i, j, k));
            }
        }
    // Puts the cells in the order of their ids, so the order in which they are handed over does
    // not depend on how the loops above run.
    std::sort(cells.begin(), cells.end(), [](const GridCell* a, const GridCell* b) { return a->id < b->id; });

    if (!ranged(&locationOption_, 1, 2, "Cannot read line containing option for cell particle location (2.1.15)",
                "Failed reading option for cell particle location (2.1.15)",
                "Option for cell particle location is out of range (2.1.15)"))
        return false;
    // Kept as a double, like the counts per cell: a product of several 32-bit integers could
    // overflow before it is compared with the limit.
    const double cellCount = static_cast<double>(cells.size());
    double perCell = 0.0;
    // A count below zero, or a subregion too large to hold, is refused with
    // the text of the count that made it so.
    const auto count = [&](std::int32_t* v, const char* failed) {
        return integer(v, failed) && (*v >= 0 || a_.fail(failed));
    };
    // Adds to the running total per cell and tests it against all chosen cells. Since fail()
    // returns false, its negation makes the result true once the message is out. With faces the
    // total grows face by face, so the first count that goes over the limit is the one named.
    const auto tooMany = [&](double more, const char* failed) {
        perCell += more;
        return perCell * cellCount > kMaxSubregionParticles && !a_.fail(failed);
    };
    std::int32_t n[3] = {0, 0, 0};
    std::int32_t faces[6][2] = {};
    if (locationOption_ == 1) {
        const char* texts[3] = {"Failed reading 3-D particle array component: NX (2.1.16)",
                                "Failed reading 3-D particle array component: NY (2.1.16)",
                                "Failed reading 3-D particle array component: NZ (2.1.16)"};
        if (!a_.answerLine("Cannot read line containing 3-D particle array (2.1.16)")) return false;
        for (int c = 0; c < 3; ++c)
            if (!count(&n[c], texts[c])) return false;
        // For example, 3 by 3 by 2 gives 18 particles in a cell, or 18000 in a subregion of 1000
        // cells. A zero in any direction gives none.
        if (tooMany(static_cast<double>(n[0]) * n[1] * n[2], texts[2])) return false;
    } else {
        if (!a_.answerLine("Cannot read line containing particle face numbers (2.1.47)")) return false;
        bool chosen[6] = {};
        // Reads face numbers until something that is not an integer comes up, normally the next
        // prompt line. The numbers may run over several lines, so without that prompt the counts
        // that follow would be taken for faces. A face listed twice counts once.
        for (std::int32_t face = 0; a_.integer(&face);) {
            if (face < 1 || face > 6) return a_.fail("Particle face number is out of range (2.1.47)");
            chosen[face - 1] = true;
        }
        struct FaceTexts {
            const char* missing;
            const char* first;
            const char* second;
        };
        const FaceTexts texts[6] = {
            {"Cannot read line containing face 1 components (2.1.17)",
             "Failed reading 2-D particle face 1 component: NY (2.1.17)",
             "Failed reading 2-D particle face 1 component: NZ (2.1.17)"},
            {"Cannot read line containing face 2 components (2.1.18)",
             "Failed reading 2-D particle face 2 component: NY (2.1.18)",
             "Failed reading 2-D particle face 2 component: NZ (2.1.18)"},
            {"Cannot read line containing face 3 components (2.1.19)",
             "Failed reading 2-D particle face 3 component: NX (2.1.19)",
             "Failed reading 2-D particle face 3 component: NZ (2.1.19)"},
            {"Cannot read line containing face 4 components (2.1.20)",
             "Failed reading 2-D particle face 4 component: NX (2.1.20)",
             "Failed reading 2-D particle face 4 component: NZ (2.1.20)"},
            {"Cannot read line containing face 5 components (2.1.21)",
             "Failed reading 2-D particle face 5 component: NX (2.1.21)",
             "Failed reading 2-D particle face 5 component: NY (2.1.21)"},
            {"Cannot read line containing face 6 components (2.1.22)",
             "Failed reading 2-D particle face 6 component: NX (2.1.22)",
             "Failed reading 2-D particle face 6 component: NY (2.1.22)"},
        };
        // The counts follow in the order of faces 1 to 6, however the faces were listed, and only
        // for the chosen ones; the others keep 0 by 0.
        for (int f = 0; f < 6; ++f) {
            if (!chosen[f]) continue;
            if (!a_.answerLine(texts[f].missing) || !count(&faces[f][0], texts[f].first) ||
                !count(&faces[f][1], texts[f].second))
                return false;
            if (tooMany(static_cast<double>(faces[f][0]) * faces[f][1], texts[f].second)) return false;
        }
    }
    // Without multiple releases there is one, at time 0.
    std::vector<double> times{0.0};
    if (multiple && !releaseTimes(&times)) return false;
    // Every particle keeps its own copy of the times: their product is what
    // the memory must hold.
    if (perCell * cellCount * static_cast<double>(times.size()) > kMaxSubregionParticles)
        return a_.fail("Failed reading particle release final time (2.1.53A)");
    // Only one set of counts is filled, either the three of the cell or those of the faces, and
    // the other set is still zero. The number of times fits an int because releaseTimes() has
    // bounded it.
    mpiGenerateParticlesInCells(false, locationOption_ == 1 ? kDistributeInCell : kDistributeOnFaces, n[0], n[1],
                                n[2], faces[0][0], faces[0][1], faces[1][0], faces[1][1], faces[2][0], faces[2][1],
                                faces[3][0], faces[3][1], faces[4][0], faces[4][1], faces[5][0], faces[5][1],
                                static_cast<int>(times.size()), times.data(), static_cast<int>(cells.size()),
                                cells.data());
    bool yes = false;
    if (!a_.answerLine("Cannot read line containing option to specify another subregion (2.1.53)")) return false;
    std::string t;
    if (!a_.token(&t)) return a_.fail("Failed reading option to specify another subregion (2.1.53)");
    // The default is the opposite of yesNo(): any token that does not start with n or N means that
    // another subregion follows.
    yes = !(t.size() > 0 && (t[0] == 'n' || t[0] == 'N'));
    *another = yes;
    return true;
}

// Settles where the particles come from and under which name they are kept, but reads no particles
// yet: the items up to the zone choice come first in the file.
bool ResponseReader::startingLocations() {
    ModpathFileData& d = *mpFileData;
    ModpathParticleOptions& p = *mpParticleOptions;
    std::int32_t option = 0;
    if (!ranged(&option, 1, 2, "Cannot read line containing starting location option (2.1.9)",
                "Failed reading starting location option (2.1.9)", "Starting location option is out of range (2.1.9)"))
        return false;
    if (option == 1) {
        // A name from the name file's locations line takes the place of this answer, which is then
        // not in the response file.
        if (undefined(d.locationsFile) &&
            !name(d.locationsFile, "Cannot read line containing name for the starting location file (2.1.39)",
                  "Failed reading name for the starting location file (2.1.39)"))
            return false;
        // No answer tells the kind of file, so it is judged by its first line. That needs the
        // name, which is why this comes after the name was read.
        p.useEndpointFile = mpiIsStartingLocationsFile(d.locationsFile) ? 0 : 1;
    } else {
        // Generated particles belong to the simulation, and with the flag at 0 the next save
        // writes them to a starting locations file.
        p.useEndpointFile = 0;
        bool keep = false;
        if (!yesNo(&keep, "Cannot read line containing option to store internally generated particles (2.1.44)",
                   "Failed reading option to store internally generated particles (2.1.44)"))
            return false;
        // A name given here replaces one from the name file. When the particles are not to be
        // stored, no name follows in the file.
        if (keep && !name(d.locationsFile, "Cannot read line containing name for the starting location file (2.1.40)",
                          "Failed reading name for the starting location file (2.1.40)"))
            return false;
    }
    locationOption_ = option;
    return true;
}

// A cell without particle values is passed over silently, and the result is true in that case too,
// so it says nothing about whether a code was set.
bool ResponseReader::setZone(int i, int j, int k, std::int32_t code) {
    GridCell* c = gdGet3DGridCell(i, j, k);
    if (c && c->modelData && c->modelData->particleValues) c->modelData->particleValues->zoneCode = code;
    return true;
}

// Applies the changes one by one as they are read, so where two of them cover the same cell the
// later one wins. Answering no to the first question leaves the codes as the main data file gave
// them.
bool ResponseReader::zoneCodes() {
    bool change = false;
    if (!yesNo(&change, "Cannot read line containing option to change zone codes (2.1.54)",
               "Failed reading option to change zone codes (2.1.54)"))
        return false;
    while (change) {
        std::int32_t kind = 0, code = 0;
        if (!ranged(&kind, 1, 3, "Cannot read line containing type of zone code change (2.1.23)",
                    "Failed reading type of zone code change (2.1.23)",
                    "Option for zone code change is out of range (2.1.23)"))
            return false;
        // Kind 1 sets a whole layer, kind 2 a single cell and kind 3 a block of cells.
        if (kind == 1) {
            std::int32_t k = 0;
            if (!ranged(&k, 1, nk_, "Cannot read line containing layer number (2.1.24)",
                        "Failed reading layer number (2.1.24)",
                        "Layer number for zone code modification is out of range (2.1.24)"))
                return false;
            if (!a_.answerLine("Cannot read line containing new zone code (2.1.25)") ||
                !integer(&code, "Failed reading new zone code (2.1.25)"))
                return false;
            for (int i = 1; i <= ni_; ++i)
                for (int j = 1; j <= nj_; ++j) setZone(i, j, k, code);
        } else if (kind == 2) {
            // The file gives the cell as J, I, K, while setZone() takes i, j, k. Each index is
            // checked as soon as it is read, so the message names the first one that is wrong.
            std::int32_t j = 0, i = 0, k = 0;
            if (!a_.answerLine("Cannot read line containing cell indices (2.1.26)") ||
                !integer(&j, "Failed reading cell index component (J) (2.1.26)"))
                return false;
            if (j < 1 || j > nj_) return a_.fail("Cell index component (J) out of range (2.1.26)");
            if (!integer(&i, "Failed reading cell index component (I) (2.1.26)")) return false;
            if (i < 1 || i > ni_) return a_.fail("Cell index component (I) out of range (2.1.26)");
            if (!integer(&k, "Failed reading cell index component (K) (2.1.26)")) return false;
            if (k < 1 || k > nk_) return a_.fail("Cell index component (K) out of range (2.1.26)");
            if (!a_.answerLine("Cannot read line containing new zone code (2.1.27)") ||
                !integer(&code, "Failed reading new zone code (2.1.27)"))
                return false;
            setZone(i, j, k, code);
        } else {
            std::int32_t v[6] = {};
            const char* texts[6] = {"Failed reading cell region component (min J) (2.1.28)",
                                    "Failed reading cell region component (max J) (2.1.28)",
                                    "Failed reading cell region component (min I) (2.1.28)",
                                    "Failed reading cell region component (max I) (2.1.28)",
                                    "Failed reading cell region component (min K) (2.1.28)",
                                    "Failed reading cell region component (max K) (2.1.28)"};
            if (!a_.answerLine("Cannot read line containing cell region indices (2.1.28)")) return false;
            for (int n = 0; n < 6; ++n)
                if (!integer(&v[n], texts[n])) return false;
            const int counts[3] = {nj_, ni_, nk_};
            for (int axis = 0; axis < 3; ++axis) {
                // Unlike the single cell, a block does not fail on a bad index: the bound moves to
                // the edge of the grid. With 20 columns, "0 99" becomes 1 to 20. A minimum above
                // the maximum stays as it is, and the loops then set no cell.
                std::int32_t& low = v[2 * axis];
                std::int32_t& high = v[2 * axis + 1];
                if (low < 1 || low > counts[axis]) low = 1;
                if (high < 1 || high > counts[axis]) high = counts[axis];
            }
            if (!a_.answerLine("Cannot read line containing new zone code (2.1.29)") ||
                !integer(&code, "Failed reading new zone code (2.1.29)"))
                return false;
            for (int k = v[4]; k <= v[5]; ++k)
                for (int i = v[2]; i <= v[3]; ++i)
                    for (int j = v[0]; j <= v[1]; ++j) setZone(i, j, k, code);
        }
        if (!a_.answerLine("Cannot read line containing option to specify more code changes (2.1.55)")) return false;
        std::string t;
        if (!a_.token(&t)) return a_.fail("Failed reading option to specify more zone code changes (2.1.55)");
        // As with subregions, only an answer that starts with n or N ends the changes; anything
        // else leads to another round.
        change = !(t.size() > 0 && (t[0] == 'n' || t[0] == 'N'));
    }
    return true;
}

// Goes through the items in the tracker's order of questions and passes over none: an item is read
// exactly when the earlier answers say it is there. The values are stored at once, so after a
// failure the records hold a mixture and the caller discards the model.
bool ResponseReader::read() {
    ModpathGeneralOptions& g = *mpGeneralOptions;
    ModpathOutputOptions& o = *mpOutputOptions;
    ModpathParticleOptions& p = *mpParticleOptions;
    bool yes = false;
    if (transientModel()) {
        if (!referenceTime()) return false;
    } else {
        if (!yesNo(&yes,
                   "Cannot read line containing option to stop computing paths after specified time (2.1.41)",
                   "Failed reading option to stop computing paths after specified time (2.1.41)"))
            return false;
        g.stopAtMaxTime = yes ? 1 : 0;
        if (yes && !scaled(&g.maxTrackingTime, "Cannot read line containing maximum tracking time (2.1.30)",
                           "Failed reading maximum tracking time (2.1.30)",
                           "Failed reading maximum tracking time units conversion factor (2.1.30)"))
            return false;
    }
    std::int32_t mode = 0;
    if (!ranged(&mode, 1, 3, "Cannot read line containing output mode (2.1.6)", "Failed reading output mode (2.1.6)",
                "Output mode is out of range (2.1.6)"))
        return false;
    o.outputMode = mode - 1;
    if (o.outputMode == 1) {
        if (!yesNo(&yes,
                   "Cannot read line containing option to compute locations at specified points in time (2.1.43)",
                   "Failed reading option to compute locations at specified points in time (2.1.43)"))
            return false;
        o.recordAtTimes = yes ? 1 : 0;
    }
    // The && keeps timePoints() from running, and so from using up answers, when the output mode
    // has no such items.
    if ((o.outputMode == 2 || (o.outputMode == 1 && o.recordAtTimes)) && !timePoints()) return false;
    if (!startingLocations()) return false;
    const std::int32_t locations = locationOption_;
    std::int32_t value = 0;
    if (!ranged(&value, 1, 2, "Cannot read line containing particle tracking direction (2.1.10)",
                "Failed reading particle tracking direction (2.1.10)",
                "Particle tracking direction is out of range (2.1.10)"))
        return false;
    g.trackBackward = value != 1 ? 1 : 0;
    if (!ranged(&value, 1, 3, "Cannot read line containing weak sink option (2.1.11)",
                "Failed reading weak sink option (2.1.11)", "Weak sink option is out of range (2.1.11)"))
        return false;
    p.weakSinkOption = value - 1;
    if (value == 3) {
        if (!a_.answerLine("Cannot read line containing weak sink fraction (2.1.35)") ||
            !real(&p.weakSinkFraction, "Failed reading weak sink fraction (2.1.35)"))
            return false;
        // The limits 0 and 1 are allowed themselves; they stand for none and all of the inflow
        // going to internal sinks.
        if (p.weakSinkFraction < 0.0 || p.weakSinkFraction > 1.0)
            return a_.fail("Weak sink fraction is out of range (2.1.35)");
    }
    if (!yesNo(&yes, "Cannot read line containing option to stop particles in specific zone (2.1.45)",
               "Failed reading option to stop particles in specific zone (2.1.45)"))
        return false;
    p.stopInZone = yes ? 1 : 0;
    if (p.stopInZone) {
        if (!ranged(&p.stopZone, 1, 1000, "Cannot read line containing zone number (2.1.12)",
                    "Failed reading zone number (2.1.12)", "Zone number is out of range (2.1.12)"))
            return false;
        // Which endpoints to record is asked only in endpoint mode. For other modes the stored
        // choice is left alone and the file has no answer for it.
        if (o.outputMode == 0) {
            if (!ranged(&value, 1, 2, "Cannot read line containing option for recording endpoints (2.1.13)",
                        "Failed reading option for recording endpoints (2.1.13)",
                        "Option for recording endpoints is out of range (2.1.13)"))
                return false;
            p.endpointsInZoneOnly = value - 1;
        }
    }

    if (locations == 1) {
        // An endpoint file is not loaded as particles here; the simulation keeps its name and the
        // flag, and the exporter leaves the file unwritten.
        if (!p.useEndpointFile) {
            // Resolved in the folder of the name file, which mpiImportNameFile() left in force for
            // the rest of this read.
            const std::string path = mpiResolveFileName(mpFileData->locationsFile);
            // Only a negative result is a failure, so a file with no particles is accepted.
            if (mpiImportStartingLocationsFile(path.c_str()) < 0) {
                gnBusyCursor(0);
                gnMessage(mkStop, "Error reading the specified starting locations file.  Particle data is incomplete, "
                                  "does not exist, or is invalid.");
                return false;
            }
        }
    } else {
        bool constantHead = false;
        if (!yesNo(&constantHead,
                   "Cannot read line containing option to place particles in constant head cells (2.1.46)",
                   "Failed reading option to place particles in constant head cells (2.1.46)"))
            return false;
        bool multiple = false;
        // The question about single or multiple releases is part of forward tracking only.
        // Backward tracking goes on with multiple false and so releases once.
        if (!g.trackBackward) {
            if (!ranged(&value, 1, 2, "Cannot read line containing option for releasing particles (2.1.14A)",
                        "Failed reading option for releasing particles (2.1.14A)",
                        "Option for releasing particles is out of range (2.1.14A)"))
                return false;
            multiple = value == 2;
        }
        // At least one subregion is always read; its last answer decides whether the loop goes on.
        for (bool another = true; another;)
            if (!subregion(constantHead, multiple, &another)) return false;
    }

    // These items come after the particles, as the tracker asks for them there, and only when
    // particles stop in a zone. Subregions have therefore already chosen their cells by ibound,
    // not by the changed codes.
    if (p.stopInZone && !zoneCodes()) return false;

    if (!yesNo(&yes, "Cannot read line containing option for volumetric budget (3.1.4)",
               "Failed reading option for volumetric budget (3.1.4)"))
        return false;
    g.checkBalance = yes ? 1 : 0;
    if (yes && (!a_.answerLine("Cannot read line containing volumetric budget error tolerance (3.1.1)") ||
                !real(&g.balanceTolerance, "Failed reading volumetric budget error tolerance (3.1.1)")))
        return false;
    // Not stored in the simulation: it is needed only to know whether answers about single cells
    // may stand before the summary item.
    bool checkCells = false;
    if (!yesNo(&checkCells, "Cannot read line containing option to check cell data (3.1.2)",
               "Failed reading option to check cell data (3.1.2)"))
        return false;
    // Checking cells asks for the cells to check (5.7.2, 5.7.3): answers
    // that say nothing about the simulation, passed over to the summary.
    for (;;) {
        if (!a_.answerLine("Cannot read line containing summary option for particles (3.1.3)")) return false;
        // Told apart by the help label alone. The first answer under another label belongs to the
        // summary item, and in a file without labels that is the first answer found.
        if (!checkCells || (a_.label() != "5.7.2" && a_.label() != "5.7.3")) break;
    }
    // The value goes nowhere; the item is read to make sure that the file is complete to its end.
    return a_.yesNo(&yes) || a_.fail("Failed reading summary option for particles (3.1.3)");
}

}  // namespace

// Cuts at the first dot of the file name and not at the last: "run.v2.mdf" becomes "run". Dots in
// the folder part do not count, so "a.b/run.nam" becomes "a.b/run". A name without a dot is
// returned whole.
std::string mpiCutExtension(const std::string& name) {
    const std::size_t slash = name.find_last_of("/\\");
    const std::size_t start = slash == std::string::npos ? 0 : slash + 1;
    const std::size_t dot = name.find('.', start);
    return dot == std::string::npos ? name : name.substr(0, dot);
}

bool mpiExportResponseFile(const char* path) {
    if (!mpFileData || !mpGeneralOptions || !mpOutputOptions || !mpParticleOptions) {
        gnMessage(mkStop, "There is no MODPATH simulation to write.");
        return false;
    }
    PlatformAtomicFile file;
    // Opened before any other file is written, so a path that cannot be written ends the save
    // while the files of the last one are still untouched.
    if (!mfiOpenPackageFile(file, path)) return false;
    std::snprintf(mpResponseFileName, sizeof mpResponseFileName, "%s", path);
    // The name file goes into the simulation's folder, as every file it
    // names does, whatever folder a name read from elsewhere carried.
    const std::string nameFile = std::string(mpDirectory) + fileNamePart(mpFileData->nameFile);
    // The response file is committed only when every file it leads to was
    // written whole.
    if (!mpiExportNameFile(nameFile.c_str())) {
        file.discard();
        return false;
    }
    const std::string text = responseText(path);
    // A short write is not reported here but handed on as false, so that the finishing call does
    // not put an incomplete file in place.
    const bool ok = std::fwrite(text.data(), 1, text.size(), file.file()) == text.size();
    return mfiFinishPackageFile(file, path, ok);
}

// Reads the response file into a newly initialized simulation. The order is fixed: version line,
// name file with all it lists, then the remaining answers, and the missing file names last.
bool mpiImportResponseFile(const char* path) {
    if (!mpInitializeModel()) return false;
    Answers answers(path);
    if (!answers.open()) {
        gnMessage(mkStop, (std::string("Error opening file: ") + path).c_str());
        return false;
    }
    std::snprintf(mpResponseFileName, sizeof mpResponseFileName, "%s", path);
    // Must live until the whole file is read. The name file import moves the shared folder on to
    // its own, and the end of this scope brings back the one from before both.
    const MpNamingFolder folder(path);
    std::string first;
    // Taken from the line reader directly, since answerLine() would pass over a version line that
    // starts like a comment.
    if (!answers.lines().next(&first))
        return answers.lines().failEnd("Cannot read first line of MODPATH response file.");
    std::snprintf(mpFileData->versionText, sizeof mpFileData->versionText, "%s", first.c_str());

    if (!answers.answerLine("Cannot read line containing name filename (4.2.1).")) return false;
    bool ok = true;
    {
        const std::string n = answers.wholeLine();
        // A name that does not fit the field with its terminator is refused rather than cut, as
        // the shortened name would point to some other file.
        if (n.empty() || n.size() >= sizeof mpFileData->nameFile) {
            ok = answers.fail("Failed reading name filename (4.2.1)");
        } else {
            setField(mpFileData->nameFile, n);
            // Has to run before ResponseReader: the names it fills in decide which file name items
            // the reader expects. The field is used as the argument, so it must be set first.
            ok = mpiImportNameFile(mpFileData->nameFile);
        }
    }
    if (ok) {
        ResponseReader reader(answers);
        ok = reader.read();
    }
    if (!ok) {
        // Options, names and particles were stored as they were read, so a partly read simulation
        // is dropped as a whole instead of being undone piece by piece.
        mpDeleteModel();
        return false;
    }
    // Only now, because the reader needs to see which names were missing; filled in earlier, they
    // would look as if the name file had given them.
    mpiCompleteFileNames();
    return true;
}

// Tells a starting locations file from an endpoint file by looking at its first line alone.
bool mpiIsStartingLocationsFile(const char* name) {
    // A name picked in a dialog or read from a file is taken as it is, or
    // beside the file that names it.
    const std::string path = mpiResolveFileName(name ? name : "");
    MfPackageLines in(path.c_str(), "mpiImportNameFile");
    if (!in.open()) {
        gnMessage(mkStop, ("Error opening file: " + path).c_str());
        return false;
    }
    std::string first;
    // An empty file has no heading and counts as a starting locations file.
    if (!in.next(&first)) return true;
    // The text may stand anywhere in the line. A line that has it marks the file as output of the
    // tracker, which means endpoints here.
    return first.find("MODPATH Version 3.0") == std::string::npos;
}

// Replaces the placeholders left after an import with names built from the main data file's name.
// Does nothing without a simulation.
void mpiCompleteFileNames() {
    if (!mpFileData) return;
    ModpathFileData& d = *mpFileData;
    // A name file without a main line leaves the main data file unnamed:
    // it takes the name file's own name, as a new simulation's files do,
    // so that no save writes a file under the placeholder.
    if (undefined(d.mainFile)) setField(d.mainFile, mpiCutExtension(fileNamePart(d.nameFile)) + ".mdf");
    // Taken after the main data file has its name, or the other names would be built from the
    // placeholder. With "run.mdf" the base is "run", and an unnamed time data file becomes
    // "run.tim".
    const std::string base = mpiCutExtension(d.mainFile);
    const struct {
        char (*field)[128];
        const char* extension;
    } names[] = {{&d.locationsFile, ".loc"}, {&d.timeFile, ".tim"},     {&d.compositeBudgetFile, ".cbd"},
                 {&d.endpointFile, ".ept"},  {&d.pathlineFile, ".pth"}, {&d.timeSeriesFile, ".ts"},
                 {&d.summaryFile, ".sum"},   {&d.budgetFile, ".ccf"}};
    // Names that the files did give are left as they are, even if they do not match the base.
    for (const auto& n : names)
        if (undefined(*n.field)) setField(*n.field, base + n.extension);
}
