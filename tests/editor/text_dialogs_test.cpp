// The Text Field and Text Options dialogs, on their own and from the text line that opens them.

#include <gtest/gtest.h>

#include <array>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidgetItem>

#include "editor/best_fit_list_box.h"
#include "editor/design_font_dlg.h"
#include "editor/design_view.h"
#include "editor/design_window.h"
#include "editor/header_footer_window.h"
#include "editor/text_field_dlg.h"
#include "editor/text_instr.h"
#include "editor/text_options_dlg.h"
#include "model/accumulator.h"
#include "model/accumulator_collection.h"
#include "model/io_blank_instr_class.h"
#include "model/io_font_class.h"
#include "model/io_stmt_des.h"
#include "model/io_text_chunk_class.h"
#include "model/io_text_instr_class.h"
#include "model/prefix_grp_collection.h"
#include "platform/core/message_box.h"
#include "platform/core/plugin_registry.h"
#include "platform/core/terminology.h"
#include "platform/ui/font_choice_dlg.h"
#include "platform/ui/kv_combo_box.h"
#include "tests/editor/editor_fixture.h"
#include "tests/support/modal_run.h"

namespace {

using testsupport::ChunkSpec;
using testsupport::DesignBuilder;
using testsupport::ModalRun;
using FieldIds = TextFieldDlg::ControlId;
using OptionIds = TextOptionsDlg::ControlId;

// The tests compare the whole text of the box with this, so both spaces between the two sentences
// belong to it.
constexpr const char* kNoGroup =
    "An accumulator text field on an Entity Comparison statement must have a prefix "
    "group.  Select a prefix group.";

// Both ends are included: 200 and 205 give six ids. `last` must stay below 65535, because `id` is
// an unsigned short that would wrap to 0 and never pass it.
std::vector<unsigned short> ids_from(unsigned short first, unsigned short last) {
    std::vector<unsigned short> ids;
    for (unsigned short id = first; id <= last; ++id) {
        ids.push_back(id);
    }
    return ids;
}

// Keeps the order of both lists, which counts because the test compares the ids as a sequence.
// `more` must not be `to` itself, since a vector cannot insert a range of its own elements.
void append(std::vector<unsigned short>& to, const std::vector<unsigned short>& more) {
    to.insert(to.end(), more.begin(), more.end());
}

// The GL module is loaded, so that the partners of the ledger can be asked for.
class TextDialogsTest : public editortest::EditorTest {
protected:
    // A fatal ASSERT cannot be used in a constructor, so a failed load is recorded here and the
    // test still runs. The destructor unregisters the module again.
    TextDialogsTest() { EXPECT_NE(platform::xdll_load_module("LEDGCORE"), 0); }
    // Tests may return with windows still open, also after a failed ASSERT. They are closed here,
    // before the module is unregistered and before the base fixture is torn down.
    ~TextDialogsTest() override {
        for (DesignWindow* window : m_app.OpenDesignWindows()) {
            Close(window);
        }
        platform::xdll_unregister_module("LEDGCORE");
    }

    // The company's ledger again: `prefixes` levels of two characters, and a partner when
    // `partners` (which stays in the ledger once added).
    void Ledger(int prefixes, bool partners = false) {
        testsupport::LedgerBuilder builder(m_company.folder());
        // Levels beyond `prefixes` get length 0, so Ledger(2) asks for the key {2, 2, 0} and
        // Ledger(0) for one without any prefix.
        builder.Key({prefixes >= 1 ? 2 : 0, prefixes >= 2 ? 2 : 0, prefixes >= 3 ? 2 : 0}, 4).Company(1);
        if (partners) {
            builder.Partner(7, "Ann Partner");
        }
        builder.Build();
    }
    // The ASSERT leaves only this helper, not the calling test: after a failed write the failure
    // is recorded and the test goes on. The same holds for WriteGroups.
    static void WriteAccums(const std::vector<std::string>& names) {
        AccumulatorCollection collection;
        for (const std::string& name : names) {
            collection.m_accumulators.push_back(std::make_unique<Accumulator>(name, "about " + name));
        }
        ASSERT_EQ(collection.WriteOutAccums(), AccumulatorCollection::kAccumOk);
    }
    // The place of a name counts for the tests that pick groups by row: with {"EAST", "WEST"}, row
    // 0 is EAST and row 1 is WEST.
    static void WriteGroups(const std::vector<std::string>& names) {
        PrefixGrpCollection collection;
        for (const std::string& name : names) {
            collection.m_prefixGrps.emplace_back(name, "group " + name);
        }
        ASSERT_EQ(collection.WritePrefixGrpCollection("PREFIXES"), PrefixGrpCollection::kPrefixOk);
    }
    // A design of one text line of `chunks` and the closing blank line, shown.
    DesignWindow* OpenText(const std::vector<ChunkSpec>& chunks, bool entityComparison = false,
                           const std::string& name = "TEXT") {
        DesignBuilder design;
        design.Text(chunks).Blank();
        // The flag has to be set before WriteAndShow writes the design. Tests that build a
        // TextFieldDlg themselves pass the entity-comparison setting to its constructor as well,
        // and the two should agree.
        design.Design().SetEntityCompStmtFlag(entityComparison ? 1 : 0);
        return WriteAndShow(design, name, 1000, 600);
    }
    // Gives null when the line is not a text line, so a test that is not sure of the kind must
    // check before using it. Lines count from 0.
    static TextInstr* TextLine(DesignWindow* window, int index = 0) {
        return dynamic_cast<TextInstr*>(LineAt(window, index));
    }
    // The chunk of run `run` of element `element`.
    static IOTextChunkClass* Run(DesignWindow* window, int element = 0, int run = 1) {
        // Run 0 is the head chunk, which carries the alignment, position and font of the element;
        // the text and fields start at run 1. The pointer is borrowed from the line, which still
        // owns the chunk, and the indexes are not checked.
        return TextLine(window)
            ->Elements()[static_cast<std::size_t>(element)][static_cast<std::size_t>(run)]
            .get();
    }
    // QAbstractButton::click() emits the signals of a real press, so the dialog's own handlers
    // run. On a disabled button it does nothing.
    static void Click(kvDialog& dialog, int id) {
        auto* button = dialog.GetDlgItemAs<QAbstractButton>(id);
        ASSERT_NE(button, nullptr) << id;
        button->click();
    }
    // The cast to a reference throws std::bad_cast when the dialog is not a TextFieldDlg. The
    // tests call this from inside a running script, where the list has been set up.
    static BestFitListBox& List(kvDialog& dialog) { return *dynamic_cast<TextFieldDlg&>(dialog).List(); }
    static kvComboBox& Groups(kvDialog& dialog) {
        return *dialog.GetDlgItemAs<kvComboBox>(FieldIds::kIdPrefixGroup);
    }
    // Selects the list entry of text-field id `id`.
    static void SelectId(kvDialog& dialog, unsigned short id) {
        // The position of an id in OfferedIds() is used as the list row, which relies on both
        // having the same order; OfferedFieldsOverEverySetting checks that. Without prefixes, id
        // 104 follows six ids from 1 to 6 and four from 100 to 103, so it is row 10. Going by id
        // also tells apart entries that read alike.
        const std::vector<unsigned short> ids = dynamic_cast<TextFieldDlg&>(dialog).OfferedIds();
        for (std::size_t i = 0; i < ids.size(); ++i) {
            if (ids[i] == id) {
                List(dialog).SetCurSel(static_cast<int>(i));
                return;
            }
        }
        ADD_FAILURE() << "id " << id << " not offered";
    }
    // For accumulators, which are listed by name and all share one field id. The first entry with
    // exactly this text is taken.
    static void SelectText(kvDialog& dialog, const std::string& text) {
        BestFitListBox& list = List(dialog);
        for (int i = 0; i < list.GetCount(); ++i) {
            if (list.GetText(i) == text) {
                list.SetCurSel(i);
                return;
            }
        }
        ADD_FAILURE() << text << " not listed";
    }
    // Types into an edit as the user does (the edit's textEdited signal).
    static void Type(kvDialog& dialog, int id, const std::string& text) {
        auto* edit = dialog.GetDlgItemAs<QLineEdit>(id);
        ASSERT_NE(edit, nullptr) << id;
        // Selecting everything first makes the insert replace the old text: typing "3" over "2.50"
        // gives "3" and not "2.503". setText() would not do here, since Qt does not emit
        // textEdited for it, and the radios that follow typing would stay as they were.
        edit->setFocus();
        edit->selectAll();
        edit->insert(QString::fromStdString(text));
    }
    // A result of -1 means that no entry is selected, so check it before using it as an index.
    static int Selected(kvDialog& dialog) { return List(dialog).GetCurSel(); }
};

// The offered fields over every setting: header or footer, entity comparison, 0 to 3 prefix levels,
// partners (which need a prefix level).
TEST_F(TextDialogsTest, OfferedFieldsOverEverySetting) {
    struct Ledgers {
        int prefixes;
        bool partners;
    };
    // The ledgers without a partner must come first: once added, a partner stays in the ledger,
    // and a later case without partners would still be offered the partner fields.
    const Ledgers ledgers[] = {{0, false}, {1, false}, {2, false}, {3, false},
                               {1, true},  {2, true},  {3, true}};
    bool partnerAdded = false;
    for (const Ledgers& l : ledgers) {
        // The partner is asked for only once. {1, true} calls Ledger(1, true), while {2, true}
        // calls Ledger(2, false) and finds the partner of the earlier pass still there.
        Ledger(l.prefixes, l.partners && !partnerAdded);
        partnerAdded = partnerAdded || l.partners;
        // Each ledger gets a design name of its own, such as "L1" and "L1P". The design itself is
        // the same in every pass; the header/footer and entity-comparison settings go straight to
        // the dialog, so one window serves all four combinations.
        DesignWindow* window = OpenText({ChunkSpec::Head(), ChunkSpec::Literal("x")}, false,
                                        "L" + std::to_string(l.prefixes) + (l.partners ? "P" : ""));
        ASSERT_NE(window, nullptr);
        for (const bool headerFooter : {false, true}) {
            for (const bool ec : {false, true}) {
                SCOPED_TRACE(testing::Message() << "prefixes " << l.prefixes << " partners " << l.partners
                                                << " header/footer " << headerFooter << " ec " << ec);
                // The expected ids are built in the order the dialog offers them, as vectors
                // compare element by element. Two prefix levels in the body of a plain design,
                // without partners, give 6 + 13 + 2 + 2 + 6 + 6 = 35 ids.
                std::vector<unsigned short> expected = ids_from(1, 6);
                append(expected, ids_from(100, 112));
                if (headerFooter) {
                    expected.push_back(113);
                }
                append(expected, {3002, 3003});
                // Entity comparison takes away all prefix fields, whatever the number of levels.
                // Each further level otherwise adds its own block of six, and 3000 and 3001 come
                // once, with the first level.
                if (!ec && l.prefixes >= 1) {
                    append(expected, {3000, 3001});
                    append(expected, ids_from(200, 205));
                }
                if (!ec && l.prefixes >= 2) {
                    append(expected, ids_from(300, 305));
                }
                if (!ec && l.prefixes >= 3) {
                    append(expected, ids_from(400, 405));
                }
                // Partner fields do not depend on entity comparison. With partners, a body dialog
                // of an entity-comparison design offers 6 + 13 + 2 + 8 = 29 ids.
                if (l.partners) {
                    append(expected, ids_from(499, 506));
                }
                TextFieldDlg dialog(nullptr, nullptr, headerFooter, ec, window->GetGlm());
                // The script runs inside DoModal(), once the dialog is up, so the run has to be
                // set up before that call. The script must also end the dialog, or DoModal() would
                // not return.
                ModalRun run([&](kvDialog& d) {
                    EXPECT_EQ(dialog.OfferedIds(), expected);
                    // Each entry reads as its field does on the line; the first is selected.
                    BestFitListBox& list = List(d);
                    for (int i = 0; i < list.GetCount(); ++i) {
                        EXPECT_EQ(list.GetText(i), translate_text_field(static_cast<short>(expected[i])));
                    }
                    EXPECT_EQ(list.GetCurSel(), 0);
                    // The prefix-group controls only with prefixes.
                    EXPECT_EQ(d.GetDlgItem(FieldIds::kIdPrefixGroup)->isHidden(), l.prefixes == 0);
                    d.OnCancel();
                });
                EXPECT_EQ(dialog.DoModal(), IDCANCEL);
                EXPECT_EQ(dialog.TakeNewChunk(), nullptr);
            }
        }
        // Closed here so that no window of this pass is open when the next one builds the ledger
        // anew.
        Close(window);
    }
}

// A new text field and a new accumulator field, and what the controls enable.
TEST_F(TextDialogsTest, NewFieldsAndTheEnabling) {
    Ledger(1);
    WriteAccums({"CASH", "SALES"});
    DesignWindow* window = OpenText({ChunkSpec::Head(), ChunkSpec::Literal("x")});
    ASSERT_NE(window, nullptr);
    {
        // A null chunk asks for a new field: the dialog makes the chunk itself and TakeNewChunk()
        // hands it over. Given an existing chunk, the dialog writes to that one and TakeNewChunk()
        // stays null.
        TextFieldDlg dialog(nullptr, nullptr, false, false, window->GetGlm());
        ModalRun run([&](kvDialog& d) {
            EXPECT_EQ(d.GetWindowText(), "Text Field");
            EXPECT_TRUE(d.IsDlgButtonChecked(FieldIds::kIdTextFields));
            EXPECT_TRUE(d.IsDlgButtonChecked(FieldIds::kIdCurrency));
            // Currency is already checked while text fields are listed, but like the other
            // accumulator settings it cannot be used until the accumulators are chosen.
            for (int id : {FieldIds::kIdDecimals, FieldIds::kIdCurrency, FieldIds::kIdUnits,
                           FieldIds::kIdPrefixGroup}) {
                EXPECT_FALSE(d.GetDlgItem(id)->isEnabled()) << id;
            }
            SelectId(d, 104);
            d.OnOK();
        });
        ASSERT_EQ(dialog.DoModal(), IDOK);
        EXPECT_TRUE(dialog.IsChanged());
        const std::unique_ptr<IOTextChunkClass> chunk = dialog.TakeNewChunk();
        ASSERT_NE(chunk, nullptr);
        EXPECT_EQ(chunk->GetTextChunkType(), IOTextChunkClass::TextField);
        EXPECT_EQ(chunk->GetAlignment(), IOTextChunkClass::LeftJustified);
        EXPECT_EQ(chunk->GetTextFieldID(), 104);
    }
    {
        // Accumulators: the list holds their names; typing decimals chooses units; the prefix group
        // is only for an entity-comparison design. A double click is OK.
        TextFieldDlg dialog(nullptr, nullptr, false, false, window->GetGlm());
        ModalRun run([&](kvDialog& d) {
            Click(d, FieldIds::kIdAccumulators);
            BestFitListBox& list = List(d);
            ASSERT_EQ(list.GetCount(), 2);
            EXPECT_EQ(list.GetText(1), "SALES");
            EXPECT_EQ(list.GetCurSel(), 0);
            for (int id : {FieldIds::kIdDecimals, FieldIds::kIdCurrency, FieldIds::kIdUnits}) {
                EXPECT_TRUE(d.GetDlgItem(id)->isEnabled()) << id;
            }
            EXPECT_FALSE(d.GetDlgItem(FieldIds::kIdPrefixGroup)->isEnabled());
            // No radio is clicked here: the typing alone moves the choice from currency to units,
            // since a number of decimals applies to units.
            Type(d, FieldIds::kIdDecimals, "3");
            EXPECT_TRUE(d.IsDlgButtonChecked(FieldIds::kIdUnits));
            EXPECT_FALSE(d.IsDlgButtonChecked(FieldIds::kIdCurrency));
            // Emitting the signal by hand runs the handlers but moves no selection, as a real
            // double click would, so the row has to be selected first. No OnOK() follows, because
            // the double click itself must end the dialog.
            list.SetCurSel(1);
            emit list.itemDoubleClicked(list.item(1));
        });
        ASSERT_EQ(dialog.DoModal(), IDOK);
        const std::unique_ptr<IOTextChunkClass> chunk = dialog.TakeNewChunk();
        ASSERT_NE(chunk, nullptr);
        EXPECT_EQ(chunk->GetTextFieldID(), kAccumulatorTextField);
        EXPECT_EQ(chunk->GetAccumName(), "SALES");
        // Column type 0 stands for units, which the typed decimals chose. A field left on currency
        // stores 1, as the entity-comparison test below shows.
        EXPECT_EQ(chunk->GetAccumColumnType(), 0);
        EXPECT_EQ(chunk->GetUnitsDecimalPlaces(), 3);
        EXPECT_EQ(chunk->GetECPrefixGrpName(), "");
    }
    {
        // Decimals outside 0 to 9 are refused and the dialog stays open.
        TextFieldDlg dialog(nullptr, nullptr, false, false, window->GetGlm());
        // The answer has to be waiting before the box comes up, because the box is shown from
        // within OnOK() while the script is running.
        m_boxes.answer(IDOK);
        ModalRun run([&](kvDialog& d) {
            Click(d, FieldIds::kIdAccumulators);
            Type(d, FieldIds::kIdDecimals, "x");
            d.OnOK();
            EXPECT_TRUE(d.IsRunning() && !d.IsEnding());
            EXPECT_EQ(m_boxes.lastText(), "Enter an integer.");
            d.OnCancel();
        });
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        EXPECT_EQ(dialog.TakeNewChunk(), nullptr);
    }
}

// An existing accumulator field: its settings shown, its prefix group looked up exactly; a group
// that is gone is named, and the first group is offered in its place.
TEST_F(TextDialogsTest, ExistingAccumulatorFieldAndItsPrefixGroup) {
    Ledger(2);
    WriteAccums({"CASH", "SALES"});
    WriteGroups({"EAST", "WEST"});
    DesignWindow* window = OpenText({ChunkSpec::Head(), ChunkSpec::Field(kAccumulatorTextField)}, true);
    ASSERT_NE(window, nullptr);
    IOTextChunkClass* chunk = Run(window);
    // The field comes from the builder with its id alone, so the accumulator settings are put on
    // the chunk of the open line. The dialogs below are given this same chunk and write to it.
    chunk->SetAccumName("SALES");
    chunk->SetAccumColumnType(0);
    chunk->SetUnitsDecimalPlaces(2);

    struct Case {
        const char* group;
        int selected;
        bool message;
    };
    // "west" differs from "WEST" only in case and still counts as not found, so row 0 is selected
    // and a message shown, just as for a name that no group has.
    const Case cases[] = {{"WEST", 1, false}, {"west", 0, true}, {"GONE", 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.group);
        // Set anew in every pass, because an OK after a message stores "EAST" in the chunk and the
        // next case would otherwise start from that.
        chunk->SetECPrefixGrpName(c.group);
        // The list of boxes grows over the whole test, so each case compares with the count before
        // it: the first adds none, the second and third one each.
        const std::size_t boxes = m_boxes.asked().size();
        if (c.message) {
            m_boxes.answer(IDOK);
        }
        TextFieldDlg dialog(nullptr, chunk, false, true, window->GetGlm());
        ModalRun run([&](kvDialog& d) {
            EXPECT_TRUE(d.IsDlgButtonChecked(FieldIds::kIdAccumulators));
            EXPECT_TRUE(d.IsDlgButtonChecked(FieldIds::kIdUnits));
            EXPECT_EQ(d.GetDlgItemText(FieldIds::kIdDecimals), "2");
            EXPECT_EQ(List(d).GetText(Selected(d)), "SALES");
            EXPECT_TRUE(d.GetDlgItem(FieldIds::kIdPrefixGroup)->isEnabled());
            EXPECT_EQ(Groups(d).GetCurSel(), c.selected);
            d.OnOK();
        });
        ASSERT_EQ(dialog.DoModal(), IDOK);
        ASSERT_EQ(m_boxes.asked().size(), boxes + (c.message ? 1 : 0));
        if (c.message) {
            EXPECT_EQ(m_boxes.lastText(), std::string("Prefix group ") + c.group +
                                              " was not found.  Please select a new prefix group.");
        }
        // OK stores the group shown; nothing else changed.
        EXPECT_EQ(dialog.IsChanged(), c.message);
        // Replacing the missing group counts as a change although the script only pressed OK: the
        // group selected on opening differs from the stored one. With "WEST" the same OK writes
        // back what was there.
        EXPECT_EQ(chunk->GetECPrefixGrpName(), c.message ? "EAST" : c.group);
        EXPECT_EQ(chunk->GetAccumName(), "SALES");
        EXPECT_EQ(chunk->GetUnitsDecimalPlaces(), 2);
    }
}

// Back from an accumulator to a text field; the same field again is no change.
TEST_F(TextDialogsTest, SwitchingBackToATextFieldIsAChange) {
    Ledger(0);
    WriteAccums({"CASH"});
    DesignWindow* window = OpenText({ChunkSpec::Head(), ChunkSpec::Field(kAccumulatorTextField)});
    ASSERT_NE(window, nullptr);
    IOTextChunkClass* chunk = Run(window);
    chunk->SetAccumName("CASH");
    {
        // The dialog works on the chunk in the open line, so the new id can be read from `chunk`
        // afterwards and there is no new chunk to take.
        TextFieldDlg dialog(nullptr, chunk, false, false, window->GetGlm());
        ModalRun run([&](kvDialog& d) {
            Click(d, FieldIds::kIdTextFields);
            SelectId(d, 100);
            d.OnOK();
        });
        ASSERT_EQ(dialog.DoModal(), IDOK);
        EXPECT_TRUE(dialog.IsChanged());
        EXPECT_EQ(chunk->GetTextFieldID(), 100);
        EXPECT_EQ(dialog.TakeNewChunk(), nullptr);
    }
    {
        // The same chunk again, now a plain text field. The dialog must open on the text fields
        // rather than the accumulators, and storing 100 over 100 is not a change.
        TextFieldDlg dialog(nullptr, chunk, false, false, window->GetGlm());
        ModalRun run([&](kvDialog& d) {
            EXPECT_TRUE(d.IsDlgButtonChecked(FieldIds::kIdTextFields));
            EXPECT_EQ(List(d).GetText(Selected(d)), "<Company name>");
            d.OnOK();
        });
        ASSERT_EQ(dialog.DoModal(), IDOK);
        EXPECT_FALSE(dialog.IsChanged());
        EXPECT_EQ(chunk->GetTextFieldID(), 100);
    }
}

// An accumulator field of an entity-comparison design needs a prefix group: OK without one is
// refused and the dialog stays open; a Cancel then leaves no new chunk, and an existing one as it was.
TEST_F(TextDialogsTest, EntityComparisonAccumulatorWithoutAGroupIsRefused) {
    Ledger(1);
    WriteAccums({"CASH"});
    WriteGroups({"EAST"});
    DesignWindow* window = OpenText({ChunkSpec::Head(), ChunkSpec::Field(101)}, true);
    ASSERT_NE(window, nullptr);
    // Shared by the new and the existing field. A field that never had a group opens with none
    // selected, even though EAST exists; only a named group that is gone is replaced by the first
    // one. The caller must queue the answer to the box, and the Cancel is needed because the
    // refused OK leaves the dialog open.
    auto refuseThenCancel = [&](kvDialog& d) {
        Click(d, FieldIds::kIdAccumulators);
        EXPECT_EQ(Groups(d).GetCurSel(), -1);
        d.OnOK();
        EXPECT_EQ(m_boxes.lastText(), kNoGroup);
        EXPECT_FALSE(d.IsEnding());
        d.OnCancel();
    };
    {
        m_boxes.answer(IDOK);
        TextFieldDlg dialog(nullptr, nullptr, false, true, window->GetGlm());
        ModalRun run(refuseThenCancel);
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        EXPECT_EQ(dialog.TakeNewChunk(), nullptr);
    }
    {
        m_boxes.answer(IDOK);
        IOTextChunkClass* chunk = Run(window);
        TextFieldDlg dialog(nullptr, chunk, false, true, window->GetGlm());
        ModalRun run(refuseThenCancel);
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        // The refused OK must not have written part of the settings: the accumulators were already
        // chosen when it was pressed, yet the chunk is still field 101 without an accumulator
        // name.
        EXPECT_EQ(chunk->GetTextFieldID(), 101);
        EXPECT_EQ(chunk->GetAccumName(), "");
        EXPECT_FALSE(dialog.IsChanged());
    }
    {
        // With the group chosen the accumulator field is made.
        TextFieldDlg dialog(nullptr, nullptr, false, true, window->GetGlm());
        ModalRun run([&](kvDialog& d) {
            Click(d, FieldIds::kIdAccumulators);
            Groups(d).SetCurSel(0);
            d.OnOK();
        });
        ASSERT_EQ(dialog.DoModal(), IDOK);
        const std::unique_ptr<IOTextChunkClass> chunk = dialog.TakeNewChunk();
        ASSERT_NE(chunk, nullptr);
        EXPECT_EQ(chunk->GetAccumName(), "CASH");
        EXPECT_EQ(chunk->GetECPrefixGrpName(), "EAST");
        EXPECT_EQ(chunk->GetAccumColumnType(), 1);
    }
}

// Two prefix levels of the same name give entries that read alike: each stores its own field, and
// an existing field opens on its own entry.
TEST_F(TextDialogsTest, LevelsOfTheSameNameKeepTheirOwnFields) {
    Ledger(2);
    // Both terms get the same text, so that the description entries of the two levels read exactly
    // alike and only their rows tell them apart.
    platform::setTermText("<9.1>", "Division");
    platform::setTermText("<9.9>", "Division");
    DesignWindow* window = OpenText({ChunkSpec::Head(), ChunkSpec::Field(300)});
    ASSERT_NE(window, nullptr);
    {
        TextFieldDlg dialog(nullptr, nullptr, false, false, window->GetGlm());
        ModalRun run([&](kvDialog& d) {
            BestFitListBox& list = List(d);
            std::vector<int> matches;
            for (int i = 0; i < list.GetCount(); ++i) {
                if (list.GetText(i) == "<Division - description>") {
                    matches.push_back(i);
                }
            }
            ASSERT_EQ(matches.size(), 2U);
            // The second match belongs to the second level, as its ids come later in the list. The
            // ids before 300 are 6 + 13 + 2 + 2 + 6 = 29, so it is row 29. Looking the text up
            // again on OK would find the first match and store the wrong field.
            list.SetCurSel(matches[1]);
            d.OnOK();
        });
        ASSERT_EQ(dialog.DoModal(), IDOK);
        const std::unique_ptr<IOTextChunkClass> chunk = dialog.TakeNewChunk();
        ASSERT_NE(chunk, nullptr);
        EXPECT_EQ(chunk->GetTextFieldID(), 300);
    }
    {
        IOTextChunkClass* chunk = Run(window);
        TextFieldDlg dialog(nullptr, chunk, false, false, window->GetGlm());
        ModalRun run([&](kvDialog& d) {
            const std::vector<unsigned short> ids = dynamic_cast<TextFieldDlg&>(d).OfferedIds();
            // Checked before the row is used as an index: -1 cast to std::size_t would be a huge
            // number, far outside the ids.
            ASSERT_GE(Selected(d), 0);
            EXPECT_EQ(ids[static_cast<std::size_t>(Selected(d))], 300);
            d.OnOK();
        });
        ASSERT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(chunk->GetTextFieldID(), 300);
        EXPECT_FALSE(dialog.IsChanged());
    }
    // The term texts were set through platform functions and not through the fixture, so the test
    // takes them back itself and later tests see the usual names.
    platform::clearTermTexts();
}

// A field the list no longer offers (a prefix field once the design compares entities, an
// accumulator that is gone) opens without a selection; OK keeps it and stores the other controls.
TEST_F(TextDialogsTest, OkWithoutASelectionKeepsTheField) {
    Ledger(1);
    WriteAccums({"CASH"});
    WriteGroups({"EAST"});
    // Both fields sit in one element, as runs 1 and 2 after the head. Field 3000 needs a prefix
    // level and a design that does not compare entities, so it can be stored here but is not
    // offered.
    DesignWindow* window =
        OpenText({ChunkSpec::Head(), ChunkSpec::Field(3000), ChunkSpec::Field(kAccumulatorTextField)}, true);
    ASSERT_NE(window, nullptr);
    {
        IOTextChunkClass* chunk = Run(window, 0, 1);
        TextFieldDlg dialog(nullptr, chunk, false, true, window->GetGlm());
        ModalRun run([&](kvDialog& d) {
            EXPECT_EQ(Selected(d), -1);
            d.OnOK();
        });
        ASSERT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(chunk->GetTextFieldID(), 3000);
        EXPECT_FALSE(dialog.IsChanged());
    }
    {
        IOTextChunkClass* chunk = Run(window, 0, 2);
        chunk->SetAccumName("GONE");
        // The group is given so that OK is not refused for lack of one; what is tested here is
        // only the missing accumulator.
        chunk->SetECPrefixGrpName("EAST");
        TextFieldDlg dialog(nullptr, chunk, false, true, window->GetGlm());
        ModalRun run([&](kvDialog& d) {
            EXPECT_EQ(Selected(d), -1);
            // Units is stored even though no accumulator is selected, and that makes the change.
            // The name "GONE" must survive it.
            Click(d, FieldIds::kIdUnits);
            d.OnOK();
        });
        ASSERT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(chunk->GetAccumName(), "GONE");
        EXPECT_EQ(chunk->GetAccumColumnType(), 0);
        EXPECT_TRUE(dialog.IsChanged());
    }
    {
        // A new field cannot be made of no entry: OK beeps and the dialog stays open.
        TextFieldDlg dialog(nullptr, nullptr, false, false, window->GetGlm());
        // The counter keeps running over all beeps, so the value before the dialog is taken and
        // exactly one more expected.
        const int beeps = platform::beepCount();
        ModalRun run([&](kvDialog& d) {
            // A new dialog opens with its first entry selected, so the selection is taken away by
            // hand to reach this state.
            List(d).SetCurSel(-1);
            d.OnOK();
            EXPECT_FALSE(d.IsEnding());
            EXPECT_EQ(platform::beepCount(), beeps + 1);
            d.OnCancel();
        });
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        EXPECT_EQ(dialog.TakeNewChunk(), nullptr);
    }
}

// The five radios and the alignments they stand for, both ways; the position goes with the
// alignments that use one.
TEST_F(TextDialogsTest, TextOptionsRadiosMapToAlignments) {
    // `edit` is the control that takes the position of this alignment, or 0 when the alignment
    // uses none. `position` is in thousandths of an inch.
    struct Case {
        int radio;
        short alignment;
        int edit;
        unsigned short position;
    };
    const Case cases[] = {
        {OptionIds::kIdLeft, 0, 0, 0},
        {OptionIds::kIdCentred, 1, 0, 0},
        {OptionIds::kIdRight, 2, 0, 0},
        {OptionIds::kIdCentredAt, 4, OptionIds::kIdCentrePos, 3000},
        {OptionIds::kIdSpecific, 3, OptionIds::kIdSpecificPos, 1250},
    };
    // Counts the designs of the whole loop, two for each case, so that every name is new: ALIGN0,
    // RADIO1, ALIGN2, RADIO3 and so on.
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.radio);
        // Opened on the alignment, the dialog checks that radio alone.
        DesignWindow* window =
            OpenText({ChunkSpec::Head(c.alignment, c.position), ChunkSpec::Literal("Net income")}, false,
                     "ALIGN" + std::to_string(n++));
        ASSERT_NE(window, nullptr);
        ModalRun shown([&](kvDialog& d) {
            EXPECT_EQ(d.GetTemplateId(), TextOptionsDlg::kTemplate);
            EXPECT_EQ(d.GetWindowText(), "Text Options");
            for (const Case& other : cases) {
                EXPECT_EQ(d.IsDlgButtonChecked(other.radio), other.radio == c.radio ? 1 : 0) << other.radio;
            }
            d.OnCancel();
        });
        // Options() gives 1 after a Cancel and 0 after an OK.
        EXPECT_EQ(TextLine(window)->Options(window->GetView()), 1);
        Close(window);

        // From left justified, the radio gives the alignment.
        window = OpenText({ChunkSpec::Head(0, 0), ChunkSpec::Literal("Net income")}, false,
                          "RADIO" + std::to_string(n++));
        ASSERT_NE(window, nullptr);
        ModalRun chosen([&](kvDialog& d) {
            Click(d, c.radio);
            if (c.edit != 0) {
                // The dialog takes inches and the chunk holds thousandths: position 1250 is typed
                // as "1.250000" and must be stored as 1250 again.
                Type(d, c.edit, std::to_string(c.position / 1000.0));
            }
            d.OnOK();
        });
        EXPECT_EQ(TextLine(window)->Options(window->GetView()), 0);
        const IOTextChunkClass& head = *TextLine(window)->Elements().front().front();
        EXPECT_EQ(head.GetAlignment(), c.alignment);
        EXPECT_EQ(head.GetPosition(), c.position);
        // The design was opened left justified, so choosing Left again leaves it unmodified, while
        // each of the other four radios changes it.
        EXPECT_EQ(window->IsModified(), c.alignment != 0);
        Close(window);
    }
}

// Typing in a position edit chooses its radio; clicking a position radio puts the focus in its
// edit with the text selected.
TEST_F(TextDialogsTest, TextOptionsPositionEditsAndTheirRadios) {
    DesignWindow* window = OpenText({ChunkSpec::Head(3, 2500), ChunkSpec::Literal("Net income")});
    ASSERT_NE(window, nullptr);
    ModalRun run([&](kvDialog& d) {
        // The element has a single position, so both edits start from it, whichever of the two
        // alignments is in use.
        EXPECT_EQ(d.GetDlgItemText(OptionIds::kIdCentrePos), "2.50");
        EXPECT_EQ(d.GetDlgItemText(OptionIds::kIdSpecificPos), "2.50");
        Type(d, OptionIds::kIdCentrePos, "3");
        EXPECT_EQ(d.IsDlgButtonChecked(OptionIds::kIdCentredAt), 1);
        EXPECT_EQ(d.IsDlgButtonChecked(OptionIds::kIdSpecific), 0);
        Click(d, OptionIds::kIdSpecific);
        auto* edit = d.GetDlgItemAs<QLineEdit>(OptionIds::kIdSpecificPos);
        // QDialog keeps track of its focus widget even when the window is not the active one, so
        // this also holds where no window gets activated. The edit still reads "2.50", untouched
        // by the "3" typed into the other one.
        EXPECT_EQ(d.focusWidget(), edit);
        EXPECT_EQ(edit->selectedText(), QStringLiteral("2.50"));
        d.OnCancel();
    });
    EXPECT_EQ(TextLine(window)->Options(window->GetView()), 1);
    EXPECT_FALSE(window->IsModified());
}

// What counts as a change of the position: more than 9 thousandths; the range ends at 65.535 inches.
TEST_F(TextDialogsTest, TextOptionsPositionChangesAndRange) {
    struct Case {
        const char* typed;
        bool refused;
        unsigned short stored;
        bool modified;
    };
    // The stored position is 2500. "2.509" is 2509, only 9 away, so the old value stays; "2.51" is
    // 2510, 10 away, and is stored. "65.535" becomes 65535, the largest value of an unsigned
    // short. "70.00" and "-1" lie outside the range and are refused.
    const Case cases[] = {
        {"2.509", false, 2500, false}, {"2.491", false, 2500, false}, {"2.51", false, 2510, true},
        {"2.01", false, 2010, true},   {"70.00", true, 2500, false},  {"65.535", false, 65535, true},
        {"-1", true, 2500, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        DesignWindow* window = OpenText({ChunkSpec::Head(3, 2500), ChunkSpec::Literal("Net income")}, false,
                                        "POS" + std::to_string(n++));
        ASSERT_NE(window, nullptr);
        // An answer is queued only where a box is expected, so the accepted cases leave none
        // waiting for a later one.
        if (c.refused) {
            m_boxes.answer(IDOK);
        }
        ModalRun run([&](kvDialog& d) {
            Type(d, OptionIds::kIdSpecificPos, c.typed);
            d.OnOK();
            if (c.refused) {
                EXPECT_EQ(m_boxes.lastText(), "Enter a number between 0.00 and 65.53.");
                EXPECT_FALSE(d.IsEnding());
                d.OnCancel();
            }
        });
        // The result is not compared, since it depends on whether the case ends with OK or Cancel.
        // The state of the element is what counts.
        TextLine(window)->Options(window->GetView());
        const IOTextChunkClass& head = *TextLine(window)->Elements().front().front();
        EXPECT_EQ(head.GetAlignment(), 3);
        EXPECT_EQ(head.GetPosition(), c.stored);
        EXPECT_EQ(window->IsModified(), c.modified);
        Close(window);
    }
}

// OK on the alignment the element has, at its position, changes nothing; a move far right widens
// the page to the line.
TEST_F(TextDialogsTest, TextOptionsSameAlignmentChangesNothingAndThePageWidens) {
    DesignWindow* window = OpenText({ChunkSpec::Head(1, 0), ChunkSpec::Literal("Net income")});
    ASSERT_NE(window, nullptr);
    {
        ModalRun run([&](kvDialog& d) {
            Click(d, OptionIds::kIdCentred);
            d.OnOK();
        });
        EXPECT_EQ(TextLine(window)->Options(window->GetView()), 0);
        EXPECT_FALSE(window->IsModified());
    }
    // Taken after the first dialog, which changed nothing, and before the move, so that the
    // widening can be measured against it.
    const int pageWidth = window->GetPageWidth();
    {
        ModalRun run([&](kvDialog& d) {
            // Typing the position also chooses its radio, so the element goes from centred to the
            // specific position without a click. 20 inches are stored as 20000.
            Type(d, OptionIds::kIdSpecificPos, "20");
            d.OnOK();
        });
        EXPECT_EQ(TextLine(window)->Options(window->GetView()), 0);
        EXPECT_TRUE(window->IsModified());
        TextInstr* text = TextLine(window);
        EXPECT_EQ(text->Elements().front().front()->GetPosition(), 20000);
        // This comes first to show that the line really outgrew the old page. Otherwise the next
        // comparison could hold without any widening.
        EXPECT_GT(text->RightEdgeX(*window), pageWidth);
        EXPECT_EQ(window->GetPageWidth(), text->RightEdgeX(*window));
    }
}

// "&Font..." applies at once: a named font for the element clears bold, italic and underline of the
// caret run, and stays after Cancel; "&Default font" removes the element's own font again.
TEST_F(TextDialogsTest, TextOptionsFontAppliesAtOnce) {
    DesignWindow* window = OpenText({ChunkSpec::Head(0, 0), ChunkSpec::Literal("Net income")});
    ASSERT_NE(window, nullptr);
    IOTextChunkClass* run = Run(window);
    // Sets all three marks on the run, not on the head, so the test can tell whether the new font
    // of the element clears them.
    run->SetFontCharacteristic(1 | 2 | 4);
    // One script for each dialog, in the order they open. The click on the font button opens the
    // second dialog, whose script runs to its end inside that click. The next check of the first
    // script therefore already sees the new font, shown by the asterisks in the button text.
    ModalRun scripts({
        [&](kvDialog& d) {
            EXPECT_EQ(d.GetDlgItemText(OptionIds::kIdFont), "&Font...");
            Click(d, OptionIds::kIdFont);
            EXPECT_EQ(d.GetDlgItemText(OptionIds::kIdFont), "* &Font... *");
            d.OnCancel();
        },
        [&](kvDialog& font) {
            EXPECT_EQ(font.GetWindowText(), "Text Block Font");
            // The caret run's marks are what the chooser starts from.
            EXPECT_TRUE(font.GetDlgItemAs<QAbstractButton>(FontChoiceDlg::kIdBold)->isChecked());
            EXPECT_TRUE(font.GetDlgItemAs<QAbstractButton>(FontChoiceDlg::kIdItalic)->isChecked());
            font.GetDlgItemAs<QComboBox>(FontChoiceDlg::kIdSize)->setCurrentText(QStringLiteral("18"));
            font.OnOK();
        },
    });
    // The dialog was cancelled, hence the 1, yet the font, the cleared marks and the modified
    // design all remain, because the font was applied when the chooser closed.
    EXPECT_EQ(TextLine(window)->Options(window->GetView()), 1);
    const IOTextChunkClass* head = TextLine(window)->Elements().front().front().get();
    ASSERT_NE(head->GetFont(), nullptr);
    EXPECT_EQ(head->GetFont()->GetFontSpec().point_size, 18);
    EXPECT_EQ(run->GetFontCharacteristics(), 0);
    EXPECT_TRUE(window->IsModified());

    // This time the chooser's script only clicks the default-font button: that click must both
    // remove the font and close the chooser. The button text then loses its asterisks, while the
    // first dialog is still open.
    ModalRun back({
        [&](kvDialog& d) {
            EXPECT_EQ(d.GetDlgItemText(OptionIds::kIdFont), "* &Font... *");
            Click(d, OptionIds::kIdFont);
            EXPECT_EQ(d.GetDlgItemText(OptionIds::kIdFont), "&Font...");
            d.OnOK();
        },
        [&](kvDialog& font) { Click(font, DesignFontDlg::kIdDefaultFont); },
    });
    EXPECT_EQ(TextLine(window)->Options(window->GetView()), 0);
    EXPECT_EQ(TextLine(window)->Elements().front().front()->GetFont(), nullptr);
}

// The double click: on a field it opens the Text Field dialog on that chunk, whose change marks the
// design; left of the element's text it opens nothing.
TEST_F(TextDialogsTest, EditFieldAtOpensTheDialogOnTheField) {
    DesignWindow* window =
        OpenText({ChunkSpec::Head(1, 0), ChunkSpec::Field(100), ChunkSpec::Literal(" report")});
    ASSERT_NE(window, nullptr);
    TextInstr* text = TextLine(window);
    // The x position where the text of the element starts. The points tried below are taken
    // relative to it, since a centred element does not begin at a fixed place.
    const int start = text->ElementStartX(*window, 0);
    {
        // With no scripts given, no dialog is expected, and runs() confirms that none opened. The
        // block ends this run before the next one is set up.
        ModalRun none(std::vector<ModalRun::Script>{});
        text->EditFieldAt(window->GetView(), start - 2, *window);
        EXPECT_EQ(none.runs(), 0);
    }
    ModalRun run([&](kvDialog& d) {
        EXPECT_EQ(d.GetTemplateId(), TextFieldDlg::kTemplate);
        EXPECT_EQ(List(d).GetText(Selected(d)), "<Company name>");
        SelectId(d, 110);
        d.OnOK();
    });
    // The field is the first run after the head, so two units right of the start lies on the field
    // and not on the literal behind it.
    text->EditFieldAt(window->GetView(), start + 2, *window);
    EXPECT_EQ(run.runs(), 1);
    EXPECT_EQ(Run(window)->GetTextFieldID(), 110);
    EXPECT_TRUE(window->IsModified());
}

// In a header the double click offers "<Page number>", and the field opens on it.
TEST_F(TextDialogsTest, EditFieldAtInAHeaderOffersThePageNumber) {
    DesignBuilder design;
    design.Header().Text({ChunkSpec::Head(1, 0), ChunkSpec::Field(113)}).Blank();
    design.Body().Blank();
    DesignWindow* window = WriteAndShow(design, "HEADED", 1000, 600);
    ASSERT_NE(window, nullptr);
    // The header is edited in a window of its own, so it has to be opened before that window and
    // its view can be asked for.
    window->OpenHeader();
    HeaderFooterWindow* header = window->GetHeaderWindow();
    ASSERT_NE(header, nullptr);
    ASSERT_NE(header->GetView(), nullptr);
    auto* text = dynamic_cast<TextInstr*>(LineAt(header, 0));
    ASSERT_NE(text, nullptr);
    ModalRun run([&](kvDialog& d) {
        EXPECT_EQ(List(d).GetText(Selected(d)), "<Page number>");
        d.OnOK();
    });
    // The view, the start position and the window must all be those of the header. The design
    // window shows the body, where the page number is not offered.
    text->EditFieldAt(header->GetView(), text->ElementStartX(*header, 0) + 2, *header);
    EXPECT_EQ(run.runs(), 1);
    EXPECT_EQ(text->Elements().front()[1]->GetTextFieldID(), 113);
}

// Instruction Options on a text line opens Text Options.
TEST_F(TextDialogsTest, InstructionOptionsOnATextLineOpensTextOptions) {
    DesignWindow* window = OpenText({ChunkSpec::Head(0, 0), ChunkSpec::Literal("Net income")});
    ASSERT_NE(window, nullptr);
    ModalRun run([&](kvDialog& d) {
        EXPECT_EQ(d.GetTemplateId(), TextOptionsDlg::kTemplate);
        Click(d, OptionIds::kIdRight);
        d.OnOK();
    });
    // No line is made current beforehand: the command has to work on the text line that the
    // freshly shown window starts on.
    window->InstructionOptions();
    EXPECT_EQ(run.runs(), 1);
    EXPECT_EQ(TextLine(window)->Elements().front().front()->GetAlignment(), 2);
}

// Design > Text Field: Cancel inserts nothing; a blank line becomes a text line holding the field;
// on the closing line the new text line goes above it.
TEST_F(TextDialogsTest, DesignTextFieldOnBlankLines) {
    DesignBuilder design;
    design.Text({ChunkSpec::Head(), ChunkSpec::Literal("Net income")}).Blank().Blank();
    DesignWindow* window = WriteAndShow(design, "INSERT", 1000, 600);
    ASSERT_NE(window, nullptr);
    const auto lines = [&] { return window->GetModel()->GetLines().size(); };
    // Passing the same iterator twice makes one line current. The iterator is fetched anew each
    // time, because the inserts between the calls replace or add lines.
    const auto makeCurrent = [&](int index) {
        auto it = std::next(window->GetModel()->GetLines().begin(), index);
        window->SetCurrentLine(it, it);
        window->SetCaretPosition(0);
    };
    ASSERT_EQ(lines(), 3U);
    {
        makeCurrent(1);
        ModalRun cancelled([](kvDialog& d) { d.OnCancel(); });
        window->InsertTextField();
        EXPECT_EQ(cancelled.runs(), 1);
        EXPECT_EQ(lines(), 3U);
        EXPECT_EQ(LineAt(window, 1)->Kind(), Instr::kBlank);
        EXPECT_FALSE(window->IsModified());
    }
    struct Case {
        int line;
        unsigned short id;
        std::size_t lines;
    };
    // The blank line in the middle is replaced; the closing line stays last and blank.
    const Case cases[] = {{1, 100, 3}, {2, 110, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        ModalRun run([&](kvDialog& d) {
            EXPECT_EQ(d.GetTemplateId(), TextFieldDlg::kTemplate);
            SelectId(d, c.id);
            d.OnOK();
        });
        makeCurrent(c.line);
        window->InsertTextField();
        EXPECT_EQ(run.runs(), 1);
        // A fatal check, because the lines read below are addressed by the expected count.
        ASSERT_EQ(lines(), c.lines);
        TextInstr* inserted = TextLine(window, c.line);
        ASSERT_NE(inserted, nullptr);
        ASSERT_EQ(inserted->Elements().size(), 1U);
        EXPECT_EQ(inserted->Elements().front()[1]->GetTextFieldID(), c.id);
        EXPECT_EQ(LineAt(window, static_cast<int>(c.lines) - 1)->Kind(), Instr::kBlank);
        EXPECT_TRUE(window->IsModified());
    }
}

// Fields inserted, an accumulator field set up and an element moved, saved and read back.
TEST_F(TextDialogsTest, RoundTripThroughTheFile) {
    Ledger(1);
    WriteAccums({"CASH", "SALES"});
    WriteGroups({"EAST", "WEST"});
    DesignBuilder design;
    design.Text({ChunkSpec::Head(), ChunkSpec::Literal("Net income")}).Blank().Blank();
    design.Design().SetEntityCompStmtFlag(1);
    DesignWindow* window = WriteAndShow(design, "ROUND", 1000, 600);
    ASSERT_NE(window, nullptr);
    const auto makeCurrent = [&](int index) {
        auto it = std::next(window->GetModel()->GetLines().begin(), index);
        window->SetCurrentLine(it, it);
        window->SetCaretPosition(0);
    };
    makeCurrent(1);
    {
        ModalRun run([&](kvDialog& d) {
            SelectId(d, 100);
            d.OnOK();
        });
        window->InsertTextField();
    }
    makeCurrent(2);
    {
        ModalRun run([&](kvDialog& d) {
            Click(d, FieldIds::kIdAccumulators);
            SelectText(d, "SALES");
            // The typed decimals also choose units, which is why column type 0 is expected in the
            // file. Row 1 of the groups is WEST.
            Type(d, FieldIds::kIdDecimals, "2");
            Groups(d).SetCurSel(1);
            d.OnOK();
        });
        window->InsertTextField();
    }
    makeCurrent(0);
    {
        ModalRun run([&](kvDialog& d) {
            Click(d, OptionIds::kIdSpecific);
            // Clicking the radio moves the focus and selects the old text; the typed "2.50"
            // replaces it and is saved as 2500.
            Type(d, OptionIds::kIdSpecificPos, "2.50");
            d.OnOK();
        });
        window->InstructionOptions();
    }
    ASSERT_EQ(window->WriteDesign("ROUND"), 0);
    // The window is closed after the save, so everything below is read from the file and nothing
    // from the open design.
    Close(window);

    std::unique_ptr<IOStmtDes> back = IOStmtDes::ReadStmtDes("ROUND", false, nullptr, false);
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->m_body.size(), 4U);
    // The return type is spelled out because the lambda would otherwise return the vector by
    // value, and a vector of unique_ptr cannot be copied. The cast throws if the line was read
    // back as another kind.
    const auto chunks = [&](std::size_t line) -> const std::vector<std::unique_ptr<IOTextChunkClass>>& {
        return dynamic_cast<IOTextInstrClass&>(*back->m_body.at(line)).m_textChunks;
    };
    // Each text line here comes back as two chunks: the head with the alignment, then the text or
    // field itself.
    ASSERT_EQ(chunks(0).size(), 2U);
    EXPECT_EQ(chunks(0)[0]->GetTextChunkType(), IOTextChunkClass::AttribChange);
    EXPECT_EQ(chunks(0)[0]->GetAlignment(), IOTextChunkClass::SpecificPosition);
    EXPECT_EQ(chunks(0)[0]->GetPosition(), 2500);
    ASSERT_EQ(chunks(1).size(), 2U);
    EXPECT_EQ(chunks(1)[1]->GetTextChunkType(), IOTextChunkClass::TextField);
    EXPECT_EQ(chunks(1)[1]->GetTextFieldID(), 100);
    ASSERT_EQ(chunks(2).size(), 2U);
    const IOTextChunkClass& accum = *chunks(2)[1];
    EXPECT_EQ(accum.GetTextFieldID(), kAccumulatorTextField);
    EXPECT_EQ(accum.GetAccumName(), "SALES");
    EXPECT_EQ(accum.GetAccumColumnType(), 0);
    EXPECT_EQ(accum.GetUnitsDecimalPlaces(), 2);
    EXPECT_EQ(accum.GetECPrefixGrpName(), "WEST");
    // The closing blank line must survive the save as the last of the four, below both inserted
    // lines.
    EXPECT_NE(dynamic_cast<IOBlankInstrClass*>(back->m_body.at(3).get()), nullptr);
}

} // namespace
