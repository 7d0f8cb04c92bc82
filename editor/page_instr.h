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

    int LastPosition() override { return 1; }
    int Kind() const override { return kPage; }
    std::string TypeWord() const override { return " page break"; }
    void SetIOInstr(std::unique_ptr<IOInstrClass> record) override;
    IOInstrClass* GetIOInstr() const override { return m_record.get(); }
    IOInstrClass* DetachIOInstr() override { return m_record.release(); }

    IOPageBreakClass* Record() const { return m_record.get(); }

private:
    std::unique_ptr<IOPageBreakClass> m_record;
};
