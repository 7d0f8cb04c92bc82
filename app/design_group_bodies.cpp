/*
 * Builds the printed pages of two listings, one for statement designs and one for a statement
 * group. Both bodies follow the same path: read the object by name, open a listing with
 * start_listing, write heading lines, options and contents, then pass the returned header to
 * finish_listing, so these two calls must stay paired. Option lines are first gathered in a vector
 * and printed as one block, while instructions and design names go out one at a time with a cancel
 * check before each. The group options are driven by a table of override flags, which decides
 * which option values are shown at all.
 */
#include "app/design_group_bodies.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/setup_listing.h"
#include "engine/instr_class.h"
#include "engine/listing_lines.h"
#include "engine/report.h"
#include "engine/stmt_des.h"
#include "gl/glm_data_file.h"
#include "model/option_enums.h"
#include "model/stmt_grp.h"
#include "platform/core/text.h"
#include "platform/print/printer.h"

namespace {

using platform::print::PrintLinePtr;

// Option lines that belong to a group override sit at 500, twice the indent of the override line
// at 250, so the value reads as subordinate to its flag.
constexpr short kLabelIndent = 250;
constexpr short kOptionIndent = 500;

// Turns the translator's output parameter into a return value, so the text can be passed straight
// into a line constructor. The design options and the group option table both use it.
std::string round_to_nearest_text(RoundToNearestOpts opt) {
    std::string text;
    translate_round_to_nearest_opt(opt, text);
    return text;
}

std::string rounding_method_text(RoundingMethodOpts opt) {
    std::string text;
    translate_rounding_method_opt(opt, text);
    return text;
}

std::string symbol_position_text(CurrencySymbolPosOpts opt) {
    std::string text;
    translate_curr_symbol_pos_opt(opt, text);
    return text;
}

// Takes ownership of the design that was read and converts it to its printable form, which then
// supplies both the settings and the body instructions. The GL master file is only lent: it goes
// to the body instructions, while header and footer instructions are printed without it.
void print_design(Report* report, std::unique_ptr<IOStmtDes> read, const GlmDataFile* glm) {
    // The path has to be copied before the next statement, because the move leaves `read` empty
    // and a call through it would then dereference null.
    const std::string path = read->GetFilename();
    std::unique_ptr<StmtDes> printed = IOStmtDes::CreateProcessObject(std::move(read));
    // Borrowed from `printed`, which must therefore stay alive until the last use of `design`
    // below.
    const IOStmtDes* design = printed->GetDesign();
    ListingHeader header = start_listing(report, "Design Filename: " + path);

    print_listing_text_line(report, "Design description = " + design->GetStmtDesDesc());
    print_listing_text_line(report, listing_company_line());
    print_listing_text_line(report, listing_date_line());
    report->PrintBlankLine();
    print_listing_text_line(report,
                            platform::format("Starting page number = %d", design->GetStartingPageNum()));
    print_listing_text_line(report, std::string("Entity comparison statement = ") +
                                        (design->GetEntityCompStmtFlag() != 0 ? "Yes" : "No"));
    print_font_data(&design->m_defaultFont, 0, report);
    if (design->IsLandscape()) {
        print_listing_text_line(report, "Print in landscape orientation");
    }
    report->PrintBlankLine();
    print_design_options(design, report);

    print_section_title("Statement Header:", report);
    // An empty header gets a sentence of its own instead of a bare title, so the reader can tell
    // that nothing was entered. The footer is treated the same way.
    if (design->m_header.empty()) {
        report->PrintText("No statement header was entered", kLabelIndent, 6000, 1);
    } else {
        // The instruction records come from the design's settings, but the second design argument
        // is the printable object, the same one the body instructions receive.
        print_instruction_list(design->m_header, report, printed.get());
    }
    print_section_title("Statement Footer:", report);
    if (design->m_footer.empty()) {
        report->PrintText("No statement footer was entered", kLabelIndent, 6000, 1);
    } else {
        print_instruction_list(design->m_footer, report, printed.get());
    }

    report->PrintBlankLine();
    print_section_title("Statement Instructions:", report);
    auto& instructions = printed->GetInstructions();
    // The last instruction is the body's closing line: it is counted but not listed.
    for (std::size_t i = 0; i + 1 < instructions.size(); ++i) {
        // Leaves only the loop, so finish_listing below still runs for a listing that was stopped
        // halfway.
        if (listing_stopped(report)) {
            break;
        }
        instructions[i]->PrintData(report, printed.get(), glm, static_cast<unsigned short>(i + 1));
        report->PrintBlankLine();
    }
    finish_listing(report, header);
}

// One row of the group options: the override flag's line and, under a set flag, the option's line.
struct GroupOptionRow {
    const char* overrideLabel;
    // A pointer to the StmtGrp getter, not a value: the table is shared by all groups, and the
    // flag is read from the group at hand when the row is printed.
    std::uint16_t (StmtGrp::*overrideFlag)() const;
    // Called only when the flag is not zero, so the option's value is neither fetched nor
    // translated for an override that is off.
    std::function<PrintLinePtr(const StmtGrp&, Report*)> optionLine;
};

// Makes the option part of a table row from a label and a getter. The returned lambda outlives
// this call, so it captures both by value; the label is still a bare pointer and must refer to
// text that lasts as long as the table, as the string literals in the table do.
template <class Getter> auto bool_row(const char* label, Getter getter) {
    return [label, getter](const StmtGrp& group, Report* report) {
        return construct_bool_line(label, static_cast<short>((group.*getter)()), kOptionIndent, report);
    };
}

// The same scheme for getters whose result can be printed as text without translation. Options
// stored as enum values need a lambda of their own in the table, which translates first.
template <class Getter> auto text_row(const char* label, Getter getter) {
    return [label, getter](const StmtGrp& group, Report* report) {
        return construct_text_line(label, (group.*getter)(), kOptionIndent, report);
    };
}

// For the decimal-place counts, which are passed on as numbers and formatted by the line
// constructor.
template <class Getter> auto number_row(const char* label, Getter getter) {
    return [label, getter](const StmtGrp& group, Report* report) {
        return construct_numeric_line(label, (group.*getter)(), kOptionIndent, report);
    };
}

// The table is built on the first call and then shared, and callers get a reference to that one
// copy. Row order is print order, so moving a row moves its lines in the listing. A new override
// needs one row here and no change to print_group_options.
const std::vector<GroupOptionRow>& group_option_rows() {
    using G = StmtGrp;
    static const std::vector<GroupOptionRow> rows = {
        {"Override print header on 1st page?", &G::GetPrintHeaderOn1stPgOverride,
         bool_row("Print the header on the 1st page?", &G::GetPrintHeaderOn1stPg)},
        {"Override print footer on 1st page?", &G::GetPrintFooterOn1stPgOverride,
         bool_row("Print the footer on the 1st page?", &G::GetPrintFooterOn1stPg)},
        {"Override print page number on 1st page?", &G::GetPrintPageNumOn1stPgOverride,
         bool_row("Print the page number on the 1st page?", &G::GetPrintPageNumOn1stPg)},
        {"Override abnormal sign mask?", &G::GetAbnormalSignMaskOverride,
         text_row("Abnormal sign mask =", &G::GetAbnormalSignMask)},
        {"Override date format option?", &G::GetDateFormatOverride,
         [](const StmtGrp& group, Report* report) {
             // The stored date format is an option code, so it goes through the translator before
             // it becomes a text line; text_row would hand over the raw value.
             return construct_text_line(
                 "Text field date format option =", translate_text_date_format_opt(group.GetDateFormatA()),
                 kOptionIndent, report);
         }},
        {"Override repeat column headings?", &G::GetRepeatColHdgsOverride,
         bool_row("Repeat the column headings?", &G::GetRepeatColHdgs)},
        {"Override rounding option?", &G::GetRoundToNearestOverride,
         [](const StmtGrp& group, Report* report) {
             return construct_text_line(
                 "Rounding option =", round_to_nearest_text(group.GetRoundToNearestOpt()), kOptionIndent,
                 report);
         }},
        {"Override rounding method?", &G::GetRoundingMethodOverride,
         [](const StmtGrp& group, Report* report) {
             return construct_text_line(
                 "Rounding method =", rounding_method_text(group.GetRoundingMethodOpt()), kOptionIndent,
                 report);
         }},
        {"Override truncate zeros after rounding?", &G::GetTruncZerosOverride,
         bool_row("Truncate zeros after rounding?", &G::GetTruncZerosAfterRound)},
        {"Override currency symbol?", &G::GetCurrencySymbolOverride,
         text_row("Currency symbol =", &G::GetCurrencySymbol)},
        {"Override currency symbol position?", &G::GetCurrencySymbolPosOverride,
         [](const StmtGrp& group, Report* report) {
             // The position is an enum too, unlike the currency symbol in the row before it, which
             // is printed as stored.
             return construct_text_line(
                 "Currency symbol position =", symbol_position_text(group.GetCurrencySymbolPos()),
                 kOptionIndent, report);
         }},
        {"Override ratio symbol?", &G::GetRatioSymbolOverride,
         text_row("Ratio symbol =", &G::GetRatioSymbol)},
        {"Override ratio decimal places?", &G::GetRatioDecPlacesOverride,
         number_row("Ratio decimal places =", &G::GetRatioDecPlaces)},
        {"Override percent symbol?", &G::GetPercentSymbolOverride,
         text_row("Percent symbol =", &G::GetPercentSymbol)},
        {"Override percent decimal places?", &G::GetPercentDecPlacesOverride,
         number_row("Percent decimal places =", &G::GetPercentDecPlaces)},
        {"Override units decimal places?", &G::GetUnitsDecPlacesOverride,
         number_row("Units decimal places =", &G::GetUnitsDecPlaces)},
        {"Override print thousands separator?", &G::GetPrintThousandsSepOverride,
         bool_row("Print the thousands separator?", &G::GetPrintThousandsSeparator)},
        {"Override zero print string?", &G::GetZeroPrintOverride,
         text_row("Zero print string =", &G::GetZeroPrintString)},
    };
    return rows;
}

} // namespace

// Reads and prints one design at a time, so no more than one is held in memory however long the
// list is. The master file stays with the job and is reused for each design.
void print_design_body(Report* report, DesignListingJob& job) {
    for (const std::string& name : job.names) {
        // A cancelled job stops here: its pages would still be printed or written.
        if (listing_stopped(report)) {
            break;
        }
        std::unique_ptr<IOStmtDes> design = IOStmtDes::ReadStmtDes(name, false, nullptr, false);
        // One unreadable design does not end the job: the loop goes on with the next name, and
        // since no listing has been started for it, no heading or empty page is left behind.
        if (design == nullptr) {
            continue;
        }
        // Ownership of the design moves into print_design, which releases it on return, before the
        // next name is read.
        print_design(report, std::move(design), job.glm.get());
    }
}

// Header and footer instructions are stored as plain records, so each is turned into a temporary
// process object that can print itself. Body instructions skip this step because
// CreateProcessObject on the design has already supplied them in printable form.
void print_instruction_list(const IOStmtDes::InstrList& records, Report* report, const StmtDes* design) {
    for (const auto& record : records) {
        ProcessObjectPtr object = record->CreateProcessObject();
        if (object != nullptr) {
            // The object must be given its record before PrintData. The pointer is only borrowed:
            // the record stays owned by the list, and the object is gone at the end of this pass.
            object->SetIOInstr(record.get());
            object->PrintData(report, design, nullptr, 0);
        }
        // Stands outside the null test, so a record that yields no object still leaves a blank
        // line in its place.
        report->PrintBlankLine();
    }
}

// Collects one entry per option in print order and prints nothing until the end. Unlike the group
// version, it lists each value unconditionally, as a design has no override flags to consult here.
void print_design_options(const IOStmtDes* design, Report* report) {
    const short at = kLabelIndent;
    std::vector<PrintLinePtr> lines;
    lines.push_back(construct_section_title("Statement Design Options:", report));
    lines.push_back(construct_text_line("Abnormal sign =", design->GetAbnormalSignMask(), at, report));
    lines.push_back(construct_text_line(
        "Text field date format option =", translate_text_date_format_opt(design->GetDateFormatA()), at,
        report));
    // Columns have a date format apart from that of text fields, with its own translator. The
    // group options carry an override for the text field format only.
    lines.push_back(construct_text_line(
        "Column date format option =", translate_col_date_format_opt(design->GetColumnDateFormat()), at,
        report));
    lines.push_back(construct_bool_line("Print the header on the first page?",
                                        static_cast<short>(design->GetPrintHeaderOn1stPg()), at, report));
    lines.push_back(construct_bool_line("Print the footer on the first page?",
                                        static_cast<short>(design->GetPrintFooterOn1stPg()), at, report));
    lines.push_back(construct_bool_line("Print the page number on the first page?",
                                        static_cast<short>(design->GetPrintPageNumOn1stPg()), at, report));
    lines.push_back(construct_bool_line("Repeat the column headings?",
                                        static_cast<short>(design->GetRepeatColHdgs()), at, report));
    // This option and the rounding method are enums whose translators write into an output string,
    // hence the wrappers at the top.
    lines.push_back(construct_text_line("Round to the nearest",
                                        round_to_nearest_text(design->GetRoundToNearestOpt()), at, report));
    lines.push_back(construct_text_line(
        "Rounding method =", rounding_method_text(design->GetRoundingMethodOpt()), at, report));
    lines.push_back(construct_bool_line("Truncate zeros after rounding?",
                                        static_cast<short>(design->GetTruncZerosAfterRound()), at, report));
    lines.push_back(construct_text_line("Currency symbol =", design->GetCurrencySymbol(), at, report));
    lines.push_back(construct_text_line(
        "Currency symbol position =", symbol_position_text(design->GetCurrencySymbolPos()), at, report));
    lines.push_back(construct_text_line("Ratio symbol =", design->GetRatioSymbol(), at, report));
    lines.push_back(
        construct_numeric_line("Decimal places for ratios =", design->GetRatioDecPlaces(), at, report));
    lines.push_back(construct_text_line("Percent symbol =", design->GetPercentSymbol(), at, report));
    lines.push_back(construct_numeric_line("Decimal places for percentages =", design->GetPercentDecPlaces(),
                                           at, report));
    lines.push_back(
        construct_numeric_line("Decimal places for unit values =", design->GetUnitsDecPlaces(), at, report));
    lines.push_back(construct_bool_line("Print the thousands separator?",
                                        static_cast<short>(design->GetPrintThousandsSeparator()), at,
                                        report));
    lines.push_back(construct_text_line("Zero print string =", design->GetZeroPrintString(), at, report));
    // The lines must go over in a single call: printed one by one, they could be split by a page
    // break.
    print_listing_block(report, lines);
    report->PrintBlankLine();
}

// The null test comes before start_listing, so a group that was not read leaves no page. Once the
// listing has started the result is true, even if cancelling cuts the list of designs short.
bool print_statement_group_body(Report* report, GroupListingJob& job) {
    short status = StmtGrp::kGrpOk;
    std::unique_ptr<StmtGrp> group = StmtGrp::ReadStmtGrp(job.name, &status);
    std::string path = job.name;
    // Rewrites `path` in place from the group's name to its file name. The result is kept because
    // the existence test below means nothing if no file name could be built.
    const bool named = StmtGrp::BuildStmtGrpFilename(path);
    if (group == nullptr) {
        // No file at all lists nothing; a file that is there but was not read is a failure.
        std::error_code error;
        // True needs all four conditions. The order of the last two counts: exists() fills
        // `error`, and it also returns false when the lookup itself fails, so `error` has to be
        // tested afterwards. A missing file gives false with no error, and the answer is true; a
        // folder that cannot be searched gives false with an error, and the answer is false.
        return named && status == StmtGrp::kGrpCannotOpenForRead && !std::filesystem::exists(path, error) &&
               !error;
    }
    ListingHeader header = start_listing(report, "Statement Group Filename: " + path);
    print_listing_text_line(report, "Statement Group Description = " + group->GetStmtGrpDesc());
    print_listing_text_line(report, listing_company_line());
    print_listing_text_line(report, listing_date_line());
    report->PrintBlankLine();
    print_group_options(group.get(), report);

    print_section_title("Statement design files in this statement group:", report);
    for (const StmtDesIOArrayItem& item : group->m_designs) {
        if (listing_stopped(report)) {
            break;
        }
        // Each design is opened just to fetch its description and is released at the end of the
        // pass.
        const std::unique_ptr<IOStmtDes> design =
            IOStmtDes::ReadStmtDes(item.GetFilename(), true, nullptr, false);
        // An unreadable design keeps its line with a substitute text, because it is still a member
        // of the group. The design listing, by contrast, leaves such a design out.
        const std::string description =
            design != nullptr ? design->GetStmtDesDesc() : std::string("Unable to get the description.");
        print_text_only_line(item.GetFilename() + " :  " + description, kLabelIndent, report);
    }
    report->PrintBlankLine();
    finish_listing(report, header);
    return true;
}

// Walks the override table and adds one or two entries per row. With 18 rows, a group without
// overrides gives 20 entries, counting the title and the restart line; with every override set it
// gives 38.
void print_group_options(const StmtGrp* group, Report* report) {
    std::vector<PrintLinePtr> lines;
    lines.push_back(construct_section_title("Statement Group Options:", report));
    lines.push_back(construct_bool_line(
        "Restart page numbering?", static_cast<short>(group->GetRestartPageNums()), kLabelIndent, report));
    for (const GroupOptionRow& row : group_option_rows()) {
        // Read once and used twice, so the printed Yes or No and the decision to show the value
        // cannot disagree.
        const std::uint16_t flag = (group->*row.overrideFlag)();
        lines.push_back(
            construct_bool_line(row.overrideLabel, static_cast<short>(flag), kLabelIndent, report));
        if (flag != 0) {
            lines.push_back(row.optionLine(*group, report));
        }
    }
    print_listing_block(report, lines);
    report->PrintBlankLine();
}
