#pragma once

#include "engine/best_fit_search.h"

class QKeyEvent;

// How the type-ahead lists feed a Qt key event to their BestFitSearch: the key that went down and
// the character it types.

// The search's key for a Qt key code; kOther for every key that takes no part.
BestFitSearch::Key best_fit_key(int qtKey);

// The character a key types, as a stored byte, or 0 for a key that types none. Control characters
// (Enter, Escape, Ctrl with a letter) are left to the dialog and the list, as the dialog manager
// took them before the list saw them; Backspace and Tab are kept so the search can pass them on.
char best_fit_typed_char(const QKeyEvent& event);
