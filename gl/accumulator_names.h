#pragma once

#include <string>
#include <vector>

class AccumulatorCollection;

// Seam: the accumulator store (AccumulatorCollection) is not built yet. When it is, it registers here
// how the names of a collection are listed, in the collection's list order; until then a collection
// lists no names. The field pickers and the description lookup read accumulator names only here.
using AccumulatorNameLister = std::vector<std::string> (*)(const AccumulatorCollection& accums);

void set_accumulator_name_lister(AccumulatorNameLister lister);

// The names of the collection's accumulators in list order; none without a collection.
std::vector<std::string> accumulator_names(const AccumulatorCollection* accums);
