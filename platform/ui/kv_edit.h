#pragma once

#include <memory>
#include <optional>
#include <string>

#include <QLineEdit>

struct kvDataExchange;

// The text of a number in an edit: how a value is shown and how a typed text is read back.
class kvNumFormatter {
public:
    // A value is shown with at least `minDecimals` and at most `maxDecimals` decimals (it is rounded
    // to `maxDecimals`, and zeros after the first `minDecimals` are dropped). `style` holds the
    // framework's style flags; this formatter has one style, and keeps them only for its callers.
    kvNumFormatter(int minDecimals, int maxDecimals, unsigned style);

    std::string Format(double value) const;
    // The number in `text`: blanks may surround it, a sign and an exponent are allowed, nothing else;
    // none when the text is not a finite number.
    std::optional<double> Parse(const std::string& text) const;

    int MinDecimals() const { return m_minDecimals; }
    int MaxDecimals() const { return m_maxDecimals; }
    unsigned Style() const { return m_style; }

private:
    int m_minDecimals;
    int m_maxDecimals;
    unsigned m_style;
};

// An edit of the framework that may carry a number formatter, which shows its value and reads it
// back. Without one, the edit's value is 0.
class kvEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit kvEdit(QWidget* parent);
    ~kvEdit() override;

    void SetFormatter(std::unique_ptr<kvNumFormatter> formatter);
    const kvNumFormatter* GetFormatter() const { return m_formatter.get(); }

    // Shows `value` through the formatter; without one the text is left as it is.
    void SetValue(double value);
    // The value of the text: through the formatter (none when the text is not a number), 0 without.
    std::optional<double> GetValue() const;

private:
    std::unique_ptr<kvNumFormatter> m_formatter;
};

// The number of a kvEdit: shown through its formatter, and read back through it. A text that is not
// a number is refused with "Enter a number."; an edit without a formatter reads 0.
void DDX_Number(kvDataExchange& dx, int id, double& value);
