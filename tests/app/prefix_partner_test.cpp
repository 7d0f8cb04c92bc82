#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/prefixes_dlg.h"
#include "gl/account_keys.h"
#include "tests/app/prefix_fixture.h"
#include "tests/support/qt_application.h"
#include "tests/support/scripted_message_box.h"

namespace {

using prefixdlgtest::gl_watch;
using prefixdlgtest::LedgerSpec;
using prefixdlgtest::PrefixDlgLedger;
using Keys = std::vector<std::string>;

const char* const kNotInEntity = "Partner 7 not found for fiscal entity.";

struct PartnerCase {
    const char* what;
    const char* partner;
    const char* a;
    const char* b;
    const char* c;
    const char* message;      // "" when accepted
    std::vector<Keys> opened; // the entities opened after the company, as A, B, C of each
};

// Checks the partner of each case in Separate mode: the box shown and the entities opened in turn
// (the company's empty key first).
void run_cases(const PrefixDlgLedger& ledger, const std::vector<PartnerCase>& cases) {
    PrefixesDlg dialog(nullptr, 1290, nullptr, ledger.Glm());
    dialog.SetStatementMode(PrefixesDlg::kSeparate);
    dialog.SetPartnerStatement(true);
    for (const PartnerCase& pc : cases) {
        testsupport::ScriptedMessageBox boxes;
        boxes.allowUnscripted();
        gl_watch().Clear();
        const bool refused = dialog.ValidatePartner(pc.partner, pc.a, pc.b, pc.c);
        EXPECT_EQ(refused, *pc.message != '\0') << pc.what;
        EXPECT_EQ(boxes.lastText(), pc.message) << pc.what;
        Keys expected{""};
        for (const Keys& parts : pc.opened) {
            expected.push_back(build_acct_key(parts[0], parts[1], parts.size() > 2 ? parts[2] : "", "", ""));
        }
        EXPECT_EQ(gl_watch().entityOpens, expected) << pc.what;
    }
}

class PartnerEntity : public ::testing::Test {
protected:
    void SetUp() override { testsupport::ensureApplication(); }
};

// The company is its one fiscal entity: its partners decide, whatever the row holds, and no other
// entity is opened.
TEST_F(PartnerEntity, CompanyAsTheOneEntity) {
    LedgerSpec spec;
    spec.levels = 2;
    spec.prefixes = {"0110", "0120", "0210"};
    spec.more = [](testsupport::LedgerBuilder& b) {
        b.Partner(5, "Five").Partner(7, "Seven").Share("", 1, 5, 100000000);
    };
    PrefixDlgLedger ledger(spec);
    run_cases(ledger, {
                          {"values", "5", "01", "10", "", "", {}},
                          {"keywords", "5", "consol", "consol", "", "", {}},
                          {"empty A", "5", "", "", "", "", {}},
                          {"not the company's", "7", "01", "10", "", kNotInEntity, {}},
                          {"not the company's, keywords", "7", "one each", "consol", "", kNotInEntity, {}},
                      });
}

// Entities per prefix A on two levels: a row of values opens its own entity; a keyword walks the
// level-B prefixes (all of them for A, those under A for B) and stops at the first entity that has
// the partner. Entity 01 has partner 5, entity 02 partner 7.
TEST_F(PartnerEntity, WalksOverTheFinestLevel) {
    LedgerSpec spec;
    spec.levels = 2;
    spec.fiscalLevel = 2;
    spec.prefixes = {"0110", "0120", "0210"};
    spec.more = [](testsupport::LedgerBuilder& b) {
        b.Entity("01", 2025, 1).Entity("02", 2025, 1);
        b.Partner(5, "Five").Partner(7, "Seven").Partner(9, "Nine");
        b.Share("01", 1, 5, 100000000).Share("02", 1, 7, 100000000);
    };
    PrefixDlgLedger ledger(spec);
    run_cases(ledger,
              {
                  {"own entity has it", "5", "01", "20", "", "", {{"01", "20"}}},
                  {"own entity lacks it", "7", "01", "10", "", kNotInEntity, {{"01", "10"}}},
                  {"A keyword, first entity", "5", "consol", "consol", "", "", {{"01", "10"}}},
                  {"A keyword, last entity",
                   "7",
                   "one each",
                   "consol",
                   "",
                   "",
                   {{"01", "10"}, {"01", "20"}, {"02", "10"}}},
                  {"A keyword, nowhere",
                   "9",
                   "consol",
                   "consol",
                   "",
                   "Partner 9 not found for fiscal entity.",
                   {{"01", "10"}, {"01", "20"}, {"02", "10"}}},
                  {"B keyword under 01", "7", "01", "consol", "", kNotInEntity, {{"01", "10"}, {"01", "20"}}},
                  {"B keyword under 02", "7", "02", "one each", "", "", {{"02", "10"}}},
                  {"B empty", "7", "01", "", "", "", {}},
                  {"A empty", "7", "", "10", "", "", {}},
              });
}

// Entities per A and B on three levels: a C keyword walks the level-C prefixes under A and B; a
// row whose own entity does not exist is refused.
TEST_F(PartnerEntity, CKeywordAndAnEntityThatCannotBeOpened) {
    LedgerSpec spec;
    spec.levels = 3;
    spec.fiscalLevel = 3;
    spec.prefixes = {"011020", "011021", "012030", "021040"};
    spec.more = [](testsupport::LedgerBuilder& b) {
        b.Entity("0110", 2025, 1).Entity("0210", 2025, 1);
        b.Partner(7, "Seven").Share("0210", 1, 7, 100000000);
    };
    PrefixDlgLedger ledger(spec);
    run_cases(ledger, {
                          {"C keyword under 02/10", "7", "02", "10", "consol", "", {{"02", "10", "40"}}},
                          {"C keyword under 01/10",
                           "7",
                           "01",
                           "10",
                           "one each",
                           kNotInEntity,
                           {{"01", "10", "20"}, {"01", "10", "21"}}},
                          {"B keyword under 02", "7", "02", "consol", "consol", "", {{"02", "10", "40"}}},
                          {"values", "7", "02", "10", "40", "", {{"02", "10", "40"}}},
                          {"no entity 01/20", "7", "01", "20", "30", kNotInEntity, {{"01", "20", "30"}}},
                          {"C empty", "7", "01", "20", "", "", {}},
                      });
}

// Without the module's fiscal-entity objects the partner is accepted once the GL has it.
TEST_F(PartnerEntity, NoEntityObjectAccepts) {
    LedgerSpec spec;
    spec.levels = 2;
    spec.fiscalLevel = 2;
    spec.prefixes = {"0110"};
    spec.entities = false;
    spec.more = [](testsupport::LedgerBuilder& b) {
        b.Entity("01", 2025, 1);
        b.Partner(7, "Seven");
    };
    PrefixDlgLedger ledger(spec);
    PrefixesDlg dialog(nullptr, 1290, nullptr, ledger.Glm());
    dialog.SetPartnerStatement(true);
    testsupport::ScriptedMessageBox boxes;
    EXPECT_FALSE(dialog.ValidatePartner("7", "01", "10", ""));
    EXPECT_TRUE(boxes.asked().empty());
}

} // namespace
