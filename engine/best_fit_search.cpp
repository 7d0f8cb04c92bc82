/*
 * Keeps the typed text of a type-ahead and decides, key by key, what the list should do. OnKeyDown
 * shortens or forgets the text, OnChar offers a new character to FindBestFit, and both answer an
 * Outcome for the caller to carry out. Between calls m_count equals the length of m_typed, and
 * m_bestScore is the bar the next character must reach.
 */
#include "engine/best_fit_search.h"

#include "platform/core/message_box.h"
#include "platform/core/text.h"

namespace {

// Below every score x_fit_score gives for a typed text of at most 80 characters.
constexpr short kNoScore = -9999;

} // namespace

BestFitSearch::Outcome BestFitSearch::OnChar(char ch, const std::vector<std::string>& items, int selected) {
    if (ch == '\b' || ch == '\t' || ch == ' ') {
        return {};
    }
    Outcome outcome;
    outcome.select = FindBestFit(ch, items, selected);
    outcome.status = Status::kFind;
    outcome.defaultHandling = false;
    return outcome;
}

// Answers the row to select, or -1 when the selection stays.
int BestFitSearch::FindBestFit(char ch, const std::vector<std::string>& items, int selected) {
    // Read before the count goes up: with 80 characters held nothing is scored, best stays at
    // kNoScore and the character is refused below.
    const bool room = m_count < kMaxTyped;
    ++m_count;
    short best = kNoScore;
    int bestRow = -1;
    if (room) {
        m_typed.push_back(platform::upperAscii(ch));
        for (std::size_t row = 0; row < items.size(); ++row) {
            if (items[row].empty()) {
                continue;
            }
            const short score = x_fit_score(m_typed, items[row], 1);
            // Strictly greater, so the first of several equally good rows wins.
            if (score > best) {
                best = score;
                bestRow = static_cast<int>(row);
            }
        }
    }
    // An equal score passes. A list without a non-empty row leaves kNoScore and so refuses the
    // character.
    if (best < m_bestScore) {
        MessageBeep(0);
        --m_count;
        // Only a character that was kept is taken back: with the text full nothing was appended.
        if (room) {
            m_typed.pop_back();
        }
        return -1;
    }
    m_bestScore = best;
    // A best row that is selected already answers -1, so the caller does not select it again.
    return bestRow != selected ? bestRow : -1;
}

BestFitSearch::Outcome BestFitSearch::OnKeyDown(Key key) {
    Outcome outcome;
    switch (key) {
    case Key::kBackspace:
        if (m_count > 0) {
            --m_count;
            m_typed.pop_back();
            m_bestScore = kResetScore;
        } else {
            Reset();
            MessageBeep(0);
        }
        outcome.status = Status::kFind;
        break;
    case Key::kPageUp:
    case Key::kPageDown:
    case Key::kEnd:
    case Key::kHome:
    case Key::kLeft:
    case Key::kUp:
    case Key::kRight:
    case Key::kDown:
    case Key::kDelete:
        Reset();
        outcome.status = Status::kClear;
        break;
    case Key::kOther:
        break;
    }
    return outcome;
}

void BestFitSearch::Reset() {
    m_count = 0;
    m_bestScore = kResetScore;
    m_typed.clear();
}
