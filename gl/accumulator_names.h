#pragma once

#include <string>
#include <vector>

class AccumulatorCollection;

// The names of the collection's accumulators in list order; none without a collection.
std::vector<std::string> accumulator_names(const AccumulatorCollection* accums);
