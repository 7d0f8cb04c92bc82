#include "gl/accumulator_names.h"

namespace {
AccumulatorNameLister g_lister = nullptr;
}

void set_accumulator_name_lister(AccumulatorNameLister lister) { g_lister = lister; }

std::vector<std::string> accumulator_names(const AccumulatorCollection* accums) {
    if (accums == nullptr || g_lister == nullptr) {
        return {};
    }
    return g_lister(*accums);
}
