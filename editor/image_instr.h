#pragma once

#include <memory>

#include "editor/instr.h"
#include "model/io_image_instr_class.h"

// A picture placed by a justification rule and a size. Its geometry is worked out from the record
// every time: the line is as high as the size's height and runs from StartX to EndX; a line without
// a picture keeps that geometry and draws nothing.
class ImageInstr : public Instr {
public:
    ImageInstr();
    ImageInstr(const ImageInstr& other);
    ~ImageInstr() override;

    int LastPosition() override { return 1; }
    int Kind() const override { return kImage; }
    std::string TypeWord() const override { return " image"; }
    // The height of the size in pixels (0 for a natural size).
    int Height(DesignWindow& window) override;
    int RightEdgeX(DesignWindow& window) override { return EndX(window); }
    // Where the picture starts and ends across the page, by its justification (an unknown code is
    // left justified).
    int StartX(DesignWindow& window) override;
    int EndX(DesignWindow& window) override;
    // Position 0 is the picture's left end, any other its right end.
    int PositionX(DesignWindow& window, int position) override;
    // The nearer end: 1 when x lies nearer the right end, else 0.
    int HitTest(DesignWindow& window, int x) override;
    // The picture at StartX, scaled to the size; nothing without a picture.
    void Draw(DesignWindow& window, int lineHeight) override;
    // Runs Image Options: 1 when cancelled, else 0. A changed placement or size is shown at once,
    // widening the page when the picture now reaches past it.
    int Options(DesignView* view) override;
    void SetIOInstr(std::unique_ptr<IOInstrClass> record) override;
    IOInstrClass* GetIOInstr() const override { return m_record.get(); }
    IOInstrClass* DetachIOInstr() override { return m_record.release(); }

    IOImageInstrClass* Record() const { return m_record.get(); }

private:
    // The start and end x by the justification rule.
    struct Span {
        int start = 0;
        int end = 0;
    };
    Span Placement(DesignWindow& window) const;

    std::unique_ptr<IOImageInstrClass> m_record;
};
