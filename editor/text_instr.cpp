/*
 * Keeps one text line of a design as a row of elements, each a head chunk at index 0 with
 * alignment and font, followed by the runs that print, literals or fields. LoadElements groups a
 * record's flat chunk list into elements, SetIOInstr then takes over that record, SetNumber
 * rewrites its list from the elements, and DetachIOInstr gives it away. The list and the elements
 * hold the same pointers, so one side must let go without deleting. The caret exists twice, as the
 * window's single index and as element, run and offset here; LocatePosition and PositionOf convert
 * between the two.
 */
#include "editor/text_instr.h"

#include <algorithm>

#include "editor/blank_instr.h"
#include "editor/design_view.h"
#include "editor/design_window.h"
#include "editor/record_cast.h"
#include "model/io_font_class.h"
#include "platform/core/message_box.h"

namespace {

// Return, as the view passes it on.
constexpr unsigned kEnterChar = 13;

} // namespace

TextInstr::TextInstr() : m_record(std::make_unique<IOTextInstrClass>()) {}

// Copies every chunk, so the two lines share none. Within the copy, each new chunk is held by its
// element and listed in the record, the same double holding as in the source. The dropped heads
// are not copied.
TextInstr::TextInstr(const TextInstr& other)
    : Instr(other), m_record(other.m_record ? std::make_unique<IOTextInstrClass>(*other.m_record) : nullptr),
      m_caretElement(other.m_caretElement), m_caretRun(other.m_caretRun), m_caretOffset(other.m_caretOffset) {
    // The record copy's own chunks copy the source record's list, which lags behind the source's
    // elements until its next numbering; the copy lists its copied elements instead.
    if (m_record) {
        // A real clear, unlike empty_without_deleting elsewhere: these chunks belong to the record
        // copy alone, so they have to be deleted here.
        m_record->m_textChunks.clear();
    }
    for (const Element& element : other.m_elements) {
        Element copy;
        for (const std::unique_ptr<IOTextChunkClass>& chunk : element) {
            copy.push_back(std::make_unique<IOTextChunkClass>(*chunk));
            if (m_record) {
                m_record->m_textChunks.emplace_back(copy.back().get());
            }
        }
        m_elements.push_back(std::move(copy));
    }
}

// The list must let go of its pointers before the members are destroyed; otherwise the record and
// the elements would each delete the same chunks.
TextInstr::~TextInstr() {
    ReleaseRecordChunks();
}

void TextInstr::ReleaseRecordChunks() {
    if (m_record) {
        empty_without_deleting(m_record->m_textChunks);
    }
}

// Counts the caret steps of the line: one per literal character, one per field however long its
// text, and one between neighbouring elements. Elements "abc" and a lone field give 1 + 3 + 1 = 5.
// A line without elements would start at -1, hence the lower bound of 0.
int TextInstr::LastPosition() {
    int positions = static_cast<int>(m_elements.size()) - 1;
    for (const Element& element : m_elements) {
        for (std::size_t run = 1; run < element.size(); ++run) {
            positions +=
                element[run]->IsTextField() ? 1 : static_cast<int>(element[run]->GetTextString().size());
        }
    }
    return std::max(positions, 0);
}

// Takes ownership of the record. The old record's list is emptied first, because replacing
// m_record destroys that record while elements may still hold its chunks.
void TextInstr::SetIOInstr(std::unique_ptr<IOInstrClass> record) {
    ReleaseRecordChunks();
    m_record = record_of_class<IOTextInstrClass>(std::move(record));
    if (!m_record) {
        return;
    }
    // Chunks of the new list that no element holds (LoadElements left them out) are kept with the
    // dropped heads, so that everything the list holds is owned here.
    for (const std::unique_ptr<IOTextChunkClass>& chunk : m_record->m_textChunks) {
        // Chunks are compared by address. Adding one that is already held would give it a second
        // owner among the elements and dropped heads, and it would be deleted twice.
        if (!Holds(chunk.get())) {
            m_dropped.emplace_back(chunk.get());
        }
    }
}

bool TextInstr::Holds(const IOTextChunkClass* chunk) const {
    auto same = [&](const std::unique_ptr<IOTextChunkClass>& held) { return held.get() == chunk; };
    if (std::any_of(m_dropped.begin(), m_dropped.end(), same)) {
        return true;
    }
    return std::any_of(m_elements.begin(), m_elements.end(), [&](const Element& element) {
        return std::any_of(element.begin(), element.end(), same);
    });
}

// Reverses the ownership: elements and dropped heads let go of their chunks and the caller gets
// the record as a raw pointer to delete. A chunk that is not in the list by now has no owner left,
// so the list has to be current, which is what SetNumber provides.
IOInstrClass* TextInstr::DetachIOInstr() {
    // The record's list owns its chunks from now on.
    for (Element& element : m_elements) {
        for (std::unique_ptr<IOTextChunkClass>& chunk : element) {
            static_cast<void>(chunk.release());
        }
    }
    for (std::unique_ptr<IOTextChunkClass>& head : m_dropped) {
        static_cast<void>(head.release());
    }
    m_elements.clear();
    m_dropped.clear();
    return m_record.release();
}

// Besides storing the number, this brings the record's list in step with the elements, in element
// order and with each head before its runs. Edits made since the last call reach the list here.
void TextInstr::SetNumber(std::uint16_t number) {
    Instr::SetNumber(number);
    if (m_record) {
        empty_without_deleting(m_record->m_textChunks);
        for (const Element& element : m_elements) {
            for (const std::unique_ptr<IOTextChunkClass>& chunk : element) {
                m_record->m_textChunks.emplace_back(chunk.get());
            }
        }
    }
    // Deletes the heads that had no runs. This has to follow the rebuilding above, since until
    // then the record's list may still point to them.
    m_dropped.clear();
}

// Builds the elements from a flat list in which an attribute change starts a new element. The
// elements then point to chunks that the given record still lists, so it should go to SetIOInstr
// next. It must not be the record already held here, whose list is emptied before the loop reads
// it.
void TextInstr::LoadElements(IOTextInstrClass& record) {
    // The chunks of the record held so far belong to the elements being replaced.
    ReleaseRecordChunks();
    m_elements.clear();
    m_dropped.clear();
    Element building;
    // Ends the element being built. A head followed directly by another head has nothing to print
    // and goes to the dropped ones: the list H1, H2, "a" gives one element {H2, "a"} and drops H1.
    auto close = [&]() {
        if (building.size() > 1) {
            m_elements.push_back(std::move(building));
        } else if (!building.empty()) {
            m_dropped.push_back(std::move(building.front()));
        }
        // A moved-from vector is valid but its content is unspecified, so it is emptied explicitly
        // before the next element starts.
        building.clear();
    };
    for (const std::unique_ptr<IOTextChunkClass>& chunk : record.m_textChunks) {
        if (chunk->IsAttribChange()) {
            close();
            building.emplace_back(chunk.get());
        } else {
            // A run with no attribute change before it still needs a head at index 0, so it gets a
            // left-justified one. That head is not in the record's list until SetNumber rebuilds
            // it.
            if (building.empty()) {
                building.push_back(std::make_unique<IOTextChunkClass>(IOTextChunkClass::LeftJustified, 0));
            }
            building.emplace_back(chunk.get());
        }
    }
    // No further head follows the last element to close it.
    close();
}

bool TextInstr::HasAccumulatorField() const {
    for (const Element& element : m_elements) {
        for (const std::unique_ptr<IOTextChunkClass>& chunk : element) {
            if (chunk->IsTextField() && chunk->GetTextFieldID() == kAccumulatorTextField) {
                return true;
            }
        }
    }
    return false;
}

// --- Geometry ------------------------------------------------------------------------------------

namespace {

bool has_own_font(const IOTextChunkClass& chunk) {
    return chunk.GetFont() != nullptr;
}

// The caret's end of a run: the length of a literal, 1 (after) for a field.
int run_end(const IOTextChunkClass& run) {
    return run.IsTextField() ? 1 : static_cast<int>(run.GetTextString().size());
}

} // namespace

// Joins the text as it is drawn, fields included, starting at 1 because index 0 is the head. The
// index is not checked, so it must name an existing element.
std::string TextInstr::ElementText(int index) const {
    std::string text;
    const Element& element = m_elements[static_cast<std::size_t>(index)];
    for (std::size_t run = 1; run < element.size(); ++run) {
        text += element[run]->GetChunkText();
    }
    return text;
}

// Without an own font on the head, the text is measured in whatever font is selected at the time.
// Without a view the width is 0.
int TextInstr::MeasureIn(DesignWindow& window, int index, const std::string& text) const {
    DesignView* view = window.GetView();
    if (view == nullptr) {
        return 0;
    }
    // Measuring ignores bold, italic and underline: only an own font of the head counts.
    const IOTextChunkClass& head = *m_elements[static_cast<std::size_t>(index)].front();
    if (!has_own_font(head)) {
        return view->TextWidth(text);
    }
    // The default font is selected afterwards, not the one that was selected before, so a caller
    // with a font of its own in use has to measure before it selects that font.
    window.SelectFont(head.GetFont());
    const int width = view->TextWidth(text);
    window.SelectDefaultFont();
    return width;
}

int TextInstr::ElementTextWidth(DesignWindow& window, int index) const {
    return MeasureIn(window, index, ElementText(index));
}

int TextInstr::AnchorX(DesignWindow& window, int index) const {
    const IOTextChunkClass& head = *m_elements[static_cast<std::size_t>(index)].front();
    const DesignView* view = window.GetView();
    const int pageWidth = window.GetPageWidth();
    switch (head.GetAlignment()) {
    case IOTextChunkClass::LeftJustified:
        return 0;
    case IOTextChunkClass::CenteredOnPage:
        return pageWidth / 2;
    case IOTextChunkClass::RightJustified:
        return pageWidth;
    case IOTextChunkClass::SpecificPosition:
    case IOTextChunkClass::CenterOnPosition:
        return view != nullptr ? view->ToPixels(head.GetPosition()) : 0;
    default:
        return head.GetPosition();
    }
}

// Turns the alignment into the left edge of the text. On a page 600 wide, text 100 wide starts at
// 250 when centred and at 500 when right-justified; centred on position 200 it starts at 150. Text
// wider than the page can give a negative start.
int TextInstr::ElementStartX(DesignWindow& window, int index) const {
    const IOTextChunkClass& head = *m_elements[static_cast<std::size_t>(index)].front();
    const DesignView* view = window.GetView();
    const int pageWidth = window.GetPageWidth();
    const int position = view != nullptr ? view->ToPixels(head.GetPosition()) : 0;
    switch (head.GetAlignment()) {
    case IOTextChunkClass::CenteredOnPage:
        return pageWidth / 2 - ElementTextWidth(window, index) / 2;
    case IOTextChunkClass::RightJustified:
        return pageWidth - ElementTextWidth(window, index);
    case IOTextChunkClass::SpecificPosition:
        return position;
    case IOTextChunkClass::CenterOnPosition:
        return position - ElementTextWidth(window, index) / 2;
    default:
        return 0;
    }
}

int TextInstr::Height(DesignWindow& window) {
    int tallest = window.GetLineHeight();
    if (!m_elements.empty()) {
        // The window's line height counts for a line with elements only when one of them has no
        // own font, so a line set entirely in a small font can be lower than a default line.
        tallest = 0;
        for (const Element& element : m_elements) {
            const IOTextChunkClass& head = *element.front();
            tallest = std::max(tallest, has_own_font(head) ? window.FontLineHeight(head.GetFont())
                                                           : window.GetLineHeight());
        }
    }
    // The extra pixel matches Draw, which puts the text at m_top + 1.
    return tallest + 1;
}

// Gives the baseline that the elements share, from the largest ascent among the heads. With
// ascents 12 and 20 the result is 19, and DrawElement then puts the smaller font at top + 7 and
// the larger at top - 1. Heads without a font use the current font's ascent, so the default font
// should be selected when this is called.
int TextInstr::BaselineOffset(DesignWindow& window) const {
    int largest = window.CurrentFontAscent();
    if (!m_elements.empty()) {
        largest = 0;
        for (const Element& element : m_elements) {
            const IOTextChunkClass& head = *element.front();
            largest = std::max(largest, has_own_font(head) ? window.FontAscent(head.GetFont())
                                                           : window.CurrentFontAscent());
        }
    }
    return largest - 1;
}

// Elements need not run from left to right, so every one is looked at and the largest edge counts.
// One without text is skipped, so its position alone cannot widen the page.
int TextInstr::RightEdgeX(DesignWindow& window) {
    int right = 0;
    for (int i = 0; i < static_cast<int>(m_elements.size()); ++i) {
        const std::string text = ElementText(i);
        if (!text.empty()) {
            right = std::max(right, ElementStartX(window, i) + MeasureIn(window, i, text));
        }
    }
    return right;
}

// --- Drawing -------------------------------------------------------------------------------------

void TextInstr::Draw(DesignWindow& window, int lineHeight) {
    DesignView* view = window.GetView();
    if (view == nullptr) {
        return;
    }
    // Drawing and measuring happen between this call and ReleaseDrawDC below; an early return
    // added in between would leave the pair unbalanced.
    view->AcquireDrawDC();
    const int baseline = BaselineOffset(window);
    for (int i = 0; i < static_cast<int>(m_elements.size()); ++i) {
        if (!ElementText(i).empty()) {
            DrawElement(window, i, m_top + 1, baseline, lineHeight, false);
        }
    }
    // The element with the caret is drawn a second time, after all the others, so that its text
    // and frame lie on top where elements overlap. This pass also frames an element whose text is
    // empty, which the first pass skips.
    if (window.CurrentLine() == this && m_caretElement >= 0 &&
        m_caretElement < static_cast<int>(m_elements.size())) {
        view->SetOpaqueBackground();
        DrawElement(window, m_caretElement, m_top + 1, baseline, lineHeight, true);
        view->RestoreBackgroundMode();
    }
    view->ReleaseDrawDC();
}

void TextInstr::DrawElement(DesignWindow& window, int index, int top, int baseline, int lineHeight,
                            bool framed) {
    DesignView* view = window.GetView();
    const Element& element = m_elements[static_cast<std::size_t>(index)];
    const IOTextChunkClass& head = *element.front();
    // The base font is the head's own font or the design's default font; the head's characteristics
    // apply to what is drawn before the first run that has characteristics of its own.
    IOFontClass base;
    if (has_own_font(head)) {
        base = *head.GetFont();
    } else if (const IOFontClass* design = window.DesignDefaultFont()) {
        base = *design;
    }
    // Measuring selects fonts of its own: the element's start and width come first.
    const int startX = ElementStartX(window, index);
    const int textWidth = ElementTextWidth(window, index);
    const bool changesFont = has_own_font(head) || !head.IsNormal();
    // A head with its own font is used as it stands; its characteristics are merged in only when
    // the base is the design's default font.
    if (has_own_font(head)) {
        window.SelectFont(&base);
    } else if (!head.IsNormal()) {
        IOFontClass modified = base;
        modified.ModifyFont(head);
        window.SelectFont(&modified);
    }
    // All elements share the line's baseline, whatever their fonts.
    const int y = top + baseline - window.CurrentFontAscent();
    int x = startX;
    for (std::size_t r = 1; r < element.size(); ++r) {
        const IOTextChunkClass& run = *element[r];
        if (!run.IsNormal()) {
            IOFontClass modified = base;
            modified.ModifyFont(run);
            window.SelectFont(&modified);
        }
        const std::string text = run.GetChunkText();
        view->PutText(x, y, text);
        // Measured while the run's own font is still selected, so the next run starts where this
        // one ends.
        x += view->TextWidth(text);
        // Goes back to the base font, not to the font modified by the head. With a bold head
        // without a font and the runs "a", italic "b", "c", the "a" is bold, the "b" italic and
        // the "c" plain.
        if (!run.IsNormal()) {
            window.SelectFont(&base);
        }
    }
    if (framed) {
        // The frame starts one pixel left of the text unless the text is at the page's left edge.
        // Both widths end it at startX + textWidth + 2: text from 10 with width 50 is framed from
        // 9 with width 53, up to 62.
        const bool atEdge = startX <= 0;
        view->DrawFrame(atEdge ? startX : startX - 1, top, atEdge ? textWidth + 2 : textWidth + 3, lineHeight,
                        false, 0);
    }
    if (changesFont) {
        window.SelectDefaultFont();
    }
}

// --- Caret positions -----------------------------------------------------------------------------

TextInstr::Location TextInstr::LocatePosition(int position) const {
    // Walks the line one caret step at a time. In an element with "ab" and a field, position 2
    // stops at the end of "ab" and position 3 after the field; position 4 is the start of the next
    // element. A position past the last one can return an element index equal to the number of
    // elements, which callers have to handle.
    Location at;
    int steps = position;
    while (steps > 0 && at.element < static_cast<int>(m_elements.size())) {
        const Element& element = m_elements[static_cast<std::size_t>(at.element)];
        if (at.run >= static_cast<int>(element.size())) {
            // The boundary to the next element is a position of its own.
            at = Location{at.element + 1, 1, 0};
            --steps;
            continue;
        }
        const IOTextChunkClass& run = *element[static_cast<std::size_t>(at.run)];
        const bool lastRun = at.run + 1 == static_cast<int>(element.size());
        if (run.IsString()) {
            if (at.offset < static_cast<int>(run.GetTextString().size())) {
                ++at.offset;
                --steps;
            } else {
                // Passing from the end of a literal to the next run costs no step, since both are
                // the same place on the line.
                at = Location{at.element, at.run + 1, 0};
            }
        } else if (!lastRun) {
            // A field followed by another run is crossed by landing at the start of that run;
            // offset 1 is used only for the last field of an element.
            at = Location{at.element, at.run + 1, 0};
            --steps;
        } else if (at.offset == 0) {
            at.offset = 1;
            --steps;
        } else {
            at = Location{at.element, at.run + 1, 0};
        }
    }
    return at;
}

// Adds up what lies before the location. Two locations can share an index: after "ab", the end of
// the literal and the start of the next run are both 2. A location past the last element gives one
// more than the last position.
int TextInstr::PositionOf(const Location& location) const {
    int position = 0;
    const int elements = std::min(location.element, static_cast<int>(m_elements.size()));
    for (int e = 0; e < elements; ++e) {
        const Element& element = m_elements[static_cast<std::size_t>(e)];
        for (std::size_t r = 1; r < element.size(); ++r) {
            position += run_end(*element[r]);
        }
        // The step from the end of this element to the start of the next.
        ++position;
    }
    if (location.element >= static_cast<int>(m_elements.size())) {
        return position;
    }
    const Element& element = m_elements[static_cast<std::size_t>(location.element)];
    for (int r = 1; r < location.run && r < static_cast<int>(element.size()); ++r) {
        position += run_end(*element[static_cast<std::size_t>(r)]);
    }
    return position + location.offset;
}

// Collects the drawn text left of the location, for measuring. A field counts with its whole text
// once the offset is past it, and with none before. The element index must be valid; LocationX
// sees to that.
std::string TextInstr::PrefixText(const Location& location) const {
    std::string prefix;
    const Element& element = m_elements[static_cast<std::size_t>(location.element)];
    for (int r = 1; r < location.run && r < static_cast<int>(element.size()); ++r) {
        prefix += element[static_cast<std::size_t>(r)]->GetChunkText();
    }
    if (location.run < static_cast<int>(element.size())) {
        const IOTextChunkClass& run = *element[static_cast<std::size_t>(location.run)];
        if (run.IsString()) {
            prefix += run.GetTextString().substr(0, static_cast<std::size_t>(std::max(location.offset, 0)));
        } else if (location.offset > 0) {
            prefix += run.GetChunkText();
        }
    }
    return prefix;
}

int TextInstr::LocationX(DesignWindow& window, Location location) const {
    if (m_elements.empty()) {
        // A line without elements has the caret of an empty left-justified element.
        return 0;
    }
    // A location past the last element stands for the end of the line, so it is moved to the end
    // of the last run before the text is measured.
    if (location.element >= static_cast<int>(m_elements.size())) {
        const Element& last = m_elements.back();
        location.element = static_cast<int>(m_elements.size()) - 1;
        location.run = static_cast<int>(last.size()) - 1;
        location.offset = last.size() > 1 ? run_end(*last.back()) : 0;
    }
    return ElementStartX(window, location.element) +
           MeasureIn(window, location.element, PrefixText(location));
}

// Does more than compute: it also moves the line's own caret to the position. The location is
// brought back into the last element first, so that the stored caret does not point past the
// elements.
int TextInstr::PositionX(DesignWindow& window, int position) {
    Location at = LocatePosition(position);
    if (!m_elements.empty() && at.element >= static_cast<int>(m_elements.size())) {
        const Element& last = m_elements.back();
        at = Location{static_cast<int>(m_elements.size()) - 1, static_cast<int>(last.size()) - 1,
                      last.size() > 1 ? run_end(*last.back()) : 0};
    }
    SetCaret(at);
    return LocationX(window, at);
}

// Reads the window's index and leaves the line's own caret alone, unlike PositionX.
int TextInstr::CaretX(DesignWindow& window) {
    return LocationX(window, LocatePosition(window.GetCaretPosition()));
}

// Tries the positions in text order and stops at the first one at or beyond x. With positions at
// 0, 8 and 16, x 11 gives position 1 (3 away against 5), and x 12 gives position 2 because a tie
// goes to the later one. The line's caret ends up on the result.
int TextInstr::HitTest(DesignWindow& window, int x) {
    const int last = LastPosition();
    int previous = PositionX(window, 0);
    if (last == 0) {
        return 0;
    }
    for (int position = 1; position <= last; ++position) {
        const int here = PositionX(window, position);
        if (here >= x) {
            // The nearer of the two; the later one when both are as near.
            const int nearest = x - previous < here - x ? position - 1 : position;
            // The probing left the caret at the later position, so it is set again for the one
            // chosen.
            PositionX(window, nearest);
            return nearest;
        }
        previous = here;
    }
    return last;
}

// Both ends of an element's text count as a hit. A click outside every element still puts the
// caret at the nearest position found, but its x is kept in m_freeX until the caret moves or
// another click replaces it.
int TextInstr::ClickAt(DesignWindow& window, int x) {
    bool hit = false;
    for (int i = 0; i < static_cast<int>(m_elements.size()) && !hit; ++i) {
        const int start = ElementStartX(window, i);
        hit = start <= x && x <= start + ElementTextWidth(window, i);
    }
    const int position = HitTest(window, x);
    m_freeX = hit ? 0 : x;
    return position;
}

// The parts are stored in 16 bits, so element, run and offset each have to stay within 32767.
void TextInstr::SetCaret(const Location& location) {
    m_caretElement = static_cast<std::int16_t>(location.element);
    m_caretRun = static_cast<std::int16_t>(location.run);
    m_caretOffset = static_cast<std::int16_t>(location.offset);
}

bool TextInstr::IsCaretAtElementStart() const {
    return m_caretRun == 1 && m_caretOffset == 0;
}

bool TextInstr::IsCaretAtElementEnd() const {
    if (m_caretElement < 0 || m_caretElement >= static_cast<int>(m_elements.size())) {
        return false;
    }
    const Element& element = m_elements[static_cast<std::size_t>(m_caretElement)];
    if (element.size() < 2 || m_caretRun != static_cast<int>(element.size()) - 1) {
        return false;
    }
    return m_caretOffset == run_end(*element.back());
}

// --- Moving the caret ----------------------------------------------------------------------------

void TextInstr::MoveCaret(DesignWindow& window, int direction) {
    // Direction 2 is one step left, 3 one step right, 4 and 8 go to the first position, 5 and 9 to
    // the last. The switch moves the line's own caret and works out the index it should have, and
    // the two are compared before the caret is stored.
    m_freeX = 0;
    const int position = window.GetCaretPosition();
    const int last = LastPosition();
    Location at = Caret();
    int expected = position;
    const auto& elements = m_elements;
    auto runs = [&](int e) { return static_cast<int>(elements[static_cast<std::size_t>(e)].size()) - 1; };
    auto run = [&](const Location& l) -> const IOTextChunkClass& {
        return *elements[static_cast<std::size_t>(l.element)][static_cast<std::size_t>(l.run)];
    };
    // Edits to the elements can leave the stored caret pointing at a run or offset that is gone.
    // This check comes before any lookup through it, because the run lambda indexes without
    // checks.
    auto valid = [&](const Location& l) {
        return l.element >= 0 && l.element < static_cast<int>(elements.size()) && l.run >= 1 &&
               l.run <= runs(l.element) && l.offset >= 0 && l.offset <= run_end(run(l));
    };
    if (valid(at)) {
        switch (direction) {
        case 2:
            if (at.offset == 0 && at.run == 1) {
                if (at.element > 0) {
                    const int e = at.element - 1;
                    at = Location{e, runs(e),
                                  runs(e) >= 1 ? run_end(*elements[static_cast<std::size_t>(e)].back()) : 0};
                }
            } else if (at.offset == 0) {
                // The start of a run is the same place as the end of the one before, so one step
                // left has to pass that run's last character: from the start of a field after "ab"
                // the caret goes to offset 1 in "ab", index 2 to 1.
                --at.run;
                at.offset = run(at).IsString() ? run_end(run(at)) - 1 : 0;
            } else {
                --at.offset;
            }
            expected = position - 1;
            break;
        case 3:
            if (at.offset == run_end(run(at))) {
                if (at.run == runs(at.element)) {
                    if (at.element + 1 < static_cast<int>(elements.size())) {
                        at = Location{at.element + 1, 1, 0};
                    }
                } else {
                    // The mirror case: offset 0 of the next run would be the place the caret is
                    // already at, so it lands after that run's first character, or after the
                    // field.
                    at = Location{at.element, at.run + 1, 1};
                }
            } else {
                ++at.offset;
            }
            expected = position + 1;
            break;
        case 4:
            at = Location{};
            expected = 0;
            break;
        case 5: {
            const int e = static_cast<int>(elements.size()) - 1;
            at = Location{e, runs(e), runs(e) >= 1 ? run_end(*elements.back().back()) : 0};
            expected = last;
            break;
        }
        case 8:
            expected = 0;
            break;
        case 9:
            expected = last;
            break;
        default:
            break;
        }
    }
    // The window's caret index and the line's own caret stay two views of one place: where the
    // steps above meet an empty run, the canonical place of the new index stands instead.
    const bool moves = (direction == 2 && position >= 1) || (direction == 3 && position < last) ||
                       (direction >= 4 && direction <= 5) || (direction >= 8 && direction <= 9);
    // An empty literal is how the steps go wrong: stepping left into it gives offset -1, and
    // stepping right gives offset 1 in a run of length 0. A step left at the first position or
    // right at the last is no move and keeps the caret as it is.
    if (moves && (!valid(at) || PositionOf(at) != expected)) {
        at = LocatePosition(expected);
    }
    if (moves) {
        SetCaret(at);
    }
    Instr::MoveCaret(window, direction);
    // Home and End place the screen caret by the line's StartX and EndX; the caret of a text line
    // stands where its element's text starts or ends.
    DesignView* view = window.GetView();
    if (view != nullptr && window.CurrentLine() == this &&
        (direction == 4 || direction == 5 || direction == 8 || direction == 9)) {
        // CaretX reads the window's caret index, so this comes after the base class has handled
        // the move.
        view->PlaceCaret(CaretX(window));
    }
    Redraw(window);
}

// --- Typing --------------------------------------------------------------------------------------

void TextInstr::TypeChar(DesignWindow& window, unsigned character, std::uint16_t position) {
    if (character == kEnterChar) {
        Enter(window);
    } else {
        InsertChar(window, static_cast<char>(character & 0xFF), position);
        // The edge of right-justified text is the page width itself, so only text placed otherwise
        // can widen the page.
        if (RightEdgeX(window) > window.GetPageWidth()) {
            window.SetPageWidth(RightEdgeX(window));
        }
        // The caret steps over the new character.
        MoveCaret(window, 3);
    }
    window.SetModified();
}

// Puts the character at the caret, into an existing literal where one adjoins and into a new run
// otherwise. Each path leaves the caret just before the new character, which TypeChar relies on.
void TextInstr::InsertChar(DesignWindow& window, char c, std::uint16_t position) {
    auto literal = [c] { return std::make_unique<IOTextChunkClass>(std::string(1, c)); };
    std::unique_ptr<IOTextChunkClass> first = literal();
    if (PlaceInNewElement(window, first, position)) {
        return;
    }
    Location at = Caret();
    // When the stored caret names no element, the window's index decides, and an index past the
    // end is taken as the last position.
    if (at.element < 0 || at.element >= static_cast<int>(m_elements.size())) {
        at = LocatePosition(window.GetCaretPosition());
        if (at.element >= static_cast<int>(m_elements.size())) {
            at = LocatePosition(std::max(0, LastPosition()));
        }
        // There must be at least one element here: with none the upper bound would be -1, below
        // the lower bound, which std::clamp does not allow.
        at.element = std::clamp(at.element, 0, static_cast<int>(m_elements.size()) - 1);
        SetCaret(at);
    }
    Element& element = m_elements[static_cast<std::size_t>(at.element)];
    // With no run under the caret, the character becomes a new last run of the element, and the
    // caret is moved to its start.
    if (element.size() < 2 || at.run >= static_cast<int>(element.size())) {
        element.push_back(literal());
        SetCaret(Location{at.element, static_cast<int>(element.size()) - 1, 0});
        return;
    }
    IOTextChunkClass& run = *element[static_cast<std::size_t>(at.run)];
    if (run.IsString()) {
        std::string text = run.GetTextString();
        // The offset is limited to the text, so one past the end appends. Typing x at offset 1 of
        // "ab" gives "axb", with the caret still at 1.
        text.insert(std::min(static_cast<std::size_t>(std::max(at.offset, 0)), text.size()), 1, c);
        run.SetTextString(text);
        return;
    }
    const auto runIndex = static_cast<std::size_t>(at.run);
    if (at.offset == 1) {
        // After a field: the start of a literal run that follows, or a new run after the field.
        if (runIndex + 1 < element.size() && element[runIndex + 1]->IsString()) {
            IOTextChunkClass& next = *element[runIndex + 1];
            next.SetTextString(std::string(1, c) + next.GetTextString());
            // The caret moves from after the field to the start of the literal, which is the same
            // index but now lies in the run that grew.
            SetCaret(Location{at.element, at.run + 1, 0});
        } else {
            element.insert(element.begin() + static_cast<std::ptrdiff_t>(runIndex) + 1, literal());
        }
        return;
    }
    // Before a field: the end of a literal run before it, or a new run before the field.
    if (at.run > 1 && element[runIndex - 1]->IsString()) {
        IOTextChunkClass& before = *element[runIndex - 1];
        // The length is read before the text grows, so the caret lands before the added character
        // and not after it.
        SetCaret(Location{at.element, at.run - 1, static_cast<int>(before.GetTextString().size())});
        before.SetTextString(before.GetTextString() + c);
        return;
    }
    // The new run takes the field's index and pushes the field one further, so the unchanged caret
    // already stands before the new character.
    element.insert(element.begin() + static_cast<std::ptrdiff_t>(runIndex), literal());
}

// Enter does not split the text: before the last position it only beeps, and at the end it adds a
// blank line after this one.
void TextInstr::Enter(DesignWindow& window) {
    if (window.GetCaretPosition() < LastPosition()) {
        MessageBeep(0);
        return;
    }
    window.InsertAfterCurrent(std::make_unique<BlankInstr>());
    window.InvalidateFromCurrent();
    window.MoveToLine(3);
}
