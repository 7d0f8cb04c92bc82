/*
 * Gives an empty line its height, either the window's line height or one measured for the line's
 * own point size. The measured height is cached with 0 meaning not yet measured, so Height
 * measures on first need and Options measures again after a change.
 */
#include "editor/blank_instr.h"

#include "editor/blank_options.h"
#include "editor/design_view.h"
#include "editor/design_window.h"
#include "editor/record_cast.h"
#include "model/io_font_class.h"

BlankInstr::BlankInstr() : m_record(std::make_unique<IOBlankInstrClass>()) {}

BlankInstr::BlankInstr(const BlankInstr& other)
    : Instr(other), m_record(other.m_record ? std::make_unique<IOBlankInstrClass>(*other.m_record) : nullptr),
      m_cachedHeight(other.m_cachedHeight) {}

BlankInstr::~BlankInstr() = default;

void BlankInstr::SetIOInstr(std::unique_ptr<IOInstrClass> record) {
    m_record = record_of_class<IOBlankInstrClass>(std::move(record));
}

int BlankInstr::Height(DesignWindow& window) {
    const short size = m_record ? m_record->GetFontSize() : 0;
    if (size == 0) {
        return window.GetLineHeight();
    }
    if (m_cachedHeight == 0) {
        LineHeight(window);
    }
    return m_cachedHeight;
}

void BlankInstr::LineHeight(DesignWindow& window) {
    const short size = m_record ? m_record->GetFontSize() : 0;
    if (size == 0) {
        m_cachedHeight = 0;
        return;
    }
    IOFontClass font;
    font.SetFont(window.DesignFontNumber());
    font.SetPointSize(size);
    m_cachedHeight = window.FontLineHeight(&font);
}

int BlankInstr::PositionX(DesignWindow& window, int /*position*/) {
    DesignView* view = window.GetView();
    // The requested position plays no part; the remembered click decides. A click of 1500 is an
    // inch and a half, which the view converts to pixels.
    if (m_clickPosition == 0 || view == nullptr) {
        return 0;
    }
    return view->ToPixels(static_cast<int>(m_clickPosition));
}

int BlankInstr::Options(DesignView* view) {
    DesignWindow* window = view != nullptr ? view->GetDesignWindow() : nullptr;
    if (window == nullptr || !m_record) {
        return 1;
    }
    // Kept beforehand because the dialog writes the new size straight into the record.
    const short before = m_record->GetFontSize();
    BlankOptions dialog(view, this, window);
    if (dialog.DoModal() != IDOK) {
        return 1;
    }
    if (m_record->GetFontSize() != before) {
        // Must come before the relayout: Height returns a nonzero cache unchanged, so the lines
        // below would otherwise be placed by the old height.
        LineHeight(*window);
        window->SetModified();
        window->RelayoutFromCurrent();
        window->RedrawColumnBlock();
        window->InvalidateFromCurrent();
    }
    return 0;
}
