/*
 * Converts between numbers and the text of an edit, and ties that to the dialog data exchange. The
 * formatter does the conversion both ways, the edit owns it and applies it to its own text, and
 * DDX_Number moves the result to or from a dialog member. A formatter has to be set before values
 * are shown, since SetValue does nothing without one.
 */
#include "platform/ui/kv_edit.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/core/message_box.h"
#include "platform/core/text.h"
#include "platform/ui/kv_dialog.h"
#include "platform/ui/qt_text.h"

// The maximum is clamped against the minimum already stored, so m_minDecimals must stay declared
// first; (3, 1) becomes 3 and 3.
kvNumFormatter::kvNumFormatter(int minDecimals, int maxDecimals, unsigned style)
    : m_minDecimals(std::clamp(minDecimals, 0, 9)), m_maxDecimals(std::clamp(maxDecimals, m_minDecimals, 9)),
      m_style(style) {}

std::string kvNumFormatter::Format(double value) const {
    std::string text = platform::format("%.*f", m_maxDecimals, value);
    const std::size_t point = text.find('.');
    // Only zeros after a point are dropped; with no decimals "100" has no point and keeps its
    // zeros.
    if (point != std::string::npos) {
        std::size_t keep = text.size();
        // With 1 to 3 decimals, 2.5 is printed as "2.500" and cut to "2.5", while 2 stops at
        // "2.0".
        while (keep > point + 1 + static_cast<std::size_t>(m_minDecimals) && text[keep - 1] == '0') {
            --keep;
        }
        if (keep == point + 1) {
            --keep; // no decimals left: no point either
        }
        text.resize(keep);
    }
    return text;
}

std::optional<double> kvNumFormatter::Parse(const std::string& text) const {
    const std::string trimmed = platform::trim(text);
    const char* first = trimmed.data();
    const char* last = first + trimmed.size();
    // from_chars accepts no leading plus, so it is skipped here, except before a minus: "+-5"
    // stays refused.
    if (first != last && *first == '+' && (last - first < 2 || first[1] != '-')) {
        ++first;
    }
    double parsed = 0.0;
    const auto [end, error] = std::from_chars(first, last, parsed, std::chars_format::general);
    // from_chars also reads "inf" and "nan", which no number typed into an edit means.
    if (error != std::errc() || end != last || first == last || !std::isfinite(parsed)) {
        return std::nullopt;
    }
    return parsed;
}

kvEdit::kvEdit(QWidget* parent) : QLineEdit(parent) {}

kvEdit::~kvEdit() = default;

void kvEdit::SetFormatter(std::unique_ptr<kvNumFormatter> formatter) {
    m_formatter = std::move(formatter);
}

void kvEdit::SetValue(double value) {
    if (m_formatter) {
        setText(platform::toQt(m_formatter->Format(value)));
    }
}

std::optional<double> kvEdit::GetValue() const {
    if (!m_formatter) {
        return 0.0;
    }
    return m_formatter->Parse(platform::fromQt(text()));
}

void DDX_Number(kvDataExchange& dx, int id, double& value) {
    auto* edit = qobject_cast<kvEdit*>(dx.PrepareCtrl(id));
    if (edit == nullptr) {
        return;
    }
    if (!dx.m_bSaveAndValidate) {
        edit->SetValue(value);
        return;
    }
    const std::optional<double> read = edit->GetValue();
    if (!read) {
        AfxMessageBox("Enter a number.", MB_OK | MB_ICONINFORMATION);
        dx.Fail();
    }
    // The old value is recorded before the assignment, so a later failing check can restore it.
    // Fail does not return, so a number is present here.
    dx.Keep(value);
    value = *read;
}
