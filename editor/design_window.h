#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editor/design_model.h"
#include "platform/ui/doc_template.h"

class ColumnInstr;
class DesignFrame;
class DesignView;
class GlmDataFile;
class HeaderFooterWindow;
class IOColumnDefClass;
class IOFontClass;
class IOTextChunkClass;
class Instr;
class TotalInstr;
struct ViewRect;

// The document of one open statement design: its model (the lines and the design record), the name
// it is saved under, the editing state (current and anchor lines, caret position, line number, mode)
// and the GL master file it owns. All input reaches it through the view and the commands; it stands
// without a view, which draws and takes input once it attaches. Its title is the window text of its
// frame.
class DesignWindow : public CDocument {
public:
    // Mouse and edit modes.
    enum Modes : int {
        kIdle = 0,
        kAssignTotals = 1,
        kColumnEdgeDrag = 2,
        kColumnMoveDrag = 3,
        kLineSelectDrag = 5
    };

    struct Point {
        int x = 0;
        int y = 0;
    };

    DesignWindow();
    DesignWindow(const DesignWindow&) = delete;
    DesignWindow& operator=(const DesignWindow&) = delete;
    ~DesignWindow() override;

    // Opens the design `name`, or a new one: the window keeps `frame` and takes `glm` over. A new
    // design has two blank lines; one read from its file has its lines, and at least one. A design
    // that cannot be read opens as one blank line titled after its file but keeps no design name, so
    // that a save asks for a name before it writes over the file.
    virtual void Init(DesignFrame* frame, GlmDataFile* glm, const std::string& name, bool isNew);
    virtual bool IsHeaderFooter() const { return false; }
    // Marks the design changed; the first change appends "*" to the title.
    virtual void SetModified();
    // The design font number (0 for the default).
    virtual short DesignFontNumber() const;
    virtual IOFontClass* DesignDefaultFont() const;

    // Reads the design `name` into a new model, the first line current; true when it was read. A
    // design that cannot be read keeps the old model and says so.
    bool ReadDesign(const std::string& name);
    // Writes the design as `name` (the model's lines first when it was changed or has one line); on
    // success the design takes that name and title. The status of the write.
    std::uint16_t WriteDesign(const std::string& name);

    const std::string& GetDesignName() const { return m_designName; }
    IOStmtDes* GetStmtDes() const { return m_model ? m_model->GetStmtDes() : nullptr; }
    DesignModel* GetModel() const { return m_model.get(); }
    bool IsEntityComparison() const;
    bool IsAssigningToCell() const { return m_mode == kAssignTotals && m_assignToCell == 1; }
    // Appends "*" to the title.
    void MarkTitleModified();

    // The status line's line pane: the line number and the current line's type word.
    void UpdateStatusLine();
    // Empties the message pane, except in assign-totals mode (whose prompt it shows).
    void ClearStatusMessage();

    // The editing state.
    DesignModel::Lines::iterator GetCurrent() const { return m_current; }
    DesignModel::Lines::iterator GetAnchor() const { return m_anchor; }
    Instr* CurrentLine() const;
    // Makes `current` the current line and `anchor` the other end of the selection; the line
    // number follows the current line.
    void SetCurrentLine(DesignModel::Lines::iterator current, DesignModel::Lines::iterator anchor);
    int GetCaretPosition() const { return m_caretPosition; }
    void SetCaretPosition(int position) { m_caretPosition = position; }
    int GetLineNumber() const { return m_lineNumber; }
    int GetMode() const { return m_mode; }
    void SetMode(int mode) { m_mode = mode; }
    int GetPageWidth() const { return m_pageWidth; }
    // The text height and the ascent plus external leading of the font selected last.
    int GetLineHeight() const { return m_lineHeight; }
    int GetBaselineOffset() const { return m_baselineOffset; }
    // Whether the view's auto-scroll timer was started by this window.
    bool IsAutoScrolling() const { return m_autoScrolling; }
    int GetTotalHeight() const { return m_totalHeight; }
    virtual GlmDataFile* GetGlm() const { return m_glm.get(); }
    DesignFrame* GetFrame() const { return m_frame; }
    DesignView* GetView() const { return m_view; }

    // Attaches the view: selects the design's default font and lays the lines out.
    virtual void AttachView(DesignView* view);
    // Stores the page width (pixels) and updates the view's scroll sizes; an open header and footer
    // window take it as well.
    virtual void SetPageWidth(int width);
    void SetTotalHeight(int height);
    // Lays every line out: tops from 0, the total height three line heights more than the lines, and
    // the page width (worked out when 0) widened to the widest line.
    void Layout();
    void ChangeOrientation(bool landscape);

    // Fonts: the font selected last sets the line height and the baseline offset.
    void SelectFont(const IOFontClass* font);
    void SelectDefaultFont();
    // Ascent plus external leading, of the font selected now or of `font` (after which the design's
    // default font is selected again).
    int CurrentFontAscent() const;
    int FontAscent(const IOFontClass* font);
    // Text height plus external leading, likewise.
    int CurrentFontLineHeight() const;
    int FontLineHeight(const IOFontClass* font);

    // Design fonts. Asks for a new design font and, unless the user cancels, makes it the design's
    // default font: every line of the design and of an open header and footer window scales its
    // positions by the width ratio of the new font to the old (on Yes) or keeps them (on No), and
    // the windows are laid out and drawn again in the new font.
    virtual void ChangeDesignFont();

    // The selection runs from the anchor to the current line, both included.
    bool IsSelected(const Instr* line) const;
    // Tops from `from` down; the total height becomes the exact sum of the heights.
    void RelayoutFrom(DesignModel::Lines::iterator from);
    void RelayoutFromCurrent() { RelayoutFrom(m_current); }
    // Erases from the top of `from`, redraws it and every following line whose band meets `clip`
    // (the visible area when none).
    void Draw(DesignModel::Lines::iterator from, const ViewRect* clip);
    void DrawAll(const ViewRect* clip);
    void InvalidateFrom(DesignModel::Lines::iterator line);
    void InvalidateFromCurrent() { InvalidateFrom(m_current); }
    int GetCurrentTop() const;
    bool IsLastLine(const Instr* line) const;

    // The view's input, in document pixels: the keys (design_window_keys.cpp), the mouse and the
    // auto-scroll timer (design_window_mouse.cpp).
    virtual void OnKeyDown(unsigned key, bool shift, bool ctrl);
    // A typed character as its Windows-1252 byte, Backspace 8, Tab 9, Return 13.
    virtual void OnChar(unsigned character);
    virtual void OnLButtonDown(int x, int y);
    virtual void OnLButtonUp(int x, int y);
    virtual void OnLButtonDblClk(int x, int y);
    virtual void OnMouseMove(int x, int y, bool buttonDown);
    // A tick of the view's auto-scroll timer.
    virtual void OnTimer();

    // Shows the caret at the caret position of the current line.
    void RefreshCaret();
    // Starts the view's auto-scroll timer and, when it runs, captures the mouse for the view.
    void StartAutoScroll();
    // Stops the timer this window started, then releases the view's capture.
    void StopAutoScroll();
    // The view is going: the window forgets it.
    void DetachView(DesignView* view);

    // --- Caret, selection and keyboard editing (design_window_keys.cpp) ---
    // The line a document y falls on: a line owns the rows after its top up to and including the
    // next line's top. `count` is its 1-based number.
    struct LineAtY {
        DesignModel::Lines::iterator line;
        int count = 0;
    };
    // Moves the current line: 0 up and 1 down (keeping the caret's x), 2 to the end of the line
    // above, 3 to the start of the line below, 6 to the first line, 7 to the last; 4 (and any other
    // code) stays. The selection becomes the current line alone; impossible moves beep.
    void MoveToLine(int code);
    LineAtY FindLineAtY(int y);
    // Whether y lies below the bottom of the last line.
    bool IsBelowLastLine(int y);
    // The nearest column line above `line`; none when there is none.
    ColumnInstr* FindGoverningColumn(DesignModel::Lines::iterator line) const;
    ColumnInstr* FindGoverningColumnOfCurrent() const { return FindGoverningColumn(m_current); }
    // The nearest amount or total line above the line at y; none when that is the first line.
    Instr* FindAmountOrTotalAbove(int y);
    // For the amount dialog's previous and next buttons.
    bool NextLineIsAmount() const;
    bool PreviousLineIsAmount() const;
    void SelectNextLine();
    void SelectPreviousLine();
    // A character that is not Backspace or Tab: text typed into a text line (a blank line or the
    // closing line becomes one), or Return.
    void TypeChar(unsigned character);
    void EnterKey();
    // Tab: on a text line its Tab; a blank line becomes a text line first (the closing line gets
    // one above it); other lines ignore it.
    void TabKey();
    // A blank line above the current line, which it replaces as the current line.
    void InsertBlankLine();
    void DeleteKey();
    // The Delete key on a column line.
    void DeleteCurrentColumn(ColumnInstr* column);
    // The current column line goes with its last column: a blank line takes its place (deleting it),
    // the lines it governed go to the column line above, the lines are laid out and drawn again and
    // the design is modified.
    void RemoveCurrentColumnLine();
    // A new blank line takes the current line's place in the list (no layout).
    void ReplaceCurrentWithBlank();
    // Puts `line` after the current line and lays out from the current line, which stays current.
    void InsertAfterCurrent(std::unique_ptr<Instr> line);
    // The current line stopped being a column line: the amount and total lines it governed take the
    // column line above it as theirs.
    void OnColumnInstrRemoved();
    // The commands on the current line.
    void InstructionOptions();
    void ToggleFontChar(std::uint16_t characteristic);
    void SplitText();
    // One line selected, of a kind with characters (not blank, page break or image).
    bool CanToggleFontChar() const;
    // --- end of caret, selection and keyboard editing ---

    // --- Inserting, clearing and deleting whole lines, and the instruction clipboard
    // (design_window_insert.cpp). The clipboard is the main frame's list of detached copies. ---
    // A line of `kind` (Instr::Kinds) above the current line: a placeholder blank line takes its place
    // first, is filled with the new kind and goes again when the insertion is cancelled (an image,
    // amount or column line whose dialog does not end with OK).
    void InsertInstruction(int kind);
    // The column part: the Insert Columns dialog on the new, current column line; on OK the amount and
    // total lines it now governs follow it, otherwise the line goes.
    void InsertColumnsAtCurrent();
    // Design > Text Field: the Text Field dialog, then InsertChosenField with the field chosen.
    void InsertTextField();
    // Puts `field` into the current line: into a text line at its caret; a blank line becomes a text
    // line holding it; on the closing line the text line goes above it. Other kinds take nothing.
    void InsertChosenField(std::unique_ptr<IOTextChunkClass> field);
    // The Text Field dialog for a new field, on `view`; on IDOK it leaves the chosen field in `field`.
    // `headerFooter` says whether the window is a header or footer window.
    static int RunTextFieldDlg(DesignView* view, std::unique_ptr<IOTextChunkClass>& field, bool headerFooter,
                               bool entityComparison, GlmDataFile* glm);
    // Assign-totals mode for the current total line (design_window_assign.cpp).
    virtual void BeginAssignTotal();
    // The next line becomes current and anchor; the current line is deleted.
    void RemoveCurrentLine();
    // Before the current line goes or is cleared: the lines a column line governed follow the column
    // line above it, and every total below forgets an amount or total line. Answers the contributors
    // of a total line, to be drawn again once it has gone (their marks disappear).
    std::vector<Instr*> PrepareRemoveCurrent();
    // Edit > Clear Instruction and Delete Instruction, after asking (the closing line is never deleted).
    void ClearSelection();
    void DeleteSelection();
    // A blank line takes the current line's place; the number of lines stays.
    void ClearCurrentLine();
    // Deletes the current line (never the closing line); the next one becomes current.
    void DeleteCurrentLine();
    // Deletes the selected lines from the upper end down, stopping above the closing line.
    void DeleteRange();
    void AfterDelete();
    // Edit > Cut, Copy and Paste, in the idle mode only (otherwise a beep). Copy empties `clipboard`
    // and fills it with copies of the selected lines: copies that belong to no window, with no
    // governing column and with total links only among themselves. Paste inserts fresh copies of the
    // clipboard's lines above the selection (those a header or footer does not take are left out, and
    // said so once) and binds them to the lines around them; the clipboard stays as it was.
    void CutSelection(std::vector<std::unique_ptr<Instr>>& clipboard);
    void CopySelection(std::vector<std::unique_ptr<Instr>>& clipboard);
    void Paste(std::vector<std::unique_ptr<Instr>>& clipboard);
    // Each total among `copies` (copies[i] made from sources[i]) links to the copies of the lines it
    // linked to among `sources`; its other links go.
    static void RelinkCopiedTotals(const std::vector<Instr*>& sources, const std::vector<Instr*>& copies);
    // --- end of inserting, clearing, deleting and the clipboard ---

    // --- Mouse selection, column drags and auto-scroll (design_window_mouse.cpp) ---
    // Makes the line under y current and the selection, with the caret at the position nearest to
    // x, scrolls the caret into view and redraws what changed.
    void SelectAt(int x, int y);
    // The line at y when it is a column line and y is not below the last line; none otherwise.
    ColumnInstr* ColumnLineAt(int x, int y);
    // Whether `column` is the current line and x lies within 3 pixels of an edge of its caret
    // column; `edge` (when given) tells which: 0 left, 1 right.
    bool IsOnCurrentColumnEdge(const ColumnInstr* column, int x, int* edge = nullptr);
    // The narrowest a column may be dragged, in pixels: the column gap converted as thousandths.
    int MinimumColumnWidthPixels() const;
    // Whether the dragged edge, or the left edge of the dragged column, may stand at x: only on the
    // current (dragged) column line, never within the minimum width of the column's other edge nor
    // at or left of the end of the previous column.
    bool IsValidEdgeX(int x, int y);
    bool IsValidMoveX(int x, int y);
    // Moves the other end of the selection to the line at y, redrawing the lines between.
    void ExtendSelectionTo(int x, int y);
    // Apply a finished edge drag or column move released at (x, y) to the current column line.
    void ColumnEdgeDrop(int x, int y);
    void ColumnMoveDrop(int x, int y);
    // Where the feedback of the column drag in progress stands (document pixels).
    int GetDragCurrentX() const { return m_dragCurrentX; }
    // --- end of mouse selection, column drags and auto-scroll ---

    // Column bookkeeping (design_window_columns.cpp), called by the current line, a column line,
    // when its columns change; the lines it governs are the amount and total lines after it up to
    // the next column line.
    // Invalidates the current line's band and redraws it and the lines it governs.
    void RedrawColumnBlock();
    // The governed lines lose their cell at `index`, after the totals' cell links follow.
    void OnColumnRemoved(int index);
    // The governed lines get a cell for `column` at `index`, then the totals' cell links follow.
    void OnColumnsAdded(int index, const IOColumnDefClass* column);
    // Every total from the current line down moves its cell links from lines governed by the
    // current column line at or after `index` up (`added`) or down, dropping those at a removed one.
    void NotifyTotalsOfColumnChange(int index, bool added);

    // --- Contributions to the total under the caret (design_window_contributions.cpp), asked by
    // the drawing of amount and total lines. Each answers false when the current line is no total.
    // Whether `line` contributes to the current total as a whole line; its add flag and share.
    bool IsLineContributorOfCurrentTotal(const Instr* line, bool& add, double& percent) const;
    // Whether cell `cell` of `line` is linked to the total's cell at the caret position.
    bool IsCellContributorOfCurrentTotal(const Instr* line, int cell, bool& add, double& percent) const;
    // Whether the current total's cell `cell` has cell links.
    bool CurrentTotalCellHasLinks(int cell) const;
    // --- end of contributions ---

    // --- Total lines (design_window_totals.cpp) ---
    // Redraws the first amount or total line after the current line when it is a total: its
    // underline before follows the offset of the total above it.
    void RedrawNextTotal();
    // Whether the links being assigned go to one cell of the current total (the caret position)
    // rather than to the entire total.
    void SetAssignToCell(bool toCell) { m_assignToCell = toCell ? 1 : 0; }
    // --- end of total lines ---

    // --- Assign-totals mode (design_window_assign.cpp): the total being assigned is the current
    // line; lines above it are linked to it as a whole, or cell by cell once one of its cells is
    // chosen (the caret position then holds that cell). ---
    // Chooses the numeric cell of the total under x (its thick frame shows it), or the entire
    // total when x is over no numeric cell.
    void SelectTotalCellAtX(int x);
    // Left (2) or Right (3) from the chosen cell to the next numeric cell, through the entire total.
    void SelectAdjacentTotalCell(int direction);
    // The keyboard pointer steps to the next (down) or previous line, its feedback with it.
    void MoveAssignPointer(bool down);
    // The keys and characters of the mode: the arrows walk the pointer and choose cells, Enter
    // leaves, '+', '-' and '%' flip the frame's switches, Space assigns the line pointed at; Delete
    // and the other characters beep.
    void AssignKeyDown(unsigned key);
    void AssignChar(unsigned character);
    // The mouse band and its auto-scroll in the mode.
    void OnAssignLButtonDown(int x, int y);
    void OnAssignMouseMove(int x, int y, bool buttonDown);
    void OnAssignLButtonUp(int x, int y);
    void OnAssignTimer();
    // The band's or the pointer's feedback in XOR drawing, which a second drawing at the same
    // point erases.
    void DrawAssignFeedback(int x, int y);
    // Links (or unlinks) the amount and total lines from the band's first line to the line at y,
    // stopping at the total, with one share for them all.
    void AssignRange(int y);
    // Links the numeric cells of `line` that the band's x range meets to the chosen cell of
    // `total`; whether any was.
    bool AssignCellRange(Instr* line, TotalInstr* total, double& percent);
    // Whether `line` comes before the current line.
    bool IsBeforeCurrent(const Instr* line) const;
    TotalInstr* CurrentTotal() const;
    int GetChosenTotalCell() const { return m_chosenTotalCell; }
    // Whether a band or the keyboard pointer is on a line; the line the pointer is on (the total
    // when it is on none) in the mode, none outside it.
    bool HasAssignBand() const;
    Instr* GetAssignPointerLine() const;
    // --- end of assign-totals mode ---

    // --- The document shell: header and footer windows, activation, entity comparison ---
    // Opens the design's header (footer) window, titled after the design with " -- Header"
    // (" -- Footer") and showing the design record's header (footer) list; when it is open already
    // it is activated instead.
    virtual void OpenHeader();
    virtual void OpenFooter();
    HeaderFooterWindow* GetHeaderWindow() const { return m_headerWindow; }
    HeaderFooterWindow* GetFooterWindow() const { return m_footerWindow; }
    // Makes the window's frame the current child, on top, and updates the status line.
    void ActivateWindow();
    // Turns the entity-comparison flag on or off in the design and in an open header and footer
    // window, marks the design changed and, when it was turned on with a column line or an
    // accumulator text field in the design (or else in the header, or else in the footer), reminds
    // the user to assign prefix groups.
    virtual void ToggleEntityComparison();
    // Runs the Design Options sheet on the design record (design_window_options.cpp); when it
    // changed anything, the design is marked changed and drawn again from the first line.
    virtual void DesignOptions();
    // Whether `line` may stand in this window: every kind may in a design.
    virtual bool IsKindAllowed(const Instr* line) const;
    // Leaves assign-totals mode (design_window_assign.cpp).
    virtual void ExitAssignTotal();
    // A header (footer) window opened on this design makes itself known; one that goes is
    // forgotten (nothing for another window).
    void AdoptHeaderFooterWindow(HeaderFooterWindow* window, bool footer);
    void ForgetHeaderFooterWindow(const HeaderFooterWindow* window);

protected:
    // The frame the window is shown in (not owned).
    void SetFrame(DesignFrame* frame) { m_frame = frame; }

private:
    void StartAtFirstLine();
    void OpenHeaderFooter(bool footer);
    // Hands the lines of the open header and footer windows back and destroys their frames.
    void CloseHeaderFooterWindows();

    // Mouse drags (design_window_mouse.cpp): the feedback of the edge and column drags in XOR
    // drawing, which a second drawing erases; nothing when none is shown.
    void ShowDragFeedback();
    void EraseDragFeedback();
    void DrawDragFeedback();
    // Starts or stops auto-scrolling by the left and right edge bands and the mouse's direction.
    void AutoScrollColumnDrag(int x, int y);
    // Ends an edge or column drag without applying it.
    void CancelColumnDrag();
    void LineDragMove(int x, int y, bool buttonDown);
    void EdgeDragTimer();
    void MoveDragTimer();
    void LineDragTimer();
    // Redraws the lines from `a` to `b` (either order), both included.
    void RedrawLinesBetween(DesignModel::Lines::iterator a, DesignModel::Lines::iterator b);
    bool m_buttonPressedHere = false; // the left button went down in this document
    bool m_dragFeedbackShown = false;
    std::int32_t m_dragStartX = 0;
    std::int32_t m_dragCurrentX = 0;
    std::int32_t m_dragBandTop = 0;
    std::int32_t m_dragBandHeight = 0;
    std::int32_t m_grabOffset = 0;      // a moved column's left edge to where it was grabbed
    std::int32_t m_dragColumnWidth = 0; // pixels
    std::int32_t m_edgeIndex = 0;       // 0 the caret column's left edge, 1 its right edge
    std::int32_t m_lineDragY = 0;
    Point m_autoScrollTarget; // what the auto-scroll timer brings into view
    // Assign-totals mode: the chosen cell of the total, the line the band or the pointer began on
    // (none without one) with its y, the pointer's line (none while on the total) and cell, and the
    // band's first and current points.
    bool IsPointerOffTotal() const;
    std::int32_t m_chosenTotalCell = 0;
    std::optional<DesignModel::Lines::iterator> m_bandStartLine;
    std::int32_t m_bandStartY = 0;
    std::optional<DesignModel::Lines::iterator> m_pointerLine; // none: on the total
    std::int32_t m_pointerCell = 0;
    Point m_bandStart;
    Point m_bandCurrent;

    std::string m_designName; // the file name without extension; empty until the design is saved
    bool m_autoScrolling = false;
    Point m_previousPoint;
    Point m_lastPoint;
    std::unique_ptr<DesignModel> m_model;
    DesignModel::Lines::iterator m_current;
    DesignModel::Lines::iterator m_anchor;
    DesignFrame* m_frame = nullptr; // not owned
    DesignView* m_view = nullptr;   // not owned; none until the view attaches
    std::int32_t m_lineHeight = 0;
    std::int32_t m_baselineOffset = 0;
    std::int32_t m_assignToCell = 0;
    std::int32_t m_caretPosition = 0;
    std::int32_t m_lineNumber = 1;
    std::int32_t m_totalHeight = 0;
    std::int32_t m_pageWidth = 0; // 0: the next layout works it out
    std::unique_ptr<GlmDataFile> m_glm;
    HeaderFooterWindow* m_headerWindow = nullptr; // the open header and footer windows, none while closed
    HeaderFooterWindow* m_footerWindow = nullptr;
    std::int32_t m_mode = kIdle;
};

// Shows `text` in the message pane of the status bar.
void show_status_message(const std::string& text);
