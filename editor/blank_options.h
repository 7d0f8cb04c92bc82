#pragma once

#include <optional>
#include <string>

#include "platform/ui/kv_dialog.h"

class BlankInstr;
class DesignWindow;

// The point size typed or chosen for a blank line: "(default)" (exactly), an empty text and "0" give
// 0, the design's default size; any other text must be digits naming at most 999. None for a text
// refused. The digits are compared themselves (leading zeros dropped), so no run of digits however
// long can overflow into an accepted size.
std::optional<short> parse_point_size(const std::string& text);

// "Blank Options": the point size of a blank line, typed or picked from a list, or the default.
class BlankOptions : public kvDialog {
    Q_OBJECT
public:
    enum ControlId : int { kIdSize = 1095, kIdDefaultSize = 1097 };
    static constexpr unsigned kTemplate = 1470;
    static constexpr const char* kDefaultEntry = "(default)";
    static constexpr const char* kRangeMessage = "Enter an integer between 1 and 999.";

    BlankOptions(QWidget* parent, BlankInstr* instr, DesignWindow* window);
    ~BlankOptions() override;

    bool OnInitDialog() override;
    // Stores the size and ends with OK; a text refused is told and the dialog stays open.
    void OnOK() override;

private:
    // Stores the default size (0) and ends with OK.
    void OnDefaultSize();

    BlankInstr* m_instr;    // not owned
    DesignWindow* m_window; // not owned
};
