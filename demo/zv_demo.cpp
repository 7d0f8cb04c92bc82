// zv-demo: prepares the demo company for the unattended print run. "zv-demo setup <company folder>"
// writes the statement group "Default Statements" and the stored options of the Print Statement
// command (1103) that print it, each only when it is absent, so that
// "zv --company <folder> --background 1103" prints the company's default statements.

#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "engine/print_statements.h"
#include "gl/general_print_info.h"
#include "model/io_stmt_des.h"
#include "model/library_entry.h"
#include "model/prefix_grp_collection.h"
#include "model/stmt_grp.h"
#include "platform/core/company.h"

namespace {

constexpr const char* kProgram = "zv-demo";
constexpr unsigned short kPrintStatementCommand = 1103;
constexpr const char* kGroupName = "Default Statements";
constexpr const char* kGroupDescription = "Default accrual statements";
constexpr const char* kPrefixGroup = "Example - All Prefixes";
constexpr const char* kPrefixGroupsFile = "PREFIXES";
// The same list serves twice: setup checks that these designs can be read, and a newly written
// group is filled from it in this order. A group already on disk keeps its own designs, and the
// run names follow that group rather than this list.
const std::vector<std::string> kDesigns{"IncSAccr", "BalSAccr", "TBalAccr", "CompAccr"};

// The usage text goes to the error stream, and the returned 2 is main's exit status, distinct from
// the 1 of a failed run.
int usage() {
    std::cerr
        << "Usage: " << kProgram << " setup <company folder>\n"
        << "Writes, when they are absent, the statement group \"" << kGroupName
        << "\" of the default accrual statements\n"
        << "and the stored options of Print Statement (command 1103) that print it with the prefix group\n"
        << "\"" << kPrefixGroup << "\". Exit status: 0 done, 1 failed, 2 usage error.\n";
    return 2;
}

// Returning the exit status lets setup report and leave in one statement. stored_group uses just
// the message, drops the value and signals failure with a null pointer.
int fail(const std::string& text) {
    std::cerr << kProgram << ": " << text << "\n";
    return 1;
}

// A non-null design is the whole test. The status is taken because the call wants somewhere to put
// it, and its value is not looked at, so a missing design and an unreadable one give the same
// answer.
bool design_readable(const std::string& name) {
    short status = 0;
    return IOStmtDes::ReadStmtDes(name, true, &status) != nullptr;
}

// Looks for an exact name match in the stored collection. A collection that cannot be read counts
// as one without the group, so setup gives the same advice in both cases.
bool prefix_group_exists() {
    PrefixGrpCollection::StatusType status = PrefixGrpCollection::kPrefixOk;
    const std::unique_ptr<PrefixGrpCollection> groups =
        PrefixGrpCollection::ReadPrefixGrpCollection(kPrefixGroupsFile, &status);
    if (!groups) {
        return false;
    }
    for (const PrefixGrp& group : groups->m_prefixGrps) {
        if (group.GetPrefixGrpName() == kPrefixGroup) {
            return true;
        }
    }
    return false;
}

bool group_file_exists() {
    std::string path = kGroupName;
    // The path goes in as the bare group name and is tested afterwards as a file path, so the
    // build has to succeed before the disk is asked. A name that gives no path counts as an absent
    // file.
    return StmtGrp::BuildStmtGrpFilename(path) && std::filesystem::exists(path);
}

// The group as it is stored, written first when there is none. Null, told, when it cannot be.
std::unique_ptr<StmtGrp> stored_group() {
    if (!group_file_exists()) {
        StmtGrp group;
        group.SetStmtGrpDesc(kGroupDescription);
        for (const std::string& design : kDesigns) {
            group.m_designs.emplace_back(design);
        }
        if (group.WriteStmtGrp(kGroupName) != StmtGrp::kGrpOk) {
            fail(std::string("the statement group ") + kGroupName + " could not be written");
            return nullptr;
        }
        std::cout << "Wrote the statement group " << kGroupName << "\n";
    }
    // The group is read back even when it was written just above, so callers work from what is on
    // disk. A file that exists but cannot be read ends in failure here and is not overwritten.
    short status = 0;
    std::unique_ptr<StmtGrp> group = StmtGrp::ReadStmtGrp(kGroupName, &status);
    if (!group) {
        fail(std::string("the statement group ") + kGroupName + " could not be read");
    }
    return group;
}

// The run names as the statement chooser makes them for a statement group: the group's own entry,
// then each of its designs.
std::vector<std::string> run_names(const StmtGrp& group) {
    // The extension tells the two kinds of entry apart: .ZVN for the group, .ZVD for a design. A
    // group of four designs gives five names, with "Default Statements.ZVN" first.
    std::vector<std::string> names{std::string(kGroupName) + ".ZVN"};
    for (const StmtDesIOArrayItem& item : group.m_designs) {
        names.push_back(item.GetFilename() + ".ZVD");
    }
    return names;
}

// The designs and the prefix group are checked before anything is written, so a company that lacks
// one of them is left without a new group or new options. Running it again is harmless to existing
// data: what is already stored is kept.
int setup(const std::string& folder) {
    std::string why;
    std::shared_ptr<platform::Company> company = platform::Company::open(folder, &why);
    if (!company) {
        return fail("cannot open the company folder " + folder + ": " + why);
    }
    // None of the calls below is handed the company, so it is made current before the first of
    // them. It stays current on every return after this point, and main clears it.
    platform::setCurrentCompany(company);
    for (const std::string& design : kDesigns) {
        if (!design_readable(design)) {
            std::string text = "the design " + design;
            text += " is missing or cannot be read; run zv --company " + folder;
            text += " CreateDesigns first";
            return fail(text);
        }
    }
    if (!prefix_group_exists()) {
        return fail(std::string("the prefix group \"") + kPrefixGroup + "\" is missing; run zv --company " +
                    folder + " CreatePrefixGroups first");
    }
    const std::unique_ptr<StmtGrp> group = stored_group();
    if (!group) {
        return 1;
    }
    // Options that are already stored stay as they are, even when the group had to be written in
    // this same run.
    if (!print_options_stored(kPrintStatementCommand)) {
        GeneralPrintInfo job;
        job.m_run_names = run_names(*group);
        job.m_prefix_groups =
            std::make_unique<std::vector<std::string>>(std::vector<std::string>{kPrefixGroup});
        job.m_no_prefix_group = false;
        job.m_rollback = 0;
        store_print_options(job, kPrintStatementCommand);
        // Success is judged by asking again whether the options are stored, so the message below
        // is printed after they have been found.
        if (!print_options_stored(kPrintStatementCommand)) {
            return fail("the options of Print Statement could not be stored");
        }
        std::cout << "Stored the options of Print Statement: " << print_options_description(job) << "\n";
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv, argv + argc);
    // The program name is the first element, so three elements mean the command and one folder. A
    // folder name with spaces must therefore arrive as a single quoted argument.
    if (args.size() != 3 || args[1] != "setup") {
        return usage();
    }
    if (!zvcommon_library_init()) {
        return 1;
    }
    const int status = setup(args[2]);
    // By now setup's own reference to the company is gone. Dropping the current one before the
    // shutdown keeps the company from being held past the library's end, and it runs after a
    // failed setup too.
    platform::setCurrentCompany(nullptr);
    zvcommon_library_shutdown();
    return status;
}
