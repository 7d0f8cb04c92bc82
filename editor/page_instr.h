#pragma once

#include <memory>

#include "editor/instr.h"
#include "model/io_page_break_class.h"

// A forced page break.
class PageInstr : public Instr {
public:
    PageInstr();
    PageInstr(const PageInstr& other);
    ~PageInstr() override;

    // The dotted line across the page at mid height, under the caption "Page Break".
    void Draw(DesignWindow& window, int lineHeight) override;
    // The window's line height plus 2.
    int Height(DesignWindow& window) override;
    // The page width less 1.
    int RightEdgeX(DesignWindow& window) override;
    int LastPosition() override { return 1; }
    // Runs Page Break Options: 0 on OK, 1 on Cancel.
    int Options(DesignView* view) override;
    int Kind() const override { return kPage; }
    std::string TypeWord() const override { return " page break"; }
    void SetIOInstr(std::unique_ptr<IOInstrClass> record) override;
    IOInstrClass* GetIOInstr() const override { return m_record.get(); }
    IOInstrClass* DetachIOInstr() override { return m_record.release(); }

    IOPageBreakClass* Record() const { return m_record.get(); }

private:
    std::unique_ptr<IOPageBreakClass> m_record;
};
