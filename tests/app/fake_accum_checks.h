#pragma once

#include <string>
#include <vector>

#include "app/accum_range_grid.h"
#include "gl/account_keys.h"
#include "platform/core/account_key.h"
#include "platform/core/message_box.h"
#include "platform/grid/zere_string_mem_data_source.h"

namespace accum_test {

inline constexpr const char* kEntryRequired = "An entry is required in this field.";

// The account checks the grid is given: accounts are refused when they are "109999" (with a box),
// accepted ones come back formatted; a row check refuses a row with a blank account, sign or field
// code, as the shared row check does. Every call is recorded.
class FakeAccumChecks : public AccumRangeAccountChecks {
public:
    int CheckAccount(const GlmDataFile*, const std::string& label, std::string& text,
                     bool blankAllowed) override {
        accountChecks.push_back(label + ":" + text + (blankAllowed ? ":blank" : ""));
        if (text.empty()) {
            return blankAllowed ? 0 : refuse(kEntryRequired);
        }
        if (xk_unformat_field(9, 0, text) == "109999") {
            return refuse("bad account");
        }
        if (!is_base_acct(text)) {
            text = xk_format_field(9, 0, xk_unformat_field(9, 0, text));
        }
        return 0;
    }
    int CheckAmountRange(const std::string& from, const std::string& to) override {
        amountRanges.push_back(from + ".." + to);
        return 0;
    }
    int CheckRow(const GlmDataFile*, const AccumRangeRowValues& row) override {
        rows.push_back(row);
        if (row.from.empty() || row.to.empty() || row.sign.empty() || row.fieldCode.empty()) {
            return refuse(kEntryRequired);
        }
        return 0;
    }
    bool PickAccount(const GlmDataFile*, const std::string& start, std::string& picked) override {
        listerStarts.push_back(start);
        picked = pickedAccount;
        return !pickedAccount.empty();
    }
    bool PickField(const GlmDataFile*, std::string& description) override {
        ++fieldChooserRuns;
        description = pickedField;
        return !pickedField.empty();
    }

    std::vector<std::string> accountChecks;
    std::vector<std::string> amountRanges;
    std::vector<AccumRangeRowValues> rows;
    std::vector<std::string> listerStarts;
    std::string pickedAccount;
    std::string pickedField;
    int fieldChooserRuns = 0;

private:
    static int refuse(const std::string& text) {
        AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
        return 1;
    }
};

// Clicks a cell of the range grid and types `text` over what it holds, each character through
// the column's key filter, as the grid's window hands them on.
inline void type_cell(zereStringMemDataSource& source, long row, int column, const std::string& text) {
    source.OnClickCell(row, column);
    std::string typed;
    for (char c : text) {
        if (source.OnChar(c)) {
            typed += c;
        }
    }
    source.OnEditText(typed);
}

// Types into a cell and leaves it for another cell of the row (Tab; Shift+Tab from the last
// column); the move's answer.
inline zereMoveResult enter_cell(zereStringMemDataSource& source, long row, int column,
                                 const std::string& text) {
    type_cell(source, row, column, text);
    return source.OnMove(column == AccumRangeGrid::kOffset ? zereMove::PreviousCell : zereMove::NextCell);
}

} // namespace accum_test
