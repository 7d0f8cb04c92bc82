/*
 * Corrects the mask as it is edited: each text change runs Correct, which passes the text and
 * caret to Corrected and writes the result back if it differs. Corrected touches no widget, so its
 * rules can be run on plain strings.
 */
#include "editor/abnormal_sign_mask_edit.h"

#include <algorithm>

#include "editor/edit_filter.h"
#include "platform/ui/qt_text.h"

AbnormalSignMaskEdit::AbnormalSignMaskEdit(QWidget* parent) : QLineEdit(parent) {
    connect(this, &QLineEdit::textChanged, this, [this] { Correct(); });
}

std::string AbnormalSignMaskEdit::Corrected(const std::string& text, int& caret, int maxLength) {
    std::string kept;
    kept.reserve(text.size());
    int newCaret = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '#' || EditFilter::IsAllowed(3, c)) {
            kept.push_back(c);
            // Kept characters left of the old caret are counted, so the caret stays beside the
            // same text: with the caret at 3 and one refused character before it, it moves to 2.
            if (static_cast<int>(i) < caret) {
                ++newCaret;
            }
        }
    }
    caret = newCaret;
    if (kept.find('#') != std::string::npos) {
        return kept;
    }
    // A limit of at least 1 leaves room for the "#" and keeps limit - 1 below from going negative.
    const int limit = std::max(maxLength, 1);
    if (static_cast<int>(kept.size()) >= limit) {
        // Full: the character before the caret makes room, or the last one with the caret at 0.
        const int drop = caret > 0 ? caret - 1 : static_cast<int>(kept.size()) - 1;
        // With four characters, limit 4 and caret 2, index 1 is dropped, the "#" goes in at index
        // 1 and the caret ends at 2.
        kept.erase(static_cast<std::size_t>(drop), 1);
        if (caret > 0) {
            --caret;
        }
        // Cuts the tail of a text that was over the limit by more than the one dropped character.
        kept.resize(std::min(kept.size(), static_cast<std::size_t>(limit - 1)));
        caret = std::min(caret, static_cast<int>(kept.size()));
    }
    kept.insert(static_cast<std::size_t>(caret), 1, '#');
    ++caret;
    return kept;
}

void AbnormalSignMaskEdit::Correct() {
    if (m_correcting) {
        return;
    }
    const std::string text = platform::fromQt(QLineEdit::text());
    int caret = cursorPosition();
    const std::string corrected = Corrected(text, caret, maxLength());
    if (corrected != text) {
        // setText emits textChanged again, and the flag makes that nested call return at once. The
        // caret is set afterwards because setText moves it to the end.
        m_correcting = true;
        setText(platform::toQt(corrected));
        setCursorPosition(caret);
        m_correcting = false;
    }
}
