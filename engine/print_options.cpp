/*
 * Saves the choices of a print run as numbered option records under a command id, and reads them
 * back into a job. Four numbers come first, then one text record for each run name, then one for
 * each prefix group, so the place of a group depends on the count of names. Loading also
 * understands an older layout with shorter names that start one option earlier. Writer and reader
 * must agree on the option numbers and record sizes, since both are needed to find a record again.
 */
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "engine/print_statements.h"
#include "platform/core/options.h"
#include "platform/core/text.h"

namespace {

enum PrintOption : short {
    kRollbackOption = 1,
    kNoPrefixGroupOption = 2,
    kRunNameCountOption = 3,
    kPrefixGroupCountOption = 4,
    kOldFirstNameOption = 5,
    kFirstNameOption = 6,
};

constexpr short kRunNameSize = 254;
constexpr short kOldRunNameSize = 50;
constexpr short kPrefixGroupSize = 51;
constexpr short kTextFlag = 1;
constexpr std::size_t kDescriptionLength = 79;

// Writes the low byte first whatever the machine's byte order; 258 is stored as the bytes 2 and 1.
void put_short(unsigned short commandId, short option, std::int16_t value) {
    const std::array<unsigned char, 2> bytes{static_cast<unsigned char>(value & 0xFF),
                                             static_cast<unsigned char>((value >> 8) & 0xFF)};
    xm_put_options(commandId, bytes.data(), 2, option, 0);
}

std::int16_t get_short(unsigned short commandId, short option) {
    std::array<unsigned char, 2> bytes{};
    xm_get_options(commandId, bytes.data(), 2, option, 0, 1);
    // The cast to 16 bits brings negative values back: the bytes 0xFE and 0xFF join to 65534,
    // which becomes -2.
    return static_cast<std::int16_t>(bytes[0] | (bytes[1] << 8));
}

// A text in a record of `size` bytes: cut to size - 1 characters, zero bytes after it.
void put_text(unsigned short commandId, int option, const std::string& text, short size, short flag) {
    std::vector<char> bytes(static_cast<std::size_t>(size), '\0');
    std::memcpy(bytes.data(), text.data(), std::min(text.size(), bytes.size() - 1));
    xm_put_options(commandId, bytes.data(), size, static_cast<short>(option), flag);
}

// The text of a record of `size` bytes, up to its first zero byte (or all of it but the last byte);
// false when there is no such record.
bool get_text(unsigned short commandId, int option, short size, std::string& text) {
    std::vector<char> bytes(static_cast<std::size_t>(size), '\0');
    // The range is checked before the cast to short, because a large stored count added to the
    // first option number can pass 32767 and would turn into another option.
    if (option > std::numeric_limits<short>::max() ||
        xm_get_options(commandId, bytes.data(), size, static_cast<short>(option), 0, 1) == 0) {
        return false;
    }
    // Ends the text even when the record fills the whole buffer; assign would otherwise read past
    // it.
    bytes[static_cast<std::size_t>(size) - 1] = '\0';
    text.assign(bytes.data());
    return true;
}

std::string joined(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) {
        text += (text.empty() ? "" : ", ") + name;
    }
    return text;
}

} // namespace

// Builds a text such as "Print statement A.ZVD, B.ZVD using WEST rollback 2 periods". The first
// run name alone decides whether the word "group" appears, and the parts for prefix groups and
// rollback are left out when there are none.
std::string print_options_description(const GeneralPrintInfo& job) {
    std::string text = "Print statement ";
    if (!job.m_run_names.empty() && is_statement_group_name(job.m_run_names.front())) {
        text += "group ";
    }
    text += joined(job.m_run_names);
    if (job.m_prefix_groups != nullptr && !job.m_prefix_groups->empty()) {
        text += " using " + joined(*job.m_prefix_groups);
    }
    if (job.m_rollback != 0) {
        text += platform::format(" rollback %d periods", static_cast<int>(job.m_rollback));
    }
    return text.substr(0, kDescriptionLength);
}

void store_print_options(const GeneralPrintInfo& job, unsigned short commandId) {
    const auto n = static_cast<short>(job.m_run_names.size());
    const auto m = static_cast<short>(job.m_prefix_groups != nullptr ? job.m_prefix_groups->size() : 0);
    put_short(commandId, kRollbackOption, job.m_rollback);
    put_short(commandId, kNoPrefixGroupOption, job.m_no_prefix_group ? 1 : 0);
    put_short(commandId, kRunNameCountOption, n);
    put_short(commandId, kPrefixGroupCountOption, m);
    // Names and groups share one running option number: two names take 6 and 7, and the first
    // group then takes 8.
    int option = kFirstNameOption;
    for (const std::string& name : job.m_run_names) {
        put_text(commandId, option++, name, kRunNameSize, kTextFlag);
    }
    for (short i = 0; i < m; ++i) {
        put_text(commandId, option++, (*job.m_prefix_groups)[static_cast<std::size_t>(i)], kPrefixGroupSize,
                 0);
    }
    xm_put_option_desc(commandId, print_options_description(job));
}

// The count of run names is written on each store, even when it is 0, so its presence tells
// whether options were stored.
bool print_options_stored(unsigned short commandId) {
    std::array<unsigned char, 2> bytes{};
    return xm_get_options(commandId, bytes.data(), 2, kRunNameCountOption, 0, 1) != 0;
}

void load_stored_print_options(GeneralPrintInfo& job, unsigned short commandId) {
    job.m_rollback = get_short(commandId, kRollbackOption);
    job.m_no_prefix_group = get_short(commandId, kNoPrefixGroupOption) == 1;
    // A negative count is treated as 0, which also keeps the group position computed below from
    // moving backwards.
    const int n = std::max<int>(get_short(commandId, kRunNameCountOption), 0);

    std::string probe;
    // Reading option 6 at the current name size settles the layout: if it succeeds, names start at
    // 6 with 254 bytes, otherwise at 5 with 50 bytes.
    const bool current = get_text(commandId, kFirstNameOption, kRunNameSize, probe);
    const short nameSize = current ? kRunNameSize : kOldRunNameSize;
    const int firstName = current ? kFirstNameOption : kOldFirstNameOption;
    job.m_run_names.clear();
    // The counts are outside input: reading stops at the first record that is not there.
    for (int i = 0; i < n; ++i) {
        std::string name;
        if (!get_text(commandId, firstName + i, nameSize, name)) {
            break;
        }
        job.m_run_names.push_back(name);
    }
    build_design_items(job);

    const int m = get_short(commandId, kPrefixGroupCountOption);
    // Without stored groups the job's prefix groups and statement lists stay as the caller had
    // them.
    if (m <= 0) {
        return;
    }
    job.m_prefix_groups = std::make_unique<std::vector<std::string>>();
    for (int i = 0; i < m; ++i) {
        std::string group;
        // Groups follow the stored count of names, not the number of names that could be read, so
        // a name missing from the records does not shift them.
        if (!get_text(commandId, firstName + n + i, kPrefixGroupSize, group)) {
            break;
        }
        job.m_prefix_groups->push_back(group);
    }
    // The groups are evaluated against the job's current master file, so m_glm_file has to be set
    // before loading.
    job.m_stmt_prefix_lists = evaluate_prefix_groups(*job.m_prefix_groups, job.m_glm_file.get());
}
