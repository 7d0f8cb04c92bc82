#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

#include "editor/instr.h"

// The cell slots of an amount or total line, one per column of its governing column line, and the
// rules by which the record's cell list mirrors them. `Slot` owns its cell in a member `m_cell`.
//
// Every pointer in the record's cell list is owned here: by a slot, or, for cells of a read record
// beyond the slots, by the surplus list, so that an unmodified design can be written from the list as
// it was read. The record's list is emptied without deleting (Release) before the record goes, and is
// rebuilt from the slots at numbering (Renumber), which frees the surplus.
template <class Cell, class Slot> class CellSlots {
public:
    using CellList = std::vector<std::unique_ptr<Cell>>;

    CellSlots() = default;
    CellSlots(const CellSlots&) = delete;
    CellSlots& operator=(const CellSlots&) = delete;

    int Count() const { return static_cast<int>(m_slots.size()); }
    Slot& At(int index) const { return *m_slots[static_cast<std::size_t>(index)]; }
    Cell* CellAt(int index) const {
        if (index < 0 || index >= Count()) {
            return nullptr;
        }
        return At(index).m_cell.get();
    }

    // Empties the record's list without deleting its cells (they are owned here).
    static void Release(CellList* list) {
        if (list) {
            empty_without_deleting(*list);
        }
    }

    // A record was taken over: the cells of its list that no slot holds are kept as surplus. The
    // surplus of the record before it is freed.
    void Adopt(CellList* list) {
        m_surplus.clear();
        if (!list) {
            return;
        }
        for (const std::unique_ptr<Cell>& cell : *list) {
            if (!Holds(cell.get())) {
                m_surplus.emplace_back(cell.get());
            }
        }
    }

    // The record is handed over with its list: the list owns the cells it holds from now on; all
    // slots and the surplus go.
    void Detach(CellList* list) {
        if (list) {
            for (const std::unique_ptr<Cell>& cell : *list) {
                for (std::unique_ptr<Slot>& slot : m_slots) {
                    if (slot->m_cell.get() == cell.get()) {
                        static_cast<void>(slot->m_cell.release());
                    }
                }
                for (std::unique_ptr<Cell>& surplus : m_surplus) {
                    if (surplus.get() == cell.get()) {
                        static_cast<void>(surplus.release());
                    }
                }
            }
        }
        m_slots.clear();
        m_surplus.clear();
    }

    // The record's list becomes the slots' cells in order; the surplus is freed.
    void Renumber(CellList* list) {
        if (list) {
            empty_without_deleting(*list);
            for (const std::unique_ptr<Slot>& slot : m_slots) {
                list->emplace_back(slot->m_cell.get());
            }
        }
        m_surplus.clear();
    }

    void Clear(CellList* list) {
        Release(list);
        m_slots.clear();
        m_surplus.clear();
    }

    // Makes the slots follow the columns of `column` (the line's governing column line), by position:
    // new default cells at the end for columns the slots lack, the last slots removed for columns it
    // lacks. Without a column line all slots go.
    template <class Column> void Follow(const Column* column, CellList* list) {
        if (!column) {
            Clear(list);
            return;
        }
        const int columns = column->ColumnCount();
        while (Count() < columns) {
            Add(list);
        }
        while (Count() > columns) {
            Remove(Count() - 1, list);
        }
    }

    // A new slot with a default cell at the end of the slots and of the record's list.
    void Add(CellList* list) {
        auto cell = std::make_unique<Cell>();
        if (list) {
            list->emplace_back(cell.get());
        }
        m_slots.push_back(std::make_unique<Slot>(std::move(cell)));
    }

    // A new slot with a default cell at `index`: appended to both lists beyond the slots; otherwise
    // inserted at index of the slots and, while the index is within it, of the record's list.
    void Insert(int index, CellList* list) {
        if (index < 0) {
            return;
        }
        if (index > Count()) {
            Add(list);
            return;
        }
        auto cell = std::make_unique<Cell>();
        if (list && index <= static_cast<int>(list->size())) {
            list->emplace(list->begin() + index, cell.get());
        }
        m_slots.insert(m_slots.begin() + index, std::make_unique<Slot>(std::move(cell)));
    }

    // Deletes the slot at `index` with its cell; the record's list loses that very cell.
    void Remove(int index, CellList* list) {
        if (index < 0 || index >= Count()) {
            return;
        }
        Forget(At(index).m_cell.get(), list);
        m_slots.erase(m_slots.begin() + index);
    }

    // Slot i takes cell i of `from` while both last, freeing its cell (which `current`, the list of
    // the record held now, loses). The line takes the record of `from` next.
    void Take(const CellList& from, CellList* current) {
        const std::size_t count = std::min(m_slots.size(), from.size());
        for (std::size_t i = 0; i < count; ++i) {
            Forget(m_slots[i]->m_cell.get(), current);
            m_slots[i]->m_cell.reset(from[i].get());
        }
    }

    // Slots holding copies of `other`'s cells (and whatever else the slot's copy carries), which the
    // record's list (`list`, whose own copies are freed) mirrors.
    void CopyFrom(const CellSlots& other, CellList* list) {
        if (list) {
            list->clear();
        }
        for (const std::unique_ptr<Slot>& source : other.m_slots) {
            auto slot = std::make_unique<Slot>(*source);
            if (list) {
                list->emplace_back(slot->m_cell.get());
            }
            m_slots.push_back(std::move(slot));
        }
    }

    std::vector<std::unique_ptr<Slot>>& Slots() { return m_slots; }
    const std::vector<std::unique_ptr<Slot>>& Slots() const { return m_slots; }

private:
    bool Holds(const Cell* cell) const {
        return std::any_of(m_slots.begin(), m_slots.end(),
                           [&](const std::unique_ptr<Slot>& slot) { return slot->m_cell.get() == cell; });
    }
    static void Forget(const Cell* cell, CellList* list) {
        if (!list) {
            return;
        }
        auto found = std::find_if(list->begin(), list->end(),
                                  [&](const std::unique_ptr<Cell>& c) { return c.get() == cell; });
        if (found != list->end()) {
            static_cast<void>(found->release());
            list->erase(found);
        }
    }

    std::vector<std::unique_ptr<Slot>> m_slots;
    std::vector<std::unique_ptr<Cell>> m_surplus;
};
