#pragma once

#include <cstdint>
#include <memory>

#include "editor/instr.h"
#include "model/io_blank_instr_class.h"

// An empty line whose height follows a point size (0: the design's default font size).
class BlankInstr : public Instr {
public:
    BlankInstr();
    // Copies the record and the cached height; the copy remembers no click.
    BlankInstr(const BlankInstr& other);
    ~BlankInstr() override;

    int Kind() const override { return kBlank; }
    // The window's line height, or the height of the design font at the line's own point size.
    int Height(DesignWindow& window) override;
    int RightEdgeX(DesignWindow& /*window*/) override { return 1; }
    // The remembered click x in pixels, 0 when none.
    int PositionX(DesignWindow& window, int position) override;
    // Measures the height at the line's own point size into the cache (0 for point size 0).
    void LineHeight(DesignWindow& window);
    // Runs Blank Options; a new size is measured, marks the design modified and moves the lines
    // below. 1 when cancelled, else 0.
    int Options(DesignView* view) override;
    void SetIOInstr(std::unique_ptr<IOInstrClass> record) override;
    IOInstrClass* GetIOInstr() const override { return m_record.get(); }
    IOInstrClass* DetachIOInstr() override { return m_record.release(); }

    IOBlankInstrClass* Record() const { return m_record.get(); }
    // The x of the last click on the line in thousandths of an inch, 0 for none.
    std::uint32_t GetClickPosition() const { return m_clickPosition; }
    void SetClickPosition(std::uint32_t position) { m_clickPosition = position; }
    int GetCachedHeight() const { return m_cachedHeight; }

private:
    std::unique_ptr<IOBlankInstrClass> m_record;
    std::uint32_t m_clickPosition = 0;
    std::int32_t m_cachedHeight = 0; // pixels, 0 until measured
};
