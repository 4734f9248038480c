/*
 * Moves the simulation's settings between the global FemwaterModel and the text cards of the
 * boundary-condition file. Three writers put out groups of cards and report the stream's error
 * state; one reader rewinds the file, goes through it line by line and stores the values of the
 * cards it knows straight into the model, whatever their order. Settings numbered differently in
 * memory and on file pass through paired conversions, which have to stay inverse to each other.
 * Lists of times stand on lines of their own behind their card, so reading them moves the shared
 * line buffer on.
 */
#include "work/models/femwater/files/option_cards.h"

#include <climits>
#include <cmath>
#include <new>
#include <string>
#include <vector>

#include "data/files/card_file.h"
#include "data/models/femwater/femwater_model.h"
#include "work/models/femwater/files/bc_card_type.h"
#include "data/series/xy/xy_series.h"
#include "foundation/messages.h"

namespace {

constexpr const char* kReader = "fwReadOpIpPtTcOcMp3Mp4IcCards";

// ---- Writing -----------------------------------------------------------------------------

// The codes of a card's list, each a digit and three blanks; "0   " alone
// for none.
struct CodeList {
    // Printed ahead of the codes, so it has to match the number of digits in the text.
    int count = 0;
    std::string text;
    void add(int code) {
        // Gives a single digit, which holds for codes 0 to 9; the cards here use 1 to 7.
        text += static_cast<char>('0' + code);
        text += "   ";
        ++count;
    }
    // The pointer may lead into the text of this object, so it is good only until the next add.
    const char* written() const { return count ? text.c_str() : "0   "; }
};

// The count is checked against the vector as well, so a count larger than the list cannot read
// past its end; a negative count writes nothing.
void writeTimes(std::FILE* file, const std::vector<double>& times, int count) {
    for (int i = 0; i < count && i < static_cast<int>(times.size()); ++i) std::fprintf(file, "%1.8e\n", times[i]);
}

// The file counts these choices from 1, the model from 0. Going through unsigned keeps the largest
// int from being a signed overflow: it wraps to the smallest, and minusOne brings it back.
int plusOne(int v) { return static_cast<int>(static_cast<unsigned>(v) + 1u); }
int minusOne(int v) { return static_cast<int>(static_cast<unsigned>(v) - 1u); }

// ---- Reading -----------------------------------------------------------------------------

// Reads the values of one card; a value that cannot be read warns with the
// card's text and, so that the values after it still line up, its word is
// passed over.
class CardValues {
public:
    // Keeps a reference to the line, so the line has to outlive this object, and each read goes on
    // where the last one stopped. The card text is used only in warnings.
    CardValues(DaLine& line, const char* card) : line_(line), card_(card) {}

    bool readInt(int* out) {
        if (daGetIntToken(line_, out)) return true;
        fail();
        return false;
    }
    bool readDouble(double* out) {
        if (daGetDoubleToken(line_, out)) return true;
        fail();
        return false;
    }
    // An unreadable value leaves the field as it was; the same holds for the byte and double
    // forms.
    void readInto(std::int32_t* field) {
        int v = 0;
        if (readInt(&v)) *field = v;
    }
    void readByte(BYTE* field) {
        int v = 0;
        // Only the low eight bits are kept: 256 is stored as 0 and -1 as 255.
        if (readInt(&v)) *field = static_cast<BYTE>(static_cast<unsigned>(v) & 0xFFu);
    }
    void readInto(double* field) {
        double v = 0.0;
        if (readDouble(&v)) *field = v;
    }
    void fail() const {
        warn(card_);
        std::string skipped;
        daGetToken(line_, skipped);
    }
    static void warn(const char* card) {
        tkBeep();
        gnMessage(mkWarning, gnFormatText("There is apparently an error reading the %s card.", card).c_str());
    }

private:
    DaLine& line_;
    const char* card_;
};

// The times that follow OC1 or OC3: one a line, the first value of each.
// A count of 0 or below gives none and takes no line; the lines that are
// there bound the times, whatever the count says. False when the array
// could not grow (after the report).
bool readTimes(std::FILE* file, DaLine& line, int count, const char* card, std::vector<double>& times) {
    times.clear();
    for (int i = 0; i < count; ++i) {
        if (!daReadLine(line, file)) {
            // A line that could not be read for lack of memory fails the whole list; plain end of
            // file only warns and keeps the times read so far.
            if (line.outOfMemory) return false;
            CardValues::warn(card);
            break;
        }
        // An unreadable time still takes its place in the list as 0, so lines "1.0", "x", "3.0"
        // give 1, 0, 3 with one warning.
        double v = 0.0;
        if (!daGetDoubleToken(line, &v)) CardValues::warn(card);
        try {
            times.push_back(v);
        } catch (const std::bad_alloc&) {
            times.clear();
            times.shrink_to_fit();
            gnOutOfMemory(kReader);
            return false;
        }
    }
    return true;
}

// Casting a double outside the int range is undefined, so such values are clamped first. The
// negated comparisons also catch NaN, which ends up as INT_MIN. Fractions are cut: 3.9 gives 3,
// and 2147483647.5 still gives INT_MAX.
int seriesIdOf(double v) {
    if (!(v > static_cast<double>(INT_MIN) - 1.0)) return INT_MIN;
    if (!(v < static_cast<double>(INT_MAX) + 1.0)) return INT_MAX;
    return static_cast<int>(v);
}

void selectTimeStepSeries(TimeSeriesList* fileSeries, int id) {
    FemwaterModelRecord& m = FemwaterModel;
    // The writer puts 0 when no series is selected.
    if (id == 0) {
        m.selectedTimeStepSeries = nullptr;
        return;
    }
    // The id refers to the series read from this file, not to the model's own list. When it is not
    // found, or there is no list to add to, the selection stays as it was.
    const TimeSeries* s = xyFindTimeSeriesById(fileSeries, id);
    if (!s || !fwTimeStepSeries) return;
    if (!xyAddTimeSeries(fwTimeStepSeries, s->x, s->y, s->count, s->name, s->xDeltaDisplay, s->xBegin, s->xIncrement,
                         s->xGrowth, s->yDeltaDisplay, s->yBegin, s->yIncrement, s->yGrowth, s->repeat, s->cycleStart,
                         s->id, s->xDecimals, s->yDecimals))
        return;
    // The selection is what the duplicate check returns, not simply the series added last.
    m.selectedTimeStepSeries = xyRemoveDuplicateTimeSeries(fwTimeStepSeries);
}

// Reads the flags of OC2 (all: 7 codes, 1..7) or OC4 (all: 5 codes, 1, 3,
// 4, 5).
void readCodeFlags(CardValues& values, int allCount, BYTE* const* flagOfCode, int codeLimit) {
    // Without a readable count no flag is touched. A count of 0 or below clears them all.
    int number = 0;
    if (!values.readInt(&number)) return;
    // Seven slots are enough because the loop stops at allCount, which is 7 for OC2 and 5 for OC4.
    // A larger allCount needs a larger array.
    int codes[7] = {};
    int read = 0;
    for (int i = 0; i < number && i < allCount; ++i) {
        int code = 0;
        // Unreadable codes leave no gap: "3 1 x 5" keeps 1 and 5, and read ends at 2.
        if (values.readInt(&code)) codes[read++] = code;
    }
    // The full count alone turns everything on, whatever codes follow it. OC4 has only four flags,
    // so its 5 is a mark for all rather than a number of codes.
    if (number == allCount) {
        for (int c = 1; c <= codeLimit; ++c)
            if (flagOfCode[c]) *flagOfCode[c] = 1;
        return;
    }
    // The card replaces the earlier choice: all flags go off before the listed ones go on. Codes
    // out of range, or without a flag such as 2 on OC4, are ignored.
    for (int c = 1; c <= codeLimit; ++c)
        if (flagOfCode[c]) *flagOfCode[c] = 0;
    for (int i = 0; i < read; ++i)
        if (codes[i] >= 1 && codes[i] <= codeLimit && flagOfCode[codes[i]]) *flagOfCode[codes[i]] = 1;
}

}  // namespace

// File codes 10 and 11 are types 0 and 2; every other code, such as 1, passes unchanged.
// fwSimulationTypeToFile is the inverse, and the two have to change together.
int fwSimulationTypeFromFile(int code) {
    if (code == 10) return 0;
    if (code == 11) return 2;
    return code;
}

int fwSimulationTypeToFile(int type) {
    if (type == 0) return 10;
    if (type == 2) return 11;
    return type;
}

// Maps 11, 12, 21 and 22 to 0, 1, 2 and 3, and fwQuadratureToFile maps them back. A code outside
// the table is kept as it is rather than rejected.
int fwQuadratureFromFile(int code) {
    switch (code) {
        case 11: return 0;
        case 12: return 1;
        case 21: return 2;
        case 22: return 3;
        default: return code;
    }
}

int fwQuadratureToFile(int quadrature) {
    switch (quadrature) {
        case 0: return 11;
        case 1: return 12;
        case 2: return 21;
        case 3: return 22;
        default: return quadrature;
    }
}

bool fwWriteOpIpPtTcOcCards(std::FILE* file) {
    if (!file) return false;
    const FemwaterModelRecord& m = FemwaterModel;
    std::fprintf(file, "OP1  %d\n", fwSimulationTypeToFile(m.simulationType));
    // The transient setting is written twice, and the reader takes both places, so the later
    // values line up. The solver goes out one higher than it is stored.
    std::fprintf(file, "OP2  %d %3d %3d %3d %3d %3d\n", m.transient, m.transient, m.massLumping, m.midDifference,
                 plusOne(m.solver), fwQuadratureToFile(m.quadrature));
    // The model keeps a choice, the file a factor: 0 is written as 0.5 and anything else as 1.0.
    std::fprintf(file, "OP3  %1.8e %1.8e %1.8e\n", m.weighting == 0 ? 0.5 : 1.0, m.nonlinearRelaxation,
                 m.linearRelaxation);
    std::fprintf(file, "OP4  %3d\n", plusOne(m.sorptionIsotherm));
    // Left out for solver 0, which OP2 shows as 1.
    if (m.solver > 0) std::fprintf(file, "OP5  %d %1.8e\n", fwOp5Integer, fwOp5Value);
    std::fprintf(file, "IP1  %d %3d %3d %1.8e %1.8e\n", m.nonlinearFlowIterations, m.rainSeepageCycles,
                 m.linearFlowIterations, m.steadyFlowCriterion, m.transientFlowCriterion);
    std::fprintf(file, "IP2  %d %3d %1.8e\n", m.nonlinearTransportIterations, m.linearTransportIterations,
                 m.transientTransportCriterion);
    std::fprintf(file, "IP3  %d %1.8e %1.8e %1.8e\n", m.coupledIterations, m.coupledRelaxation,
                 m.coupledHeadCriterion, m.coupledConcentrationCriterion);
    std::fprintf(file, "PT1  %d %3d %3d %3d\n", m.trackingGridsX, m.trackingGridsY, m.trackingGridsZ,
                 plusOne(m.trackingPattern));
    std::fprintf(file, "TC1  %1.8e\n", m.maxSimulationTime);
    // The second value depends on the first: a series number when the step varies, otherwise the
    // step itself. The reader has to make the same choice.
    if (m.variableTimeStep)
        std::fprintf(file, "TC2  %d %3d\n", m.variableTimeStep, xySeriesCardNumber(m.selectedTimeStepSeries));
    else
        std::fprintf(file, "TC2  %d   %1.8e\n", m.variableTimeStep, m.constantTimeStep);

    // The last value is a count of times when printing at given times, otherwise an interval. The
    // times have to follow at once, since the reader takes the next lines as times without looking
    // for a card. OC3 works the same way.
    std::fprintf(file, "OC1  %d %3d %3d %3d\n", m.printDiagnostics, m.printCyclicChange, m.printAtTimes,
                 m.printAtTimes ? m.printTimeCount : m.printInterval);
    if (m.printAtTimes) writeTimes(file, m.printTimes, m.printTimeCount);

    const bool transportOnly = m.simulationType == 1;
    const bool flowOnly = m.simulationType == 0;
    // Results the simulation type does not compute are left out even when their flag is set. With
    // type 0 and the flags for flow information, total head and concentration on, only codes 1 and
    // 2 are written, with a count of 2.
    CodeList printed;
    if (m.printFlowInfo) printed.add(1);
    if (m.printTotalHead && !transportOnly) printed.add(2);
    if (m.printPressureHead && !transportOnly) printed.add(3);
    if (m.printConcentration && !flowOnly) printed.add(4);
    if (m.printFlux && !transportOnly) printed.add(5);
    if (m.printMoistureContent && !transportOnly) printed.add(6);
    if (m.printDarcyVelocity && !transportOnly) printed.add(7);
    std::fprintf(file, "OC2  %d   %4s\n", printed.count, printed.written());

    std::fprintf(file, "OC3  %d %3d %3d\n", m.binaryDataSets, m.saveAtTimes,
                 m.saveAtTimes ? m.saveTimeCount : m.saveInterval);
    if (m.saveAtTimes) writeTimes(file, m.saveTimes, m.saveTimeCount);

    // Code 2 is not used on this card, so velocity is 4 here but 7 on OC2.
    CodeList saved;
    if (m.savePressureHead && !transportOnly) saved.add(1);
    if (m.saveMoistureContent && !transportOnly) saved.add(3);
    if (m.saveVelocity && !transportOnly) saved.add(4);
    if (m.saveConcentration && !flowOnly) saved.add(5);
    std::fprintf(file, "OC4  %d   %4s\n", saved.count, saved.written());
    // The stream's error flag stays set once raised, so this covers every print above, and also an
    // error from before the call.
    return std::ferror(file) == 0;
}

bool fwWriteMp3Mp4Cards(std::FILE* file) {
    if (!file) return false;
    const FemwaterModelRecord& m = FemwaterModel;
    std::fprintf(file, "MP3  %1.8e %1.8e %1.8e %1.8e\n", m.waterDensity, m.waterViscosity, m.gravity,
                 m.waterCompressibility);
    const double* a = m.fluidCoefficients;
    // The eight coefficients are written in array order, and the reader fills them back in the
    // same order.
    std::fprintf(file, "MP4  %1.7e %1.7e %1.7e %1.7e %1.7e %1.7e %1.7e %1.7e\n", a[0], a[1], a[2], a[3], a[4], a[5],
                 a[6], a[7]);
    return std::ferror(file) == 0;
}

bool fwWriteIcCards(std::FILE* file) {
    if (!file) return false;
    const FemwaterModelRecord& m = FemwaterModel;
    // The value is written only for source 0. The reader looks for one under the same condition,
    // so a card with another source draws no warning for a missing value. ICC follows the same
    // rule.
    if (m.pressureHeadSource == 0)
        std::fprintf(file, "ICH  %d %1.8e\n", m.pressureHeadSource, m.initialTotalHead);
    else
        std::fprintf(file, "ICH  %d\n", m.pressureHeadSource);
    if (m.concentrationSource == 0)
        std::fprintf(file, "ICC  %d %1.8e\n", m.concentrationSource, m.initialConcentration);
    else
        std::fprintf(file, "ICC  %d\n", m.concentrationSource);
    std::fprintf(file, "ICS  %d\n", m.hotStart);
    std::fprintf(file, "ICT  %1.8e\n", m.hotStartTime);
    std::fprintf(file, "ICF  %d %3d %3d\n", m.initialFileBinary, m.flowFileBinary, m.flowFileTransient);
    return std::ferror(file) == 0;
}

// Goes through the whole file on its own, whatever the position it is handed over at, and leaves
// it open. A card given twice overwrites what the first one set. The series in fileSeries have to
// be read before this call, because TC2 looks its series up there.
void fwReadOpIpPtTcOcMp3Mp4IcCards(std::FILE* file, TimeSeriesList* fileSeries) {
    if (!file) return;
    DaLine line(kReader);
    if (line.outOfMemory || line.buffer.empty()) {
        gnOutOfMemory(kReader);
        return;
    }
    std::rewind(file);
    FemwaterModelRecord& m = FemwaterModel;
    while (daReadLine(line, file)) {
        const FwBCCard card = fwiGetBCCardType(line);
        // Made anew for each line, so that warnings carry the name of the card in hand.
        CardValues v(line, fwBCCardName(card));
        switch (card) {
            case fwCardOP1: {
                int code = 0;
                if (v.readInt(&code)) m.simulationType = fwSimulationTypeFromFile(code);
                break;
            }
            case fwCardOP2: {
                v.readInto(&m.transient);
                // The second value lands in the same field, so it wins when the two differ; if it
                // cannot be read, the first one stays.
                v.readInto(&m.transient);
                v.readByte(&m.massLumping);
                v.readByte(&m.midDifference);
                int code = 0;
                if (v.readInt(&code)) m.solver = minusOne(code);
                if (v.readInt(&code)) m.quadrature = fwQuadratureFromFile(code);
                break;
            }
            case fwCardOP3: {
                double weight = 0.0;
                // An exact comparison works because 0.5 has no rounding error in binary, and the
                // writer's 5.00000000e-01 reads back as the same number. Any other weight selects
                // 1.
                if (v.readDouble(&weight)) m.weighting = weight == 0.5 ? 0 : 1;
                v.readInto(&m.nonlinearRelaxation);
                v.readInto(&m.linearRelaxation);
                break;
            }
            case fwCardOP4: {
                int code = 0;
                if (v.readInt(&code)) m.sorptionIsotherm = minusOne(code);
                break;
            }
            case fwCardOP5:
                v.readByte(&fwOp5Integer);
                v.readInto(&fwOp5Value);
                break;
            case fwCardIP1:
                v.readInto(&m.nonlinearFlowIterations);
                v.readInto(&m.rainSeepageCycles);
                v.readInto(&m.linearFlowIterations);
                v.readInto(&m.steadyFlowCriterion);
                v.readInto(&m.transientFlowCriterion);
                break;
            case fwCardIP2:
                v.readInto(&m.nonlinearTransportIterations);
                v.readInto(&m.linearTransportIterations);
                v.readInto(&m.transientTransportCriterion);
                break;
            case fwCardIP3:
                v.readInto(&m.coupledIterations);
                v.readInto(&m.coupledRelaxation);
                v.readInto(&m.coupledHeadCriterion);
                v.readInto(&m.coupledConcentrationCriterion);
                break;
            case fwCardPT1: {
                v.readInto(&m.trackingGridsX);
                v.readInto(&m.trackingGridsY);
                v.readInto(&m.trackingGridsZ);
                int code = 0;
                if (v.readInt(&code)) m.trackingPattern = minusOne(code);
                break;
            }
            case fwCardTC1:
                v.readInto(&m.maxSimulationTime);
                break;
            case fwCardTC2: {
                int kind = 0;
                const bool kindRead = v.readInt(&kind);
                // Read as a double for both kinds, since it may be a time step; a series number is
                // turned into an int afterwards. "TC2  1   3" selects series 3, while "TC2  0
                // 2.5" sets a constant step of 2.5.
                double value = 0.0;
                if (kindRead) m.variableTimeStep = kind;
                // The value means nothing without the kind before it.
                if (!v.readDouble(&value) || !kindRead) break;
                if (kind != 0)
                    selectTimeStepSeries(fileSeries, seriesIdOf(value));
                else
                    m.constantTimeStep = value;
                break;
            }
            case fwCardOC1:
            case fwCardOC3: {
                // Both cards have the same shape, two or three settings and then a count or an
                // interval, so they share the code and differ only in the fields they fill.
                const bool print = card == fwCardOC1;
                if (print) {
                    v.readByte(&m.printDiagnostics);
                    v.readByte(&m.printCyclicChange);
                    v.readInto(&m.printAtTimes);
                } else {
                    v.readInto(&m.binaryDataSets);
                    v.readInto(&m.saveAtTimes);
                }
                int count = 0;
                if (!v.readInt(&count)) break;
                // Tested on the field, not on a local value, so if the setting could not be read,
                // the one already in the model decides what the count means.
                const bool atTimes = print ? m.printAtTimes != 0 : m.saveAtTimes != 0;
                if (!atTimes) {
                    (print ? m.printInterval : m.saveInterval) = count;
                    break;
                }
                std::vector<double> times;
                // This reuses the line that v reads from, so nothing more can be taken from the
                // card after this call.
                if (!readTimes(file, line, count, fwBCCardName(card), times)) {
                    // The option pass ends; what the save times could not
                    // hold takes the print times read before with it.
                    if (!print) {
                        m.printTimes.clear();
                        m.printTimeCount = 0;
                    }
                    return;
                }
                std::vector<double>& target = print ? m.printTimes : m.saveTimes;
                // The model's list is replaced only once the new one is complete. The stored count
                // is the number of times held, not the one on the card: a card that says 5 with 3
                // lines left in the file gives 3.
                target.swap(times);
                (print ? m.printTimeCount : m.saveTimeCount) = static_cast<std::int32_t>(target.size());
                break;
            }
            case fwCardOC2: {
                // Indexed by file code, so slot 0 is empty and the order has to match the codes
                // that the writer adds for OC2.
                BYTE* const flags[8] = {nullptr,
                                        &m.printFlowInfo,
                                        &m.printTotalHead,
                                        &m.printPressureHead,
                                        &m.printConcentration,
                                        &m.printFlux,
                                        &m.printMoistureContent,
                                        &m.printDarcyVelocity};
                readCodeFlags(v, 7, flags, 7);
                break;
            }
            case fwCardOC4: {
                // Slot 2 is empty because that code has no flag, which keeps the others at their
                // own numbers.
                BYTE* const flags[6] = {nullptr,           &m.savePressureHead, nullptr,
                                        &m.saveMoistureContent, &m.saveVelocity,  &m.saveConcentration};
                readCodeFlags(v, 5, flags, 5);
                break;
            }
            case fwCardMP3: {
                v.readInto(&m.waterDensity);
                v.readInto(&m.waterViscosity);
                v.readInto(&m.gravity);
                double beta = 0.0;
                // Read directly rather than through v, so that a missing last value gets its own
                // message. The field then keeps the value it has.
                if (daGetDoubleToken(line, &beta)) {
                    m.waterCompressibility = beta;
                } else {
                    tkBeep();
                    gnMessage(mkWarning, "Missing BETAP.  A default will be assigned.");
                }
                break;
            }
            case fwCardMP4:
                for (double& a : m.fluidCoefficients) v.readInto(&a);
                break;
            case fwCardICH:
                v.readInto(&m.pressureHeadSource);
                // Tests the field after the read above, so the source has to come first on the
                // card.
                if (m.pressureHeadSource == 0) v.readInto(&m.initialTotalHead);
                break;
            case fwCardICC:
                v.readInto(&m.concentrationSource);
                if (m.concentrationSource == 0) v.readInto(&m.initialConcentration);
                break;
            case fwCardICS:
                v.readInto(&m.hotStart);
                break;
            case fwCardICT:
                v.readInto(&m.hotStartTime);
                break;
            case fwCardICF:
                v.readInto(&m.initialFileBinary);
                v.readInto(&m.flowFileBinary);
                v.readInto(&m.flowFileTransient);
                break;
            // Cards of other kinds, such as materials and series, share the file and are passed
            // over without a message.
            default:
                break;
        }
    }
}
