#pragma once

#include <memory>
#include <string>

#include "model/column_types.h"
#include "model/font_characteristics_class.h"
#include "model/io_font_class.h"
#include "model/record_io.h"

// The text id of the accumulator field, which prints the accumulator named in the element.
inline constexpr unsigned short kAccumulatorTextField = 1000;

// The placeholder text of a text field, as the design editor shows it and the design listing prints
// it ("<Company name>"); "<Unknown text field>" for an id no table lists.
std::string translate_text_field(short id);

// One element of a text line: a literal text, a text field, or a change of alignment and position
// for what follows. The inherited characteristic bits are stored with it; its own font is optional.
class IOTextChunkClass : public FontCharacteristicsClass {
public:
    enum TextChunkTypes : short { LiteralString = 0, TextField = 1, AttribChange = 2 };
    enum Alignments : short {
        LeftJustified = 0,
        CenteredOnPage = 1,
        RightJustified = 2,
        SpecificPosition = 3,
        CenterOnPosition = 4
    };

    IOTextChunkClass() = default;
    // A literal-string element.
    explicit IOTextChunkClass(const std::string& text);
    // An attribute-change element.
    IOTextChunkClass(Alignments alignment, unsigned short position);
    IOTextChunkClass(const IOTextChunkClass& other);
    IOTextChunkClass& operator=(const IOTextChunkClass&) = delete;
    ~IOTextChunkClass() override;

    short GetTextChunkType() const { return m_type; }
    void SetTextChunkType(short type) { m_type = type; }
    short GetAlignment() const { return m_alignment; }
    void SetAlignment(short alignment) { m_alignment = alignment; }
    const std::string& GetTextString() const { return m_textString; }
    void SetTextString(const std::string& text) { m_textString = text; }
    unsigned short GetTextFieldID() const { return m_textFieldID; }
    void SetTextFieldID(unsigned short id) { m_textFieldID = id; }
    unsigned short GetCloseUpSpace() const { return m_closeUpSpace; }
    void SetCloseUpSpace(unsigned short option) { m_closeUpSpace = option; }
    unsigned short GetPosition() const { return m_position; }
    void SetPosition(unsigned short position) { m_position = position; }
    const std::string& GetAccumName() const { return m_accumName; }
    void SetAccumName(const std::string& name) { m_accumName = name; }
    short GetAccumColumnType() const { return m_accumColumnType; }
    void SetAccumColumnType(short type) { m_accumColumnType = type; }
    const std::string& GetECPrefixGrpName() const { return m_ecPrefixGrpName; }
    void SetECPrefixGrpName(const std::string& name) { m_ecPrefixGrpName = name; }
    unsigned short GetUnitsDecimalPlaces() const { return m_unitsDecimalPlaces; }
    void SetUnitsDecimalPlaces(unsigned short places) { m_unitsDecimalPlaces = places; }
    IOFontClass* GetFont() const { return m_font.get(); }
    short GetFontNum() const;
    void SetFont(short fontNumber);

    bool IsString() const { return m_type == LiteralString; }
    bool IsTextField() const { return m_type == TextField; }
    bool IsAttribChange() const { return m_type == AttribChange; }

    // These ask the element's own font only, and are false (or do nothing) without one.
    bool IsBold() const;
    bool IsItalic() const;
    bool IsUnderline() const;
    // 1 toggles bold, 4 italic, any other value underline.
    void ToggleFontChar(std::uint16_t c);

    std::string TranslateAlignment() const;
    // "<" name ">" for the accumulator field, the field's placeholder for other text fields, and
    // empty for the other kinds of element.
    std::string TranslateTextField() const;
    // The text the element stands for in the design editor.
    std::string GetChunkText() const;

    void Read(RecordStream& stream);
    void Write(RecordStream& stream) const;
    void ReadBorland(RecordStream& stream);

private:
    short m_type = AttribChange;
    short m_alignment = LeftJustified;
    std::string m_textString;
    unsigned short m_textFieldID = 0;
    unsigned short m_closeUpSpace = 0;
    unsigned short m_position = 0;
    std::string m_accumName;
    short m_accumColumnType = ColumnCurrency;
    std::string m_ecPrefixGrpName;
    unsigned short m_unitsDecimalPlaces = 0;
    std::unique_ptr<IOFontClass> m_font;
};
