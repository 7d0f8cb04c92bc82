/*
 * Stores one prefix row as a version number, three option and prefix pairs, the partner option and
 * the partner number. Write produces the current layout only, while Read also accepts the older
 * one, which differs in the width of the partner number. ReadBorland takes the 4.x form, where the
 * same fields stand between a class prefix and a class suffix. Both readers share
 * read_options_and_prefixes, so its order and the order in Write must stay the same.
 */
#include "model/prefix_io_item.h"

#include "model/record_io.h"
#include "model/record_version.h"
#include "platform/core/text.h"

namespace {

// Raise this when the layout written changes, and give Read a branch for the new version, as it
// has for 2.
constexpr std::int32_t kPrefixItemVersion = 2;
constexpr std::int32_t k4xPrefixItemVersion = 1;

} // namespace

PrefixIOItem::PrefixIOItem(short prefixAOpt, const std::string& prefixA, short prefixBOpt,
                           const std::string& prefixB, short prefixCOpt, const std::string& prefixC,
                           short partnerOpt, std::int32_t partnerNumber)
    : m_prefixAOpt(prefixAOpt), m_prefixA(prefixA), m_prefixBOpt(prefixBOpt), m_prefixB(prefixB),
      m_prefixCOpt(prefixCOpt), m_prefixC(prefixC), m_partnerOpt(partnerOpt), m_partnerNumber(partnerNumber) {
}

// Plain decimal without padding: 12 gives "12" and 0 gives "0".
std::string PrefixIOItem::GetPartnerNumberAsString() const {
    return platform::format("%d", static_cast<int>(m_partnerNumber));
}

namespace {

// Fills the caller's fields one by one, so an exception part way leaves the earlier ones already
// replaced.
void read_options_and_prefixes(RecordStream& stream, short& aOpt, std::string& a, short& bOpt, std::string& b,
                               short& cOpt, std::string& c, short& partnerOpt) {
    read_short(aOpt, stream, "prefix item prefix A option");
    read_string(a, stream, "prefix item prefix A");
    read_short(bOpt, stream, "prefix item prefix B option");
    read_string(b, stream, "prefix item prefix B");
    read_short(cOpt, stream, "prefix item prefix C option");
    read_string(c, stream, "prefix item prefix C");
    read_short(partnerOpt, stream, "prefix item partner option");
}

} // namespace

void PrefixIOItem::Read(RecordStream& stream) {
    std::int32_t version = 0;
    read_long(version, stream, "prefix item version number");
    read_options_and_prefixes(stream, m_prefixAOpt, m_prefixA, m_prefixBOpt, m_prefixB, m_prefixCOpt,
                              m_prefixC, m_partnerOpt);
    // Version 2 widened the partner number to 32 bits. Reading the wrong width would shift every
    // field that follows in the stream.
    if (version_has(version, 2)) {
        read_long(m_partnerNumber, stream, "prefix item partner number");
    } else {
        // The narrow form is unsigned, so a stored 40000 stays 40000 instead of becoming -25536.
        std::uint16_t narrow = 0;
        read_short(narrow, stream, "prefix item partner number");
        m_partnerNumber = narrow;
    }
}

void PrefixIOItem::Write(RecordStream& stream) const {
    write_long(kPrefixItemVersion, stream, "prefix item version number");
    write_short(m_prefixAOpt, stream, "prefix item prefix A option");
    write_string(m_prefixA, stream, "prefix item prefix A");
    write_short(m_prefixBOpt, stream, "prefix item prefix B option");
    write_string(m_prefixB, stream, "prefix item prefix B");
    write_short(m_prefixCOpt, stream, "prefix item prefix C option");
    write_string(m_prefixC, stream, "prefix item prefix C");
    write_short(m_partnerOpt, stream, "prefix item partner option");
    write_long(m_partnerNumber, stream, "prefix item partner number");
}

void PrefixIOItem::ReadBorland(RecordStream& stream) {
    read_class_prefix(stream, "PrefixIOItem");
    std::int32_t version = 0;
    read_long(version, stream, "Prefix item version number");
    // Exactly version 1 is accepted here, unlike in Read, which branches on the version.
    if (version != k4xPrefixItemVersion) {
        throw ZVIOException("Prefix item version number");
    }
    read_options_and_prefixes(stream, m_prefixAOpt, m_prefixA, m_prefixBOpt, m_prefixB, m_prefixCOpt,
                              m_prefixC, m_partnerOpt);
    std::uint16_t narrow = 0;
    read_short(narrow, stream, "prefix item partner number");
    m_partnerNumber = narrow;
    // Finding the closing bracket confirms that the fields took up exactly the bytes expected.
    read_class_suffix(stream, "PrefixIOItem");
}
