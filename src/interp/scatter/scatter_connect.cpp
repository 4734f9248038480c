// How the scatter sets plug into the rest of the program.
#include "datasets/dataset.h"
#include "interp/scatter/scatter.h"

void scConnectScatter() {
}
