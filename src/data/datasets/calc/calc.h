// The Data Calculator: an expression over the current object's scalar data
// sets, numbers and a few functions, evaluated in one pass with immediate
// reduction. Every operation that involves a data set writes a whole new
// data set (with its own scratch file) at once; intermediate ones are
// deleted as soon as they are consumed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct DataSet;
struct DataSetList;
struct DataSetTimeStep;

// One operand of an operation: a number, or a data set with one time step
// or all of them.
struct CalcOperand {
    double value = 0.0;
    DataSet* dataSet = nullptr;
    DataSetTimeStep* timeStep = nullptr;  // the step used when not all
    std::uint8_t allSteps = 0;
    std::uint8_t isDataSet = 0;
    std::uint8_t temporary = 0;  // made by the evaluation; deleted once consumed
    std::uint8_t minus = 0;      // values are negated when read
};

struct CalcOperator {
    int code = 0;
    int priority = 0;
};

// Operation codes.
enum : int {
    calcSum = 0,
    calcDifference = 1,
    calcProduct = 2,
    calcQuotient = 3,
    calcAbs = 4,
    calcSqrt = 5,
    calcAve = 6,
    calcMin = 7,
    calcMax = 8,
    calcTrunc = 9,
    calcLn = 10,
    calcPower = 11,
    calcLog = 12,
    calcOpen = 13,
    calcClose = 14,
};

// Longest expression text.
constexpr int kCalcMaxExpression = 255;

// Clear before the first and set before the second of the two operations
// of a trunc: operation 9 is then max, then min.
extern std::uint8_t fnCalcTruncPass;
// The name every data set made by the calculator gets (the dialog's Result
// field).
extern std::string fnCalcResultName;

// Scans and evaluates the expression; the result is the list's active data
// set. False when an error stopped the scan (after its message).
bool fniComputeDataSet(const char* expression, DataSetList* list);

// What one operation came to: done, skipped after its Warning (operand 1
// unchanged), or failed so that the evaluation must stop.
enum class CalcStatus { done, skipped, failed };

// One operation; operand 1 becomes the result. Operand 2 is left to the
// caller (its temporary data set is deleted here once consumed).
CalcStatus fniPerformOperations(DataSetList* list, int code, int priority, CalcOperand* op1, CalcOperand* op2);

// The times of the result steps of two data sets: 0 done, 1 data set 2
// missing or without steps, 2 no overlap, 3 out of memory.
int fniCheckRange(const DataSet* d1, const DataSet* d2, bool all1, bool all2, std::vector<double>& times);

// The value of one operation on two numbers (also the per-value rule for
// data sets, worked in float there).
double fniScalarOperation(int code, double x, double y);

// Labels of data sets in expressions: position 0 -> "a", 26 -> "aa", 52 -> "aaa".
std::string fniCalcLabel(int position);

// A time written so that the ":T" search reads it back as the same step.
std::string fniCalcTimeText(double time);
