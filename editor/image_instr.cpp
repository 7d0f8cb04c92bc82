/*
 * Turns an image record's justification, positions and size into pixel geometry, draws the picture
 * there and lets the user edit it. Placement is the one source for both ends, so drawing, caret
 * positions and hit tests agree. Nothing is cached, so an edit to the record shows in the next
 * query. Options lets the dialog write straight into that record, then compares it with values
 * taken beforehand to decide whether the design needs a new layout.
 */
#include "editor/image_instr.h"

#include <cstdlib>

#include "editor/design_view.h"
#include "editor/design_window.h"
#include "editor/image_options.h"
#include "editor/record_cast.h"

ImageInstr::ImageInstr() : m_record(std::make_unique<IOImageInstrClass>()) {}

ImageInstr::ImageInstr(const ImageInstr& other)
    : Instr(other), m_record(std::make_unique<IOImageInstrClass>()) {
    // The copy gets its own record, so editing one line leaves the other alone. A source whose
    // record was detached gives a copy without one, which the other methods check for.
    if (other.m_record) {
        *m_record = *other.m_record;
    } else {
        m_record.reset();
    }
}

ImageInstr::~ImageInstr() = default;

void ImageInstr::SetIOInstr(std::unique_ptr<IOInstrClass> record) {
    m_record = record_of_class<IOImageInstrClass>(std::move(record));
}

int ImageInstr::Height(DesignWindow& window) {
    const DesignView* view = window.GetView();
    if (view == nullptr || !m_record) {
        return 0;
    }
    return view->ToPixels(m_record->GetSize().cy);
}

// With a page of 800 and a width of 200 pixels, centred gives 300 to 500, right 600 to 800, and
// centred at 250 gives 150 to 350. A picture wider than the page starts below 0 when centred or
// right justified.
ImageInstr::Span ImageInstr::Placement(DesignWindow& window) const {
    const DesignView* view = window.GetView();
    if (view == nullptr || !m_record) {
        return {1, 0};
    }
    const double w = view->ToPixels(m_record->GetSize().cx);
    const double page = window.GetPageWidth();
    // Products in double precision, truncated toward zero.
    switch (m_record->GetJust()) {
    case ImageCenter:
        return {static_cast<int>(page * 0.5 - 0.5 * w), static_cast<int>(page * 0.5 + 0.5 * w)};
    case ImageRight:
        return {static_cast<int>(page - w), static_cast<int>(page)};
    case ImageCenteredAtPosition: {
        const double c = view->ToPixels(m_record->GetCenterPos());
        return {static_cast<int>(c - w * 0.5), static_cast<int>(c + w * 0.5)};
    }
    case ImageAtSpecificPosition: {
        const int s = view->ToPixels(m_record->GetSpecificPos());
        return {s, static_cast<int>(s + w)};
    }
    case ImageLeft:
    default:
        return {1, static_cast<int>(w)};
    }
}

int ImageInstr::StartX(DesignWindow& window) {
    return Placement(window).start;
}

int ImageInstr::EndX(DesignWindow& window) {
    return Placement(window).end;
}

int ImageInstr::PositionX(DesignWindow& window, int position) {
    return position != 0 ? EndX(window) : StartX(window);
}

int ImageInstr::HitTest(DesignWindow& window, int x) {
    const Span span = Placement(window);
    // A tie goes to the left end.
    return std::abs(x - span.start) > std::abs(x - span.end) ? 1 : 0;
}

void ImageInstr::Draw(DesignWindow& window, int /*lineHeight*/) {
    DesignView* view = window.GetView();
    if (view == nullptr || !m_record || m_record->GetBitmap() == nullptr ||
        m_record->GetBitmap()->IsEmpty()) {
        return;
    }
    const CSize size = m_record->GetSize();
    view->DrawImage(StartX(window), m_top, size.cx, size.cy, *m_record->GetBitmap());
}

int ImageInstr::Options(DesignView* view) {
    DesignWindow* window = view != nullptr ? view->GetDesignWindow() : nullptr;
    if (window == nullptr || !m_record) {
        return 1;
    }
    // These values must be read before the dialog runs, because OK overwrites them in this same
    // record.
    IOImageInstrClass& record = *m_record;
    const std::int32_t centre = record.GetCenterPos();
    const std::int32_t specific = record.GetSpecificPos();
    const IOImageJustification just = record.GetJust();
    const CSize size = record.GetSize();
    const bool underlay = record.GetIsUnderlay();
    const bool keepAspect = record.GetKeepAspect();

    ImageOptions dialog(view, this, window);
    if (dialog.DoModal() != IDOK) {
        Redraw(*window);
        return 1;
    }
    // The aspect flag counts as well: a change of it alone is a change of the design to be saved.
    if (centre == record.GetCenterPos() && specific == record.GetSpecificPos() && just == record.GetJust() &&
        !dialog.PictureChanged() && size == record.GetSize() && underlay == record.GetIsUnderlay() &&
        keepAspect == record.GetKeepAspect()) {
        return 0;
    }
    const reVarod* picture = record.GetBitmap();
    // One zero side is enough to replace both with the picture's natural size, converted from
    // pixels to the record's units.
    if ((record.GetSize().cx == 0 || record.GetSize().cy == 0) && picture != nullptr && !picture->IsEmpty()) {
        record.SetSize(
            CSize{view->FromPixels(picture->PixelWidth()), view->FromPixels(picture->PixelHeight())});
    }
    window->SetModified();
    window->RelayoutFromCurrent();
    window->RefreshCaret();
    // Measured after the new layout; the page is only ever widened here, never narrowed.
    if (RightEdgeX(*window) > window->GetPageWidth()) {
        window->SetPageWidth(RightEdgeX(*window));
    }
    window->InvalidateFromCurrent();
    return 0;
}
