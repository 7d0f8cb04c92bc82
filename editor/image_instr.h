#pragma once

#include <memory>

#include "editor/instr.h"
#include "model/io_image_instr_class.h"

// A picture placed by a justification rule and a size.
class ImageInstr : public Instr {
public:
    ImageInstr();
    ImageInstr(const ImageInstr& other);
    ~ImageInstr() override;

    int LastPosition() override { return 1; }
    int Kind() const override { return kImage; }
    std::string TypeWord() const override { return " image"; }
    void SetIOInstr(std::unique_ptr<IOInstrClass> record) override;
    IOInstrClass* GetIOInstr() const override { return m_record.get(); }
    IOInstrClass* DetachIOInstr() override { return m_record.release(); }

    IOImageInstrClass* Record() const { return m_record.get(); }

private:
    std::unique_ptr<IOImageInstrClass> m_record;
};
