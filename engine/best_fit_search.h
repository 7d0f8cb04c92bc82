#pragma once

#include <string>
#include <vector>

// The type-ahead of a chooser's list: the characters the user types pick the row whose first-column
// text fits them best. A character that would make the best fit worse is refused with a beep, so
// what is kept always leads somewhere. Holds the typed text (upper-case, at most kMaxTyped
// characters), its length and the best score of the last accepted character; the list widget feeds
// it its keys and carries out the outcome.
//
// Scores are x_fit_score's: 2 x the common leading part - the typed length. With the rows "CASH",
// "CAPITAL": "C" scores 1 (CASH chosen), "CA" 2, "CAP" 3 (CAPITAL chosen), "CAPX" only 2, which is
// below 3, so the "X" is refused.
class BestFitSearch {
public:
    static constexpr int kMaxTyped = 80;
    // The stored best score of a fresh search, and after a Backspace: any character that keeps at
    // least half the typed text matching is accepted then.
    static constexpr short kResetScore = 0;

    // The keys that take part, as the list sees them go down; every other key is kOther.
    enum class Key {
        kBackspace,
        kPageUp,
        kPageDown,
        kEnd,
        kHome,
        kLeft,
        kUp,
        kRight,
        kDown,
        kDelete,
        kOther
    };
    // What the status bar's first pane should show afterwards.
    enum class Status { kKeep, kFind, kClear };

    struct Outcome {
        int select = -1; // the row to select, focus and scroll into view; -1 leaves the selection
        Status status = Status::kKeep;
        bool defaultHandling = true; // whether the list's own handling of the key runs as well
    };

    // A typed character. `items` are the first-column texts in row order, `selected` the selected
    // row or -1. Backspace, Tab and Space only get the list's own handling; every other character
    // is searched for, and the list's own search is not run.
    Outcome OnChar(char ch, const std::vector<std::string>& items, int selected);
    // A key going down: Backspace takes back the last kept character (with none, it resets and
    // beeps); the navigation keys and Delete reset.
    Outcome OnKeyDown(Key key);
    // Forgets the typed text (the list lost the focus, or the user moved in it).
    void Reset();

    const std::string& Typed() const { return m_typed; }
    short Count() const { return m_count; }
    short BestScore() const { return m_bestScore; }
    // "Find: " and the typed text, for the status bar.
    std::string FindText() const { return "Find: " + m_typed; }

private:
    int FindBestFit(char ch, const std::vector<std::string>& items, int selected);

    std::string m_typed;
    short m_count = 0;
    short m_bestScore = kResetScore;
};
