/*
 * Drives the incremental search of a list one key at a time and checks the kept text, the beep,
 * the selected row and the status after each. OnChar gets the list and the selected row and
 * answers with an Outcome, whose row the caller applies, as run() does here. The text and the best
 * score live in the search object between calls, so each sequence starts with a new one.
 * Navigation keys, Delete and Reset() clear that state, while Backspace takes one character off.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/best_fit_search.h"
#include "platform/core/message_box.h"

namespace {

using Key = BestFitSearch::Key;
using Status = BestFitSearch::Status;

// One input and what must hold after it: the kept text, whether it beeped, the row the list has
// selected (the search's outcome applied to it) and what the status pane was told.
struct Step {
    char ch; // 0: `key` goes down instead
    Key key;
    std::string typed;
    bool beep;
    int selected;
    Status status;
};

// A searched character ends with kFind whether it was kept or refused; the beep and the unchanged
// text are what tell a refusal.
Step typed(char ch, std::string kept, bool beep, int selected) {
    return {ch, Key::kOther, std::move(kept), beep, selected, Status::kFind};
}
Step down(Key key, std::string kept, bool beep, int selected, Status status) {
    return {0, key, std::move(kept), beep, selected, status};
}
Step passed_on(char ch, std::string kept, int selected) {
    return {ch, Key::kOther, std::move(kept), false, selected, Status::kKeep};
}

struct Sequence {
    const char* what;
    std::vector<std::string> items;
    int initiallySelected;
    std::vector<Step> steps;
};

void run(const Sequence& sequence) {
    SCOPED_TRACE(sequence.what);
    BestFitSearch search;
    int selected = sequence.initiallySelected;
    for (std::size_t i = 0; i < sequence.steps.size(); ++i) {
        const Step& step = sequence.steps[i];
        SCOPED_TRACE("step " + std::to_string(i + 1));
        // The beep count keeps adding up from test to test, so the check is on the difference over
        // this one step.
        const int beeps = platform::beepCount();
        const BestFitSearch::Outcome outcome =
            step.ch != 0 ? search.OnChar(step.ch, sequence.items, selected) : search.OnKeyDown(step.key);
        // A negative row means that the list keeps its selection, as after a refusal. A new row is
        // passed back in with the next character, as a real list would do.
        if (outcome.select >= 0) {
            selected = outcome.select;
        }
        EXPECT_EQ(search.Typed(), step.typed);
        EXPECT_EQ(search.Count(), static_cast<short>(step.typed.size()));
        EXPECT_EQ(platform::beepCount() - beeps, step.beep ? 1 : 0);
        EXPECT_EQ(selected, step.selected);
        EXPECT_EQ(outcome.status, step.status);
        // Only a searched character keeps the list's own handling from running.
        const bool searched = step.ch != 0 && step.ch != ' ' && step.ch != '\t' && step.ch != '\b';
        EXPECT_EQ(outcome.defaultHandling, !searched);
    }
}

// The empty item takes up row 3, so RECEIVABLES is row 4. "Capital Gains" scores the same as
// CAPITAL for the text "CAPITAL" and loses only because it is lower in the list.
const std::vector<std::string> kAccounts = {"CASH", "CAPITAL", "Capital Gains", "", "RECEIVABLES"};

TEST(BestFitSearch, KeySequences) {
    // The scores are matching positions less the others: CAPX against CAPITAL is 3 - 1 = 2, under
    // the best score of 3, and is refused. Backspace sets the best score to 0 but leaves the
    // selection, so CAX with 2 - 1 = 1 is accepted and the tie goes to CASH. CAXQ comes to 2 - 2 =
    // 0, under 1. With nothing typed a first character must reach 0, so "w" at -1 is refused.
    const std::vector<Sequence> sequences = {
        {"a character that lowers the best score is refused; Backspace takes the last kept one; after it, "
         "a character keeping half the text matching is accepted",
         kAccounts,
         -1,
         {
             typed('c', "C", false, 0),   // CASH and CAPITAL score 1: the upper one
             typed('a', "CA", false, 0),  // 2
             typed('p', "CAP", false, 1), // CAPITAL 3
             typed('x', "CAP", true, 1),  // CAPITAL would score 2 < 3: refused
             down(Key::kBackspace, "CA", false, 1, Status::kFind),
             typed('x', "CAX", false, 0), // best 1 >= 0 (the score after Backspace): CASH, the upper
             typed('q', "CAX", true, 0),  // best 0 < 1
             typed('Z', "CAX", true, 0),
         }},
        {"the search ignores case and keeps the text upper-case",
         kAccounts,
         0,
         {typed('c', "C", false, 0), typed('a', "CA", false, 0), typed('p', "CAP", false, 1),
          typed('i', "CAPI", false, 1), typed('t', "CAPIT", false, 1), typed('a', "CAPITA", false, 1),
          typed('l', "CAPITAL", false, 1), passed_on(' ', "CAPITAL", 1), typed('g', "CAPITAL", true, 1)}},
        {"two items with the same best score: the upper one, even away from the selected row",
         {"BELL", "BALL", "BAT"},
         2,
         {typed('b', "B", false, 0), typed('a', "BA", false, 1), typed('t', "BAT", false, 2),
          down(Key::kBackspace, "BA", false, 2, Status::kFind), typed('l', "BAL", false, 1)}},
        {"Space, Tab and Backspace as characters change neither the text nor the selection",
         kAccounts,
         -1,
         {typed('r', "R", false, 4), passed_on(' ', "R", 4), passed_on('\t', "R", 4), passed_on('\b', "R", 4),
          typed('e', "RE", false, 4)}},
        {"Backspace with nothing typed resets and beeps; a refused first character",
         kAccounts,
         1,
         {down(Key::kBackspace, "", true, 1, Status::kFind), typed('w', "", true, 1),
          typed('r', "R", false, 4), down(Key::kBackspace, "", false, 4, Status::kFind),
          down(Key::kBackspace, "", true, 4, Status::kFind)}},
        {"an empty list refuses every character", {}, -1, {typed('a', "", true, -1)}},
        {"keys that neither navigate nor delete leave the search as it is",
         kAccounts,
         -1,
         {typed('c', "C", false, 0), down(Key::kOther, "C", false, 0, Status::kKeep),
          typed('a', "CA", false, 0)}},
    };
    for (const Sequence& sequence : sequences) {
        run(sequence);
    }
}

// The text holds 80 characters: the 81st is refused with a beep and the 80 stay as they were.
TEST(BestFitSearch, The81stCharacterIsRefusedAndTheEightyStay) {
    // The second item is longer than the limit and would match an 81st Z, so the refusal can only
    // come from the full text. One Backspace frees exactly one place: the next z fits and the one
    // after it does not.
    const std::vector<std::string> items = {"A", std::string(100, 'Z')};
    BestFitSearch search;
    for (int i = 0; i < BestFitSearch::kMaxTyped; ++i) {
        search.OnChar('z', items, -1);
    }
    ASSERT_EQ(search.Typed(), std::string(80, 'Z'));
    const short best = search.BestScore();
    EXPECT_EQ(best, 80);
    const int beeps = platform::beepCount();
    const BestFitSearch::Outcome outcome = search.OnChar('z', items, 1);
    EXPECT_EQ(platform::beepCount() - beeps, 1);
    EXPECT_EQ(outcome.select, -1);
    EXPECT_EQ(search.Typed(), std::string(80, 'Z'));
    EXPECT_EQ(search.Count(), 80);
    EXPECT_EQ(search.BestScore(), best);
    // Still full after a Backspace made room for one.
    search.OnKeyDown(Key::kBackspace);
    search.OnChar('z', items, 1);
    EXPECT_EQ(search.Typed(), std::string(80, 'Z'));
    search.OnChar('z', items, 1);
    EXPECT_EQ(search.Typed(), std::string(80, 'Z'));
}

// Moving in the list, deleting, or leaving it forgets the typed text and clears the pane.
TEST(BestFitSearch, NavigationDeleteAndKillFocusReset) {
    for (Key key : {Key::kPageUp, Key::kPageDown, Key::kEnd, Key::kHome, Key::kLeft, Key::kUp, Key::kRight,
                    Key::kDown, Key::kDelete}) {
        SCOPED_TRACE(static_cast<int>(key));
        BestFitSearch search;
        search.OnChar('c', kAccounts, -1);
        search.OnChar('a', kAccounts, 0);
        const int beeps = platform::beepCount();
        const BestFitSearch::Outcome outcome = search.OnKeyDown(key);
        EXPECT_EQ(outcome.status, Status::kClear);
        EXPECT_EQ(outcome.select, -1);
        EXPECT_TRUE(outcome.defaultHandling);
        EXPECT_EQ(search.Typed(), "");
        EXPECT_EQ(search.Count(), 0);
        EXPECT_EQ(search.BestScore(), 0);
        EXPECT_EQ(platform::beepCount(), beeps);
        // A fresh start: "x" alone fits nothing and is refused.
        search.OnChar('x', kAccounts, 0);
        EXPECT_EQ(search.Typed(), "");
    }
    BestFitSearch search;
    search.OnChar('r', kAccounts, -1);
    search.Reset();
    EXPECT_EQ(search.Typed(), "");
    EXPECT_EQ(search.BestScore(), 0);
    // The kept text stands in capitals behind a fixed prefix, which stays when nothing is typed.
    EXPECT_EQ(search.FindText(), "Find: ");
    search.OnChar('c', kAccounts, -1);
    EXPECT_EQ(search.FindText(), "Find: C");
}

} // namespace
