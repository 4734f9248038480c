// Inside the borehole module: the one way the sample data sets change.
// New data sets are built in a list of their own, each from the values of
// the old one (read once); only when every new set has been written whole
// do the old ones go and the new ones take their place.
#pragma once

#include <functional>
#include <string>
#include <vector>

struct DataSet;
struct DataSetList;

// Which data set is active after a rebuild.
enum class BhActiveAfter {
    samePosition,  // the one at the active one's old place; the mapped role to the first
    first,         // the first is active (and mapped when one was)
    firstMapped,   // the first is active and mapped
};

// Makes data set i's new values from its old ones (empty when the list had
// fewer than i + 1 data sets or oldLength is 0). False stops the rebuild.
using BhSampleBuilder = std::function<bool(int index, const std::vector<float>& old, std::vector<float>& out)>;

// Replaces boreholeDataSets by `count` new one-step data sets named by
// names (the old name when names is shorter). Nothing changes when it
// fails; the message names the caller for a lack of memory.
bool bhiRebuildSampleDataSets(int count, int oldLength, const std::vector<std::string>& names,
                              const BhSampleBuilder& build, BhActiveAfter active, const char* caller);

// The values of the data set's active (else first) step; false after the
// message, out emptied.
bool bhiReadSampleValues(const DataSet* dataSet, int length, std::vector<float>& out);

// A one-step data set (version 3000, time 0, its range the values' range)
// at the tail of list, of the given object kind (2, a borehole's, unless
// told) and object id; null after the message, nothing left.
DataSet* bhiWriteSampleDataSet(DataSetList* list, const std::string& name, const std::vector<float>& values,
                               int objectKind = 2, int objectId = 0);
