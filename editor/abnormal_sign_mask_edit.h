#pragma once

#include <string>

#include <QLineEdit>

// The edit of an abnormal-sign mask: the text that an abnormal amount prints as, with "#" standing
// for the amount. After every change of the text (typed, pasted or set in code) the characters that
// are neither "#" nor those of EditFilter's mode 3 are removed, silently; an empty text becomes "#";
// a text without "#" gets one at the caret. When the text is already as long as the edit's limit, the
// character before the caret (the last one, with the caret at the start) gives way to the "#", so the
// mask never stays without one.
class AbnormalSignMaskEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit AbnormalSignMaskEdit(QWidget* parent = nullptr);

    // The mask that `text` becomes with the caret at `caret`, in an edit that takes at most
    // `maxLength` characters; `caret` is moved to where the caret goes.
    static std::string Corrected(const std::string& text, int& caret, int maxLength);

private:
    void Correct();

    bool m_correcting = false;
};
