/*
 * Checks the sentence that DescribeRow makes of a row, word for word, for one, two and three
 * prefix levels. Each table case becomes a PrefixIOItem and is described by a dialog on a ledger
 * with the case's number of levels, after the mode and the Partner statement box are set, since
 * the wording depends on the row and on both settings. A last test makes sure that a value is not
 * taken for a format.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/prefixes_dlg.h"
#include "tests/app/prefix_fixture.h"
#include "tests/support/qt_application.h"

namespace {

using P = PrefixIOItem;
using prefixdlgtest::LedgerSpec;
using prefixdlgtest::PrefixDlgLedger;

// One row with its settings and its sentence. Every level is an option with a value; the value is
// "" unless the option is V, and levels the ledger lacks are X.
struct SentenceCase {
    int levels;
    bool single;
    bool box;
    short partnerOpt;
    // Shows up in the sentence only with option V; the other partner options leave it 0.
    std::int32_t partner;
    short aOpt;
    const char* a;
    short bOpt;
    const char* b;
    short cOpt;
    const char* c;
    // Compared exactly, including a trailing blank. Where a row has no sentence, Separate gives ""
    // and Single gives its opening "Consolidate " alone, as for A 01 with "one each" in B.
    const char* sentence;
};

// Short forms that keep a case on one or two lines; the options themselves belong to PrefixIOItem.
constexpr short V = P::OneValue;
constexpr short K = P::ConsolidateAll;
constexpr short E = P::OneStatementEach;
constexpr short NA = P::NotApplicable;
constexpr short X = P::NothingEntered;

const std::vector<SentenceCase>& sentence_cases() {
    // Values are joined by "-", as in 01-10-20, and the names of "one each" levels by "/". A
    // consolidated level drops out of that list: with three levels, "one each" in A and C and
    // "consol" in B read "each Division/Location". The level names come from the ledger, and only
    // the words around them are fixed.
    static const std::vector<SentenceCase> cases = {
        // One level.
        {1, false, false, X, 0, V, "01", X, "", X, "", "Print one statement for prefix 01"},
        {1, true, false, X, 0, V, "01", X, "", X, "", "Consolidate prefix 01"},
        {1, false, true, V, 5, K, "", X, "", X, "",
         "Print one statement consolidating all prefixes for Partner 5"},
        {1, false, true, V, 5, E, "", X, "", X, "", "Print one statement for each Division for Partner 5"},
        {1, false, true, V, 5, V, "01", X, "", X, "", "Print one statement for Partner 5, prefix 01"},
        // Two levels.
        {2, false, true, NA, 0, V, "01", V, "10", X, "", "Print one statement for 100% of prefix 01-10"},
        {2, false, true, E, 0, V, "01", V, "10", X, "",
         "Print one statement for each Partner for prefix 01-10"},
        {2, false, true, K, 0, V, "01", V, "10", X, "",
         "Print one statement consolidating Partners for prefix 01-10"},
        {2, true, true, K, 0, V, "01", K, "", X, "",
         "Consolidate all Partners for all Department in Division 01"},
        {2, false, true, X, 0, V, "01", X, "", X, "", ""},
        {2, true, true, X, 0, V, "01", X, "", X, "", "Consolidate "},
        {2, false, true, V, 5, E, "", E, "", X, "",
         "Print one statement for each Division/Department for Partner 5"},
        {2, false, true, V, 5, E, "", K, "", X, "", "Print one statement for each Division for Partner 5"},
        {2, false, false, X, 0, V, "01", E, "", X, "",
         "Print one statement for each Department in Division 01"},
        {2, false, true, V, 5, V, "01", K, "", X, "",
         "Print one statement consolidating Partner 5, all Department in Division 01"},
        {2, false, true, V, 5, V, "01", E, "", X, "",
         "Print one statement for each Department in Division 01, Partner 5"},
        {2, false, true, E, 0, V, "01", E, "", X, "",
         "Print one statement for each Partner for each Department in Division 01"},
        {2, true, false, X, 0, V, "01", E, "", X, "", "Consolidate "},
        {2, true, true, V, 5, V, "01", V, "10", X, "", "Consolidate Partner 5, prefix 01-10"},
        {2, true, true, V, 5, K, "", K, "", X, "", "Consolidate all prefixes for Partner 5"},
        {2, true, true, NA, 0, V, "01", K, "", X, "", "Consolidate 100% of all Department in Division 01"},
        // Three levels.
        {3, false, true, E, 0, V, "01", V, "10", E, "",
         "Print one statement for each Partner for each Location in Division 01 Department 10"},
        {3, false, true, K, 0, V, "01", V, "10", K, "",
         "Print one statement consolidating Partners for all Location in Division 01 Department 10"},
        {3, false, false, X, 0, V, "01", V, "10", K, "",
         "Print one statement consolidating all Location in Division 01 Department 10"},
        {3, false, false, X, 0, V, "01", V, "10", E, "",
         "Print one statement for each Location in Division 01 Department 10"},
        {3, false, true, NA, 0, V, "01", V, "10", E, "",
         "Print one statement for 100% of each Location in Division 01 Department 10"},
        {3, false, true, V, 5, V, "01", V, "10", E, "",
         "Print one statement for each Location in Division 01 Department 10, Partner 5"},
        {3, false, false, X, 0, V, "01", K, "", K, "",
         "Print one statement consolidating all Department/Location in Division 01"},
        {3, false, false, X, 0, V, "01", E, "", E, "",
         "Print one statement for each Department/Location in Division 01"},
        {3, false, false, X, 0, V, "01", E, "", K, "",
         "Print one statement for each Department in Division 01"},
        {3, false, true, E, 0, V, "01", E, "", K, "",
         "Print one statement for each Partner for each Department in Division 01"},
        {3, false, true, V, 5, E, "", E, "", E, "",
         "Print one statement for each Division/Department/Location for Partner 5"},
        {3, false, true, V, 5, E, "", K, "", E, "",
         "Print one statement for each Division/Location for Partner 5"},
        {3, true, true, K, 0, V, "01", V, "10", K, "",
         "Consolidate all Partners for all Location in Division 01 Department 10"},
        {3, true, false, X, 0, V, "01", V, "10", V, "20", "Consolidate prefix 01-10-20"},
        {3, true, true, NA, 0, V, "01", V, "10", V, "20", "Consolidate 100% of prefix 01-10-20"},
        {3, true, false, X, 0, V, "01", V, "10", K, "",
         "Consolidate all Location in Division 01 Department 10"},
        {3, true, false, X, 0, V, "01", V, "10", E, "", "Consolidate "},
    };
    return cases;
}

TEST(PrefixSentences, SentenceTable) {
    testsupport::ensureApplication();
    for (int levels : {1, 2, 3}) {
        LedgerSpec spec;
        spec.levels = levels;
        // Takes two characters per level from the longest key: "01", "0110" or "011020". A fresh
        // ledger is needed for each count, because the levels belong to the ledger and not to the
        // row.
        spec.prefixes = {std::string("011020").substr(0, 2 * static_cast<std::size_t>(levels))};
        PrefixDlgLedger ledger(spec);
        PrefixesDlg dialog(nullptr, 1290, nullptr, ledger.Glm());
        for (const SentenceCase& sc : sentence_cases()) {
            if (sc.levels != levels) {
                continue;
            }
            // Set before each description, as the dialog is shared. The same row, A 01, B 10 and
            // "consol" in C, reads "Print one statement consolidating all Location in ..." in
            // Separate and "Consolidate all Location in ..." in Single.
            dialog.SetStatementMode(sc.single ? PrefixesDlg::kSingle : PrefixesDlg::kSeparate);
            dialog.SetPartnerStatement(sc.box);
            // The record takes the partner last, while the table lists it first, in the order of
            // the grid's columns.
            const PrefixIOItem item(sc.aOpt, sc.a, sc.bOpt, sc.b, sc.cOpt, sc.c, sc.partnerOpt, sc.partner);
            EXPECT_EQ(dialog.DescribeRow(item), sc.sentence)
                << "levels " << levels << (sc.single ? " Single" : " Separate") << (sc.box ? " box" : "")
                << " partner " << sc.partnerOpt << "/" << sc.partner << " A " << sc.aOpt << sc.a << " B "
                << sc.bOpt << sc.b << " C " << sc.cOpt << sc.c;
        }
    }
}

// A value inside a sentence is text: a '%' in it is shown as it is.
TEST(PrefixSentences, PercentInAValueIsText) {
    testsupport::ensureApplication();
    LedgerSpec spec;
    spec.levels = 2;
    spec.prefixes = {"0110"};
    PrefixDlgLedger ledger(spec);
    PrefixesDlg dialog(nullptr, 1290, nullptr, ledger.Glm());
    dialog.SetStatementMode(PrefixesDlg::kSeparate);
    // "%s" need not be a prefix of the ledger, for DescribeRow puts the record's value in as it
    // stands. Were the finished text used as a format again, the "%s" would be replaced or would
    // read an argument that was not passed.
    EXPECT_EQ(dialog.DescribeRow(P(V, "%s", E, "", X, "", X, 0)),
              "Print one statement for each Department in Division %s");
}

} // namespace
