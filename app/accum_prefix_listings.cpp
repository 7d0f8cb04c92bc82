/*
 * Turns two setup files into report listings, one of accumulators with their account ranges and
 * one of prefix groups with their rows. Both body functions load the whole collection before they
 * start the listing, so a failed load leaves the report untouched. They then go through the
 * entries, asking before each one whether the listing was stopped, and close with finish_listing
 * in either case. Two helpers build the inner tables: the range helper prints its own block, while
 * the prefix-row helper only appends to lines that its caller prints.
 */
#include "app/accum_prefix_listings.h"

#include <memory>
#include <string>

#include "app/prefix_rows.h"
#include "app/range_order.h"
#include "app/setup_listing.h"
#include "engine/listing_lines.h"
#include "engine/report.h"
#include "gl/account_keys.h"
#include "gl/glm_data_file.h"
#include "model/accumulator_collection.h"
#include "model/gl_field_codes.h"
#include "model/prefix_grp_collection.h"
#include "platform/core/account_key.h"
#include "platform/core/values.h"
#include "platform/print/printer.h"
#include "platform/print/xpf_font.h"

namespace {

using platform::print::PrintLinePtr;

constexpr short kRangeTextPosition = 100;
// The signs start 100 to the right of their "+/-" heading at 3800, so the two positions have to
// move together if the column is shifted.
constexpr short kOperatorPosition = 3900;
constexpr short kFieldPosition = 4200;
constexpr short kOperatorHeadingPosition = 3800;
// Wider account keys leave no room for the range's operator and field on the line of its accounts.
constexpr int kWidestKeyOnOneLine = 16;
// The underline bit of a font's characteristics.
constexpr std::uint16_t kUnderline = 2;

// The field's description, and for a budget field its budget type and year offset in brackets.
std::string field_text(const IOAccumAcctRangeClass& range, const GlmDataFile* glm) {
    std::string text;
    range.TranslateGLField(glm, text);
    // A budget field comes out as, for example, "Name[Type,-1]", with no space before the bracket
    // or after the comma; other fields show the bare description.
    if (is_field_uses_budget(range.GetGLField())) {
        std::string type;
        std::string offset;
        range.TranslateBudgetType(type);
        range.TranslateBudgetYearOffset(offset);
        text += "[" + type + "," + offset + "]";
    }
    return text;
}

} // namespace

bool print_accumulators_body(Report* report, SetupFileListingJob& job) {
    // Constructing the collection loads it and keeps the outcome as a status, which has to be
    // tested before m_accumulators is used.
    const AccumulatorCollection accums;
    const short status = accums.GetConstructorStatus();
    if (status != AccumulatorCollection::kAccumOk) {
        return status == AccumulatorCollection::kAccumNoFile;
    }
    ListingHeader header = start_listing(report, "Accumulator Report ");
    std::string path;
    AccumulatorCollection::BuildAccumFilename(path);
    print_listing_text_line(report, "File = " + path);
    print_listing_text_line(report, listing_company_line());
    print_listing_text_line(report, listing_date_line());
    report->PrintBlankLine();
    for (const auto& accum : accums.m_accumulators) {
        // The test comes before an accumulator is begun, so one already started is printed to its
        // end. The break still reaches finish_listing, and a stopped listing answers true.
        if (listing_stopped(report)) {
            break;
        }
        print_text_only_line("Accumulator name: " + accum->GetAccumName(), 0, report);
        print_text_only_line("Accumulator description: " + accum->GetAccumDesc(), 0, report);
        print_accumulator_ranges(report, *accum, job.glm.get());
        report->PrintBlankLine();
    }
    finish_listing(report, header);
    return true;
}

void print_accumulator_ranges(Report* report, const Accumulator& accum, const GlmDataFile* glm) {
    const short font = report->GetFont();
    // The whole table is gathered here and handed over in one call at the end, since a block can
    // be kept together only when its lines are all known.
    std::vector<PrintLinePtr> lines;
    lines.push_back(platform::print::makeLine({{"Account Ranges", font, 0},
                                               {"+/-", font, kOperatorHeadingPosition},
                                               {"Field", font, kFieldPosition}}));
    // The key width is the same for the whole table, so the choice is made once. At width 16 the
    // accounts, sign and field share a line; at 17 the sign and field move to a second line at the
    // same positions, still under their headings.
    const bool twoLines = xk_width(kGLAccountKey, 0) > kWidestKeyOnOneLine;
    for (const auto& range : accum.m_acctRanges) {
        const std::string accounts = format_range_account(range->GetFromAcct(), range->IsBaseAccount()) +
                                     " to " +
                                     format_range_account(range->GetToAcct(), range->IsBaseAccount());
        std::string sign;
        range->TranslateOperator(sign);
        const std::string field = field_text(*range, glm);
        if (twoLines) {
            lines.push_back(platform::print::makeLine({{accounts, font, kRangeTextPosition}}));
            lines.push_back(
                platform::print::makeLine({{sign, font, kOperatorPosition}, {field, font, kFieldPosition}}));
        } else {
            lines.push_back(platform::print::makeLine({{accounts, font, kRangeTextPosition},
                                                       {sign, font, kOperatorPosition},
                                                       {field, font, kFieldPosition}}));
        }
    }
    lines.push_back(platform::print::makeLine({{"End of account ranges", font, 0}}));
    print_listing_block(report, lines);
}

bool print_prefix_groups_body(Report* report, SetupFileListingJob& job) {
    // Says why the reader returned null, and is looked at only in that case.
    PrefixGrpCollection::StatusType status = PrefixGrpCollection::kPrefixOk;
    const std::unique_ptr<PrefixGrpCollection> groups =
        PrefixGrpCollection::ReadPrefixGrpCollection("PREFIXES", &status);
    if (groups == nullptr) {
        return status == PrefixGrpCollection::kPrefixNoFile ||
               status == PrefixGrpCollection::kPrefixFolderNotFound;
    }
    ListingHeader header = start_listing(report, "Prefix Group Report ");
    // BuildPrefixGrpFilename takes the collection name in this string and leaves the file name in
    // it, so it has to start as the same name the reader was given.
    std::string path = "PREFIXES";
    PrefixGrpCollection::BuildPrefixGrpFilename(path);
    std::vector<PrintLinePtr> heading;
    heading.push_back(construct_text_only_line(listing_company_line(), 0, report));
    heading.push_back(construct_text_only_line(listing_date_line(), 0, report));
    heading.push_back(construct_text_only_line("File = " + path, 0, report));
    print_listing_block(report, heading);
    report->PrintBlankLine();
    const bool partners = partners_available(job.glm.get());
    for (const PrefixGrp& group : groups->m_prefixGrps) {
        if (listing_stopped(report)) {
            break;
        }
        std::vector<PrintLinePtr> lines;
        lines.push_back(construct_section_title("Prefix group name:  " + group.GetPrefixGrpName(), report));
        lines.push_back(
            construct_text_only_line("Prefix group description:  " + group.GetPrefixGrpDesc(), 0, report));
        std::string type;
        group.TranslateSelectionCriteria(type);
        const bool custom = group.GetSelectionCriteria() == PrefixGrp::CustomPrefixGroup;
        // Only a custom group has its consolidation option shown, as "type -- consolidation" on
        // one line.
        if (custom) {
            std::string consolidation;
            group.TranslateConsolidationOpt(consolidation);
            type += " -- " + consolidation;
        }
        lines.push_back(construct_text_only_line("Prefix group type:  " + type, 0, report));
        // Where partners are available the line is printed for groups with and without the flag.
        // Where they are not, a group that carries the flag still shows it.
        if (partners || group.GetPartnershipFlag()) {
            lines.push_back(
                construct_bool_line("Partnership group =", group.GetPartnershipFlag() ? 1 : 0, 0, report));
        }
        if (custom) {
            // The group's own flag decides the partner column, not `partners`, so an ordinary
            // group gets no such column even when partners are available.
            print_prefix_rows(report, group, group.GetPartnershipFlag(), lines);
        }
        print_listing_block(report, lines);
        report->PrintBlankLine();
    }
    finish_listing(report, header);
    return true;
}

void print_prefix_rows(Report* report, const PrefixGrp& group, bool partnerColumns,
                       std::vector<PrintLinePtr>& lines) {
    const short partnerAt = 500;
    // With partner columns the partner takes 500 and the levels move one step of 1500 to the
    // right, to 2000, 3500 and 5000. Without them the levels stand at 500, 2000 and 3500.
    const short aAt = partnerColumns ? 2000 : 500;
    const short bAt = partnerColumns ? 3500 : 2000;
    const short cAt = partnerColumns ? 5000 : 3500;
    const int levels = number_of_prefixes();
    const short heading = xpf_font_modify(report->GetFont(), kUnderline, 0);
    const std::string a = kvString::ReplaceCustomDescriptions("<9.1>");
    // A level that is not in use gets an empty heading instead of being left out. With two levels,
    // for example, `c` is empty and the heading line still has its four cells.
    const std::string b = levels >= 2 ? kvString::ReplaceCustomDescriptions("<9.9>") : std::string();
    const std::string c = levels >= 3 ? kvString::ReplaceCustomDescriptions("<9.10>") : std::string();
    const std::string partner = partnerColumns ? "Partner" : "";
    // Cells carry their own positions, so their order in the list does not matter: the partner
    // cell comes last but stands leftmost.
    lines.push_back(platform::print::makeLine(
        {{a, heading, aAt}, {b, heading, bAt}, {c, heading, cAt}, {partner, heading, partnerAt}}));
    const short font = report->GetFont();
    for (const PrefixIOItem& row : group.m_prefixes) {
        const std::string rowA = prefix_cell_text(row.GetPrefixAOpt(), row.GetPrefixA());
        const std::string rowB = prefix_cell_text(row.GetPrefixBOpt(), row.GetPrefixB());
        const std::string rowC = prefix_cell_text(row.GetPrefixCOpt(), row.GetPrefixC());
        if (partnerColumns) {
            lines.push_back(platform::print::makeLine(
                {{rowA, font, aAt},
                 {rowB, font, bAt},
                 {rowC, font, cAt},
                 {partner_cell_text(row.GetPartnerOpt(), row.GetPartnerNumber()), font, partnerAt}}));
        } else {
            lines.push_back(
                platform::print::makeLine({{rowA, font, aAt}, {rowB, font, bAt}, {rowC, font, cAt}}));
        }
    }
}
