// Scanning a calculator expression: operator precedence with immediate
// reduction, so every operation is carried out the moment it is reduced.
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/progress.h"
#include "data/datasets/calc/calc.h"
#include "data/datasets/dataset.h"
#include "foundation/messages.h"
#include "data/common/module_codes.h"

namespace {

// Turns an expression into a data set in one scan from left to right over two stacks, one of
// operands and one of waiting operators. fniComputeDataSet checks length and parentheses, then
// Evaluation::run pushes what it reads; pushOperator and closeGroup pop operators into reduce,
// which has fniPerformOperations replace the left operand by the result. finish reduces what is
// still waiting and stores a lone number or plain data set as a new one. Intermediate data sets
// stand in the list until they are consumed, so the error path through fail deletes those still on
// the operand stack.
const char* const kInsufficient = "Either insufficient operands or insufficient operators in expression.";

struct FunctionName {
    const char* text;
    int code;
};
// Compared in this order, over each name's own length.
constexpr FunctionName kFunctions[] = {{"log", calcLog}, {"ln", calcLn},   {"abs", calcAbs},   {"sqrt", calcSqrt},
                                       {"ave", calcAve}, {"min", calcMin}, {"max", calcMax}, {"trunc", calcTrunc}};

bool fniIsLower(char c) { return c >= 'a' && c <= 'z'; }
// The cast matters: isalpha is undefined for a negative char.
bool fniIsLetter(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }
bool fniIsDigit(char c) { return c >= '0' && c <= '9'; }

// One of a, l, m, s, t followed by another letter begins a function name.
bool fniBeginsFunction(const std::string& text, std::size_t i) {
    if (i + 1 >= text.size()) return false;
    const char c = text[i];
    // The second letter must differ from the first, which keeps repeated labels apart from names:
    // "aa" and "mm" are data sets, while "ab" is taken for a function name and later refused as
    // unknown.
    return std::strchr("almst", c) && fniIsLetter(text[i + 1]) && text[i + 1] != c;
}

bool fniBeginsOperand(const std::string& text, std::size_t i) {
    if (i >= text.size()) return false;
    const char c = text[i];
    if (fniIsDigit(c) || c == '.') return true;
    return fniIsLetter(c) && !fniBeginsFunction(text, i);
}

// The state of one evaluation. It keeps a reference to the text, which must outlive it, and it
// does not own the data sets: they belong to the list, and only operands marked temporary are
// deleted from here.
class Evaluation {
public:
    Evaluation(const std::string& text, DataSetList* list) : text_(text), list_(list) {}

    // True when scanned to the end; false after an error's message.
    bool run();

private:
    // Returns false so that a caller can report, clean up and stop in one return statement.
    bool fail(const std::string& message) {
        gnMessage(mkStop, message.c_str());
        dropTemporaries();
        return false;
    }
    void dropTemporaries() {
        for (CalcOperand& op : operands_) {
            if (op.isDataSet && op.temporary && op.dataSet) {
                DataSet* d = op.dataSet;
                fnDeleteFunction(list_, &d);
            }
        }
        // Emptied so that a second call finds nothing to delete twice.
        operands_.clear();
    }
    // A skipped operation leaves operand 2's temporary in the list: it is
    // consumed all the same.
    void dropUnconsumed(CalcOperand& op, const CalcOperand& result) {
        // After an operation that was done, the operand's pointer is already null and nothing
        // happens here. The comparison with the result protects a data set that is still standing
        // on the stack.
        if (!op.isDataSet || !op.temporary || !op.dataSet || op.dataSet == result.dataSet) return;
        DataSet* d = op.dataSet;
        fnDeleteFunction(list_, &d);
        op.dataSet = nullptr;
    }
    bool readOperand(std::size_t& i, bool minus);
    bool readDataSet(std::size_t& i, bool minus);
    bool pushOperator(int code, int priority);
    bool reduce(const CalcOperator& op);
    bool closeGroup();
    bool finish();
    // An operation whose result file could not be made stops everything.
    bool perform(int code, int priority, CalcOperand* a, CalcOperand* b) {
        const CalcStatus status = fniPerformOperations(list_, code, priority, a, b);
        // Kept because the return value does not tell done from skipped, and reduce must treat the
        // two differently.
        last_ = status;
        if (status == CalcStatus::failed) {
            aborted_ = true;
            return false;
        }
        return true;
    }

    const std::string& text_;
    DataSetList* list_;
    std::vector<CalcOperand> operands_;
    std::vector<CalcOperator> operators_;
    // Needed where perform's return value is not looked at, as for the negated data set in finish;
    // run tests it afterwards.
    bool aborted_ = false;
    CalcStatus last_ = CalcStatus::done;
};

// Reads a label with an optional ":time" or ":all" and pushes the operand. The label is one letter
// repeated, and i ends after the last character used.
bool Evaluation::readDataSet(std::size_t& i, bool minus) {
    const std::size_t start = i;
    const char letter = text_[i];
    while (i < text_.size() && text_[i] == letter) ++i;
    const std::size_t run = i - start;
    const std::string label = text_.substr(start, run);
    DataSet* d = nullptr;
    if (fniIsLower(letter) && run <= 1000) {
        // The letter gives the place within a group of 26 and the repeats give the group: "c" is
        // 2, "bb" is 1 + 26 = 27. Positions count from 0 along the list, so they shift when a data
        // set is added or removed ahead.
        const long index = (letter - 'a') + 26L * static_cast<long>(run - 1);
        long k = 0;
        for (d = list_->first; d && k < index; d = d->next) ++k;
    }
    if (!d) return fail(gnFormatText("Data set \"%s\" cannot be found.  Check data set list", label.c_str()));
    // A different letter straight after the label is an error: "bc" stops at character 2.
    if (i < text_.size() && fniIsLetter(text_[i]))
        return fail(gnFormatText("Error at character %d in expression.  Data sets may not follow each other without an "
                                 "operator (+,-,*,/,etc.) inbetween .",
                                 static_cast<int>(i + 1)));
    CalcOperand op;
    op.isDataSet = 1;
    op.dataSet = d;
    // Only noted here: the values are negated when a step is read, so the stored data set stays as
    // it is.
    op.minus = minus ? 1 : 0;
    op.allSteps = 1;
    if (i < text_.size() && text_[i] == ':') {
        // A time may be negative: the sign belongs to the number only when
        // a digit follows it straight away.
        const bool negative = i + 2 < text_.size() && text_[i + 1] == '-' && fniIsDigit(text_[i + 2]);
        if (negative || (i + 1 < text_.size() && fniIsDigit(text_[i + 1]))) {
            // In "a:-1.5+b" the scan starts at the 1 and stops at the plus, and the text converted
            // is "-1.5" with its sign.
            std::size_t j = negative ? i + 2 : i + 1;
            while (j < text_.size() && (fniIsDigit(text_[j]) || text_[j] == '.')) ++j;
            const double t = std::strtod(text_.substr(i + 1, j - i - 1).c_str(), nullptr);
            i = j;
            // The first step within 0.0001 of the time wins. Texts from fniCalcTimeText are
            // normally within 0.000001 of theirs, well inside that.
            DataSetTimeStep* s = d->timeSteps;
            while (s && !(s->time >= t - 0.0001 && s->time <= t + 0.0001)) s = s->next;
            if (!s) return fail(gnFormatText("Time step \"%.3f\" cannot be found.  Check time step list", t));
            op.allSteps = 0;
            op.timeStep = s;
        } else if (text_.compare(i, 4, ":all") == 0) {
            i += 4;
        } else {
            // A colon followed by neither a time nor "all" is passed over, and all steps stay
            // chosen.
            ++i;
        }
    }
    // With fewer than two steps the operand counts as a single step. For a data set without steps
    // timeStep is then null, which fniPerformOperations tests before using it.
    if (op.allSteps && d->numTimeSteps < 2) {
        op.allSteps = 0;
        op.timeStep = d->timeSteps;
    }
    operands_.push_back(op);
    return true;
}

// Reads one operand at i, which the caller has checked with fniBeginsOperand. Numbers are digits
// and points only, with no exponent form: in "1e5" the number ends after the 1.
bool Evaluation::readOperand(std::size_t& i, bool minus) {
    if (fniIsLetter(text_[i])) return readDataSet(i, minus);
    const std::size_t start = i;
    bool digit = false;
    while (i < text_.size() && (fniIsDigit(text_[i]) || text_[i] == '.')) digit |= fniIsDigit(text_[i++]);
    // A point alone is no number.
    if (!digit) return fail("Error in expression");
    CalcOperand op;
    op.value = std::strtod(text_.substr(start, i - start).c_str(), nullptr);
    // A number takes its sign at once, unlike a data set, which carries the minus flag.
    if (minus) op.value = -op.value;
    operands_.push_back(op);
    return true;
}

// Carries out one operator that has already been popped, taking its operands from the top of the
// stack and leaving the result there.
bool Evaluation::reduce(const CalcOperator& op) {
    if (op.code == calcOpen) return true;
    if (op.code == calcAbs || op.code == calcSqrt || op.code == calcLn || op.code == calcLog) {
        if (operands_.empty()) return fail(kInsufficient);
        // Functions of one argument ignore the second operand; the zero only fills the place, and
        // being a number it sends a data set down the path for a data set with a number.
        CalcOperand zero;
        return perform(op.code, op.priority, &operands_.back(), &zero);
    }
    // trunc(x, a, b) limits x in two passes, first the larger of x and a, then the smaller of that
    // and b: trunc(5, 0, 3) gives 5, then 3. The bounds are popped in reverse, b first.
    if (op.code == calcTrunc) {
        if (operands_.size() < 3) return fail(kInsufficient);
        CalcOperand b = operands_.back();
        operands_.pop_back();
        CalcOperand a = operands_.back();
        operands_.pop_back();
        // A reference into the vector, valid only because nothing is pushed until this branch
        // returns.
        CalcOperand& x = operands_.back();
        fnCalcTruncPass = 0;
        if (!perform(op.code, op.priority, &x, &a)) return false;
        if (last_ == CalcStatus::done) x.minus = 0;
        fnCalcTruncPass = 1;
        const bool ok = perform(op.code, op.priority, &x, &b);
        if (ok && last_ == CalcStatus::done) x.minus = 0;
        // A bound that a skipped operation did not consume is dropped here.
        dropUnconsumed(a, x);
        dropUnconsumed(b, x);
        return ok;
    }
    if (operands_.size() < 2) return fail(kInsufficient);
    // The right operand is on top: for 7-2, b is 2 and a is 7. The result takes a's place on the
    // stack.
    CalcOperand b = operands_.back();
    operands_.pop_back();
    CalcOperand& a = operands_.back();
    if (!perform(op.code, op.priority, &a, &b)) return false;
    // The sign is now in the result's values and must not be applied again. After a skipped
    // operation the operand is unchanged and keeps its flag.
    if (last_ == CalcStatus::done) a.minus = 0;
    dropUnconsumed(b, a);
    return true;
}

bool Evaluation::pushOperator(int code, int priority) {
    if (code != calcOpen) {
        // Operators of equal priority are reduced before the new one is pushed, so they group from
        // the left: 8-3-2 gives 5, then 3, and 2^3^2 gives 64. In 2+3*4 the plus has lower
        // priority and waits. An open bracket hides whatever lies below it.
        while (!operators_.empty() && operators_.back().priority >= priority && operators_.back().code != calcOpen) {
            const CalcOperator top = operators_.back();
            operators_.pop_back();
            if (!reduce(top)) return false;
        }
    }
    operators_.push_back({code, priority});
    return true;
}

// Reduces down to the matching '(' and then the function standing beneath it.
bool Evaluation::closeGroup() {
    for (;;) {
        // fniComputeDataSet compares only the totals of the brackets, so a ')' ahead of its '(' is
        // found here.
        if (operators_.empty()) return fail(kInsufficient);
        const CalcOperator top = operators_.back();
        operators_.pop_back();
        if (top.code == calcOpen) break;
        if (!reduce(top)) return false;
    }
    // Priority 4 belongs to functions alone. The function is applied as soon as its bracket
    // closes, so sqrt(9)^2 raises 3, not 9.
    if (!operators_.empty() && operators_.back().priority == 4) {
        const CalcOperator function = operators_.back();
        operators_.pop_back();
        if (!reduce(function)) return false;
    }
    return true;
}

// Reduces what still waits and makes sure that a valid result is a data set of its own. True means
// only that the scan reached the end: it is also returned after the messages here, so it does not
// prove that a data set was made.
bool Evaluation::finish() {
    while (!operators_.empty()) {
        const CalcOperator top = operators_.back();
        operators_.pop_back();
        if (!reduce(top)) return false;
    }
    if (operands_.size() > 1) {
        gnMessage(mkStop, "Invalid expression, operands left over.");
        dropTemporaries();
        return true;
    }
    if (operands_.empty()) {
        gnMessage(mkStop, "Invalid expression, too few operands.");
        return true;
    }
    CalcOperand& op = operands_.back();
    if (op.isDataSet && op.temporary) return true;  // the last operation's result
    int valueCount = 0, cellCount = 0;
    fnGetValueCounts(&valueCount, &cellCount);
    // An expression of numbers alone becomes a constant data set: 2*3 stores 6 for every value,
    // without flags and with 6 as both minimum and maximum.
    if (!op.isDataSet) {
        std::vector<float> values;
        try {
            values.assign(static_cast<std::size_t>(valueCount), static_cast<float>(op.value));
        } catch (const std::bad_alloc&) {
            gnOutOfMemory("fniComputeDataSet");
            return true;
        }
        const float v = static_cast<float>(op.value);
        fnNewFunctionToScalarList(list_, ModuleCode, fnCalcResultName.c_str(), values.data(), valueCount, cellCount, v,
                                  v, nullptr);
        return true;
    }
    DataSet* d = op.dataSet;
    if (op.allSteps && d->numTimeSteps >= 2) {
        if (op.minus) {
            // Negating every step is a product with 1 of the negated values.
            CalcOperand one;
            one.value = 1.0;
            // A failure here shows only in aborted_, which run tests after finish.
            perform(calcProduct, 2, &op, &one);
            return true;
        }
        DataSet* copy = fnCopyFunction(list_, d, valueCount, cellCount, 1000);
        if (!copy) return true;
        // The expression was just a data set's label: the original keeps its name, and the copy
        // becomes the result.
        copy->name = fnCalcResultName;
        list_->active = copy;
        copy->activeTimeStep = copy->timeSteps;
        return true;
    }
    std::vector<float> values;
    std::vector<std::uint8_t> flags;
    if (!op.timeStep || !fnGetScalarDataFromBinaryFile(d->fileName.c_str(), op.timeStep->fileOffset, valueCount,
                                                       cellCount, values, flags))
        return true;
    values.resize(static_cast<std::size_t>(valueCount), 0.0f);
    float minimum = static_cast<float>(d->min), maximum = static_cast<float>(d->max);
    if (op.minus) {
        for (float& v : values) v = -v;
        // Negation turns the range round: 2 to 5 becomes -5 to -2.
        minimum = static_cast<float>(-d->max);
        maximum = static_cast<float>(-d->min);
    }
    fnNewFunctionToScalarList(list_, ModuleCode, fnCalcResultName.c_str(), values.data(), valueCount, cellCount,
                              minimum, maximum, flags.empty() ? nullptr : flags.data());
    return true;
}

bool Evaluation::run() {
    // Tells a sign from a subtraction: true at the start and after an operator or '(', false after
    // an operand or ')'.
    bool expectOperand = true;
    bool negatedFunction = false;
    int depth = 0;
    std::size_t i = 0;
    const std::size_t n = text_.size();
    while (i < n) {
        if (aborted_) {
            dropTemporaries();
            return false;
        }
        const char c = text_[i];
        if (expectOperand && c == '-' && i + 1 < n) {
            // The sign belongs to the operand and is applied before any operator: -2^2 is 4.
            if (fniBeginsOperand(text_, i + 1)) {
                ++i;
                if (!readOperand(i, true)) return false;
                expectOperand = false;
                continue;
            }
            if (fniIsLetter(text_[i + 1]) && !negatedFunction) {
                // -f(x) is read as (0 - f(x)): the ')' closing f's arguments
                // is read twice, the second time closing this group.
                operators_.push_back({calcOpen, 0});
                CalcOperand zero;
                operands_.push_back(zero);
                negatedFunction = true;
                depth = 0;
                if (!pushOperator(calcDifference, 1)) return false;
                ++i;
                continue;
            }
        }
        if (fniBeginsOperand(text_, i)) {
            if (!readOperand(i, false)) return false;
            expectOperand = false;
            continue;
        }
        switch (c) {
            case '+':
            case '-':
                if (!pushOperator(c == '+' ? calcSum : calcDifference, 1)) return false;
                break;
            case '*':
            case '/':
                if (!pushOperator(c == '*' ? calcProduct : calcQuotient, 2)) return false;
                break;
            case '^':
                if (!pushOperator(calcPower, 3)) return false;
                break;
            case '(':
                if (negatedFunction) ++depth;
                operators_.push_back({calcOpen, 0});
                break;
            case ')': {
                bool consume = true;
                if (negatedFunction) {
                    // The function's own ')' is met at depth 1. In -abs((a)) the first ')' only
                    // lowers the depth from 2 to 1; the second is read twice, first to close abs,
                    // then to close the added group and subtract from 0.
                    if (depth <= 1) {
                        negatedFunction = false;
                        consume = false;
                    } else {
                        --depth;
                    }
                }
                if (!closeGroup()) return false;
                if (consume) ++i;
                // A '-' after ')' subtracts.
                expectOperand = false;
                continue;
            }
            case ',':
            case ' ':
                break;
            default: {
                if (!fniIsLetter(c)) return fail("Error in expression");
                int code = -1;
                std::size_t length = 0;
                for (const FunctionName& f : kFunctions) {
                    const std::size_t l = std::strlen(f.text);
                    if (text_.compare(i, l, f.text) == 0) {
                        code = f.code;
                        length = l;
                        break;
                    }
                }
                if (code < 0)
                    return fail(gnFormatText("Error in expression. Unknown operator at character #%d",
                                             static_cast<int>(i + 1)));
                // Priority 4 is above the arithmetic operators, so none of them is reduced yet: in
                // 2^sqrt(4) the power waits for the root.
                if (!pushOperator(code, 4)) return false;
                i += length;
                expectOperand = true;
                continue;
            }
        }
        ++i;
        expectOperand = true;
    }
    if (aborted_) {
        dropTemporaries();
        return false;
    }
    if (!finish()) return false;
    if (aborted_) {
        dropTemporaries();
        return false;
    }
    return true;
}

}  // namespace

bool fniComputeDataSet(const char* expression, DataSetList* list) {
    if (!expression || !list) return false;
    // The count stops at 256, so an overlong text is never read to its end: 255 characters pass
    // and 256 are refused.
    const std::size_t length = strnlen(expression, kCalcMaxExpression + 1);
    if (length > static_cast<std::size_t>(kCalcMaxExpression)) {
        gnMessage(mkStop, "Expression is too long for operation.");
        return false;
    }
    const std::string text(expression, length);
    int open = 0, close = 0;
    for (char c : text) {
        open += c == '(';
        close += c == ')';
    }
    if (open != close) {
        gnMessage(mkStop, "The number of right and left parentheses is not equal.  Check expression for error.");
        return false;
    }
    Evaluation evaluation(text, list);
    return evaluation.run();
}

// The inverse of the position worked out in readDataSet: 53 gives 53 / 26 + 1 = 3 letters and 53 %
// 26 = 1, so "bbb". A negative position gives an empty label.
std::string fniCalcLabel(int position) {
    if (position < 0) return "";
    return std::string(static_cast<std::size_t>(position / 26 + 1), static_cast<char>('a' + position % 26));
}

std::string fniCalcTimeText(double time) {
    // Fixed notation of a huge time is long: size the text to what it needs.
    std::string text;
    // Takes the fewest decimals that come back within 0.000001: for 0.25, none and one are too
    // coarse and two are exact. After twelve the last text stands.
    for (int digits = 0; digits <= 12; ++digits) {
        const int n = std::snprintf(nullptr, 0, "%.*f", digits, time);
        if (n < 0) return "";
        // The first snprintf call only measures. The extra character is room for the closing NUL
        // and is cut off again below.
        text.assign(static_cast<std::size_t>(n) + 1, '\0');
        std::snprintf(text.data(), text.size(), "%.*f", digits, time);
        text.resize(static_cast<std::size_t>(n));
        if (std::fabs(std::strtod(text.c_str(), nullptr) - time) <= 1e-6) break;
    }
    return text;
}
