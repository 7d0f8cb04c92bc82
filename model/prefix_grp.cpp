/*
 * Compares, describes, stores and restores a prefix group. The name alone identifies a group:
 * equality and order both compare it without regard to case. Read accepts the single partner as an
 * addition of version 2, Write puts out the full version 2 layout, and ReadBorland converts the 4x
 * layout, which has a wider partnership flag and no single partner.
 */
#include "model/prefix_grp.h"

#include "model/record_io.h"
#include "model/record_version.h"
#include "platform/core/text.h"
#include "platform/core/values.h"

namespace {

// Write stamps the first number. The second is the one version that ReadBorland accepts, and it
// belongs to a separate count for the 4x layout.
constexpr std::int32_t kPrefixGrpVersion = 2;
constexpr std::int32_t k4xPrefixGrpVersion = 1;
constexpr const char* kPrefixesLabel = "prefix group prefixes";

} // namespace

PrefixGrp::PrefixGrp(const std::string& name, const std::string& description)
    : m_name(name), m_description(description) {}

// "Main" and "MAIN" count as the same group even when their descriptions or prefixes differ. This
// has to agree with operator<, or sorted lists and searches would disagree about duplicates.
bool PrefixGrp::operator==(const PrefixGrp& other) const {
    return platform::equalsNoCase(m_name, other.m_name);
}

bool PrefixGrp::operator<(const PrefixGrp& other) const {
    return platform::compareNoCase(m_name, other.m_name) < 0;
}

void PrefixGrp::TranslateConsolidationOpt(std::string& text) const {
    switch (m_consolidationOpt) {
    case SeparateStatements:
        text = "Print each on a separate statement";
        break;
    case ConsolidateStatements:
        text = "Consolidate onto a single statement";
        break;
    // Reached when the stored option matches neither listed value, since the number is read from
    // the stream without a range test.
    default:
        text = "Error - Invalid Value";
        break;
    }
}

void PrefixGrp::TranslateSelectionCriteria(std::string& text) const {
    switch (m_selectionCriteria) {
    case SingleConsolidated:
        text = "Single statement consolidating all prefixes";
        break;
    case SeparateForEachA:
        text = "Separate statement for each <9.1>";
        break;
    case SeparateForEachB:
        text = "Separate statement for each <9.9>";
        break;
    case SeparateForEachC:
        text = "Separate statement for each <9.10>";
        break;
    case SeparateForEachPartner:
        text = "Separate statement for each Partner";
        break;
    case CustomPrefixGroup:
        text = "Custom prefix group";
        break;
    case SinglePartner:
        // The partner number is the only part of these texts that comes from the group's data; the
        // cast makes the argument match %d.
        text = platform::format("Single statement for Partner %d", static_cast<int>(m_singlePartner));
        break;
    default:
        text = "Error - Invalid Value";
        break;
    }
    // Runs once after the switch, so the texts with a tag in angle brackets, such as <9.1>,
    // needn't each call it. Texts without a tag go through it too.
    text = kvString::ReplaceCustomDescriptions(text);
}

void PrefixGrp::Read(RecordStream& stream) {
    std::int32_t version = 0;
    read_long(version, stream, "prefix group version number");
    read_string(m_name, stream, "prefix group name");
    read_string(m_description, stream, "prefix group description");
    read_string(m_heading2, stream, "prefix group heading 2");
    read_string(m_heading3, stream, "prefix group heading 3");
    read_short(m_consolidationOpt, stream, "prefix group consolidation option");
    read_short(m_selectionCriteria, stream, "prefix group selection criteria");
    read_short(m_partnershipFlag, stream, "prefix group partnership flag");
    read_string(m_reportOrder, stream, "prefix group report order");
    // The single partner was placed before the prefix list, not at the end. In a version 1 record
    // the list follows the report order directly, so an untested read here would take the list's
    // first bytes as a partner number.
    if (version_has(version, 2)) {
        read_long(m_singlePartner, stream, "prefix group single partner");
    }
    read_counted_list(m_prefixes, stream, kPrefixList, kPrefixesLabel);
}

void PrefixGrp::Write(RecordStream& stream) const {
    write_long(kPrefixGrpVersion, stream, "prefix group version number");
    write_string(m_name, stream, "prefix group name");
    write_string(m_description, stream, "prefix group description");
    write_string(m_heading2, stream, "prefix group heading 2");
    write_string(m_heading3, stream, "prefix group heading 3");
    write_short(m_consolidationOpt, stream, "prefix group consolidation option");
    write_short(m_selectionCriteria, stream, "prefix group selection criteria");
    write_short(m_partnershipFlag, stream, "prefix group partnership flag");
    write_string(m_reportOrder, stream, "prefix group report order");
    // Written without a condition because the version stamped above is 2, and Read expects the
    // field at this spot for that version.
    write_long(m_singlePartner, stream, "prefix group single partner");
    write_counted_list(m_prefixes, stream, kPrefixList, kPrefixesLabel);
}

void PrefixGrp::ReadBorland(RecordStream& stream) {
    read_class_prefix(stream, "PrefixGrp");
    std::int32_t version = 0;
    read_long(version, stream, "prefix group version number");
    // Only an exact match passes, so lower numbers are refused as well as higher ones. The test
    // comes before the first field is assigned, which leaves the group unchanged when it throws.
    if (version != k4xPrefixGrpVersion) {
        throw ZVIOException("prefix group version number");
    }
    read_string(m_name, stream, "prefix group name");
    read_string(m_description, stream, "prefix group description");
    read_string(m_heading2, stream, "prefix group heading 2");
    read_string(m_heading3, stream, "prefix group heading 3");
    read_short(m_consolidationOpt, stream, "prefix group consolidation option");
    read_short(m_selectionCriteria, stream, "prefix group selection criteria");
    // The 4x layout stores this flag in 32 bits, where Read takes 16. All four bytes must be
    // consumed to reach the report order, and the mask keeps the low half: 0x00010001 becomes 1.
    std::int32_t wideFlag = 0;
    read_long(wideFlag, stream, "prefix group partnership flag");
    m_partnershipFlag = static_cast<std::uint16_t>(wideFlag & 0xFFFF);
    read_string(m_reportOrder, stream, "prefix group report order");
    read_4x_counted_list(m_prefixes, stream, kPrefixList, kPrefixesLabel);
    // The 4x record has no such field, so it is cleared here; otherwise an object used before
    // would keep the partner of its earlier contents.
    m_singlePartner = 0;
    read_class_suffix(stream, "PrefixGrp");
}
