// The simulation-wide values of the super file that a test changes, put
// back as they were when the test ends.
#pragma once

#include <cstdio>
#include <string>

#include "data/models/model_flags.h"
#include "work/models/modflow/files/super_file.h"
#include "data/models/modflow/modflow_options.h"
#include "data/models/mt3d/mt3d_data.h"

// Construction copies seven globals and destruction writes them back, so a fixture holding one as
// a member undoes its test's changes even when an assertion returns early.
class SuperFileGlobals {
public:
    SuperFileGlobals()
        : directory_(mfSaveDirectory), hff_(hffFile), super_(modflowSuperFileName), hffUnit_(hffUnit),
          saveHff_(saveHff), present_(modflowPresent), modpath_(mpModelDefined) {}
    ~SuperFileGlobals() {
        // The sizeof bound needs the target to be an array, not a pointer; "%s" keeps a percent
        // sign in a path literal.
        std::snprintf(mfSaveDirectory, sizeof mfSaveDirectory, "%s", directory_.c_str());
        std::snprintf(hffFile, sizeof hffFile, "%s", hff_.c_str());
        modflowSuperFileName = super_;
        hffUnit = hffUnit_;
        saveHff = saveHff_;
        modflowPresent = present_;
        mpModelDefined = modpath_;
    }
    // A copy would write the same saved values back a second time, whenever it ended.
    SuperFileGlobals(const SuperFileGlobals&) = delete;
    SuperFileGlobals& operator=(const SuperFileGlobals&) = delete;

private:
    std::string directory_, hff_, super_;
    std::int32_t hffUnit_;
    BYTE saveHff_, present_, modpath_;
};
