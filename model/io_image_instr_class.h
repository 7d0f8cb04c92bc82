#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "model/io_instr_class.h"
#include "platform/bitmap/re_varod.h"
#include "platform/core/csize.h"

// How a picture is placed across the page.
enum IOImageJustification : std::int32_t {
    ImageLeft = 0,
    ImageCenter = 1,
    ImageRight = 2,
    ImageCenteredAtPosition = 3,
    ImageAtSpecificPosition = 4
};

// The Image instruction: a picture with its size and place, printed in the flow of the lines or
// under them.
class IOImageInstrClass : public IOInstrClass {
public:
    IOImageInstrClass() = default;
    IOImageInstrClass(const IOImageInstrClass& other);
    IOImageInstrClass& operator=(const IOImageInstrClass& other);
    ~IOImageInstrClass() override;

    ProcessObjectPtr CreateProcessObject() override;
    unsigned short InstrType() const override { return ImageInstrType; }
    // A record of version 0 is an empty image: nothing follows its version.
    void Read(RecordStream& stream) override;
    // A record without a picture stores a picture of length 0.
    void Write(RecordStream& stream) const override;
    // The old format has no image instructions: nothing is read.
    void ReadBorland(RecordStream& stream) override;

    const std::string& GetName() const { return m_name; }
    // Keeps the file name only: the text after the last folder separator.
    void SetName(const char* name);
    reVarod* GetBitmap() const { return m_bitmap.get(); }
    // Takes ownership of `bitmap`, freeing the picture held before unless it is the same one.
    void SetBitmap(reVarod* bitmap);
    void FreeBitmap() { m_bitmap.reset(); }
    IOImageJustification GetJust() const { return m_just; }
    void SetJust(IOImageJustification just) { m_just = just; }
    std::int32_t GetCenterPos() const { return m_centerPos; }
    void SetCenterPos(std::int32_t position) { m_centerPos = position; }
    std::int32_t GetSpecificPos() const { return m_specificPos; }
    void SetSpecificPos(std::int32_t position) { m_specificPos = position; }
    CSize GetSize() const { return m_size; }
    void SetSize(CSize size) { m_size = size; }
    bool GetKeepAspect() const { return m_keepAspect; }
    void SetKeepAspect(bool keep) { m_keepAspect = keep; }
    bool GetIsUnderlay() const { return m_isUnderlay; }
    void SetIsUnderlay(bool underlay) { m_isUnderlay = underlay; }

private:
    std::string m_name;
    std::unique_ptr<reVarod> m_bitmap;
    IOImageJustification m_just = ImageLeft;
    std::int32_t m_centerPos = 0;
    std::int32_t m_specificPos = 0;
    CSize m_size;
    bool m_keepAspect = true;
    bool m_isUnderlay = false;
};
