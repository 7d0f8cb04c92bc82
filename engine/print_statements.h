#pragma once

#include <memory>
#include <string>
#include <vector>

#include "gl/general_print_info.h"
#include "gl/prefix_selection.h"

class InstrClass;
class IOInstrClass;
class kvTask;
class Report;
class RLSCacheManager;
class StmtDes;
struct _hub_job;

// The statement print run, from the Print Statement command to the report hub: the GL master file,
// the company's fiscal state, record security, the user's choices (or the choices stored for an
// unattended run), a look at the chosen designs and the accumulators file, then the hub job. Every
// run ends exactly once: through the hub's clean-up, or through end_print_task, which runs the same
// clean-up.
//
// Stored options of a command (the choices an unattended run replays), by option number:
//   1  2 bytes    rollback                 3  2 bytes   n, the number of run names
//   2  2 bytes    1: no prefix group       4  2 bytes   m, the number of prefix groups
//   6 .. 5+n      254 bytes each, flag 1: run names with extension, at most 253 characters
//   6+n .. 5+n+m  51 bytes each: prefix-group names, at most 50 characters
// Option 5 is not written. A store whose option 6 is not 254 bytes long is of the older layout:
// names of 50 bytes from option 5, prefix groups from option 5+n (also 51 bytes).

// The entry points: the Print Statement command's, and the framework report system's, which finds
// the task of the command id among the ids 6000 to 6998.
extern "C" void zv_print_statements(kvTask* task);
extern "C" void zv_rpt_print_statements(short commandId, int option);

// What the hub hands back to the print and clean-up procedures. The clean-up deletes it.
struct ZVPrintJobContext {
    kvTask* task = nullptr;
    int report_option = 0; // 0 for a run of zv_print_statements
    std::unique_ptr<GeneralPrintInfo> job;
};

// The clean-up of a run: ends the framework's report (a run with a report option) or the task,
// deletes the context with its job record and ends record security for the run.
void zv_hub_cleanup(void* context);

// The run of one task.
void zv_print_statements_using_task(kvTask* task, int reportOption);

// The company's fiscal state through its fiscal-entity object: the company's dates (fiscal level 0)
// or fiscal dates per prefix (level 1).
void load_fiscal_state(GeneralPrintInfo& job);

// Record security for the run on the job's GL master file; false, with the task ended and three log
// lines, when `manager` is missing or cannot be set up.
bool start_record_security(RLSCacheManager* manager, kvTask* task, std::unique_ptr<GeneralPrintInfo>& job,
                           int reportOption);

// The statement chooser; `cancelled` is set when the user cancels it.
void choose_statements(GeneralPrintInfo& job, bool& cancelled);
// One design item per ".ZVD" run name, in order.
void build_design_items(GeneralPrintInfo& job);
// Reads the chosen designs; answers whether a prefix group must be chosen and sets `accumsNeeded`
// when a design names accumulators.
bool examine_run_designs(DesignItemList& items, GeneralPrintInfo& job, bool& accumsNeeded);
// The statements of an entity-comparison design's prefix groups, once per design. `unreadable` is
// set when the prefix-groups file could not be read.
void collect_ec_groups(GeneralPrintInfo& job, const std::string& designName,
                       const std::vector<std::string>& groupNames, bool& unreadable);
// The prefix-group chooser; `cancelled` is set when the user cancels it.
void choose_prefix_groups(GeneralPrintInfo& job, bool& cancelled);
// Whether a run name is a statement group's (".ZVN") rather than a design's.
bool is_statement_group_name(const std::string& name);
// Inserts `name` in ascending order (case-sensitive) unless it is there already.
void insert_sorted_name(std::vector<std::string>& names, const std::string& name);

// The choices of the run as the command's stored options, with their description.
void store_print_options(const GeneralPrintInfo& job, unsigned short commandId);
void load_stored_print_options(GeneralPrintInfo& job, unsigned short commandId);
// Whether options are stored for the command (its count of run names can be read).
bool print_options_stored(unsigned short commandId);
// The description of the stored options, at most 79 characters.
std::string print_options_description(const GeneralPrintInfo& job);

// Ends a run that does not reach the hub: status 2 when the user cancelled, else 3; then the
// clean-up.
void end_print_task(kvTask* task, std::unique_ptr<GeneralPrintInfo> job, int reportOption, bool cancelled);

// Hands the job to the report hub, whose print procedure prints it; the hub then runs the clean-up.
// The job is titled "Statement [group ]<first run name>", and its first page takes the orientation
// of first_design_landscape.
void run_print_hub(kvTask* task, std::unique_ptr<GeneralPrintInfo> job, int reportOption);
// The landscape option of the first readable design of the run names that is not entity-comparison;
// when all are, that of the first readable design; portrait when none can be read.
bool first_design_landscape(const GeneralPrintInfo& job);

// The hub's print procedure: stores the run's choices (unless in the background), prints nothing
// when the task may go to the background or a macro is being recorded or changed, lets record
// security filter the statements and designs, computes the accumulator values, then prints every
// design for every statement through one Report, the entity-comparison designs once after them,
// then the record-security error page. Answers 1.
int zv_hub_proc(_hub_job* hubJob);

// Prints the run names once, for the statement `info` (none: a run without statements, or the
// entity-comparison pass): a statement group's entry sets the group's page options, unless this is
// the entity-comparison pass and something printed already; each design whose entity-comparison
// flag equals `ecPass` prints with the options the group leaves it. `printed` becomes true when a
// design prints in the normal pass. Stops when the printer's status is not 0.
void print_run_statements(GeneralPrintInfo& job, const one_stmt_prefix_info* info, Report& report,
                          bool ecPass, bool& printed, kvTask* task, int n, int i, bool landscape);

// For an entity-comparison design, the position among the job's entity-comparison entries of the
// one named as the design's file (no folder, no extension, any case); 0 when none is.
void set_ec_group_index(GeneralPrintInfo& job, const StmtDes& design);

// The print objects of a header or footer: one for every Image and Text record, and for every Blank
// record but the list's last (the closing line the editor keeps); none at all for an empty list.
std::unique_ptr<std::vector<std::unique_ptr<InstrClass>>>
build_header_footer_objects(const std::vector<std::unique_ptr<IOInstrClass>>& records);

// Prints the design's body: the total cells marked, shrink to fit, then every body instruction but
// the last (the design's closing line), with the progress "<design file>[ copy i of n]". Stops when
// the printer's status is not 0.
void print_design_body(StmtDes& design, Report& report, const one_stmt_prefix_info* info,
                       const GeneralPrintInfo& job, kvTask* task, int n, int i);

// Scales the report when the design's body is wider than the page: the needed width is the largest
// of each Column's last column end (its start plus its width), each Total's offset plus the last
// column end before it, and each Image's right edge (left, centred and right pictures take their
// width; one centred at a position takes half its width past it; one at a position its width past
// it). Scaling is on, with page width / needed width, only when the needed width is larger. Answers
// whether scaling is on.
bool apply_shrink_to_fit(const StmtDes& design, Report& report);
