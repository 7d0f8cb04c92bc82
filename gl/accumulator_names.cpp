/*
 * Lists a collection's accumulator names, treating a null collection as an empty one.
 */
#include "gl/accumulator_names.h"

#include "model/accumulator_collection.h"

std::vector<std::string> accumulator_names(const AccumulatorCollection* accums) {
    if (accums == nullptr) {
        return {};
    }
    return accumulator_collection_names(*accums);
}
