/*
 * Keeps one unowned pointer for the whole program; returning the previous one lets a caller
 * restore it later.
 */
#include "model/process_object_factory.h"

namespace {
ProcessObjectFactory* g_factory = nullptr;
}

ProcessObjectFactory* process_object_factory() {
    return g_factory;
}

ProcessObjectFactory* set_process_object_factory(ProcessObjectFactory* factory) {
    ProcessObjectFactory* previous = g_factory;
    g_factory = factory;
    return previous;
}
