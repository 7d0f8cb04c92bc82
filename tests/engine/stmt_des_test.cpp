/*
 * Builds print-time designs in memory and checks how a statement group's options override the
 * design's own, how the sign mask and zero string are interpreted, and how questions about the
 * body are answered from its instructions. The helper design_of turns a list of instruction kinds
 * into a record, lets a callback adjust it and hands ownership to the print object, which gives
 * access to it again through GetDesign. The repeat-heading and reverse-symbol checks set the
 * current instruction first, because the answer depends on it. Apart from the total-reference
 * checks, which query one shared design, each table row builds its own.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/engine_process_object_factory.h"
#include "engine/instr_class.h"
#include "engine/stmt_des.h"
#include "model/io_amount_instr_class.h"
#include "model/io_blank_instr_class.h"
#include "model/io_column_instr_class.h"
#include "model/io_stmt_des.h"
#include "model/io_total_instr_class.h"
#include "model/stmt_grp.h"

namespace {

// A print-time design over a design record whose body holds records of the given kinds.
std::unique_ptr<StmtDes> design_of(const std::vector<unsigned short>& kinds,
                                   const std::function<void(IOStmtDes&)>& setUp = nullptr) {
    auto record = std::make_unique<IOStmtDes>();
    for (unsigned short kind : kinds) {
        switch (kind) {
        case AmountInstrType:
            record->m_body.push_back(std::make_unique<IOAmountInstrClass>());
            break;
        case ColumnInstrType:
            record->m_body.push_back(std::make_unique<IOColumnInstrClass>());
            break;
        case TotalInstrType:
            record->m_body.push_back(std::make_unique<IOTotalInstrClass>());
            break;
        // Any kind not named above, BlankInstrType included, becomes a blank instruction, so
        // positions in the body always match positions in the list of kinds.
        default:
            record->m_body.push_back(std::make_unique<IOBlankInstrClass>());
            break;
        }
    }
    // The callback runs once the body is filled, so it may index m_body, and before the move
    // below, which leaves the local pointer null. An omitted callback is an empty function and is
    // skipped.
    if (setUp) {
        setUp(*record);
    }
    // Each record gets its own print object, as a design read for printing does.
    return IOStmtDes::CreateProcessObject(std::move(record));
}

TEST(StmtDesOptions, GroupOverridesChangeExactlyTheFlaggedOptions) {
    auto design = design_of({});
    // This refers to the record inside the design, so what OverrideOptions changes there is seen
    // through it afterwards.
    IOStmtDes& d = *design->GetDesign();
    // These two are set on the design alone; the checks at the end show that an override leaves
    // them as they were.
    d.SetLandscape(true);
    d.SetShrinkToFit(1);
    const IOStmtDes before; // the design's own values are the defaults

    StmtGrp group;
    // Group values that differ from the design's everywhere; only some are flagged.
    group.SetAbnormalSignMask("-#");
    group.SetDateFormat(static_cast<DateFormatOpts>(3));
    group.SetPrintFooterOn1stPg(0);
    group.SetPrintHeaderOn1stPg(0);
    group.SetPrintPageNumOn1stPg(0);
    group.SetRepeatColHdgs(0);
    group.SetRoundToNearestOpt(static_cast<RoundToNearestOpts>(2));
    group.SetRoundingMethodOpt(static_cast<RoundingMethodOpts>(1));
    group.SetTruncZerosAfterRound(1);
    group.SetCurrencySymbol("EUR");
    group.SetCurrencySymbolPos(static_cast<CurrencySymbolPosOpts>(0));
    group.SetRatioSymbol("x");
    group.SetRatioDecPlaces(4);
    group.SetPercentSymbol("pct");
    group.SetPercentDecPlaces(3);
    group.SetUnitsDecPlaces(1);
    group.SetPrintThousandsSeparator(0);
    group.SetThousandsSeparator('.');
    group.SetDecimalChar(',');
    group.SetZeroPrintString("-");
    group.SetRestartPageNums(0);

    // Five options are flagged. The others carry group values too, so copying without looking at
    // the flags would show up in the comparisons with the untouched record.
    group.SetAbnormalSignMaskOverride(1);
    group.SetPrintHeaderOn1stPgOverride(1);
    group.SetCurrencySymbolOverride(1);
    group.SetThousandsSeparatorOverride(1);
    group.SetZeroPrintOverride(1);

    // Starts as the opposite of the group's setting, so the check for false proves that the call
    // wrote it. No override flag is set for it here.
    bool restart = true;
    design->OverrideOptions(&group, restart);

    EXPECT_FALSE(restart);
    EXPECT_EQ(d.GetAbnormalSignMask(), "-#");
    EXPECT_EQ(d.GetPrintHeaderOn1stPg(), 0);
    EXPECT_EQ(d.GetCurrencySymbol(), "EUR");
    EXPECT_EQ(d.GetThousandsSeparator(), '.');
    EXPECT_EQ(d.GetZeroPrintString(), "-");
    // Everything not flagged is the design's own, landscape and shrink to fit included.
    EXPECT_EQ(d.GetDateFormatA(), before.GetDateFormatA());
    EXPECT_EQ(d.GetPrintFooterOn1stPg(), before.GetPrintFooterOn1stPg());
    EXPECT_EQ(d.GetPrintPageNumOn1stPg(), before.GetPrintPageNumOn1stPg());
    EXPECT_EQ(d.GetRepeatColHdgs(), before.GetRepeatColHdgs());
    EXPECT_EQ(d.GetRoundToNearestOpt(), before.GetRoundToNearestOpt());
    EXPECT_EQ(d.GetRoundingMethodOpt(), before.GetRoundingMethodOpt());
    EXPECT_EQ(d.GetTruncZerosAfterRound(), before.GetTruncZerosAfterRound());
    EXPECT_EQ(d.GetCurrencySymbolPos(), before.GetCurrencySymbolPos());
    EXPECT_EQ(d.GetRatioSymbol(), before.GetRatioSymbol());
    EXPECT_EQ(d.GetRatioDecPlaces(), before.GetRatioDecPlaces());
    EXPECT_EQ(d.GetPercentSymbol(), before.GetPercentSymbol());
    EXPECT_EQ(d.GetPercentDecPlaces(), before.GetPercentDecPlaces());
    EXPECT_EQ(d.GetUnitsDecPlaces(), before.GetUnitsDecPlaces());
    EXPECT_EQ(d.GetPrintThousandsSeparator(), before.GetPrintThousandsSeparator());
    EXPECT_EQ(d.GetDecimalChar(), before.GetDecimalChar());
    EXPECT_TRUE(d.IsLandscape());
    EXPECT_EQ(d.GetShrinkToFit(), 1);
    // The mask texts follow the overridden mask.
    EXPECT_EQ(design->GetAbnormalMaskPrefix(), "-");
    // The mask "-#" ends with its hash, which leaves nothing for the suffix.
    EXPECT_EQ(design->GetAbnormalMaskSuffix(), "");
}

TEST(StmtDesOptions, EveryOverrideFlagCopiesItsOwnOption) {
    // One flag at a time: the flagged option, and only that one, takes the group's value.
    struct Case {
        const char* name;
        // Sets a single override flag on a group that already holds all the values.
        std::function<void(StmtGrp&)> flag;
        // Tells whether the design's record now holds the group's value for this option. It works
        // only while that value differs from a new record's default; otherwise it would be true
        // without the flag.
        std::function<bool(const IOStmtDes&)> taken;
    };
    const Case cases[] = {
        {"abnormal sign mask", [](StmtGrp& g) { g.SetAbnormalSignMaskOverride(1); },
         [](const IOStmtDes& d) { return d.GetAbnormalSignMask() == "-#"; }},
        {"date format", [](StmtGrp& g) { g.SetDateFormatOverride(1); },
         [](const IOStmtDes& d) { return d.GetDateFormatA() == 3; }},
        {"print footer", [](StmtGrp& g) { g.SetPrintFooterOn1stPgOverride(1); },
         [](const IOStmtDes& d) { return d.GetPrintFooterOn1stPg() == 0; }},
        {"print header", [](StmtGrp& g) { g.SetPrintHeaderOn1stPgOverride(1); },
         [](const IOStmtDes& d) { return d.GetPrintHeaderOn1stPg() == 0; }},
        {"print page number", [](StmtGrp& g) { g.SetPrintPageNumOn1stPgOverride(1); },
         [](const IOStmtDes& d) { return d.GetPrintPageNumOn1stPg() == 0; }},
        {"repeat column headings", [](StmtGrp& g) { g.SetRepeatColHdgsOverride(1); },
         [](const IOStmtDes& d) { return d.GetRepeatColHdgs() == 0; }},
        {"round to nearest", [](StmtGrp& g) { g.SetRoundToNearestOverride(1); },
         [](const IOStmtDes& d) { return d.GetRoundToNearestOpt() == 2; }},
        {"rounding method", [](StmtGrp& g) { g.SetRoundingMethodOverride(1); },
         [](const IOStmtDes& d) { return d.GetRoundingMethodOpt() == 1; }},
        {"truncate zeros", [](StmtGrp& g) { g.SetTruncZerosOverride(1); },
         [](const IOStmtDes& d) { return d.GetTruncZerosAfterRound() == 1; }},
        {"currency symbol", [](StmtGrp& g) { g.SetCurrencySymbolOverride(1); },
         [](const IOStmtDes& d) { return d.GetCurrencySymbol() == "EUR"; }},
        {"currency symbol position", [](StmtGrp& g) { g.SetCurrencySymbolPosOverride(1); },
         [](const IOStmtDes& d) { return d.GetCurrencySymbolPos() == 0; }},
        {"ratio symbol", [](StmtGrp& g) { g.SetRatioSymbolOverride(1); },
         [](const IOStmtDes& d) { return d.GetRatioSymbol() == "x"; }},
        {"ratio decimal places", [](StmtGrp& g) { g.SetRatioDecPlacesOverride(1); },
         [](const IOStmtDes& d) { return d.GetRatioDecPlaces() == 4; }},
        {"percent symbol", [](StmtGrp& g) { g.SetPercentSymbolOverride(1); },
         [](const IOStmtDes& d) { return d.GetPercentSymbol() == "pct"; }},
        {"percent decimal places", [](StmtGrp& g) { g.SetPercentDecPlacesOverride(1); },
         [](const IOStmtDes& d) { return d.GetPercentDecPlaces() == 3; }},
        {"units decimal places", [](StmtGrp& g) { g.SetUnitsDecPlacesOverride(1); },
         [](const IOStmtDes& d) { return d.GetUnitsDecPlaces() == 1; }},
        {"print thousands separator", [](StmtGrp& g) { g.SetPrintThousandsSepOverride(1); },
         [](const IOStmtDes& d) { return d.GetPrintThousandsSeparator() == 0; }},
        {"thousands separator", [](StmtGrp& g) { g.SetThousandsSeparatorOverride(1); },
         [](const IOStmtDes& d) { return d.GetThousandsSeparator() == '.'; }},
        {"decimal character", [](StmtGrp& g) { g.SetDecimalCharOverride(1); },
         [](const IOStmtDes& d) { return d.GetDecimalChar() == ','; }},
        {"zero print string", [](StmtGrp& g) { g.SetZeroPrintOverride(1); },
         [](const IOStmtDes& d) { return d.GetZeroPrintString() == "-"; }},
    };
    // These values must agree with the ones the checks in the table compare against; changing one
    // here means changing its row as well.
    auto groupValues = [](StmtGrp& g) {
        g.SetAbnormalSignMask("-#");
        g.SetDateFormat(static_cast<DateFormatOpts>(3));
        g.SetPrintFooterOn1stPg(0);
        g.SetPrintHeaderOn1stPg(0);
        g.SetPrintPageNumOn1stPg(0);
        g.SetRepeatColHdgs(0);
        g.SetRoundToNearestOpt(static_cast<RoundToNearestOpts>(2));
        g.SetRoundingMethodOpt(static_cast<RoundingMethodOpts>(1));
        g.SetTruncZerosAfterRound(1);
        g.SetCurrencySymbol("EUR");
        g.SetCurrencySymbolPos(static_cast<CurrencySymbolPosOpts>(0));
        g.SetRatioSymbol("x");
        g.SetRatioDecPlaces(4);
        g.SetPercentSymbol("pct");
        g.SetPercentDecPlaces(3);
        g.SetUnitsDecPlaces(1);
        g.SetPrintThousandsSeparator(0);
        g.SetThousandsSeparator('.');
        g.SetDecimalChar(',');
        g.SetZeroPrintString("-");
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        // Group and design are new in each round, so a flag or value from an earlier row cannot
        // carry over.
        StmtGrp group;
        groupValues(group);
        cases[i].flag(group);
        auto design = design_of({});
        bool restart = false;
        design->OverrideOptions(&group, restart);
        EXPECT_TRUE(restart); // a new group restarts its numbering
        // Every row is tested against every flag. With i = 0 only the sign mask may have changed,
        // and the other 19 checks must be false. The trace names the flag that was set, the
        // message the option that misbehaved.
        for (std::size_t j = 0; j < std::size(cases); ++j) {
            EXPECT_EQ(cases[j].taken(*design->GetDesign()), i == j) << cases[j].name;
        }
    }
}

TEST(StmtDesOptions, MaskPrefixAndSuffixAroundTheLastHash) {
    struct Case {
        const char* mask;
        const char* prefix;
        const char* suffix;
    };
    // In "<#>#]" the hashes are at 1 and 3; the split is at 3, giving "<#>" and "]", and the
    // earlier hash stays as plain text. A mask without a hash, such as "CR", is all suffix.
    const Case cases[] = {
        {"(#)", "(", ")"},     {"-#", "-", ""},  {"#CR", "", "CR"},
        {"<#>#]", "<#>", "]"}, {"CR", "", "CR"}, {"", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        // The mask is in the record before the print object is made, so both parts must be right
        // without any call to OverrideOptions.
        auto design = design_of({}, [&](IOStmtDes& d) { d.SetAbnormalSignMask(c.mask); });
        EXPECT_EQ(design->GetAbnormalMaskPrefix(), c.prefix);
        EXPECT_EQ(design->GetAbnormalMaskSuffix(), c.suffix);
    }
}

TEST(StmtDesOptions, ZeroStringsThatNeedSymbols) {
    struct Case {
        const char* zero;
        bool needs;
    };
    // Only a lone "0", or a point or comma followed by exactly two zeros with an optional zero in
    // front, counts. One decimal, three decimals or a leading space make the string plain text
    // that needs no symbol.
    const Case cases[] = {{"0", true},  {"0.00", true}, {".00", true},  {"0,00", true}, {",00", true},
                          {"-", false}, {"", false},    {"0.0", false}, {" 0", false},  {"0.000", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zero);
        auto design = design_of({}, [&](IOStmtDes& d) { d.SetZeroPrintString(c.zero); });
        EXPECT_EQ(design->ZeroOptionNeedsSymbol(), c.needs);
    }
    // A design that was given no record must still answer these queries, with false or empty text.
    StmtDes empty;
    EXPECT_FALSE(empty.ZeroOptionNeedsSymbol());
    EXPECT_EQ(empty.GetZeroPrintString(), "");
    EXPECT_FALSE(empty.IsEntityComparisonStmt());
}

TEST(StmtDesWalks, HeadingsRepeatOnlyForAmountsBeforeTheNextColumn) {
    constexpr unsigned short A = AmountInstrType, B = BlankInstrType, C = ColumnInstrType, T = TotalInstrType;
    struct Case {
        const char* name;
        std::vector<unsigned short> body;
        // Zero-based position where the walk begins; this instruction is itself examined.
        int current;
        bool repeat;
    };
    // Going forward from the current position, the first Amount or Total gives true, while a
    // Column or the end of the body gives false. For {C, B, A, B} from 1, the blank is passed over
    // and the Amount at 2 decides. For {C, A, B, B} from 2, the Amount at 1 is already behind, so
    // the answer is false.
    const Case cases[] = {
        {"amount under the column", {C, B, A, B}, 1, true},
        {"current instruction counts", {C, A}, 1, true},
        {"total under the column", {C, B, T}, 1, true},
        {"the column itself prints its headings", {C, B, T}, 0, false},
        {"next column first", {C, B, C, A}, 1, false},
        {"only blanks to the end", {C, A, B, B}, 2, false},
        {"current is a column", {A, C, A}, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto design = design_of(c.body);
        design->SetCurrentInstruction(c.current);
        EXPECT_EQ(design->NeedRepeatColHdgs(), c.repeat);
    }
}

TEST(StmtDesWalks, ReversedSymbolsOfTotalsUnderTheCurrentInstruction) {
    constexpr unsigned short A = AmountInstrType, C = ColumnInstrType, T = TotalInstrType;
    struct Case {
        const char* name;
        std::vector<unsigned short> body;
        int reversedAt; // position of the Total whose reverse-symbol flag is set
        bool reversed;
    };
    // This walk starts after the current instruction, unlike the one for repeated headings. In {C,
    // A, T} from 0 the Amount is passed and the flagged Total at 2 gives true; in {C, A, C, T} the
    // Column at 2 ends the walk before the Total at 3.
    const Case cases[] = {
        {"total below, before the next column", {C, A, T}, 2, true},
        {"total after the next column", {C, A, C, T}, 3, false},
        {"the current instruction itself is not looked at", {T, A}, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto design = design_of(c.body, [&](IOStmtDes& d) {
            // Casting to a reference throws if the position does not hold a Total, so a wrong
            // table row fails instead of quietly leaving the flag unset.
            dynamic_cast<IOTotalInstrClass&>(*d.m_body[static_cast<std::size_t>(c.reversedAt)])
                .SetReverseSymbolFlag(1);
        });
        design->SetCurrentInstruction(0);
        EXPECT_EQ(design->ReverseSymbolsUnderCurrent(), c.reversed);
    }
}

TEST(StmtDesWalks, PrintObjectsFromRecordsKeepTheRecordsPositions) {
    // A body built from its records' own print objects, one of which has none: the kinds the walks
    // read stay those of the records at the same positions.
    auto record = std::make_unique<IOStmtDes>();
    record->m_body.push_back(std::make_unique<IOColumnInstrClass>());
    record->m_body.push_back(std::make_unique<IOBlankInstrClass>());
    record->m_body.push_back(std::make_unique<IOAmountInstrClass>());
    StmtDes design;
    // The print objects are taken from the record's body before the record is moved into the
    // design, since the local pointer is null after that.
    design.AppendInstruction(record->m_body[0]->CreateProcessObject());
    // The empty pointer keeps its place at position 1. If it were dropped, the Amount's object
    // would slide to 1 and no longer line up with its record at 2.
    design.AppendInstruction(ProcessObjectPtr());
    design.AppendInstruction(record->m_body[2]->CreateProcessObject());
    design.SetDesign(std::move(record));
    ASSERT_EQ(design.GetInstructions().size(), 3u);
    // Starts on the position without a print object: its record is a blank, so the walk goes on to
    // the Amount at 2 and answers true.
    design.SetCurrentInstruction(1);
    EXPECT_TRUE(design.NeedRepeatColHdgs());
}

TEST(StmtDesWalks, TotalReferencesNameATotalAndOneOfItsCells) {
    constexpr unsigned short A = AmountInstrType, T = TotalInstrType, B = BlankInstrType;
    // Positions 1 and 3 are Totals, of three cells and of none.
    auto design = design_of({A, T, B, T}, [](IOStmtDes& d) {
        auto& total = dynamic_cast<IOTotalInstrClass&>(*d.m_body[1]);
        // Three cells make 0 to 2 the valid cell numbers for the Total at position 1.
        for (int i = 0; i < 3; ++i) {
            total.m_totalCells.push_back(std::make_unique<IOTotalCellClass>());
        }
    });
    struct Case {
        unsigned short instruction;
        unsigned short cell;
        bool named;
    };
    // Both numbers count from zero and both must be in range: 1/2 names the third cell, while 1/3
    // is one past it. 65535 is the largest value the type holds and must be rejected like 4, the
    // first position past the body.
    const Case cases[] = {
        {1, 0, true},  {1, 2, true},      // first and last cell of the Total
        {1, 3, false}, {1, 999, false},   // beyond its cells
        {3, 0, false},                    // a Total without cells
        {0, 0, false}, {2, 0, false},     // not Totals
        {4, 0, false}, {65535, 0, false}, // beyond the body
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.instruction) + "/" + std::to_string(c.cell));
        EXPECT_EQ(design->ReferencesTotalCell(IOTotalIDClass(c.instruction, c.cell, 0, 0.0)), c.named);
    }
    // With no body at all, even the lowest reference, 0/0, names nothing.
    EXPECT_FALSE(StmtDes().ReferencesTotalCell(IOTotalIDClass(0, 0, 0, 0.0)));
}

} // namespace
