// One calculator operation: numbers with numbers in double precision, a
// data set with a number step by step, two data sets matched or
// interpolated in time; the result stored as a new scalar data set.
#include <cmath>
#include <new>
#include <string>
#include <vector>

#include "foundation/progress.h"
#include "data/datasets/calc/calc.h"
#include "data/datasets/dataset.h"
#include "data/datasets/open_file.h"
#include "data/datasets/datum_active.h"
#include "data/common/selection_hooks.h"
#include "foundation/messages.h"
#include "data/common/module_codes.h"

// Carries out one reduced operation for the expression scanner. Two numbers are worked in place;
// with a data set, fniPerformOperations settles the time steps, opens a ScalarResult and hands it
// to the unary or binary worker, which reads a step, computes it and adds it to the file before
// going on to the next. Only after finish are temporary operands deleted and operand 1 pointed at
// the new data set, so a skipped operation leaves the operands as they were. The scanner must set
// fnCalcTruncPass before each half of a trunc, since fniScalarOperation reads it.
std::uint8_t fnCalcTruncPass = 0;
std::string fnCalcResultName = "new data set";

namespace {

// Minimum searches start at this value and maximum searches at its negative, so the first value
// compared normally replaces both.
constexpr double kBig = 1e37;
constexpr double kTimeTolerance = 0.0001;

// The signed functions: f(|x|) with the sign of x, 0 at 0.
double fniSigned(double x, double (*f)(double)) {
    // The root of -4 is -2 and the decimal logarithm of -100 is -2, so negative input gives no
    // NaN.
    if (x > 0.0) return f(x);
    if (x < 0.0) return -f(-x);
    return 0.0;
}

bool fniUsesAll(const CalcOperand& op) {
    // The step count is tested as well as the flag: a data set with a single step goes through
    // timeStep instead.
    return op.allSteps && op.dataSet && op.dataSet->numTimeSteps >= 2;
}

// One step of an operand: values (negated for a minus flag) and flags.
struct StepData {
    std::vector<float> values;
    std::vector<std::uint8_t> flags;
};

bool fniReadOperandStep(const CalcOperand& op, const DataSetTimeStep* step, int valueCount, int cellCount,
                        StepData& out) {
    // A null step is a failure like an unreadable one, so the workers can pass on a step pointer
    // that has run out.
    if (!step) return false;
    if (!fnGetScalarDataFromBinaryFile(op.dataSet->fileName.c_str(), step->fileOffset, valueCount, cellCount,
                                       out.values, out.flags))
        return false;
    // The workers index up to valueCount, so a short read is filled up with zeros.
    if (out.values.size() < static_cast<std::size_t>(valueCount)) out.values.resize(valueCount, 0.0f);
    // The minus flag takes effect on the copy just read; neither the file nor the data set
    // changes.
    if (op.minus)
        for (float& v : out.values) v = -v;
    return true;
}

// Flags are one per cell; where an object has more values than cells the
// object's own rule decides which values a cell flag governs.
struct Activity {
    int valueCount;
    int cellCount;
    bool byCell() const { return valueCount == cellCount; }
    bool active(int i, const std::vector<std::uint8_t>& flags) const {
        // No flags at all means that every value is active.
        if (flags.empty()) return true;
        // With one value per cell the flag is looked up directly, and a value beyond the end of
        // the flags counts as inactive.
        if (byCell()) return i < static_cast<int>(flags.size()) && flags[i] != 0;
        return gnIsDatumActive(i, flags.data(), ModuleCode) != 0;
    }
};

// Removes an operand's data set when the evaluation made it.
void fniDropTemporary(DataSetList* list, CalcOperand* op) {
    // Numbers and data sets from the user's own list pass through untouched.
    if (op->isDataSet && op->temporary && op->dataSet) {
        DataSet* d = op->dataSet;
        fnDeleteFunction(list, &d);
        // Cleared so that the scanner's own clean-up finds nothing left to delete.
        op->dataSet = nullptr;
        op->timeStep = nullptr;
        op->temporary = 0;
    }
}

// The steps of one result: values, flags (empty: none), time and range.
struct ResultStep {
    std::vector<float> values;
    std::vector<std::uint8_t> flags;
    double time = 0.0;
    double min = kBig;
    double max = -kBig;
};

// Stores the result as a new data set, one step as soon as it is computed
// (a whole transient result is never held in memory), made the list's
// active one at the end. A result that cannot be written leaves nothing of
// itself in the list.
class ScalarResult {
public:
    ScalarResult(DataSetList* list, int valueCount, int cellCount)
        : list_(list), valueCount_(valueCount), cellCount_(cellCount) {}
    // This is what removes an unfinished result on an early return or an exception. After finish
    // there is no data set left to drop.
    ~ScalarResult() { abandon(); }
    // A copy would drop the same data set a second time.
    ScalarResult(const ScalarResult&) = delete;
    ScalarResult& operator=(const ScalarResult&) = delete;

    // Must succeed before add or finish is called: it makes the list entry, then the file with its
    // header, then the info card. A failure in a later stage takes the entry out of the list
    // again.
    bool begin(const std::string& name) {
        d_ = fnNewFunction(list_);
        if (!d_) return false;
        d_->name = name;
        int objectKind = 0, objectId = 0;
        fnGetObjectKindAndId(ModuleCode, &objectKind, &objectId);
        file_.f = fnInitializeBinaryFile(3000, objectKind, d_->fileName.c_str());
        if (!file_.f) {
            tkBeep();
            gnMessage(mkWarning, "Error in fnInitializeBinaryFile called from fniBuildScalarResult.");
            abandon();
            return false;
        }
        if (fnWriteScalarInfoToBinaryFile(valueCount_, cellCount_, objectId, d_->name.c_str(), file_.f) == 0) {
            abandon();
            return false;
        }
        d_->deleteFile = 1;
        // An empty range that each added step widens.
        d_->min = kBig;
        d_->max = -kBig;
        return true;
    }
    // Writes one step and records its offset for reading it back. On false the data set is still
    // held, and the destructor removes it along with the steps already added.
    bool add(const ResultStep& s) {
        DataSetTimeStep* t = fniNewFunctionTimeStep(d_);
        if (!t) return false;
        t->time = s.time;
        t->min = s.min;
        t->max = s.max;
        t->fileOffset = fnWriteScalarTimeStepToBinaryFile(valueCount_, cellCount_,
                                                          s.flags.empty() ? nullptr : s.flags.data(), s.values.data(),
                                                          s.time, file_.f);
        if (t->fileOffset == 0) return false;
        // The data set's range covers its steps: steps of 1 to 4 and 3 to 9 give 1 to 9.
        if (s.min < d_->min) d_->min = s.min;
        if (s.max > d_->max) d_->max = s.max;
        last_ = t;
        return true;
    }
    // Closes the file and gives the data set over to the list. Clearing d_ is what keeps the
    // destructor from deleting the finished result.
    DataSet* finish() {
        file_.close();
        DataSet* d = d_;
        d_ = nullptr;
        list_->active = d;
        // The step added last becomes the active one.
        d->activeTimeStep = last_;
        fnSortFunctionTimeSteps(d);
        return d;
    }
    bool begun() const { return d_ != nullptr; }

private:
    void abandon() {
        // The file is closed first, so the data set is not removed while its file is still open
        // here.
        file_.close();
        if (d_) fnDeleteFunction(list_, &d_);
        d_ = nullptr;
    }
    DataSetList* list_;
    int valueCount_, cellCount_;
    DataSet* d_ = nullptr;
    DataSetTimeStep* last_ = nullptr;
    FnOpenFile file_;
};

// A data set with a number, keeping their order in the expression.
bool fniDoUnaryScalarOperation(CalcOperand* op1, CalcOperand* op2, int valueCount, int cellCount, int code,
                               ScalarResult& out) {
    // Order matters for difference, quotient and power: with a holding 4, a/2 gives 2 and 2/a
    // gives 0.5.
    const bool dataFirst = op1->isDataSet != 0;
    CalcOperand* d = dataFirst ? op1 : op2;
    const float c = static_cast<float>(dataFirst ? op2->value : op1->value);
    const bool all = fniUsesAll(*d);
    // A side effect on the operand's own data set: its active step becomes the first one read
    // here.
    d->dataSet->activeTimeStep = all ? d->dataSet->timeSteps : d->timeStep;
    const Activity activity{valueCount, cellCount};
    ResultStep r;
    StepData in;
    // With a single step chosen, the loop runs once and ends, even if the step has others after
    // it.
    for (DataSetTimeStep* s = all ? d->dataSet->timeSteps : d->timeStep; s; s = all ? s->next : nullptr) {
        // The same record serves every step, so its range must start afresh or it would carry over
        // from the step before.
        r.min = kBig;
        r.max = -kBig;
        if (!fniReadOperandStep(*d, s, valueCount, cellCount, in)) return false;
        r.values.resize(valueCount);
        for (int i = 0; i < valueCount; ++i) {
            const float v = in.values[i];
            float x = 0.0f;
            switch (code) {
                case calcDifference: x = dataFirst ? v - c : c - v; break;
                case calcQuotient: x = dataFirst ? v / c : c / v; break;
                case calcPower: x = dataFirst ? std::pow(v, c) : std::pow(c, v); break;
                case calcSum: x = v + c; break;
                case calcProduct: x = v * c; break;
                case calcAve: x = (v + c) / 2.0f; break;
                // Reached by abs, sqrt, ln, log, min, max and trunc. The data value is always
                // passed first, whichever side the number stood on.
                default: x = static_cast<float>(fniScalarOperation(code, v, c)); break;
            }
            r.values[i] = x;
        }
        r.flags = std::move(in.flags);
        r.time = s->time;
        for (int i = 0; i < valueCount; ++i) {
            // Inactive values are computed and stored like the others but left out of the range.
            if (!activity.active(i, r.flags)) continue;
            if (r.values[i] < r.min) r.min = r.values[i];
            if (r.values[i] > r.max) r.max = r.values[i];
        }
        if (!out.add(r)) return false;
    }
    return true;
}

// Operand 2 at time t, from its first step on: the step within the
// tolerance as it is, else linear between the steps around t. The two
// steps read last are kept, as successive times mostly fall between them.
struct Interpolator {
    const CalcOperand* op;
    int valueCount, cellCount;
    // The step each slot holds, null for an empty slot.
    const DataSetTimeStep* held[2] = {nullptr, nullptr};
    StepData slot[2];

    // The slot holding step s, read into the slot that does not hold `keep`.
    StepData* get(const DataSetTimeStep* s, const DataSetTimeStep* keep) {
        for (int k = 0; k < 2; ++k)
            if (held[k] == s) return &slot[k];
        // Slot 1 is overwritten only when slot 0 holds the step to keep; otherwise slot 0 is.
        const int k = held[0] == keep && keep ? 1 : 0;
        // Cleared before reading, so that a failed read does not leave a slot marked as holding a
        // step.
        held[k] = nullptr;
        if (!fniReadOperandStep(*op, s, valueCount, cellCount, slot[k])) return nullptr;
        held[k] = s;
        return &slot[k];
    }

    // The data set must have a step, and t must not lie before the first one; fniCheckRange sees
    // to both for the times used here.
    bool at(double t, StepData& out) {
        const DataSetTimeStep* s = op->dataSet->timeSteps;
        while (s->next && s->next->time <= t) s = s->next;
        // s is the last step at or before t. It is taken as it is when close enough, or when no
        // later step exists to interpolate towards.
        if (std::fabs(s->time - t) <= kTimeTolerance || !s->next) {
            const StepData* a = get(s, nullptr);
            if (!a) return false;
            out = *a;
            return true;
        }
        // Each call names the other step as the one to keep, so the second read cannot overwrite
        // what a points to. With steps at 0, 10 and 20, going from t = 5 to t = 15 reads only step
        // 20, into the slot that held step 0.
        const StepData* a = get(s, s->next);
        const StepData* b = a ? get(s->next, s) : nullptr;
        if (!a || !b) return false;
        const double tA = s->time, tB = s->next->time;
        out.values.resize(valueCount);
        // For steps at 10 and 20 and t = 12.5 the weight is 0.25, so values 4 and 8 give 5. The
        // divisor is not zero, because the next step lies after t and s does not.
        const double w = (t - tA) / (tB - tA);
        for (int i = 0; i < valueCount; ++i) {
            const double vA = a->values[i], vB = b->values[i];
            out.values[i] = static_cast<float>(vA + w * (vB - vA));
        }
        // A value is active only where each step that has flags says so.
        if (a->flags.empty()) {
            out.flags = b->flags;
        } else {
            out.flags = a->flags;
            if (!b->flags.empty())
                for (std::size_t i = 0; i < out.flags.size() && i < b->flags.size(); ++i)
                    out.flags[i] = (a->flags[i] && b->flags[i]) ? 1 : 0;
        }
        return true;
    }
};

// Works through the times from fniCheckRange in order, with one result step for each. An operand
// with a single chosen step is read again for every time and so meets each step of the other.
bool fniDoBinaryScalarOperation(CalcOperand* op1, CalcOperand* op2, int valueCount, int cellCount, int code,
                                const std::vector<double>& times, ScalarResult& out) {
    const bool all1 = fniUsesAll(*op1), all2 = fniUsesAll(*op2);
    const DataSetTimeStep* s1 = all1 ? op1->dataSet->timeSteps : op1->timeStep;
    const DataSetTimeStep* s2 = all2 ? op2->dataSet->timeSteps : op2->timeStep;
    const Activity activity{valueCount, cellCount};
    Interpolator interp{op2, valueCount, cellCount, {nullptr, nullptr}, {}};
    StepData in1, in2;
    ResultStep r;
    for (double t : times) {
        if (all1 && all2) {
            // Operand 1's steps outside operand 2's span are left out.
            while (s1 && s1->time < t - 1e-12) s1 = s1->next;
        }
        if (!fniReadOperandStep(*op1, s1, valueCount, cellCount, in1)) return false;
        if (all1 && all2) {
            // With all steps on both sides the result keeps operand 1's times, and operand 2 is
            // brought to them.
            if (!interp.at(s1->time, in2)) return false;
        } else if (!fniReadOperandStep(*op2, s2, valueCount, cellCount, in2)) {
            return false;
        }
        r.time = t;
        r.min = kBig;
        r.max = -kBig;
        r.flags.clear();
        r.values.resize(valueCount);
        const float* v1 = in1.values.data();
        const float* v2 = in2.values.data();
        for (int i = 0; i < valueCount; ++i) {
            const float x = v1[i], y = v2[i];
            float z;
            switch (code) {
                case calcSum: z = x + y; break;
                case calcDifference: z = x - y; break;
                case calcProduct: z = x * y; break;
                case calcQuotient: z = x / y; break;
                case calcAve: z = (x + y) / 2.0f; break;
                case calcPower: z = std::pow(x, y); break;
                default: z = static_cast<float>(fniScalarOperation(code, x, y)); break;
            }
            r.values[i] = z;
        }
        const bool both = !in1.flags.empty() && !in2.flags.empty();
        if (both) {
            r.flags.resize(std::min(in1.flags.size(), in2.flags.size()));
            // A stored flag is set only where both operands are active: 1 1 0 with 1 0 0 gives 1 0
            // 0.
            for (std::size_t i = 0; i < r.flags.size(); ++i) r.flags[i] = (in1.flags[i] && in2.flags[i]) ? 1 : 0;
        } else if (!in1.flags.empty()) {
            r.flags = in1.flags;
        } else if (!in2.flags.empty()) {
            r.flags = in2.flags;
        }
        for (int i = 0; i < valueCount; ++i) {
            if (both && !activity.active(i, in1.flags) && !activity.active(i, in2.flags)) continue;
            if (r.values[i] < r.min) r.min = r.values[i];
            if (r.values[i] > r.max) r.max = r.values[i];
        }
        if (!out.add(r)) return false;
        // Operand 1 moves on whenever all its steps are used. Operand 2 is stepped here only
        // against a single step of operand 1; when both use all steps, the interpolator finds its
        // place from the time.
        if (all1 && s1) s1 = s1->next;
        if (all2 && !all1 && s2) s2 = s2->next;
    }
    return true;
}

}  // namespace

// The functions of one argument ignore y, and an unknown code gives x back. Data set values come
// in widened from float, and the workers narrow the result again.
double fniScalarOperation(int code, double x, double y) {
    switch (code) {
        case calcSum: return x + y;
        case calcDifference: return x - y;
        case calcProduct: return x * y;
        case calcQuotient: return x / y;
        case calcAbs: return std::fabs(x);
        case calcSqrt: return fniSigned(x, [](double v) { return std::sqrt(v); });
        case calcAve: return (x + y) / 2.0;
        case calcMin: return x < y ? x : y;
        case calcMax: return x > y ? x : y;
        // Pass 0 raises x to the lower bound and pass 1 brings it down to the upper one.
        case calcTrunc: return fnCalcTruncPass ? (x < y ? x : y) : (x > y ? x : y);
        case calcLn: return fniSigned(x, [](double v) { return std::log(v); });
        case calcPower: return std::pow(x, y);
        case calcLog: return fniSigned(x, [](double v) { return std::log10(v); });
        default: return x;
    }
}

int fniCheckRange(const DataSet* d1, const DataSet* d2, bool all1, bool all2, std::vector<double>& times) {
    times.clear();
    if (!d2 || !d2->timeSteps) return 1;
    try {
        if (!all1 && !all2) {
            // Operand 1's own step; the caller made sure it has one.
            return -1;
        }
        // A single step against a whole series takes over the times of the series; the same holds
        // below with the operands exchanged.
        if (all2 && !all1) {
            for (const DataSetTimeStep* s = d2->timeSteps; s; s = s->next) times.push_back(s->time);
            return 0;
        }
        if (all1 && !all2) {
            for (const DataSetTimeStep* s = d1->timeSteps; s; s = s->next) times.push_back(s->time);
            return 0;
        }
        const DataSetTimeStep* last = d2->timeSteps;
        while (last->next) last = last->next;
        // The span is read off the first and last steps, so it relies on steps in ascending time.
        // Both ends count: operand 1 at 0, 5, 10 and 15 against a span of 4 to 10 leaves 5 and 10.
        const double low = d2->timeSteps->time, high = last->time;
        for (const DataSetTimeStep* s = d1->timeSteps; s; s = s->next)
            if (s->time >= low && s->time <= high) times.push_back(s->time);
        return times.empty() ? 2 : 0;
    } catch (const std::bad_alloc&) {
        gnOutOfMemory("fniCheckRange");
        return 3;
    }
}

// Operand 1 is changed only when the operation is done. Skipped and failed leave both operands as
// they were, and an unfinished result is removed when it goes out of scope.
CalcStatus fniPerformOperations(DataSetList* list, int code, int /*priority*/, CalcOperand* op1, CalcOperand* op2) {
    // Two numbers need no data set: the result overwrites operand 1's value and the list is not
    // touched.
    if (!op1->isDataSet && !op2->isDataSet) {
        op1->value = fniScalarOperation(code, op1->value, op2->value);
        return CalcStatus::done;
    }
    int valueCount = 0, cellCount = 0;
    fnGetValueCounts(&valueCount, &cellCount);
    const std::string name = fnCalcResultName;
    ScalarResult result(list, valueCount, cellCount);
    try {
        if (op1->isDataSet && op2->isDataSet) {
            std::vector<double> times;
            const bool all1 = fniUsesAll(*op1), all2 = fniUsesAll(*op2);
            int range = fniCheckRange(op1->dataSet, op2->dataSet, all1, all2, times);
            if (range == -1) {
                times.assign(1, op1->timeStep ? op1->timeStep->time : 0.0);
                // Two single steps are combined whatever their times, without interpolation, and
                // the result takes operand 1's time; both steps must exist.
                range = op1->timeStep && op2->timeStep ? 0 : 1;
            }
            if (range == 1) gnMessage(mkWarning, "Operand 2 is not yet defined.");
            if (range == 2)
                gnMessage(mkWarning, "Function time steps do not overlap.  Unable to interpolate and perform operation.");
            if (range != 0) return CalcStatus::skipped;
            daClearAllSelections(0);
            // A result that cannot even be started stops the whole evaluation, whereas a step that
            // fails later only skips this operation.
            if (!result.begin(name)) return CalcStatus::failed;
            if (!fniDoBinaryScalarOperation(op1, op2, valueCount, cellCount, code, times, result))
                return CalcStatus::skipped;
        } else {
            CalcOperand* d = op1->isDataSet ? op1 : op2;
            if (!d->dataSet->timeSteps || (!fniUsesAll(*d) && !d->timeStep)) {
                gnMessage(mkWarning, "Operand 2 is not yet defined.");
                return CalcStatus::skipped;
            }
            daClearAllSelections(0);
            if (!result.begin(name)) return CalcStatus::failed;
            if (!fniDoUnaryScalarOperation(op1, op2, valueCount, cellCount, code, result)) return CalcStatus::skipped;
        }
    } catch (const std::bad_alloc&) {
        gnOutOfMemory(op1->isDataSet && op2->isDataSet ? "fniDoBinaryScalarOperation" : "fniDoUnaryScalarOperation");
        return CalcStatus::skipped;
    }
    DataSet* made = result.finish();
    // Must come after finish, when the operands' values are no longer needed, and before op1 is
    // pointed at the result, which would otherwise be the one deleted.
    fniDropTemporary(list, op1);
    fniDropTemporary(list, op2);
    // Set once more after the deletions, so that the new data set is the active one whatever they
    // did to the list.
    list->active = made;
    op1->dataSet = made;
    op1->isDataSet = 1;
    // The next operation that consumes this result will delete it; if none does, the scanner
    // leaves it in the list as the final result.
    op1->temporary = 1;
    op1->value = 0.0;
    op1->minus = 0;
    // The same rule as for a label just read: all steps from two upwards, otherwise the single
    // step.
    op1->allSteps = made->numTimeSteps >= 2 ? 1 : 0;
    op1->timeStep = made->numTimeSteps >= 2 ? nullptr : made->timeSteps;
    return CalcStatus::done;
}
