#pragma once

#include <memory>

#include "model/io_instr_class.h"

// `record` as a record of class T; none (and the record deleted) when it is of another class.
template <class T> std::unique_ptr<T> record_of_class(std::unique_ptr<IOInstrClass> record) {
    if (dynamic_cast<T*>(record.get()) == nullptr) {
        return nullptr;
    }
    return std::unique_ptr<T>(static_cast<T*>(record.release()));
}
