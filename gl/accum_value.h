#pragma once

#include <string>
#include <vector>

// The value of one accumulator for one statement, or for the whole run when the run has no
// statements. A value list holds one entry per name of the run's accumulator-name list, in that
// order, so a name's index in the name list is its index in every value list of the run.
struct AccumValue {
    std::string name; // the accumulator's name as the designs give it
    double value = 0;
    bool valid = true; // false for good once a contributing GL value could not be computed
};

using AccumValueList = std::vector<AccumValue>;
