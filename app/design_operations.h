#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class DesignWindow;
class HeaderFooterWindow;
class Instr;
class TextInstr;

// The instruction clipboard the main frame owns.
using InstrClipboard = std::vector<std::unique_ptr<Instr>>;

// The design editor's operations that the design commands call on the current window of the active
// design frame, and the two caret tests the Split Text rule reads. The commands reach the editor
// only through this table, so each operation is named in one place.
//
// Each entry calls the window's own operation (design_operations.cpp, one line each); where the
// window's operation is still a seam of later work, the command is connected and enabled by its rule
// and choosing it changes nothing yet.
class DesignOperations {
public:
    virtual ~DesignOperations() = default;

    // Edit menu: the selection to and from the clipboard, clearing and deleting it.
    virtual void CutSelection(DesignWindow& window, InstrClipboard& clipboard);
    virtual void CopySelection(DesignWindow& window, InstrClipboard& clipboard);
    virtual void Paste(DesignWindow& window, InstrClipboard& clipboard);
    virtual void ClearSelection(DesignWindow& window);
    virtual void DeleteSelection(DesignWindow& window);

    // View menu: the design's header and footer windows (a header or footer window passes these to
    // its design), and back from one of them to the design.
    virtual void OpenHeader(DesignWindow& window);
    virtual void OpenFooter(DesignWindow& window);
    virtual void ShowDesign(HeaderFooterWindow& window);

    // Design menu.
    virtual void InsertInstruction(DesignWindow& window, std::int32_t kind);
    virtual void InsertTextField(DesignWindow& window);
    virtual void SplitText(DesignWindow& window);
    virtual void DesignOptions(DesignWindow& window);
    virtual void InstructionOptions(DesignWindow& window);
    virtual void BeginAssignTotal(DesignWindow& window);
    virtual void ToggleEntityComparison(DesignWindow& window);
    // Whether a font characteristic may be toggled on the window's current instruction.
    virtual bool CanToggleFontChar(const DesignWindow& window);
    virtual void ToggleFontChar(DesignWindow& window, std::uint16_t characteristic);

    // Whether the caret of the text line stands at the start or the end of its text element.
    virtual bool IsCaretAtElementStart(const TextInstr& line);
    virtual bool IsCaretAtElementEnd(const TextInstr& line);
};

// The operations the commands call: the editor's, unless a test put others in their place.
DesignOperations& design_operations();
// Puts `operations` in place of the editor's (not owned; null goes back to them); returns what was in
// place before (null for the editor's own).
DesignOperations* set_design_operations(DesignOperations* operations);
