// The editing of a text line within the line: fields, Tab, Split Text, Backspace, Delete, the Text
// Options result, bold, italic and underline, and scaling.
//
// Every operation leaves the line's own caret (element, run, offset) and the window's caret index
// two views of one place.

#include <algorithm>
#include <iterator>

#include "editor/design_units.h"
#include "editor/design_view.h"
#include "editor/design_window.h"
#include "editor/text_field_dlg.h"
#include "editor/text_instr.h"
#include "editor/text_options_dlg.h"
#include "model/io_font_class.h"
#include "platform/core/message_box.h"

namespace {

using Chunk = std::unique_ptr<IOTextChunkClass>;
using Element = TextInstr::Element;

// The greatest caret offset a run allows: 1 for a field whatever its display text, the character
// count for a literal, so "Total" gives 5.
int run_end(const IOTextChunkClass& run) {
    return run.IsTextField() ? 1 : static_cast<int>(run.GetTextString().size());
}

// The count includes the head at index 0, so an element with a single run has size 2 and its last
// run has index size - 1.
int size_of(const Element& element) {
    return static_cast<int>(element.size());
}

// Index arithmetic on an element's chunk list.
Element::iterator at(Element& element, int index) {
    return element.begin() + index;
}

// The head and indexes outside the element give false, so callers may pass a neighbour's index
// without checking first that the neighbour exists.
bool is_literal(const Element& element, int index) {
    return index >= 1 && index < size_of(element) && element[static_cast<std::size_t>(index)]->IsString();
}

// Such a run takes up no caret position, so the window's index can't tell its two sides apart; the
// editing operations remove it or write over it.
bool is_empty_literal(const IOTextChunkClass& run) {
    return run.IsString() && run.GetTextString().empty();
}

Chunk new_literal(const std::string& text = std::string()) {
    return std::make_unique<IOTextChunkClass>(text);
}

// Two touching literal runs become one: the later run's text goes to the earlier, which keeps its
// characteristics. True when they were merged.
bool merge_runs(Element& element, int earlier) {
    // Callers pass whatever index lies before the seam. An index of 0 (the head), a field on
    // either side or a missing later run leaves the element as it is.
    if (!is_literal(element, earlier) || !is_literal(element, earlier + 1)) {
        return false;
    }
    IOTextChunkClass& first = *element[static_cast<std::size_t>(earlier)];
    // The text is joined before the erase, which destroys the later chunk together with its own
    // characteristics. A caret in the earlier run keeps its offset, since its text stays in front.
    first.SetTextString(first.GetTextString() +
                        element[static_cast<std::size_t>(earlier) + 1]->GetTextString());
    element.erase(at(element, earlier + 1));
    return true;
}

// Removes the last (first) character of a literal run, or the run when it has one character.
// True when the run went.
bool chop_last(Element& element, int index) {
    // The caret is left to the caller, who needs the result because a removed run shifts the index
    // of each run after it down by one.
    IOTextChunkClass& run = *element[static_cast<std::size_t>(index)];
    std::string text = run.GetTextString();
    if (text.size() <= 1) {
        element.erase(at(element, index));
        return true;
    }
    text.pop_back();
    run.SetTextString(text);
    return false;
}

void chop_first(Element& element, int index) {
    IOTextChunkClass& run = *element[static_cast<std::size_t>(index)];
    const std::string& text = run.GetTextString();
    if (text.size() <= 1) {
        element.erase(at(element, index));
    } else {
        run.SetTextString(text.substr(1));
    }
}

// A head that takes over another's own font and characteristics.
Chunk head_like(const IOTextChunkClass& model, short alignment, std::uint16_t position) {
    // The font is copied only when the model has one of its own. Without it the new head has no
    // font either, and the element goes on being measured in the design font.
    auto head =
        std::make_unique<IOTextChunkClass>(static_cast<IOTextChunkClass::Alignments>(alignment), position);
    head->SetFontCharacteristic(model.GetFontCharacteristics());
    if (model.GetFont() != nullptr) {
        head->SetFont(model.GetFontNum());
    }
    return head;
}

} // namespace

// --- Helpers -------------------------------------------------------------------------------------

bool TextInstr::PlaceInNewElement(DesignWindow& window, std::unique_ptr<IOTextChunkClass>& run,
                                  std::uint16_t position) {
    // The run is moved from only on the paths that return true, so after false the caller still
    // owns it. A `position` of 1500 gives a head at 1.5 inches, while 0 gives a left-justified
    // one.
    if (m_elements.empty()) {
        Element element;
        element.push_back(
            position == 0 ? std::make_unique<IOTextChunkClass>(IOTextChunkClass::LeftJustified, 0)
                          : std::make_unique<IOTextChunkClass>(IOTextChunkClass::SpecificPosition, position));
        element.push_back(std::move(run));
        m_elements.push_back(std::move(element));
        // The caret stands before the run just placed. InsertField relies on this: its closing
        // step to the right then passes over the field.
        SetCaret(Location{});
        return true;
    }
    // Here 0 means that no click is pending, and the run belongs at the caret of an existing
    // element.
    if (m_freeX == 0) {
        return false;
    }
    // A click beyond the text: a new element starts at that x, in the order of the anchors.
    DesignView* view = window.GetView();
    const auto x = static_cast<std::uint16_t>(view != nullptr ? view->FromPixels(m_freeX) : 0);
    // The index is worked out before the insertion. Elements anchored at the same x stay in front
    // of the new one.
    const int index = InsertIndexFor(window, m_freeX);
    Element element;
    element.push_back(std::make_unique<IOTextChunkClass>(IOTextChunkClass::SpecificPosition, x));
    element.push_back(std::move(run));
    m_elements.insert(m_elements.begin() + index, std::move(element));
    // The free x serves one insertion only; if it stayed set, the next character or field would
    // start yet another element.
    m_freeX = 0;
    const Location start{index, 1, 0};
    // The position is counted after the insertion, because it depends on the elements that now
    // stand before the new one.
    window.SetCaretPosition(PositionOf(start));
    SetCaret(start);
    return true;
}

bool TextInstr::RepairCaret(DesignWindow& window) {
    // True means that the line's caret names an existing run, so callers may index with it. An
    // empty line has no such place.
    if (m_elements.empty()) {
        return false;
    }
    const Location caret = Caret();
    // The range checks come first because the later terms index with these values. The last term
    // compares positions, not places: the end of one run and the start of the next share a
    // position, so either is accepted and the caret keeps the run it is in.
    const bool valid =
        caret.element >= 0 && caret.element < static_cast<int>(m_elements.size()) && caret.run >= 1 &&
        caret.run < size_of(m_elements[static_cast<std::size_t>(caret.element)]) && caret.offset >= 0 &&
        caret.offset <=
            run_end(
                *m_elements[static_cast<std::size_t>(caret.element)][static_cast<std::size_t>(caret.run)]) &&
        PositionOf(caret) == window.GetCaretPosition();
    if (!valid) {
        // PositionX is called for its side effect: it sets the line's own caret from the window's
        // index. The x it returns is not needed.
        PositionX(window, window.GetCaretPosition());
    }
    // The caret is read again, because a window index past the end of the line can still give an
    // element that doesn't exist.
    const Location repaired = Caret();
    return repaired.element >= 0 && repaired.element < static_cast<int>(m_elements.size()) &&
           repaired.run >= 1 &&
           repaired.run < size_of(m_elements[static_cast<std::size_t>(repaired.element)]);
}

int TextInstr::AnchorFor(DesignWindow& window, short alignment, std::uint16_t position) const {
    const DesignView* view = window.GetView();
    // Anchors are pixels on the page: with a page 800 wide, a left-justified element is at 0, a
    // centred one at 400 and a right-justified one at 800, whatever `position` says. Only the two
    // positioned alignments convert it, and without a view they give 0.
    switch (alignment) {
    case IOTextChunkClass::LeftJustified:
        return 0;
    case IOTextChunkClass::CenteredOnPage:
        return window.GetPageWidth() / 2;
    case IOTextChunkClass::RightJustified:
        return window.GetPageWidth();
    case IOTextChunkClass::SpecificPosition:
    case IOTextChunkClass::CenterOnPosition:
        return view != nullptr ? view->ToPixels(position) : 0;
    default:
        return position;
    }
}

int TextInstr::InsertIndexFor(DesignWindow& window, int x) const {
    int index = 0;
    // The scan relies on the elements standing in ascending order of their anchors. With anchors
    // 0, 300 and 600, an x of 300 gives index 2, after its equal; an x beyond them all gives the
    // element count, which is a valid place to insert.
    while (index < static_cast<int>(m_elements.size()) && AnchorX(window, index) <= x) {
        ++index;
    }
    return index;
}

IOTextChunkClass* TextInstr::CaretRun() const {
    // None is returned for a caret on the head or outside the elements, so callers must test for
    // it. The chunk still belongs to its element, and the pointer must not be kept across edits
    // that remove runs.
    if (m_caretElement < 0 || m_caretElement >= static_cast<int>(m_elements.size())) {
        return nullptr;
    }
    const Element& element = m_elements[static_cast<std::size_t>(m_caretElement)];
    if (m_caretRun < 1 || m_caretRun >= size_of(element)) {
        return nullptr;
    }
    return element[static_cast<std::size_t>(m_caretRun)].get();
}

// --- Fields --------------------------------------------------------------------------------------

void TextInstr::InsertField(std::unique_ptr<IOTextChunkClass> field, DesignWindow& window,
                            std::uint16_t position) {
    if (!field) {
        return;
    }
    // Each path below leaves the line's caret just before the field, either on it at offset 0 or
    // at the end of the run in front. The move to the right at the end can then treat them alike.
    if (!PlaceInNewElement(window, field, position)) {
        RepairCaret(window);
        const Location caret = Caret();
        Element& element = m_elements[static_cast<std::size_t>(caret.element)];
        // An element with nothing but its head takes the field as its first run.
        if (size_of(element) < 2) {
            element.push_back(std::move(field));
            SetCaret(Location{caret.element, 1, 0});
        } else {
            // This refers to the chunk and not to its slot, so it outlasts insertions into the
            // element, but not the replacement of an empty run below.
            IOTextChunkClass& run = *element[static_cast<std::size_t>(caret.run)];
            const int r = caret.run;
            if (run.IsString() && run.GetTextString().empty()) {
                // The field takes the empty run's place.
                element[static_cast<std::size_t>(r)] = std::move(field);
            } else if (run.IsString() && caret.offset > 0 && caret.offset < run_end(run)) {
                // The run keeps the text before the caret; the rest follows the field.
                const std::string text = run.GetTextString();
                // With the caret at 2 in "Total" the element gets "To", the field and "tal". Both
                // insertions go to r + 1, the tail first, so that the field then pushes it to the
                // right.
                const auto split = static_cast<std::size_t>(caret.offset);
                run.SetTextString(text.substr(0, split));
                element.insert(at(element, r + 1), new_literal(text.substr(split)));
                element.insert(at(element, r + 1), std::move(field));
                SetCaret(Location{caret.element, r + 1, 0});
            } else if (caret.offset == 0) {
                // Before the run (a literal's start, or before a field): the caret is on the field.
                element.insert(at(element, r), std::move(field));
            } else {
                // After the run: the caret moves to the field.
                element.insert(at(element, r + 1), std::move(field));
                // This is the same position as the end of the run before, named from the field's
                // side, so the window's index still agrees.
                SetCaret(Location{caret.element, r + 1, 0});
            }
        }
    }
    // The page only ever grows here: a field that fits leaves the width alone, and one that sticks
    // out widens the page to its right end.
    if (RightEdgeX(window) > window.GetPageWidth()) {
        window.SetPageWidth(RightEdgeX(window));
    }
    // The caret steps over the new field.
    MoveCaret(window, 3);
    window.SetModified();
}

IOTextChunkClass* TextInstr::FieldAt(DesignWindow& window, int x) {
    // Only the caret's element is searched, so the caret must already be in the element that was
    // clicked.
    if (m_caretElement < 0 || m_caretElement >= static_cast<int>(m_elements.size())) {
        return nullptr;
    }
    const Element& element = m_elements[static_cast<std::size_t>(m_caretElement)];
    const int start = ElementStartX(window, m_caretElement);
    if (x < start) {
        return nullptr;
    }
    std::string prefix;
    for (int r = 1; r < size_of(element); ++r) {
        // The width is measured on all the text up to and including this run, not run by run. With
        // "Page " ending at pixel 40 and a field ending at 60, an x of 40 still hits the literal,
        // and 41 to 60 hit the field.
        prefix += element[static_cast<std::size_t>(r)]->GetChunkText();
        if (x <= start + MeasureIn(window, m_caretElement, prefix)) {
            IOTextChunkClass* run = element[static_cast<std::size_t>(r)].get();
            return run->IsTextField() ? run : nullptr;
        }
    }
    return nullptr;
}

void TextInstr::EditFieldAt(DesignView* view, int x, DesignWindow& window) {
    IOTextChunkClass* field = FieldAt(window, x);
    if (field == nullptr) {
        return;
    }
    TextFieldDlg dialog(view, field, window.IsHeaderFooter(), window.IsEntityComparison(), window.GetGlm());
    if (dialog.DoModal() != IDOK) {
        return;
    }
    // The dialog works on the chunk itself, so there is nothing to copy back. An OK without a
    // change redraws the line but leaves the design's modified state alone.
    if (dialog.IsChanged()) {
        window.SetModified();
    }
    Redraw(window);
}

int TextInstr::Options(DesignView* view) {
    DesignWindow* window = view != nullptr ? view->GetDesignWindow() : nullptr;
    if (window == nullptr || !RepairCaret(*window)) {
        return 1;
    }
    // The head is fetched only after the caret was repaired, since the repair can move the caret
    // to another element.
    IOTextChunkClass* head = m_elements[static_cast<std::size_t>(m_caretElement)].front().get();
    TextOptionsDlg dialog(view, window, this, head, CaretRun());
    const bool ok = dialog.DoModal() == IDOK;
    if (ok) {
        // PositionX also sets the line's own caret from the window's index. The screen caret
        // follows only when this is the current line, as it would otherwise jump to a line that
        // isn't being edited.
        const int x = PositionX(*window, window->GetCaretPosition());
        if (window->CurrentLine() == this) {
            view->PlaceCaret(x);
        }
    }
    Redraw(*window);
    return ok ? 0 : 1;
}

// --- Splitting -----------------------------------------------------------------------------------

std::vector<std::unique_ptr<IOTextChunkClass>> TextInstr::SplitRunsAtCaret() {
    std::vector<Chunk> out;
    // Without a caret element the result is empty. On the other paths it holds at least one run,
    // so a caller can put a head in front and have a complete element.
    if (m_caretElement < 0 || m_caretElement >= static_cast<int>(m_elements.size())) {
        return out;
    }
    Element& element = m_elements[static_cast<std::size_t>(m_caretElement)];
    const int r = m_caretRun;
    if (r < 1 || r >= size_of(element)) {
        out.push_back(new_literal());
        return out;
    }
    // The pointers are moved out first and their emptied slots erased after, so no null chunk
    // stays in the element. A `first` just past the last run takes nothing.
    auto takeFrom = [&](int first) {
        for (int i = first; i < size_of(element); ++i) {
            out.push_back(std::move(element[static_cast<std::size_t>(i)]));
        }
        element.erase(at(element, first), element.end());
    };
    IOTextChunkClass& run = *element[static_cast<std::size_t>(r)];
    if (run.IsString()) {
        const std::string text = run.GetTextString();
        // The clamp keeps the offset within the text, as substr throws for a start beyond the end.
        const auto offset =
            static_cast<std::size_t>(std::clamp(static_cast<int>(m_caretOffset), 0, run_end(run)));
        // With the caret at 2 in "Total", "To" stays and "tal" leads the result. At offset 0 the
        // whole text goes and the run stays behind empty, so the element still has a run.
        if (offset < text.size()) {
            run.SetTextString(text.substr(0, offset));
            out.push_back(new_literal(text.substr(offset)));
        }
        takeFrom(r + 1);
    } else if (m_caretOffset == 0) {
        // The caret is before a field, so the field itself leaves and the caret loses its run. It
        // moves to the end of what remains, or to a new empty run when only the head is left.
        takeFrom(r);
        if (size_of(element) == 1) {
            element.push_back(new_literal());
            SetCaret(Location{m_caretElement, 1, 0});
        } else {
            SetCaret(Location{m_caretElement, size_of(element) - 1, run_end(*element.back())});
        }
        return out;
    } else {
        // The caret is after the field, which stays; only the runs behind it go.
        takeFrom(r + 1);
    }
    if (out.empty()) {
        out.push_back(new_literal());
    }
    return out;
}

void TextInstr::Tab(DesignWindow& window) {
    // An empty line first gets a left-justified element with an empty run, so that there is an
    // element to step on from.
    if (m_elements.empty()) {
        Element element;
        element.push_back(std::make_unique<IOTextChunkClass>(IOTextChunkClass::LeftJustified, 0));
        element.push_back(new_literal());
        m_elements.push_back(std::move(element));
        SetCaret(Location{});
        window.SetCaretPosition(0);
    }
    RepairCaret(window);
    const int e = m_caretElement;
    if (CaretRun() == nullptr) {
        return;
    }
    // On a page 800 wide, a last element anchored at 0 gets a centred one at 400 after it, one at
    // 400 gets a right-justified one at 800, and one at 800 has nowhere to go. The new anchor is
    // right of the old one, so appending keeps the anchor order.
    if (e + 1 == static_cast<int>(m_elements.size())) {
        const int anchor = AnchorX(window, e);
        const int width = window.GetPageWidth();
        if (anchor >= width) {
            MessageBeep(0);
            return;
        }
        const short alignment =
            anchor < width / 2 ? IOTextChunkClass::CenteredOnPage : IOTextChunkClass::RightJustified;
        // The new element's head takes the caret run's font and characteristics.
        Element made;
        // The head is made before the split, because splitting in front of a field takes the caret
        // run out of the element and moves the caret.
        made.push_back(head_like(*CaretRun(), alignment, 0));
        for (Chunk& run : SplitRunsAtCaret()) {
            made.push_back(std::move(run));
        }
        m_elements.push_back(std::move(made));
    } else {
        std::vector<Chunk> moved = SplitRunsAtCaret();
        // The empty run that stands for nothing is dropped; the next element would otherwise begin
        // with a useless run.
        if (moved.size() == 1 && is_empty_literal(*moved.front())) {
            moved.clear();
        }
        Element& next = m_elements[static_cast<std::size_t>(e) + 1];
        // The moved runs go between the next element's head and its first run, so they take on
        // that element's alignment and position.
        next.insert(next.begin() + 1, std::make_move_iterator(moved.begin()),
                    std::make_move_iterator(moved.end()));
    }
    // The caret goes to the start of the moved text.
    MoveCaret(window, 3);
    // Positioned elements left holding nothing go.
    bool caretElementGone = false;
    // Going backwards, an erase shifts only elements already looked at.
    for (int i = static_cast<int>(m_elements.size()) - 1; i >= 0; --i) {
        const Element& element = m_elements[static_cast<std::size_t>(i)];
        const short alignment = element.front()->GetAlignment();
        const bool positioned = alignment == IOTextChunkClass::SpecificPosition ||
                                alignment == IOTextChunkClass::CenterOnPosition;
        if (!positioned || element.size() != 2 || !is_empty_literal(*element[1])) {
            continue;
        }
        // An element that goes in front of the caret takes one boundary position with it, so both
        // the element index and the window's index drop by one. Those behind the caret change
        // neither.
        if (i < m_caretElement) {
            --m_caretElement;
            window.SetCaretPosition(window.GetCaretPosition() - 1);
        } else if (i == m_caretElement) {
            // The caret stood in it: the boundary before it goes (none before the first element).
            caretElementGone = true;
            if (i > 0) {
                window.SetCaretPosition(window.GetCaretPosition() - 1);
            }
        }
        m_elements.erase(m_elements.begin() + i);
    }
    // The line's caret still names the erased element. It is derived again from the corrected
    // window index once all removals are done.
    if (caretElementGone) {
        PositionX(window, window.GetCaretPosition());
    }
    Redraw(window);
    window.RefreshCaret();
    window.SetModified();
}

void TextInstr::SplitElement(DesignWindow& window) {
    // The caret is repaired before the two boundary tests, which would otherwise judge an outdated
    // place. Between them they ensure that both halves receive something.
    if (m_elements.empty() || !RepairCaret(window) || IsCaretAtElementStart() || IsCaretAtElementEnd()) {
        return;
    }
    DesignView* view = window.GetView();
    auto fromPixels = [&](int x) { return clamp_to_u16(view != nullptr ? view->FromPixels(x) : 0); };
    const int e = m_caretElement;
    IOTextChunkClass& head = *m_elements[static_cast<std::size_t>(e)].front();
    Element made;
    if (head.GetAlignment() == IOTextChunkClass::RightJustified) {
        // The text before the caret stays where it stands: at a specific position.
        const std::uint16_t stays = fromPixels(ElementStartX(window, e));
        made.push_back(std::make_unique<IOTextChunkClass>(IOTextChunkClass::RightJustified, 0));
        for (Chunk& run : SplitRunsAtCaret()) {
            made.push_back(std::move(run));
        }
        // The start was measured while the element still held its whole text: a right-justified
        // text starts further right once it is shorter, so measuring after the split would move
        // the part that stays.
        head.SetAlignment(IOTextChunkClass::SpecificPosition);
        head.SetPosition(stays);
        m_elements.push_back(std::move(made));
    } else {
        // Here the split comes first, so that start and width describe only the text that stays. A
        // start of 100 and a remaining width of 80 put the new element at pixel 181.
        for (Chunk& run : SplitRunsAtCaret()) {
            made.push_back(std::move(run));
        }
        // The moved text starts just right of the text that stays.
        const std::uint16_t position = fromPixels(ElementStartX(window, e) + ElementTextWidth(window, e) + 1);
        // Only runs have been collected so far; the head must come first, since index 0 of an
        // element is its head.
        made.insert(made.begin(),
                    std::make_unique<IOTextChunkClass>(IOTextChunkClass::SpecificPosition, position));
        // The anchor is converted back from the stored position, so the order follows the value
        // the element keeps after rounding and not the pixel it came from.
        const int index =
            InsertIndexFor(window, AnchorFor(window, IOTextChunkClass::SpecificPosition, position));
        m_elements.insert(m_elements.begin() + index, std::move(made));
        // An insertion at or before the caret's element pushes that element one place to the
        // right.
        if (index <= m_caretElement) {
            ++m_caretElement;
        }
    }
    // The window's index is counted anew from the line's caret, as the elements in front of it may
    // have changed.
    window.SetCaretPosition(PositionOf(Caret()));
    Redraw(window);
    window.RefreshCaret();
    window.SetModified();
}

// --- Backspace and Delete ------------------------------------------------------------------------

void TextInstr::Backspace(DesignWindow& window) {
    // A pending click is forgotten, so the next character typed goes to the caret and doesn't
    // start an element at the clicked x.
    m_freeX = 0;
    if (!RepairCaret(window) || window.GetCaretPosition() == 0) {
        return;
    }
    // Noted before the edit because the caret is changed below; it decides at the end how much is
    // laid out again.
    const bool wasAtRunStart = m_caretOffset == 0;
    int e = m_caretElement;
    int r = m_caretRun;
    int o = m_caretOffset;
    // Elements are looked up by index each time, since erasing from the lists moves what lies
    // behind.
    auto element = [&](int i) -> Element& { return m_elements[static_cast<std::size_t>(i)]; };
    auto runOf = [&](int i, int j) -> IOTextChunkClass& { return *element(i)[static_cast<std::size_t>(j)]; };
    auto endOf = [&](int i) { return Location{i, size_of(element(i)) - 1, run_end(*element(i).back())}; };
    // Empty literal runs before the caret hold no position: they go first.
    while (o == 0 && r > 1 && is_empty_literal(runOf(e, r - 1))) {
        element(e).erase(at(element(e), r - 1));
        // The caret's run moved down one index. From here on the locals hold the place, and the
        // branches below set the line's caret from them.
        --r;
    }
    // The caret element goes with the one thing it held; the boundary before it goes too (after
    // the first element, the one after it).
    auto dropElement = [&]() {
        m_elements.erase(m_elements.begin() + e);
        // The window's index loses the boundary here and the removed item in the common step at
        // the end. With "AB" and "C" and the caret at 4, it goes to 3 and then to 2, the end of
        // "AB".
        if (e > 0) {
            window.SetCaretPosition(window.GetCaretPosition() - 1);
            SetCaret(endOf(e - 1));
        } else {
            SetCaret(Location{});
        }
    };
    // The caret element joins the previous one, whose last run meets its first.
    auto joinPrevious = [&](bool merge) {
        Element& previous = element(e - 1);
        // The seam is noted before runs are appended, while the end of the previous element is
        // still its old end. A merge keeps the earlier text in front, so this place stays right.
        const Location join = endOf(e - 1);
        Element& current = element(e);
        // The copying skips the head, which is destroyed with its element: the joined runs take
        // the previous element's alignment and position.
        for (auto it = current.begin() + 1; it != current.end(); ++it) {
            previous.push_back(std::move(*it));
        }
        m_elements.erase(m_elements.begin() + e);
        if (merge) {
            merge_runs(previous, join.run);
        }
        SetCaret(join);
    };
    IOTextChunkClass& run = runOf(e, r);
    const bool onlyRun = size_of(element(e)) == 2;
    if (run.IsString() && o >= 1) {
        if (run.GetTextString().size() >= 2) {
            std::string text = run.GetTextString();
            // With the caret at 3 in "Total" the character at index 2 goes, which leaves "Toal"
            // and the caret at 2.
            text.erase(static_cast<std::size_t>(o) - 1, 1);
            run.SetTextString(text);
            SetCaret(Location{e, r, o - 1});
        } else if (!onlyRun) {
            // The run's only character goes, and the run with it. The caret moves to the end of
            // the run before, or to the start of the run that is now first.
            element(e).erase(at(element(e), r));
            SetCaret(r > 1 ? Location{e, r - 1, run_end(runOf(e, r - 1))} : Location{e, 1, 0});
        } else {
            dropElement();
        }
    } else if (run.IsString() || o == 0) {
        // At the start of a literal run, or before a field.
        if (r == 1) {
            if (e == 0) {
                return;
            }
            joinPrevious(run.IsString());
        } else if (runOf(e, r - 1).IsTextField()) {
            // The field before goes; the caret stands where the runs on both sides join.
            element(e).erase(at(element(e), r - 1));
            // This may be 0, the head, which is never literal, so nothing is merged then. For
            // "Page ", a field and "of" with the caret before "of", the two literals become "Page
            // of" with the caret at 5.
            const int before = r - 2;
            const int joinAt = is_literal(element(e), before) ? run_end(runOf(e, before)) : -1;
            if (joinAt >= 0 && merge_runs(element(e), before)) {
                SetCaret(Location{e, before, joinAt});
            } else {
                SetCaret(Location{e, r - 1, 0});
            }
        } else {
            // The loop above removed empty runs, so this one has a character to lose. If it goes
            // entirely, the caret's run slides down to r - 1.
            const bool gone = chop_last(element(e), r - 1);
            SetCaret(Location{e, gone ? r - 1 : r, 0});
        }
    } else {
        // After a field.
        if (onlyRun) {
            dropElement();
        } else if (r == 1) {
            element(e).erase(at(element(e), r));
            SetCaret(Location{e, 1, 0});
        } else {
            // The end of the run before is taken ahead of the merge, which would lengthen that
            // run.
            const Location join{e, r - 1, run_end(runOf(e, r - 1))};
            element(e).erase(at(element(e), r));
            merge_runs(element(e), r - 1);
            SetCaret(join);
        }
    }
    // The base version is called on purpose: the line's own caret is already in place, and this
    // class's override would move it a second time. Only the window's index still has to go one to
    // the left.
    Instr::MoveCaret(window, 2);
    window.SetModified();
    // A deletion from the start of a run can join two elements and so change the line's height,
    // which follows the tallest one; the lines below are then laid out again.
    if (wasAtRunStart) {
        window.RelayoutFromCurrent();
        window.InvalidateFromCurrent();
        window.RefreshCaret();
    } else {
        Redraw(window);
    }
}

void TextInstr::DeleteAtCaret(DesignWindow& window) {
    m_freeX = 0;
    if (window.GetCaretPosition() >= LastPosition()) {
        MessageBeep(0);
        return;
    }
    if (!RepairCaret(window)) {
        return;
    }
    // The height before the edit is kept to decide at the end whether the lines below must move.
    const int oldHeight = Height(window);
    const int e = m_caretElement;
    const int r = m_caretRun;
    const int o = m_caretOffset;
    auto element = [&](int i) -> Element& { return m_elements[static_cast<std::size_t>(i)]; };
    auto runOf = [&](int j) -> IOTextChunkClass& { return *element(e)[static_cast<std::size_t>(j)]; };
    const bool lastElement = e + 1 == static_cast<int>(m_elements.size());
    // The caret element goes with the one thing it held; when it was the last, the boundary before
    // it goes too.
    auto dropElement = [&]() {
        // When another element follows, the unchanged window index now names its start. For the
        // last element the index steps back to the end of the one before: "AB" and "C" with the
        // caret at 3 gives 2.
        m_elements.erase(m_elements.begin() + e);
        if (lastElement && window.GetCaretPosition() > 0) {
            window.SetCaretPosition(window.GetCaretPosition() - 1);
        }
    };
    // The next element joins this one after the run at the caret.
    auto joinNext = [&](bool merge) {
        Element& next = element(e + 1);
        // The seam is noted before the next element's runs are appended. The window's index needs
        // no change, because what goes lies after the caret.
        const int last = size_of(element(e)) - 1;
        for (auto it = next.begin() + 1; it != next.end(); ++it) {
            element(e).push_back(std::move(*it));
        }
        m_elements.erase(m_elements.begin() + e + 1);
        if (merge) {
            merge_runs(element(e), last);
        }
    };
    // What follows the end of the caret run: the next run's first position, or the next element.
    auto deleteAfterRun = [&](bool mergeJoin) {
        // Empty literal runs after the caret hold no position: they go first.
        while (r + 1 < size_of(element(e)) && is_empty_literal(runOf(r + 1))) {
            element(e).erase(at(element(e), r + 1));
        }
        if (r + 1 < size_of(element(e))) {
            // Once the field is gone, the run behind it touches the caret's run. If the caret's
            // run is itself a field, merge_runs leaves the two apart.
            if (runOf(r + 1).IsTextField()) {
                element(e).erase(at(element(e), r + 1));
                merge_runs(element(e), r);
            } else {
                chop_first(element(e), r + 1);
            }
        } else if (e + 1 < static_cast<int>(m_elements.size())) {
            joinNext(mergeJoin);
        }
    };
    IOTextChunkClass& run = runOf(r);
    const bool onlyRun = size_of(element(e)) == 2;
    if (run.IsString() && o < run_end(run)) {
        if (run.GetTextString().size() >= 2) {
            std::string text = run.GetTextString();
            // The character after the caret goes: with the caret at 1, "Total" becomes "Ttal" and
            // the caret stays.
            text.erase(static_cast<std::size_t>(o), 1);
            run.SetTextString(text);
        } else if (onlyRun) {
            dropElement();
        } else {
            // A one-character run goes; its neighbours stay apart.
            element(e).erase(at(element(e), r));
        }
    } else if (run.IsString()) {
        deleteAfterRun(true);
    } else if (o == 1) {
        deleteAfterRun(false);
    } else if (onlyRun) {
        dropElement();
    } else {
        // The caret is before a field that has neighbours. If it was the first run, r - 1 is the
        // head and nothing is merged.
        element(e).erase(at(element(e), r));
        merge_runs(element(e), r - 1);
    }
    // The branches above don't set the line's caret; it is derived here from the window's index,
    // which names the right place in the changed line.
    const int x = PositionX(window, window.GetCaretPosition());
    window.SetModified();
    if (Height(window) != oldHeight) {
        // An element with a font of its own went: the lines below move with the new height.
        window.RelayoutFromCurrent();
        window.InvalidateFromCurrent();
        window.RefreshCaret();
        return;
    }
    if (DesignView* view = window.GetView(); view != nullptr && window.CurrentLine() == this) {
        view->PlaceCaret(x);
    }
    Redraw(window);
}

// --- Text Options --------------------------------------------------------------------------------

void TextInstr::ApplyOptions(short alignment, std::uint16_t position, DesignWindow& window) {
    if (m_elements.empty() || !RepairCaret(window)) {
        window.SetModified();
        return;
    }
    const int anchor = AnchorFor(window, alignment, position);
    int target = -1;
    for (int i = 0; i < static_cast<int>(m_elements.size()) && target < 0; ++i) {
        // Both must match: a centred element and one at a specific position may share an anchor of
        // 400 pixels and still count as different places.
        if (m_elements[static_cast<std::size_t>(i)].front()->GetAlignment() == alignment &&
            AnchorX(window, i) == anchor) {
            target = i;
        }
    }
    const int e = m_caretElement;
    const Location caret = Caret();
    if (target < 0) {
        // A new head at the new place takes the element over, with the old head's font.
        Element moved = std::move(m_elements[static_cast<std::size_t>(e)]);
        // The element leaves the list before its new index is sought, so its old anchor doesn't
        // count and the index fits the shortened list.
        m_elements.erase(m_elements.begin() + e);
        moved.front() = head_like(*moved.front(), alignment, position);
        const DesignView* view = window.GetView();
        const int x = alignment >= IOTextChunkClass::SpecificPosition &&
                              alignment <= IOTextChunkClass::CenterOnPosition && view != nullptr
                          ? view->ToPixels(position)
                          : 0;
        const int index = InsertIndexFor(window, x);
        m_elements.insert(m_elements.begin() + index, std::move(moved));
        // The element moves as a whole, so the caret's run and offset within it stay the same.
        SetCaret(Location{index, caret.run, caret.offset});
    } else if (target != e) {
        Element moved = std::move(m_elements[static_cast<std::size_t>(e)]);
        Element& into = m_elements[static_cast<std::size_t>(target)];
        // The head isn't counted. In front of the target's runs the moved ones take indexes 1 to
        // `count`, which makes `count` the run before the seam.
        const int count = size_of(moved) - 1;
        Location now;
        if (e < target) {
            // In front of the target's runs; the last moved run meets the target's first.
            into.insert(into.begin() + 1, std::make_move_iterator(moved.begin() + 1),
                        std::make_move_iterator(moved.end()));
            merge_runs(into, count);
            now = Location{target - 1, caret.run, caret.offset};
        } else {
            // After the target's runs; its last run meets the first moved one.
            const int last = size_of(into) - 1;
            const int lastEnd = run_end(*into.back());
            into.insert(into.end(), std::make_move_iterator(moved.begin() + 1),
                        std::make_move_iterator(moved.end()));
            if (merge_runs(into, last)) {
                // Moved run k lands at last + k, or one lower after a merge. With "AB" in the
                // target and the caret at 1 in a moved "CD", the merged "ABCD" has the caret at 2
                // + 1 = 3.
                now = caret.run == 1 ? Location{target, last, lastEnd + caret.offset}
                                     : Location{target, last + caret.run - 1, caret.offset};
            } else {
                now = Location{target, last + caret.run, caret.offset};
            }
        }
        // The emptied element is erased only now, since an earlier erase would shift the target
        // that `into` refers to. For a target behind it, `now` already allows for the shift.
        m_elements.erase(m_elements.begin() + e);
        SetCaret(now);
    } else {
        // The element already stands at that anchor on the screen, which can be a move of less than a
        // pixel: the head still takes the position typed, which the page is printed at.
        m_elements[static_cast<std::size_t>(e)].front()->SetPosition(position);
    }
    // Joining or reordering elements changes what lies before the caret, so the window's index is
    // counted again from the line's caret.
    window.SetCaretPosition(PositionOf(Caret()));
    // The elements may have moved: the line and the caret are shown where they now stand.
    Redraw(window);
    window.RefreshCaret();
    window.SetModified();
}

// --- Characteristics and scaling -----------------------------------------------------------------

void TextInstr::ToggleFontChar(std::uint16_t characteristic, DesignWindow& window) {
    IOTextChunkClass* run = CaretRun();
    if (run == nullptr) {
        return;
    }
    // The call on the run itself acts on its font; the cast reaches the function of the same name
    // in the characteristics base. IsBold, IsItalic and IsUnderline make the same choice, so they
    // report what was toggled here.
    if (run->GetFont() != nullptr) {
        run->ToggleFontChar(characteristic);
    } else {
        static_cast<FontCharacteristicsClass&>(*run).ToggleFontChar(characteristic);
    }
    Redraw(window);
}

bool TextInstr::IsBold(const DesignWindow& /*window*/) const {
    // Without a caret run the answer is false. The qualified call asks the run's own
    // characteristics, which count when it has no font.
    const IOTextChunkClass* run = CaretRun();
    return run != nullptr &&
           (run->GetFont() != nullptr ? run->IsBold() : run->FontCharacteristicsClass::IsBold());
}

bool TextInstr::IsItalic(const DesignWindow& /*window*/) const {
    const IOTextChunkClass* run = CaretRun();
    return run != nullptr &&
           (run->GetFont() != nullptr ? run->IsItalic() : run->FontCharacteristicsClass::IsItalic());
}

bool TextInstr::IsUnderline(const DesignWindow& /*window*/) const {
    const IOTextChunkClass* run = CaretRun();
    return run != nullptr &&
           (run->GetFont() != nullptr ? run->IsUnderline() : run->FontCharacteristicsClass::IsUnderline());
}

void TextInstr::Scale(double factor, DesignWindow& /*window*/) {
    for (Element& element : m_elements) {
        IOTextChunkClass& head = *element.front();
        // A position of 1000 times 1.5 becomes 1500, and 0 stays 0. The product is brought into
        // the 16-bit range before it is stored, since converting a double that doesn't fit is
        // undefined in C++.
        head.SetPosition(clamp_to_u16(static_cast<double>(head.GetPosition()) * factor));
    }
}
