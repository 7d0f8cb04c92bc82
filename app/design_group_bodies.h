#pragma once

#include "app/design_group_listings.h"
#include "model/io_stmt_des.h"

class Report;
class StmtDes;
class StmtGrp;

// The pages of the statement-design and statement-group listings.

// For each design of the job in order, on a page of its own headed "Design Filename: " and the
// design's path: its heading data, its print options, its header and footer instructions and its
// body instructions numbered from 1 (the closing line of the body is not listed). A design that
// cannot be read is left out. Once the printer has been cancelled the body of the current design
// stops and no later design is listed.
void print_design_body(Report* report, DesignListingJob& job);
// Header or footer instructions, each as it describes itself, without a number.
void print_instruction_list(const IOStmtDes::InstrList& records, Report* report, const StmtDes* design);
// "Statement Design Options:" and the design's print options, kept together on a page.
void print_design_options(const IOStmtDes* design, Report* report);

// The group of the job: its heading data, its option overrides and its designs with their
// descriptions. False when the group's file is there but could not be read (nothing is printed);
// a group without a file prints nothing either and answers true.
bool print_statement_group_body(Report* report, GroupListingJob& job);
// "Statement Group Options:", the restart flag and every override flag, each set override followed
// by the value it gives, kept together on a page.
void print_group_options(const StmtGrp* group, Report* report);
