// The records of a chain in the order they were made. Readers put each new
// record at the head of its chain, so a file written head first comes back
// reversed from every read; writers that walk the chain from its tail give
// back the file they read, and a saved project read and saved again is the
// same files.
#pragma once

#include <algorithm>

#include "foundation/trial_vector.h"

// From the tail to the head. Throws std::bad_alloc when the list of
// pointers cannot be had (the allocation takes part in the heap's trials).
template <class Record>
UtVector<Record*> gnChainInMadeOrder(Record* head) {
    UtVector<Record*> records;
    for (Record* r = head; r; r = r->next) records.push_back(r);
    std::reverse(records.begin(), records.end());
    return records;
}
