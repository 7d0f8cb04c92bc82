/*
 * Ties print commands to their listing functions. Each task gives its title and command id to
 * ZVTask when it is built, and its Execute passes the task itself on to a print function. The
 * prefix group command adds a condition of its own for being enabled.
 */
#include "app/print_commands.h"

#include "app/design_group_listings.h"
#include "app/setup_listing.h"
#include "gl/account_keys.h"

FilePrintStatementDesignsTask::FilePrintStatementDesignsTask()
    : ZVTask("Print Statement Design", 7, kId, 0) {}

void FilePrintStatementDesignsTask::Execute() {
    print_design_listing(this);
}

FilePrintPrefixGroupsTask::FilePrintPrefixGroupsTask() : ZVTask("Print Prefix Groups", 7, kId, 0) {}

bool FilePrintPrefixGroupsTask::IsEnabled() const {
    // The base class's answer comes first, so the prefixes are not counted when that is already
    // no.
    return ZVTask::IsEnabled() && number_of_prefixes() != 0;
}

void FilePrintPrefixGroupsTask::Execute() {
    print_prefix_groups_listing(this);
}

FilePrintStatementGroupsTask::FilePrintStatementGroupsTask() : ZVTask("Print Statement Group", 7, kId, 0) {}

void FilePrintStatementGroupsTask::Execute() {
    print_statement_group_listing(this);
}

FilePrintAccumsTask::FilePrintAccumsTask() : ZVTask("Print Accumulators", 7, kId, 0) {}

void FilePrintAccumsTask::Execute() {
    print_accumulators_listing(this);
}
