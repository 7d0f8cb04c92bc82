#pragma once

#include <string>
#include <utility>
#include <vector>

// The framework's inquiry and report library: the inquiry and report commands and drop-down menus
// of the modules an application names. The GL module offers no inquiry or report commands to this
// framework, so the calls create no command and no menu; the application's callback still runs, as
// it tells which modules it would have.

// The modules whose commands are asked for: code and name ("GL", "General Ledger").
using kvInqRptApplications = std::vector<std::pair<std::string, std::string>>;
using kvInqRptApplicationProc = void (*)(kvInqRptApplications& applications);

// The drop-down menus of the inquiries and reports of menu `menuId`: none are offered.
void AddInqRptDropDowns(short menuId);

// The inquiry and report commands of `appCode`'s modules, numbered from `firstId`: runs
// `applications` (when given) for the modules, and answers the modules it named; no command is made.
kvInqRptApplications NewInqRptCommands(short menuId, const std::string& appCode, bool withCompanySettings,
                                       kvInqRptApplicationProc applications, short flags,
                                       unsigned short firstId);
