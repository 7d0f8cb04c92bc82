#pragma once

#include <string>

#include "gl/rls_cache_util.h"

class IOAcctRangeClass;
class RLSErrorReport;

// The verdict on one full-account range of a design or accumulator: the authorisation of every
// prefix from the from account's prefix part to the to account's.
class RLSAccountRangeObject : public RLSBiStateAuthCacheUtil {
public:
    // A null range gives an empty object.
    explicit RLSAccountRangeObject(const IOAcctRangeClass* range);

    // Computed once per object and run. An empty from account reads as the start of the prefix
    // file and an empty to account as its end, as the amount walk reads them.
    int CheckAuthorization();
    // "Account Range <from> to <to>" and the range's failed prefixes, when the range failed.
    void PrintErrors(RLSErrorReport* report, short indent) const;

    std::string m_fromAccount;
    std::string m_toAccount;
    std::string m_fromPrefixPart;
    std::string m_toPrefixPart;
    int m_authorization = AUTHORIZATION_NOT_VERIFIED;
};
