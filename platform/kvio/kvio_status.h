#pragma once
// Status codes of the framework's indexed data files and of the GL module's cursors.

struct kvioStatus {
    enum Status : int {
        OK = 0,           // a record was found / the operation succeeded
        NO_OBJECT = 1,    // answered by a cursor that has no GL object behind it
        AT_END = 12,      // no record after the position (first, next, GE, GT)
        NOT_FOUND = 13,   // no record equal to the key (EQ)
        NOT_OPEN = 15,    // the data file is not open
        REFUSED = 23,     // the record exists, but the operator may not see it
        OPEN_FAILED = 50, // the data file could not be opened
        IO_ERROR = 99,    // the store could not be read; the reason is logged
    };
};
