#pragma once

#include <string>

#include "model/gl_field_codes.h"

class AccumulatorCollection;
class GlmDataFile;

// The list box that a field picker fills; the dialogs adapt their list widget to it.
class ZVListBoxAdapter {
public:
    virtual ~ZVListBoxAdapter() = default;
    virtual void SetRedraw(bool redraw) = 0;
    virtual int AddString(const std::string& text) = 0; // the new entry's index
    virtual void SetCurSel(int index) = 0;
    virtual void Invalidate() = 0;
};

// The combo box that a budget picker fills; each entry carries a number (its item data).
class ZVComboBoxAdapter {
public:
    virtual ~ZVComboBoxAdapter() = default;
    virtual int AddString(const std::string& text) = 0; // the new entry's index
    virtual void SetItemData(int index, long data) = 0;
    virtual void SetCurSel(int index) = 0;
};

// Fills the list with the descriptions of a field table (from its fifth entry for the balance table
// with `skip_identity`); for type 6 with a collection, with the accumulator names. The first entry is
// selected in every case.
void fill_field_list_box(ZVAccountingMethods method, ZVColumnFieldTypes type, ZVListBoxAdapter* list,
                         const GlmDataFile* glm, bool skip_identity, bool thirteen_periods,
                         const AccumulatorCollection* accums);

// The descriptions of the defined budget types in section order, the first selected. Each entry's
// item data is its budget type (1 to 10): an entry's position is not the type when a section is
// undefined.
void fill_budget_types_combo(ZVComboBoxAdapter* combo);

// The year offsets 99 down to -99; "0" (index 99) selected. Each entry's item data is its offset.
void fill_budget_years_combo(ZVComboBoxAdapter* combo);

// The accumulator names in list order; no selection.
void fill_accumulator_list_box(ZVListBoxAdapter* list, const AccumulatorCollection* accums);
