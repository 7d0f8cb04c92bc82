#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/grid/zere_callback.h"
#include "platform/grid/zere_string_mem_data_source.h"

namespace {

const std::vector<std::string> kColumns = {"A", "B", "C"};

// A grid of three columns whose every callback is recorded as kind and column ("0A=12" for an
// accepting callback with its value, "7@1" for the row callback with the new focus row); the
// callbacks named in `refuse` refuse, those in `rewrite` replace the value being accepted.
class RecordingGrid {
public:
    explicit RecordingGrid(zereRows rows, bool keepBlankRow = true)
        : source(std::move(rows), kColumns, {"", "", ""}, "", keepBlankRow) {
        for (const std::string& column : kColumns) {
            for (const int kind :
                 {kZereAccepting, kZereChanged, kZereRowComplete, kZereCellFocus, kZereKeyTyped}) {
                callbacks.SetColCallback(column, kind, [this, column, kind](zereCallbackInfo& info) {
                    return Record(info, std::to_string(kind) + column);
                });
            }
        }
        callbacks.SetRowCallback(kZereRowFocus, [this](zereCallbackInfo& info) {
            trace.push_back("7@" + std::to_string(info.Row()));
            return 0;
        });
        source.SetCallbacks(&callbacks);
    }

    int Record(zereCallbackInfo& info, const std::string& key) {
        std::string entry = key;
        if (info.Kind() == kZereAccepting) {
            entry += "=" + info.Data().NewValueAsString();
        }
        trace.push_back(entry);
        if (const auto it = rewrite.find(key); it != rewrite.end()) {
            info.Data().SetNewValue(it->second, true);
        }
        if (const auto it = extra.find(key); it != extra.end()) {
            it->second(info);
        }
        return refuse.count(key) != 0 ? 1 : 0;
    }

    // Types each character as the view does: through kind 8, then into the editor's text.
    void Type(const std::string& text) {
        for (const char c : text) {
            if (source.OnChar(c)) {
                std::string edited = source.EditText();
                if (c == '\b') {
                    if (!edited.empty()) {
                        edited.pop_back();
                    }
                } else {
                    edited += c;
                }
                source.OnEditText(edited);
            }
        }
    }

    // Runs a script of the user's actions, separated by blanks: "in", "out", "type:12", "bs"
    // (backspace), "tab", "btab", "up", "down", "click:row,column", "write", "validate". The answers
    // of write and validate are recorded in the trace as "W1"/"W0" and "V1"/"V0".
    void Run(const std::string& script) {
        std::istringstream words(script);
        std::string word;
        while (words >> word) {
            if (word == "in") {
                source.OnGridFocusIn();
            } else if (word == "out") {
                source.OnGridFocusOut();
            } else if (word.rfind("type:", 0) == 0) {
                Type(word.substr(5));
            } else if (word == "bs") {
                Type("\b");
            } else if (word == "tab") {
                source.OnMove(zereMove::NextCell);
            } else if (word == "btab") {
                source.OnMove(zereMove::PreviousCell);
            } else if (word == "up") {
                source.OnMove(zereMove::RowUp);
            } else if (word == "down") {
                source.OnMove(zereMove::RowDown);
            } else if (word.rfind("click:", 0) == 0) {
                const std::string at = word.substr(6);
                const std::size_t comma = at.find(',');
                source.OnClickCell(std::stol(at.substr(0, comma)), std::stoi(at.substr(comma + 1)));
            } else if (word == "write") {
                trace.push_back(source.Write() ? "W1" : "W0");
            } else if (word == "validate") {
                trace.push_back(source.ValidateRow(nullptr, true) ? "V1" : "V0");
            } else {
                ADD_FAILURE() << "unknown action " << word;
            }
        }
    }

    std::string Trace() const {
        std::string joined;
        for (const std::string& entry : trace) {
            joined += (joined.empty() ? "" : " ") + entry;
        }
        return joined;
    }

    zereCallbackMgr callbacks;
    zereStringMemDataSource source;
    std::vector<std::string> trace;
    std::set<std::string> refuse;
    std::map<std::string, std::string> rewrite;
    std::map<std::string, std::function<void(zereCallbackInfo&)>> extra;
};

const zereRows kTwoRows = {{"1", "2", "3"}, {"4", "5", "6"}};

// The order of the callbacks for the user's actions, and where the focus ends.
TEST(ZereDataSource, CallbackOrderOfTheUsersActions) {
    struct Case {
        const char* what;
        zereRows rows;
        long startRow;
        std::vector<std::string> live;
        std::set<std::string> refuse;
        std::map<std::string, std::string> rewrite;
        const char* script;
        const char* trace;
        long focusRow;
        int focusColumn;
        const char* editText; // the current cell's value afterwards
    };
    const std::vector<Case> cases = {
        {"typing then Tab in a new row",
         {},
         0,
         {},
         {},
         {},
         "in type:12 tab",
         "3A 8A 8A 0A=12 1A 3B",
         0,
         1,
         ""},
        {"a refused value keeps the text and the focus",
         {},
         0,
         {},
         {"0A"},
         {},
         "in type:12 tab",
         "3A 8A 8A 0A=12",
         0,
         0,
         "12"},
        {"the refused value is offered again on the next try",
         {},
         0,
         {},
         {"0A"},
         {},
         "in type:12 tab bs tab",
         "3A 8A 8A 0A=12 8A 0A=1",
         0,
         0,
         "1"},
        {"an accepting callback rewrites the value",
         {},
         0,
         {},
         {},
         {{"0A", "0012"}},
         "in type:12 tab",
         "3A 8A 8A 0A=12 1A 3B",
         0,
         1,
         ""},
        {"a cell left unchanged runs neither 0 nor 1",
         kTwoRows,
         0,
         {},
         {},
         {},
         "in tab tab",
         "3A 3B 3C",
         0,
         2,
         "3"},
        {"a value typed back to the saved one is unchanged",
         kTwoRows,
         0,
         {},
         {},
         {},
         "in type:7 bs tab",
         "3A 8A 8A 3B",
         0,
         1,
         "2"},
        {"a dropped key never reaches the cell",
         kTwoRows,
         0,
         {},
         {"8A"},
         {},
         "in type:9 tab",
         "3A 8A 3B",
         0,
         1,
         "2"},
        {"leaving a filled row checks each column, then the row and the cell",
         kTwoRows,
         1,
         {},
         {},
         {},
         "in up",
         "3A 2A 2B 2C 7@0 3A",
         0,
         0,
         "1"},
        {"a changed cell is left before the row is checked",
         kTwoRows,
         1,
         {},
         {},
         {},
         "in type:9 up",
         "3A 8A 0A=49 1A 2A 2B 2C 7@0 3A",
         0,
         0,
         "1"},
        {"a row check refused in column C puts the focus there",
         kTwoRows,
         1,
         {},
         {"2C"},
         {},
         "in up",
         "3A 2A 2B 2C 3C",
         1,
         2,
         "6"},
        {"the row check stops at the first refusal",
         kTwoRows,
         1,
         {},
         {"2A"},
         {},
         "in click:0,1",
         "3A 2A",
         1,
         0,
         "4"},
        {"a click in the row moves the cell only",
         kTwoRows,
         0,
         {},
         {},
         {},
         "in type:9 click:0,2",
         "3A 8A 0A=19 1A 3C",
         0,
         2,
         "3"},
        {"a click on another row is a row move",
         kTwoRows,
         0,
         {},
         {},
         {},
         "in click:1,1",
         "3A 2A 2B 2C 7@1 3B",
         1,
         1,
         "5"},
        {"the untouched blank last row is left unchecked",
         kTwoRows,
         2,
         {},
         {},
         {},
         "in up",
         "3A 7@1 3A",
         1,
         0,
         "4"},
        {"a new row typed and emptied again is left unchecked",
         kTwoRows,
         2,
         {},
         {},
         {},
         "in type:5 bs up",
         "3A 8A 8A 7@1 3A",
         1,
         0,
         "4"},
        {"Tab at the end of a row goes to the next row",
         kTwoRows,
         0,
         {},
         {},
         {},
         "in tab tab tab",
         "3A 3B 3C 2A 2B 2C 7@1 3A",
         1,
         0,
         "4"},
        {"Shift+Tab at the start of a row goes to the row above",
         kTwoRows,
         1,
         {},
         {},
         {},
         "in btab",
         "3A 2A 2B 2C 7@0 3C",
         0,
         2,
         "3"},
        {"columns that are not live are skipped by Tab and by the row check",
         kTwoRows,
         0,
         {"B", "C"},
         {},
         {},
         "in tab tab",
         "3B 3C 2B 2C 7@1 3B",
         1,
         1,
         "5"},
        {"Down into the blank row, then Down at the bottom stays",
         kTwoRows,
         1,
         {},
         {},
         {},
         "in type:0 down down",
         "3A 8A 0A=40 1A 2A 2B 2C 7@2 3A",
         2,
         0,
         ""},
        {"leaving the grid leaves the cell",
         kTwoRows,
         0,
         {},
         {},
         {},
         "in type:8 out",
         "3A 8A 0A=18 1A",
         0,
         0,
         "18"},
        {"Write answers false on refusal and keeps the text",
         kTwoRows,
         0,
         {},
         {"0A"},
         {},
         "in type:8 write",
         "3A 8A 0A=18 W0",
         0,
         0,
         "18"},
        {"Write commits like leaving the cell",
         kTwoRows,
         0,
         {},
         {},
         {},
         "in type:8 write",
         "3A 8A 0A=18 1A W1",
         0,
         0,
         "18"},
        {"ValidateRow checks every live column",
         kTwoRows,
         0,
         {"A", "C"},
         {},
         {},
         "validate",
         "2A 2C V1",
         0,
         0,
         "1"},
        {"ValidateRow answers false at the first refusal",
         kTwoRows,
         0,
         {},
         {"2B"},
         {},
         "validate",
         "2A 2B 3B V0",
         0,
         1,
         "2"},
        {"ValidateRow passes the blank last row", {}, 0, {}, {"2A"}, {}, "validate", "V1", 0, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingGrid grid(c.rows);
        grid.refuse = c.refuse;
        grid.rewrite = c.rewrite;
        if (!c.live.empty()) {
            grid.source.SetColsLive(c.live);
        }
        grid.source.SetFocus(c.startRow, grid.source.FocusColumn());
        grid.Run(c.script);
        EXPECT_EQ(grid.Trace(), c.trace);
        EXPECT_EQ(grid.source.FocusRow(), c.focusRow);
        EXPECT_EQ(grid.source.FocusColumn(), c.focusColumn);
        EXPECT_EQ(grid.source.EditText(), c.editText);
    }
}

TEST(ZereDataSource, AcceptedAndRewrittenValuesAreSaved) {
    RecordingGrid grid({});
    grid.rewrite = {{"0A", "0012"}};
    grid.Run("in type:12 tab type:x tab");
    EXPECT_EQ(grid.source.Rows(), (zereRows{{"0012", "x", ""}, {"", "", ""}}));

    RecordingGrid refused({});
    refused.refuse = {"0A"};
    refused.Run("in type:12 tab");
    // The typed text is being entered, not saved.
    EXPECT_EQ(refused.source.CellValue(0, 0), "");
    EXPECT_EQ(refused.source.ColValue("A"), "12");
    EXPECT_TRUE(refused.source.IsRowChanged());
}

// The blank last row turns into a row at the first character and a new blank row appears below.
TEST(ZereDataSource, TypingIntoTheBlankLastRowAddsARow) {
    RecordingGrid grid(kTwoRows);
    EXPECT_EQ(grid.source.TotalRows(true), 3);
    EXPECT_EQ(grid.source.TotalRows(false), 2);
    EXPECT_TRUE(grid.source.IsBlankLastRow(2));

    grid.source.SetFocus(2, 0);
    grid.Run("in type:7");
    EXPECT_EQ(grid.source.TotalRows(true), 4);
    EXPECT_EQ(grid.source.TotalRows(false), 3);
    EXPECT_FALSE(grid.source.IsBlankLastRow(2));
    EXPECT_TRUE(grid.source.IsBlankLastRow(3));

    grid.Run("tab type:8 tab type:9 tab");
    EXPECT_EQ(grid.source.Rows(),
              (zereRows{{"1", "2", "3"}, {"4", "5", "6"}, {"7", "8", "9"}, {"", "", ""}}));
    EXPECT_EQ(grid.source.FocusRow(), 3);

    // A row emptied again, left for the row below, becomes the blank last row again.
    grid.source.SetFocus(3, 0);
    grid.Run("type:1 bs down");
    EXPECT_EQ(grid.source.TotalRows(true), 4);
    EXPECT_EQ(grid.source.FocusRow(), 3);
}

// Blank rows in the middle stay, and the raw rows hold them and the blank last row.
TEST(ZereDataSource, RawRowsHoldBlankRows) {
    RecordingGrid grid({{"1", "", ""}});
    grid.source.AppendNewRow({});
    grid.source.AppendNewRow({"3", "x"});
    EXPECT_EQ(grid.source.Rows(), (zereRows{{"1", "", ""}, {"", "", ""}, {"3", "x", ""}, {"", "", ""}}));
    EXPECT_EQ(grid.source.TotalRows(false), 3);
    // A blank row that is not the last is checked when it is left.
    grid.source.SetFocus(1, 0);
    grid.Run("in up");
    EXPECT_EQ(grid.Trace(), "3A 2A 2B 2C 7@0 3A");
}

TEST(ZereDataSource, DeleteRowOnTheFocusRowAndOnTheBlankRow) {
    struct Case {
        const char* what;
        long focus;
        const char* typed;
        zereRows rows;
        long focusAfter;
    };
    const std::vector<Case> cases = {
        {"the first row", 0, "", {{"4", "5", "6"}, {"", "", ""}}, 0},
        {"the last filled row: the focus goes to the blank row", 1, "", {{"1", "2", "3"}, {"", "", ""}}, 1},
        {"a row being edited: the edit goes with it", 1, "9", {{"1", "2", "3"}, {"", "", ""}}, 1},
        {"the blank last row: only emptied", 2, "", {{"1", "2", "3"}, {"4", "5", "6"}, {"", "", ""}}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingGrid grid(kTwoRows);
        grid.source.SetFocus(c.focus, 0);
        grid.Type(c.typed);
        grid.source.DeleteRow(nullptr, true);
        EXPECT_EQ(grid.source.Rows(), c.rows);
        EXPECT_EQ(grid.source.FocusRow(), c.focusAfter);
        EXPECT_FALSE(grid.source.IsEditing());
    }

    // Something typed into the blank last row made it a row of its own; deleting it leaves one blank
    // row.
    RecordingGrid grid(kTwoRows);
    grid.source.SetFocus(2, 1);
    grid.Type("x");
    grid.source.DeleteRow(nullptr, true);
    EXPECT_EQ(grid.source.Rows(), (zereRows{{"1", "2", "3"}, {"4", "5", "6"}, {"", "", ""}}));
    EXPECT_EQ(grid.source.FocusRow(), 2);
}

TEST(ZereDataSource, ReplaceAllRowsAndDeleteAllRowsResetTheFocus) {
    RecordingGrid grid(kTwoRows);
    grid.source.SetFocus(1, 2);
    grid.Run("in type:9");
    grid.source.ReplaceAllRows({{"a", "b", "c"}, {"d", "e", "f"}, {"g", "h", "i"}}, nullptr, true);
    EXPECT_EQ(grid.source.FocusRow(), 0);
    EXPECT_EQ(grid.source.FocusColumn(), 0);
    EXPECT_FALSE(grid.source.IsEditing());
    EXPECT_EQ(grid.source.TotalRows(true), 4);
    EXPECT_TRUE(grid.source.IsBlankLastRow(3));

    // A hidden first column: the focus goes to the first live one.
    grid.source.SetColsLive({"B", "C"});
    grid.source.SetFocus(2, 2);
    grid.source.ReplaceAllRows({{"x", "y", "z"}}, nullptr, true);
    EXPECT_EQ(grid.source.FocusRow(), 0);
    EXPECT_EQ(grid.source.FocusColumn(), 1);

    grid.source.DeleteAllRows(nullptr, true);
    EXPECT_EQ(grid.source.Rows(), (zereRows{{"", "", ""}}));
    EXPECT_EQ(grid.source.TotalRows(false), 0);
    EXPECT_EQ(grid.source.FocusRow(), 0);
    // None of these ran a callback.
    EXPECT_EQ(grid.Trace(), "3C 8C");
}

// ObserverSetNewValue sets a focus-row cell without a callback, also from inside a callback (an
// account typed into the first column fills an empty second one).
TEST(ZereDataSource, ObserverSetNewValueRunsNoCallback) {
    RecordingGrid grid({});
    grid.extra["1A"] = [&grid](zereCallbackInfo& info) {
        if (info["B"].NewValueAsString().empty()) {
            grid.source.ObserverSetNewValue(1, info.Data().NewValueAsString(), nullptr, true);
        }
    };
    grid.Run("in type:100 tab");
    EXPECT_EQ(grid.Trace(), "3A 8A 8A 8A 0A=100 1A 3B");
    EXPECT_EQ(grid.source.Rows(), (zereRows{{"100", "100", ""}, {"", "", ""}}));

    // On the current cell it replaces what is being typed, and saves it.
    grid.trace.clear();
    grid.Run("type:9");
    grid.source.ObserverSetNewValue(1, "consol", nullptr, true);
    EXPECT_EQ(grid.source.CellValue(0, 1), "consol");
    EXPECT_FALSE(grid.source.IsEditing());
    grid.Run("tab");
    EXPECT_EQ(grid.Trace(), "8B 3C");

    // On the blank last row it makes a row.
    grid.source.SetFocus(1, 0);
    grid.source.ObserverSetNewValue(2, "n/a", nullptr, true);
    EXPECT_EQ(grid.source.TotalRows(false), 2);
}

TEST(ZereDataSource, ReadOnlyColumnTakesNoTypingAndNoCallbacks) {
    RecordingGrid grid(kTwoRows);
    grid.source.SetReadOnly("B");
    grid.Run("in tab type:77 tab");
    EXPECT_EQ(grid.Trace(), "3A 3B 3C");
    EXPECT_EQ(grid.source.CellValue(0, 1), "2");
    // The row check still asks it.
    grid.trace.clear();
    grid.Run("down");
    EXPECT_EQ(grid.Trace(), "2A 2B 2C 7@1 3C");
}

// The active cell outlives the grid's focus; before any cell was current there is none.
TEST(ZereDataSource, ActiveCellOutlivesTheFocus) {
    RecordingGrid grid(kTwoRows);
    EXPECT_FALSE(grid.source.HasActiveCell());
    grid.source.SetFocus(1, 2);
    EXPECT_FALSE(grid.source.HasActiveCell());
    grid.Run("in out");
    EXPECT_TRUE(grid.source.HasActiveCell());
    EXPECT_EQ(grid.source.FocusColumn(), 2);
}

TEST(ZereDataSource, WithoutTheFlagNoBlankRowIsKept) {
    RecordingGrid grid(kTwoRows, false);
    EXPECT_EQ(grid.source.TotalRows(true), 2);
    EXPECT_EQ(grid.source.TotalRows(false), 2);
    grid.source.SetFocus(1, 0);
    grid.Run("in type:9 down tab tab tab");
    // The last row's edit is saved, and Tab past the last cell goes nowhere.
    EXPECT_EQ(grid.source.Rows(), (zereRows{{"1", "2", "3"}, {"49", "5", "6"}}));
    EXPECT_EQ(grid.source.FocusRow(), 1);
    EXPECT_EQ(grid.source.FocusColumn(), 2);
    EXPECT_EQ(grid.source.OnMove(zereMove::NextCell), zereMoveResult::AtEdge);
    // Leaving the last row is checked like any other.
    grid.trace.clear();
    grid.Run("up");
    EXPECT_EQ(grid.Trace(), "2A 2B 2C 7@0 3C");

    grid.source.DeleteAllRows(nullptr, true);
    EXPECT_TRUE(grid.source.Rows().empty());
    EXPECT_EQ(grid.source.FocusRow(), -1);
    EXPECT_FALSE(grid.source.OnChar('1'));
    grid.source.AppendNewRow({"a"});
    EXPECT_EQ(grid.source.FocusRow(), 0);
}

// A message box shown from inside a callback takes the focus from the grid and gives it back; the
// moves it causes run no callback until the callback has returned.
TEST(ZereDataSource, CallbacksDoNotRunAgainWhileOneRuns) {
    RecordingGrid grid({});
    grid.refuse = {"0A"};
    bool nested = true;
    grid.extra["0A"] = [&grid, &nested](zereCallbackInfo&) {
        nested = grid.source.OnGridFocusOut();
        grid.source.OnGridFocusIn();
        nested = nested || grid.source.OnMove(zereMove::NextCell) != zereMoveResult::Refused ||
                 grid.source.OnClickCell(0, 1) || grid.source.Write() || grid.source.OnChar('x');
    };
    grid.Run("in type:1 tab");
    EXPECT_FALSE(nested);
    EXPECT_EQ(grid.Trace(), "3A 8A 0A=1");
    EXPECT_EQ(grid.source.EditText(), "1");
    EXPECT_FALSE(grid.source.InCallback());
}

// A callback that throws does not leave the grid refusing every action.
TEST(ZereDataSource, AThrowingCallbackEndsItsDispatch) {
    RecordingGrid grid({});
    grid.extra["8A"] = [](zereCallbackInfo&) { throw std::runtime_error("bad key"); };
    grid.source.OnGridFocusIn();
    EXPECT_THROW(grid.source.OnChar('1'), std::runtime_error);
    EXPECT_FALSE(grid.source.InCallback());
}

// Cells of the focus row seen from a callback: the current cell's new and saved values, other
// cells set through the info.
TEST(ZereDataSource, FocusRowCellsInACallback) {
    RecordingGrid grid(kTwoRows);
    std::vector<std::string> seen;
    grid.extra["0B"] = [&seen](zereCallbackInfo& info) {
        seen = {info.Data().NewValueAsString(),
                info.Data().SavedValueAsString(),
                info["A"].NewValueAsString(),
                info.QueryRow()["C"].SavedValueAsString(),
                info.ColumnName(),
                info.Column("nope").NewValueAsString()};
        info["C"].SetNewValue("+", false);
        info.Column("nope").SetNewValue("ignored");
    };
    grid.source.SetFocus(1, 1);
    grid.Run("in type:0 tab");
    EXPECT_EQ(seen, (std::vector<std::string>{"50", "5", "4", "6", "B", ""}));
    EXPECT_EQ(grid.source.Rows()[1], (zereRow{"4", "50", "+"}));
    EXPECT_TRUE(grid.source.IsRowChanged());
}

// The view is told of changes unless the call says not to, and never the one that made it.
TEST(ZereDataSource, ObserversAreToldOfChanges) {
    struct Counter : zereDataObserver {
        void OnRowsInserted(long, long) override { ++changes; }
        void OnRowsRemoved(long, long) override { ++changes; }
        void OnRowsReset() override { ++changes; }
        void OnCellChanged(long, int) override { ++changes; }
        void OnFocusChanged() override { ++changes; }
        void OnColumnsChanged() override { ++changes; }
        void OnSourceDestroyed() override { destroyed = true; }
        int changes = 0;
        bool destroyed = false;
    };
    Counter told;
    Counter originator;
    {
        RecordingGrid grid(kTwoRows);
        grid.source.AddObserver(&told);
        grid.source.AddObserver(&originator);
        grid.source.DeleteRow(&originator, true);
        EXPECT_GT(told.changes, 0);
        EXPECT_EQ(originator.changes, 0);
        const int before = told.changes;
        grid.source.ReplaceAllRows({}, nullptr, false);
        grid.source.ObserverSetNewValue(0, "x", nullptr, false);
        EXPECT_EQ(told.changes, before);
        grid.source.RemoveObserver(&originator);
    }
    EXPECT_TRUE(told.destroyed);
    EXPECT_FALSE(originator.destroyed);
}

} // namespace
