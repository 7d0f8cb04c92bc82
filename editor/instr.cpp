/*
 * Supplies the common behaviour of one line of a design: caret movement, band painting and neutral
 * defaults that the concrete kinds override. MoveCaret stores the new position in the window first
 * and then asks the virtual x methods where it lies, so a kind mainly has to supply its geometry.
 * Redraw lays the background and then calls the virtual Draw, all between acquiring and releasing
 * the view's drawing context. The free functions at the end copy a line by its dynamic type and
 * pick out amounts and totals.
 */
#include "editor/instr.h"

#include <algorithm>

#include "editor/amount_instr.h"
#include "editor/blank_instr.h"
#include "editor/column_instr.h"
#include "editor/design_view.h"
#include "editor/design_window.h"
#include "editor/image_instr.h"
#include "editor/page_instr.h"
#include "editor/text_instr.h"
#include "editor/total_instr.h"
#include "model/io_instr_class.h"

Instr::~Instr() = default;

void Instr::MoveCaret(DesignWindow& window, int direction) {
    const int position = window.GetCaretPosition();
    DesignView* view = window.GetView();
    // Places the screen caret at x and, unless `scroll` is false, brings x + extra into view with
    // the caret's line.
    auto place = [&](int x, int extra, bool scroll) {
        // Without a view only the drawing part is skipped; the caret position has already been
        // stored in the window by then.
        if (view == nullptr) {
            return;
        }
        view->PlaceCaret(x);
        if (scroll) {
            view->ScrollToX(x + extra, true);
        }
    };
    switch (direction) {
    case 0:
    case 1:
        window.MoveToLine(direction);
        break;
    case 2:
        // At position 0 there is nothing further left in this line, so the same direction code
        // goes to the window instead.
        if (position >= 1) {
            // The position must be stored before CaretX runs, because CaretX reads it back from
            // the window. Moving left from 1 stores 0, and CaretX then answers with StartX.
            window.SetCaretPosition(position - 1);
            place(CaretX(window), 0, true);
        } else {
            window.MoveToLine(2);
        }
        break;
    case 3:
        if (position < LastPosition()) {
            window.SetCaretPosition(position + 1);
            place(CaretX(window), CurrentColumnWidth(window), true);
        } else {
            window.MoveToLine(3);
        }
        break;
    // Codes 4 and 8 reach the same position; they differ only in the scroll argument, which is
    // true for 4 alone. Codes 5 and 9 below pair up in the same way.
    case 4:
    case 8:
        window.SetCaretPosition(0);
        place(StartX(window), 0, direction == 4);
        break;
    case 5:
    case 9:
        window.SetCaretPosition(LastPosition());
        place(EndX(window), CurrentColumnWidth(window), direction == 5);
        break;
    default:
        break;
    }
}

void Instr::Draw(DesignWindow& /*window*/, int /*lineHeight*/) {}

void Instr::Redraw(DesignWindow& window) {
    DesignView* view = window.GetView();
    if (view == nullptr) {
        return;
    }
    view->AcquireDrawDC();
    // Measured once, so that the visibility test, the background and Draw all work with the same
    // height.
    const int h = Height(window);
    // A band outside the visible part skips all painting but still reaches the release below,
    // which keeps acquire and release paired.
    if (view->IsBandVisible(m_top, h)) {
        const bool selected = window.CurrentLine() == this || window.IsSelected(this);
        const int pageWidth = window.GetPageWidth();
        if (Kind() == kImage) {
            // The picture draws itself; only the margins either side of it take the background.
            view->FillBox(selected, 0, m_top, std::max(0, StartX(window)), h + 1, true);
            const int endX = EndX(window);
            // The maximum keeps the width from going negative when the picture reaches past the
            // page: endX 900 on a page of 816 gives 0, while endX 700 gives 116.
            view->FillBox(selected, endX, m_top, std::max(endX, pageWidth) - endX, h + 1, true);
        } else {
            view->FillBox(selected, 0, m_top, pageWidth, h + 1, true);
        }
        Draw(window, h);
        if (selected) {
            view->RestoreBackColour();
        }
        if (window.IsLastLine(this)) {
            view->DrawEndMarker(m_top + h / 2);
        }
    }
    view->ReleaseDrawDC();
}

int Instr::CaretX(DesignWindow& window) {
    if (window.GetCaretPosition() <= 0) {
        return StartX(window);
    }
    // Knows two stops only: position 0 is the start and any higher one the right edge. A page
    // break on a page 816 wide gives 1 + 815 = 816 at position 1.
    return StartX(window) + RightEdgeX(window);
}

int Instr::Height(DesignWindow& /*window*/) {
    return 0;
}

int Instr::RightEdgeX(DesignWindow& /*window*/) {
    return 0;
}

int Instr::EndX(DesignWindow& window) {
    return RightEdgeX(window);
}

int Instr::PositionX(DesignWindow& /*window*/, int /*position*/) {
    return 0;
}

int Instr::HitTest(DesignWindow& /*window*/, int /*x*/) {
    return 0;
}

int Instr::LastPosition() {
    // With 0 as the last position, left and right from position 0 both go straight to MoveToLine.
    return 0;
}

int Instr::CurrentColumnWidth(DesignWindow& /*window*/) {
    return 0;
}

int Instr::Options(DesignView* /*view*/) {
    return 0;
}

int Instr::Kind() const {
    return 0;
}

std::string Instr::TypeWord() const {
    return "";
}

int Instr::StartX(DesignWindow& /*window*/) {
    return 1;
}

// The argument is owned by the call, so a record passed to a kind without its own override is
// deleted on return.
void Instr::SetIOInstr(std::unique_ptr<IOInstrClass> /*record*/) {}

IOInstrClass* Instr::GetIOInstr() const {
    return nullptr;
}

void Instr::SetNumber(std::uint16_t number) {
    m_number = number;
}

void Instr::DrawCell(int /*cell*/, bool /*add*/, double /*percent*/, DesignWindow& /*window*/) {}

int Instr::LastCellIndex() const {
    return 0;
}

int Instr::CellX(int /*cell*/) const {
    return 0;
}

int Instr::CellWidth(int /*cell*/, DesignWindow& window) {
    // Together with a last cell index of 0, this treats a line without cells as one cell reaching
    // to the right edge.
    return RightEdgeX(window);
}

void Instr::ToggleFontChar(std::uint16_t /*characteristic*/, DesignWindow& /*window*/) {}

bool Instr::IsBold(const DesignWindow& /*window*/) const {
    return false;
}

bool Instr::IsItalic(const DesignWindow& /*window*/) const {
    return false;
}

bool Instr::IsUnderline(const DesignWindow& /*window*/) const {
    return false;
}

void Instr::Scale(double /*factor*/, DesignWindow& /*window*/) {}

// Tries the kinds one after another, and the first cast that succeeds decides which copy
// constructor runs. A class derived from another one in this chain has to be tested before its
// base, or only the base part would be copied. A null pointer fails each cast and ends in the null
// result.
std::unique_ptr<Instr> clone_instr(const Instr* instr) {
    if (const auto* blank = dynamic_cast<const BlankInstr*>(instr)) {
        return std::make_unique<BlankInstr>(*blank);
    }
    if (const auto* amount = dynamic_cast<const AmountInstr*>(instr)) {
        return std::make_unique<AmountInstr>(*amount);
    }
    if (const auto* column = dynamic_cast<const ColumnInstr*>(instr)) {
        return std::make_unique<ColumnInstr>(*column);
    }
    if (const auto* total = dynamic_cast<const TotalInstr*>(instr)) {
        return std::make_unique<TotalInstr>(*total);
    }
    if (const auto* text = dynamic_cast<const TextInstr*>(instr)) {
        return std::make_unique<TextInstr>(*text);
    }
    if (const auto* page = dynamic_cast<const PageInstr*>(instr)) {
        return std::make_unique<PageInstr>(*page);
    }
    if (const auto* image = dynamic_cast<const ImageInstr*>(instr)) {
        return std::make_unique<ImageInstr>(*image);
    }
    return nullptr;
}

bool is_amount_or_total(const Instr* line) {
    return line != nullptr && (line->Kind() == Instr::kAmount || line->Kind() == Instr::kTotal);
}
