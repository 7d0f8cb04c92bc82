#pragma once

#include <functional>
#include <string>
#include <vector>

// The list chooser: the one way a module without a GUI of its own (the GL module) lets the user
// pick one entry of a list. The module hands over the entries and the entry to start from; the
// chooser answers the key of the pick.
//
// Who answers, in this order: the hook that tests install (no window appears); in an unattended run
// nobody (nothing is picked and the request is logged); otherwise the interactive presenter the
// program installs when it starts (platform/ui/list_chooser_qt.h). A process with no presenter (the
// data tool, a batch run) behaves as unattended.

namespace platform {

struct ListChoiceEntry {
    std::string key;  // what the pick answers
    std::string text; // what the list shows
};

struct ListChoiceRequest {
    std::string title;
    std::vector<ListChoiceEntry> entries; // in the order shown
    std::string start;                    // the key of the entry the list starts at (see listStartIndex)
};

// True with the key of the picked entry in `picked`; false when nothing was picked.
using ListChooserAnswerer = std::function<bool(const ListChoiceRequest&, std::string& picked)>;

// Install the tests' hook and the interactive presenter; each answers the one it replaces. An empty
// one removes it.
ListChooserAnswerer setListChooserHook(ListChooserAnswerer hook);
ListChooserAnswerer setListChooserPresenter(ListChooserAnswerer presenter);

// Runs the chooser. A pick of a key that is not among the entries counts as none.
bool runListChooser(const ListChoiceRequest& request, std::string& picked);

// The index of the entry the list starts at: the entry whose key is `start`, else the first whose
// key begins with it (without case), else the first; -1 for an empty list.
int listStartIndex(const ListChoiceRequest& request);

} // namespace platform
