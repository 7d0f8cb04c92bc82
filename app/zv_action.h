#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "model/font_characteristics_class.h"
#include "platform/core/kv_command.h"

// The program's actions: enabled or not, and invoked. The design actions act on the current window
// of the active design frame; each one looks for that frame again when invoked and does nothing
// without one.
class ZVAction : public kvAction {
public:
    ZVAction(std::string name, unsigned short id, unsigned short image, unsigned short flags)
        : kvAction(std::move(name), id, image, flags) {}

    void Invoke() override {}
};

// An action that inserts an instruction of one on-screen kind (Instr::Kinds: Text 1, Image 2,
// Amount 3, Column 4, Total 5, Page Break 6, Blank 7) into the active design window.
class ZVInsertInstrAction : public ZVAction {
public:
    ZVInsertInstrAction(std::string name, unsigned short id, unsigned short image, unsigned short flags,
                        std::int32_t kind)
        : ZVAction(std::move(name), id, image, flags), m_kind(kind) {}

    std::int32_t Kind() const { return m_kind; }
    void Invoke() override;

private:
    std::int32_t m_kind;
};

// An action that toggles one font characteristic (ZVFontChar: bold 1, underline 2, italic 4) on the
// current instruction of the active design window.
class ZVFontCharAction : public ZVAction {
public:
    ZVFontCharAction(std::string name, unsigned short id, unsigned short image, unsigned short flags,
                     ZVFontChar characteristic)
        : ZVAction(std::move(name), id, image, flags), m_characteristic(characteristic) {}

    ZVFontChar Characteristic() const { return m_characteristic; }
    bool IsEnabled() const override;
    void Invoke() override;

private:
    ZVFontChar m_characteristic;
};
