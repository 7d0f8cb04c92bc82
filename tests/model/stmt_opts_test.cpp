/*
 * Pins the stored layout of the statement options by comparing whole records byte for byte.
 * Records of versions 1 and 2 and of the old framed format are read, while writing produces
 * version 2. Streams cut short in the middle of a field show which label a failed read or write
 * reports. The last test changes one option at a time to prove that it takes part in equality.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "model/record_io.h"
#include "model/stmt_opts.h"
#include "tests/model/record_bytes.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Returns the bytes that Write produces. A smaller capacity makes the stream refuse the field that
// no longer fits, so Write throws with that field's label.
Bytes stored(const StmtOpts& opts, std::size_t capacity = SIZE_MAX) {
    MemoryRecordStream out;
    out.SetWriteCapacity(capacity);
    opts.Write(out);
    return out.Bytes();
}

using record_bytes::failure;

// Version 1: no shrink-to-fit field. Landscape on, rounding to hundreds, "-" for zero.
const Bytes kVersion1 = {
    0x01, 0x00, 0x00, 0x00,                         // version 1
    0x03, 0x00, 0x00, 0x00, '(',  '#',  ')',        // abnormal sign mask
    0x05, 0x00,                                     // date format option
    0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, // footer, header, page number, repeat headings
    0x01, 0x00,                                     // landscape
    0x03, 0x00, 0x02, 0x00, 0x01, 0x00,             // round to nearest, method, truncate zeros
    0x01, 0x00, 0x00, 0x00, '$',                    // currency symbol
    0x00, 0x00,                                     // currency symbol position: fixed
    0x01, 0x00, 0x00, 0x00, '*',  0x01, 0x00,       // ratio symbol, decimals
    0x01, 0x00, 0x00, 0x00, '%',  0x02, 0x00,       // percent symbol, decimals
    0x00, 0x00, 0x01, 0x00,                         // units decimals, thousands separator on
    '.',  ',',                                      // thousands separator, decimal character
    0x01, 0x00, 0x00, 0x00, '-',                    // zero print string
};

// The same options as version 2: shrink to fit (0) after landscape.
const Bytes kVersion2 = {
    0x02, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, '(',  '#',  ')',  0x05, 0x00, 0x01, 0x00, 0x00,
    0x00, 0x01, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x00, 0x03, 0x00, 0x02, 0x00, 0x01, 0x00, 0x01,
    0x00, 0x00, 0x00, '$',  0x00, 0x00, 0x01, 0x00, 0x00, 0x00, '*',  0x01, 0x00, 0x01, 0x00, 0x00,
    0x00, '%',  0x02, 0x00, 0x00, 0x00, 0x01, 0x00, '.',  ',',  0x01, 0x00, 0x00, 0x00, '-',
};

TEST(StmtOpts, DefaultsAreStoredAsVersion2) {
    // 62 bytes: one less than kVersion2, because the zero print string is empty and only its
    // 4-byte length of 0 is stored. The other differences are values, not layout.
    const Bytes expected = {
        0x02, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, '(',  '#',  ')',  0x00, 0x00, 0x01, 0x00, 0x01,
        0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01,
        0x00, 0x00, 0x00, '$',  0x01, 0x00, 0x01, 0x00, 0x00, 0x00, '*',  0x02, 0x00, 0x01, 0x00, 0x00,
        0x00, '%',  0x02, 0x00, 0x00, 0x00, 0x01, 0x00, ',',  '.',  0x00, 0x00, 0x00, 0x00,
    };
    EXPECT_EQ(stored(StmtOpts()), expected);
}

TEST(StmtOpts, Version1ReadsWithoutShrinkToFitAndIsWrittenBackAsVersion2) {
    MemoryRecordStream in(kVersion1);
    StmtOpts opts;
    // Set to 1 first, so that the 0 checked below proves that reading version 1 resets the field
    // and does not just leave it alone.
    opts.SetShrinkToFit(1);
    opts.Read(in);
    EXPECT_EQ(in.Remaining(), 0u);
    EXPECT_EQ(opts.GetShrinkToFit(), 0);
    EXPECT_TRUE(opts.GetLandscapeOrientation());
    EXPECT_EQ(opts.GetDateFormatOpt(), kDateNumericFullYear);
    EXPECT_EQ(opts.GetRoundToNearestOpt(), kRoundToHundred);
    EXPECT_EQ(opts.GetRoundingMethodOpt(), kAddThenRound);
    EXPECT_EQ(opts.GetPrintFooterOn1stPg(), 1);
    EXPECT_EQ(opts.GetPrintHeaderOn1stPg(), 0);
    EXPECT_EQ(opts.GetCurrencySymbolPos(), kCurrencySymbolFixed);
    EXPECT_EQ(opts.GetRatioDecPlaces(), 1);
    // Point and comma are swapped against the defaults, so a reader that skipped or exchanged
    // these two bytes would be noticed.
    EXPECT_EQ(opts.GetThousandsSep(), '.');
    EXPECT_EQ(opts.GetDecimalChar(), ',');
    EXPECT_EQ(opts.GetZeroPrintString(), "-");
    // The record grows from 61 to 63 bytes: the version number becomes 2 and the two bytes of
    // shrink to fit go in after landscape.
    EXPECT_EQ(stored(opts), kVersion2);

    MemoryRecordStream again(kVersion2);
    StmtOpts back;
    back.Read(again);
    EXPECT_EQ(stored(back), kVersion2);
}

TEST(StmtOpts, LandscapeFieldHasItsOwnLabelForWritingAndReading) {
    // Version (4), sign mask (4 + 3), date format (2) and four page flags (8) come first: 4 + 7 +
    // 2 + 8 = 21. The default sign mask is also three characters long, so the offset holds for
    // StmtOpts() too.
    const std::size_t landscape_at = 21;
    // Keeps 22 bytes, so the first of landscape's two bytes is there and the second is missing.
    MemoryRecordStream in(Bytes(kVersion2.begin(), kVersion2.begin() + landscape_at + 1));
    StmtOpts opts;
    EXPECT_EQ(failure([&] { opts.Read(in); }), "landscape option");
    EXPECT_EQ(failure([&] { stored(StmtOpts(), landscape_at + 1); }), "print landscape option");
    // With room for 24 bytes, landscape fits at 21 and 22 and shrink to fit gets only its first
    // byte.
    EXPECT_EQ(failure([&] { stored(StmtOpts(), landscape_at + 3); }), "shrink to fit");
}

// Old format: the frame around version 1 and the fields without landscape and shrink to fit.
Bytes old_record(std::uint8_t version) {
    // An opening bracket, the name's length 8 and the name, then the version as four little-endian
    // bytes of which only the lowest varies. That makes 1 + 4 + 8 + 4 = 17 bytes before the
    // fields.
    Bytes b = {'[', 0x08, 0x00, 0x00, 0x00,    'S',  't',  'm', 't',
               'O', 'p',  't',  's',  version, 0x00, 0x00, 0x00};
    const Bytes fields = {
        0x01, 0x00, 0x00, 0x00, '-',                          // abnormal sign mask
        0x02, 0x00,                                           // date format option
        0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x00,       // footer, header, page number, repeat
        0x04, 0x00, 0x01, 0x00, 0x00, 0x00,                   // round to thousands, each line, no truncate
        0x03, 0x00, 0x00, 0x00, 'U',  'S',  'D',              // currency symbol
        0x01, 0x00,                                           // floating
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00,                   // no ratio symbol, 0 decimals
        0x03, 0x00, 0x00, 0x00, 'p',  'c',  't',  0x03, 0x00, // percent symbol, 3 decimals
        0x02, 0x00, 0x00, 0x00,                               // units decimals 2, no thousands separator
        ' ',  '.',                                            // thousands separator, decimal character
        0x00, 0x00, 0x00, 0x00,                               // zero print string
        ']',
    };
    b.insert(b.end(), fields.begin(), fields.end());
    return b;
}

TEST(StmtOpts, OldFormatRecordReads) {
    MemoryRecordStream in(old_record(1));
    StmtOpts opts;
    // Both start out set because the old format stores neither: the read must leave landscape as
    // it is and put shrink to fit back to 0.
    opts.SetLandscapeOrientation(true);
    opts.SetShrinkToFit(1);
    opts.ReadBorland(in);
    // Nothing left means that the closing bracket was consumed along with the fields. A group file
    // relies on this, since more data follows the options there.
    EXPECT_EQ(in.Remaining(), 0u);
    EXPECT_EQ(opts.GetAbnormalSignMask(), "-");
    EXPECT_EQ(opts.GetDateFormatOpt(), kDateShortMonth);
    EXPECT_EQ(opts.GetPrintFooterOn1stPg(), 0);
    EXPECT_EQ(opts.GetPrintHeaderOn1stPg(), 1);
    EXPECT_EQ(opts.GetPrintPageNumOn1stPg(), 0);
    EXPECT_EQ(opts.GetRoundToNearestOpt(), kRoundToThousand);
    EXPECT_EQ(opts.GetRoundingMethodOpt(), kRoundEachLine);
    EXPECT_EQ(opts.GetCurrencySymbol(), "USD");
    EXPECT_EQ(opts.GetRatioSymbol(), "");
    EXPECT_EQ(opts.GetPercentSymbol(), "pct");
    EXPECT_EQ(opts.GetPercentDecPlaces(), 3);
    EXPECT_EQ(opts.GetUnitsDecPlaces(), 2);
    EXPECT_EQ(opts.GetPrintThousandsSep(), 0);
    EXPECT_EQ(opts.GetThousandsSep(), ' ');
    EXPECT_EQ(opts.GetZeroPrintString(), "");
    EXPECT_TRUE(opts.GetLandscapeOrientation()); // the old format has none: left as it was
    EXPECT_EQ(opts.GetShrinkToFit(), 0);
}

TEST(StmtOpts, OldFormatRefusesALaterVersion) {
    // 0xFF fills only the lowest byte, so the version read is 255 and not -1.
    for (std::uint8_t version : {std::uint8_t{2}, std::uint8_t{0xFF}}) {
        MemoryRecordStream in(old_record(version));
        StmtOpts opts;
        EXPECT_EQ(failure([&] { opts.ReadBorland(in); }), "design options version number");
    }
    Bytes cut = old_record(1);
    // Ends two bytes into the version, which starts at offset 13. The number cannot be read at
    // all, and that has a different label from a version that was read and refused.
    cut.resize(15);
    MemoryRecordStream in(cut);
    StmtOpts opts;
    EXPECT_EQ(failure([&] { opts.ReadBorland(in); }), "options version number");
}

TEST(StmtOpts, EqualityIgnoresOnlyLandscapeAndShrinkToFit) {
    StmtOpts base;
    StmtOpts oriented = base;
    oriented.SetLandscapeOrientation(true);
    oriented.SetShrinkToFit(1);
    EXPECT_TRUE(base == oriented);
    EXPECT_FALSE(base != oriented);

    // One entry for each stored field except landscape and shrink to fit. Each value must differ
    // from the default, or the changed copy would still equal base and the check would fail. A
    // field added to the comparison needs an entry here.
    const std::vector<std::pair<const char*, std::function<void(StmtOpts&)>>> changes = {
        {"sign mask", [](StmtOpts& o) { o.SetAbnormalSignMask("-#"); }},
        {"date format", [](StmtOpts& o) { o.SetDateFormatOpt(kDateNumeric); }},
        {"footer", [](StmtOpts& o) { o.SetPrintFooterOn1stPg(0); }},
        {"header", [](StmtOpts& o) { o.SetPrintHeaderOn1stPg(0); }},
        {"page number", [](StmtOpts& o) { o.SetPrintPageNumOn1stPg(0); }},
        {"repeat headings", [](StmtOpts& o) { o.SetRepeatColHdgs(0); }},
        {"round to nearest", [](StmtOpts& o) { o.SetRoundToNearestOpt(kRoundToOne); }},
        {"rounding method", [](StmtOpts& o) { o.SetRoundingMethodOpt(kRoundEachLine); }},
        {"truncate zeros", [](StmtOpts& o) { o.SetTruncZerosAfterRound(1); }},
        {"currency symbol", [](StmtOpts& o) { o.SetCurrencySymbol("EUR"); }},
        {"currency position", [](StmtOpts& o) { o.SetCurrencySymbolPos(kCurrencySymbolFixed); }},
        {"ratio symbol", [](StmtOpts& o) { o.SetRatioSymbol("x"); }},
        {"ratio places", [](StmtOpts& o) { o.SetRatioDecPlaces(3); }},
        {"percent symbol", [](StmtOpts& o) { o.SetPercentSymbol("pct"); }},
        {"percent places", [](StmtOpts& o) { o.SetPercentDecPlaces(0); }},
        {"units places", [](StmtOpts& o) { o.SetUnitsDecPlaces(2); }},
        {"thousands flag", [](StmtOpts& o) { o.SetPrintThousandsSep(0); }},
        {"thousands char", [](StmtOpts& o) { o.SetThousandsSep('.'); }},
        {"decimal char", [](StmtOpts& o) { o.SetDecimalChar(','); }},
        {"zero string", [](StmtOpts& o) { o.SetZeroPrintString("nil"); }},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        // A fresh copy for each entry, so exactly one field differs and the trace names it.
        StmtOpts other = base;
        change(other);
        EXPECT_FALSE(base == other);
        EXPECT_TRUE(base != other);
    }
    // The zero print string is compared with case, unlike the design names in a statement group.
    StmtOpts lower = base;
    StmtOpts upper = base;
    lower.SetZeroPrintString("nil");
    upper.SetZeroPrintString("NIL");
    EXPECT_TRUE(lower != upper);
}

} // namespace
