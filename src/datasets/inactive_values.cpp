#include "datasets/inactive_values.h"

std::vector<double> fnInactiveValues;

void fnClearInactiveValues() { std::vector<double>().swap(fnInactiveValues); }
