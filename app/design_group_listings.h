#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

class GlmDataFile;
class kvTask;

// The task bodies of File > Print > Statement Design (1104) and File > Print > Statement Group
// (1106): the design or group to list comes from the saved options of an unattended run or from the
// file chooser, and is handed to the report hub; the task ends once, with status 2 when the user
// cancelled the chooser and 3 when there is nothing to list.

// The job of the design listing: the designs' names, in order, and the GL master file, open under
// the task's command id.
struct DesignListingJob {
    std::vector<std::string> names;
    std::unique_ptr<GlmDataFile> glm;

    DesignListingJob();
    ~DesignListingJob();
    DesignListingJob(const DesignListingJob&) = delete;
    DesignListingJob& operator=(const DesignListingJob&) = delete;
};

// The job of the statement-group listing: the group's name.
struct GroupListingJob {
    std::string name;
};

void print_design_listing(kvTask* task);
void print_statement_group_listing(kvTask* task);

// The saved options of the design listing: record 1 the number of names (2 bytes), records 2, 3,
// ... one name each in 254 bytes ended by a zero, and the description "Print design " with the
// names joined by ", ". Read back, a name record missing in that layout is looked for in the older
// 50-byte record 2.
void save_design_listing_names(unsigned short commandId, const std::vector<std::string>& names);
std::vector<std::string> read_saved_design_listing_names(unsigned short commandId);
// The saved options of the group listing: record 1, the name in 254 bytes ended by a zero (or the
// older 50-byte record 1), and the description "Print statement group " with the name.
void save_group_listing_name(unsigned short commandId, const std::string& name);
std::string read_saved_group_listing_name(unsigned short commandId);

// What the file chooser answered: status 0 when a file was chosen, with the chosen file's folder
// and its name as the library's readers take it (no folder, no extension).
struct ListingFileChoice {
    short status = 1;
    std::string folder;
    std::string name;
};
// The chooser of one existing file: (title, extension, kind, initial name, folder).
using ListingFileChooser = std::function<ListingFileChoice(
    const std::string& title, const std::string& extension, const std::string& kind,
    const std::string& initialName, const std::string& folder)>;
// The design file commands install their restrictive chooser here. Until one is installed, the
// interactive runs of the two listings cannot choose a file: they log that and end with status 3.
void set_listing_file_chooser(ListingFileChooser chooser);
