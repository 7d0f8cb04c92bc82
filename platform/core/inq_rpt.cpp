/*
 * Creates no command or menu; NewInqRptCommands only runs the caller's callback, if there is one,
 * on an empty list and returns the result.
 */
#include "platform/core/inq_rpt.h"

void AddInqRptDropDowns(short /*menuId*/) {}

kvInqRptApplications NewInqRptCommands(short /*menuId*/, const std::string& /*appCode*/,
                                       bool /*withCompanySettings*/, kvInqRptApplicationProc applications,
                                       short /*flags*/, unsigned short /*firstId*/) {
    kvInqRptApplications named;
    if (applications != nullptr) {
        applications(named);
    }
    return named;
}
