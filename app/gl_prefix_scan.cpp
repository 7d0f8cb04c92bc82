/*
 * Reads GL prefixes of one level through a cursor picked by that level, walking forward from a
 * start or fetching one exact key, and turns the cursor's current prefix into a ScannedPrefix the
 * same way for both.
 */
#include "app/gl_prefix_scan.h"

#include <memory>

#include "gl/account_keys.h"
#include "gl/prefix_cursor.h"
#include "gl/prefix_walk.h"
#include "platform/kvio/kvio_status.h"

namespace {

std::unique_ptr<PrefixCursor> open_prefix_cursor(int level, const std::string& key, const GlmDataFile* file) {
    if (level <= 1) {
        return std::make_unique<PrefixACursor>(kvAlpha(key), file);
    }
    if (level == 2) {
        return std::make_unique<PrefixBCursor>(kvAlpha(key), file);
    }
    return std::make_unique<PrefixCCursor>(kvAlpha(key), file);
}

ScannedPrefix scanned(const PrefixCursor& cursor, int level) {
    ScannedPrefix prefix;
    prefix.key = cursor.GetPrefix();
    prefix.description = cursor.GetDescription();
    // At level 1 or below, b and c are not set and stay empty; at level 2 all three parts are
    // taken with the AB combination.
    if (level <= 1) {
        prefix.a = get_a_prefix(prefix.key, -1);
    } else {
        const int combo = level == 2 ? kPrefixComboAB : kPrefixComboABC;
        prefix.a = get_a_prefix(prefix.key, combo);
        prefix.b = get_b_prefix(prefix.key, combo);
        prefix.c = get_c_prefix(prefix.key, combo);
    }
    return prefix;
}

} // namespace

void scan_prefixes(int level, const std::string& start, const GlmDataFile* file,
                   const std::function<bool(const ScannedPrefix&)>& visit) {
    // Padded to the level's width, the start orders just before the first prefix that begins with it.
    const std::unique_ptr<PrefixCursor> cursor =
        open_prefix_cursor(level, prefix_walk_key(start, level), file);
    int status = cursor->FetchGE(false);
    // Any status other than these two ends the walk, and the test before visit keeps a refused
    // prefix from being read.
    while (status == kvioStatus::OK || status == kvioStatus::REFUSED) {
        if (status == kvioStatus::OK && !visit(scanned(*cursor, level))) {
            return;
        }
        status = cursor->FetchNext(false);
    }
}

bool fetch_prefix(int level, const std::string& key, const GlmDataFile* file, ScannedPrefix& found) {
    const std::unique_ptr<PrefixCursor> cursor = open_prefix_cursor(level, key, file);
    // A refused key answers false just as a missing one does, and found then keeps its earlier
    // contents.
    if (cursor->FetchEQ(false) != kvioStatus::OK) {
        return false;
    }
    found = scanned(*cursor, level);
    return true;
}
