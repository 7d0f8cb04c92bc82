// The editing of a text line within the line: fields, Tab, Split Text, Backspace, Delete, the Text
// Options result, bold and scaling.
//
// A text line is written in a compact form: each element is "[alignment@position]" (with "!n"
// after the position for characteristics n of the head) and then its runs separated by "|"; a
// field is "{id}", a literal run its text with "!n" in front for characteristics n; an element
// whose one run is an empty literal is its head alone. "^" marks the line's own caret: in a
// literal run after `offset` characters, before "{id}" for offset 0 of a field and after it for 1.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <QCoreApplication>

#include "editor/blank_instr.h"
#include "editor/design_view.h"
#include "editor/design_window.h"
#include "editor/text_instr.h"
#include "model/io_text_chunk_class.h"
#include "model/io_text_instr_class.h"
#include "platform/core/message_box.h"
#include "platform/print/xpf_font.h"
#include "tests/editor/editor_fixture.h"

namespace {

using testsupport::ChunkSpec;
using testsupport::DesignBuilder;
using Location = TextInstr::Location;

constexpr unsigned kBackspace = 8;

// A line read from the compact form: its chunks for the design builder, the characteristics to
// give chunks once the line is open (index into the chunk list, bits), and the caret.
struct ParsedLine {
    std::vector<ChunkSpec> chunks;
    std::vector<std::pair<int, std::uint16_t>> characteristics;
    Location caret;
    bool hasCaret = false;
};

ParsedLine parse_line(const std::string& form) {
    ParsedLine line;
    std::size_t i = 0;
    int element = -1;
    int run = 0;
    auto readNumber = [&]() {
        int n = 0;
        while (i < form.size() && form[i] >= '0' && form[i] <= '9') {
            n = n * 10 + (form[i++] - '0');
        }
        return n;
    };
    // Reads one run (at i, up to "|", "[" or the end).
    auto readRun = [&]() {
        ++run;
        std::uint16_t bits = 0;
        if (i < form.size() && form[i] == '!') {
            ++i;
            bits = static_cast<std::uint16_t>(readNumber());
        }
        std::string text;
        bool field = false;
        unsigned short id = 0;
        while (i < form.size() && form[i] != '|' && form[i] != '[') {
            if (form[i] == '^') {
                line.caret = Location{element, run, field ? 1 : static_cast<int>(text.size())};
                line.hasCaret = true;
                ++i;
            } else if (form[i] == '{') {
                ++i;
                id = static_cast<unsigned short>(readNumber());
                ++i; // '}'
                field = true;
            } else {
                text += form[i++];
            }
        }
        line.chunks.push_back(field ? ChunkSpec::Field(id) : ChunkSpec::Literal(text));
        if (bits != 0) {
            line.characteristics.emplace_back(static_cast<int>(line.chunks.size()) - 1, bits);
        }
    };
    while (i < form.size()) {
        // '['
        ++i;
        const auto alignment = static_cast<short>(readNumber());
        ++i; // '@'
        const auto position = static_cast<unsigned short>(readNumber());
        line.chunks.push_back(ChunkSpec::Head(alignment, position));
        if (form[i] == '!') {
            ++i;
            line.characteristics.emplace_back(static_cast<int>(line.chunks.size()) - 1,
                                              static_cast<std::uint16_t>(readNumber()));
        }
        ++i; // ']'
        ++element;
        run = 0;
        readRun();
        while (i < form.size() && form[i] == '|') {
            ++i;
            readRun();
        }
    }
    return line;
}

// The compact form of a line, with its own caret.
std::string describe(const TextInstr& text) {
    std::string out;
    const auto& elements = text.Elements();
    for (std::size_t e = 0; e < elements.size(); ++e) {
        const IOTextChunkClass& head = *elements[e].front();
        out += "[" + std::to_string(head.GetAlignment()) + "@" + std::to_string(head.GetPosition());
        out += head.IsNormal() ? "]" : "!" + std::to_string(head.GetFontCharacteristics()) + "]";
        for (std::size_t r = 1; r < elements[e].size(); ++r) {
            const IOTextChunkClass& run = *elements[e][r];
            const bool caretHere =
                static_cast<int>(e) == text.GetCaretElement() && static_cast<int>(r) == text.GetCaretRun();
            out += r > 1 ? "|" : "";
            out += run.IsNormal() ? "" : "!" + std::to_string(run.GetFontCharacteristics());
            if (run.IsTextField()) {
                const std::string field = "{" + std::to_string(run.GetTextFieldID()) + "}";
                out += caretHere ? (text.GetCaretOffset() == 0 ? "^" + field : field + "^") : field;
            } else {
                std::string s = run.GetTextString();
                if (caretHere) {
                    s.insert(static_cast<std::size_t>(text.GetCaretOffset()), "^");
                }
                out += s;
            }
        }
    }
    return out;
}

std::unique_ptr<DesignView> show_view(DesignWindow* window) {
    auto view = std::make_unique<DesignView>();
    window->AddView(view.get());
    view->resize(QSize(900, 400));
    view->show();
    QCoreApplication::processEvents();
    view->OnInitialUpdate();
    QCoreApplication::processEvents();
    view->UpdateWindow();
    return view;
}

class TextEditing : public editortest::EditorTest {
protected:
    ~TextEditing() override { CloseDesign(); }

    // Opens a design of `lines` (compact forms; "B" for a blank line) and a closing blank line,
    // with the caret on line `current` where its form puts it.
    TextInstr* OpenLines(const std::vector<std::string>& lines, int current = 1) {
        CloseDesign();
        DesignBuilder design;
        std::vector<ParsedLine> parsed;
        for (const std::string& form : lines) {
            parsed.push_back(parse_line(form));
            if (form == "B") {
                design.Blank();
            } else {
                design.Text(parsed.back().chunks);
            }
        }
        design.Blank();
        EXPECT_EQ(design.Write("TEXT"), IOStmtDes::kDesOk);
        m_window = Open("TEXT");
        m_view = show_view(m_window);
        for (std::size_t n = 0; n < lines.size(); ++n) {
            auto* text = dynamic_cast<TextInstr*>(LineAt(static_cast<int>(n) + 1));
            if (text == nullptr) {
                continue;
            }
            // The characteristics, given to the chunks the line now holds.
            std::vector<IOTextChunkClass*> chunks;
            for (const auto& element : text->Elements()) {
                for (const auto& chunk : element) {
                    chunks.push_back(chunk.get());
                }
            }
            for (const auto& [index, bits] : parsed[n].characteristics) {
                chunks[static_cast<std::size_t>(index)]->SetFontCharacteristic(bits);
            }
        }
        while (window().GetLineNumber() < current) {
            window().OnKeyDown(VK_DOWN, false, false);
        }
        auto* text = dynamic_cast<TextInstr*>(window().CurrentLine());
        if (text != nullptr && parsed[static_cast<std::size_t>(current) - 1].hasCaret) {
            PlaceCaret(*text, parsed[static_cast<std::size_t>(current) - 1].caret);
        }
        return text;
    }

    // Puts the caret at `where`: the window's caret index goes to its position and the line's
    // caret to the place there that the arrows reach (the canonical one, or that of Left from
    // the next position, or of Right from the one before).
    void PlaceCaret(TextInstr& text, const Location& where) {
        const int position = text.PositionOf(where);
        auto tryAt = [&](int p, unsigned key) {
            if (p < 0 || p > text.LastPosition()) {
                return false;
            }
            window().SetCaretPosition(p);
            window().RefreshCaret();
            if (key != 0) {
                window().OnKeyDown(key, false, false);
            }
            return Own(text) == where && window().GetCaretPosition() == position;
        };
        if (tryAt(position, 0) || tryAt(position + 1, VK_LEFT) || tryAt(position - 1, VK_RIGHT)) {
            return;
        }
        ADD_FAILURE() << "the caret cannot stand at " << where.element << "," << where.run << ","
                      << where.offset;
    }

    static Location Own(const TextInstr& text) {
        return Location{text.GetCaretElement(), text.GetCaretRun(), text.GetCaretOffset()};
    }

    // What every edit keeps: each element a head with at least one run, the caret index within
    // the line and at the place of the line's own caret, the lines one below the other.
    void CheckLine(const TextInstr& text) {
        for (const auto& element : text.Elements()) {
            ASSERT_GE(element.size(), 2U) << describe(text);
            EXPECT_TRUE(element.front()->IsAttribChange()) << describe(text);
            for (std::size_t r = 1; r < element.size(); ++r) {
                EXPECT_FALSE(element[r]->IsAttribChange()) << describe(text);
            }
        }
        auto& line = const_cast<TextInstr&>(text);
        EXPECT_GE(window().GetCaretPosition(), 0);
        EXPECT_LE(window().GetCaretPosition(), line.LastPosition()) << describe(text);
        if (!text.Elements().empty()) {
            EXPECT_EQ(text.PositionOf(Own(text)), window().GetCaretPosition()) << describe(text);
        }
        int top = 0;
        for (const auto& held : window().GetModel()->GetLines()) {
            EXPECT_EQ(held->GetTop(), top);
            top += held->Height(window());
        }
    }

    void CloseDesign() {
        m_view.reset();
        if (m_window != nullptr) {
            if (m_window->IsModified()) {
                m_boxes.answer(IDNO);
            }
            Close(m_window);
            m_window = nullptr;
        }
    }

    Instr* LineAt(int number) {
        return std::next(window().GetModel()->GetLines().begin(), number - 1)->get();
    }
    TextInstr* TextAt(int number) { return dynamic_cast<TextInstr*>(LineAt(number)); }
    DesignWindow& window() { return *m_window; }
    DesignView& view() { return *m_view; }

    // The design saved and read back: line `number`'s chunk list in the compact form.
    std::string SavedLine(int number) {
        EXPECT_EQ(window().WriteDesign("TEXT"), 0);
        std::unique_ptr<IOStmtDes> back = IOStmtDes::ReadStmtDes("TEXT", false, nullptr, false);
        EXPECT_NE(back, nullptr);
        if (back == nullptr) {
            return "";
        }
        const auto* record =
            dynamic_cast<const IOTextInstrClass*>(back->m_body[static_cast<std::size_t>(number) - 1].get());
        EXPECT_NE(record, nullptr);
        if (record == nullptr) {
            return "";
        }
        std::string out;
        bool first = true;
        for (const auto& chunk : record->m_textChunks) {
            if (chunk->IsAttribChange()) {
                out +=
                    "[" + std::to_string(chunk->GetAlignment()) + "@" + std::to_string(chunk->GetPosition());
                out += chunk->IsNormal() ? "]" : "!" + std::to_string(chunk->GetFontCharacteristics()) + "]";
                first = true;
                continue;
            }
            out += first ? "" : "|";
            first = false;
            out += chunk->IsNormal() ? "" : "!" + std::to_string(chunk->GetFontCharacteristics());
            out += chunk->IsTextField() ? "{" + std::to_string(chunk->GetTextFieldID()) + "}"
                                        : chunk->GetTextString();
        }
        return out;
    }

    DesignWindow* m_window = nullptr;
    std::unique_ptr<DesignView> m_view;
};

std::string without_caret(std::string form) {
    form.erase(std::remove(form.begin(), form.end(), '^'), form.end());
    return form;
}

// The caret position that a compact form's "^" marks: a character or field is one position, and
// so is each boundary between elements.
int caret_index(const std::string& form) {
    int position = 0;
    bool firstElement = true;
    for (std::size_t i = 0; i < form.size() && form[i] != '^'; ++i) {
        if (form[i] == '[' || form[i] == '{' || form[i] == '!') {
            if (form[i] == '[') {
                position += firstElement ? 0 : 1;
                firstElement = false;
            }
            position += form[i] == '{' ? 1 : 0;
            const char close = form[i] == '[' ? ']' : form[i] == '{' ? '}' : '\0';
            if (close != '\0') {
                i = form.find(close, i);
            } else {
                while (i + 1 < form.size() && form[i + 1] >= '0' && form[i + 1] <= '9') {
                    ++i;
                }
            }
        } else if (form[i] != '|') {
            ++position;
        }
    }
    return position;
}

std::unique_ptr<IOTextChunkClass> field(unsigned short id) {
    auto chunk = std::make_unique<IOTextChunkClass>();
    chunk->SetTextChunkType(IOTextChunkClass::TextField);
    chunk->SetTextFieldID(id);
    return chunk;
}

// One edit: the line before with its caret, and the line after with its caret.
struct EditCase {
    const char* what;
    std::string before;
    std::string after;
};

TEST_F(TextEditing, InsertingAFieldAtEachPlaceOfTheCaret) {
    const EditCase cases[] = {
        {"into an empty run", "[0@0]^", "[0@0]{1}^"},
        {"before a literal run", "[0@0]^ab", "[0@0]{1}^|ab"},
        {"after a literal run", "[0@0]ab^", "[0@0]ab|{1}^"},
        {"inside a literal run", "[0@0]a^b", "[0@0]a|{1}^|b"},
        {"after a field", "[0@0]{2}^", "[0@0]{2}|{1}^"},
        {"before a field", "[0@0]^{2}", "[0@0]{1}^|{2}"},
        {"in the second element", "[0@0]ab[2@0]c^d", "[0@0]ab[2@0]c|{1}^|d"},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.what);
        TextInstr* text = OpenLines({c.before});
        ASSERT_NE(text, nullptr);
        ASSERT_EQ(describe(*text), c.before);
        text->InsertField(field(1), window(), 0);
        EXPECT_EQ(describe(*text), c.after);
        EXPECT_EQ(window().GetCaretPosition(), caret_index(c.after));
        CheckLine(*text);
        EXPECT_TRUE(window().IsModified());
    }

    // A line without elements: a new element, placed by the position given.
    for (const auto& [position, after] : {std::pair<std::uint16_t, std::string>{0, "[0@0]{1}^"},
                                          std::pair<std::uint16_t, std::string>{1500, "[3@1500]{1}^"}}) {
        SCOPED_TRACE(position);
        DesignBuilder design;
        design.Text({}).Blank();
        ASSERT_EQ(design.Write("EMPTY"), IOStmtDes::kDesOk);
        CloseDesign();
        m_window = Open("EMPTY");
        m_view = show_view(m_window);
        auto* text = TextAt(1);
        ASSERT_NE(text, nullptr);
        ASSERT_TRUE(text->Elements().empty());
        text->InsertField(field(1), window(), position);
        EXPECT_EQ(describe(*text), after);
        EXPECT_EQ(window().GetCaretPosition(), 1);
        CheckLine(*text);
    }

    // A click right of all text: the field starts a new element there.
    TextInstr* text = OpenLines({"[0@0]ab^"});
    window().SetCaretPosition(text->ClickAt(window(), 400));
    ASSERT_EQ(text->GetFreeX(), 400);
    text->InsertField(field(1), window(), 0);
    EXPECT_EQ(describe(*text), "[0@0]ab[3@" + std::to_string(view().FromPixels(400)) + "]{1}^");
    EXPECT_EQ(text->GetFreeX(), 0);
    EXPECT_EQ(window().GetCaretPosition(), 4);
    CheckLine(*text);
}

TEST_F(TextEditing, TabMovesTheTextAfterTheCaret) {
    // 5000 thousandths of an inch lie in the right half of the page, 3000 in the left.
    const EditCase cases[] = {
        {"left half: a new centred element", "[0@0]ab^cd", "[0@0]ab[1@0]^cd"},
        {"right half: a new right-justified element", "[3@5000]ab^cd", "[3@5000]ab[2@0]^cd"},
        {"at the start of the text", "[0@0]^ab", "[0@0][1@0]^ab"},
        {"before a field", "[0@0]ab|^{1}|cd", "[0@0]ab[1@0]^{1}|cd"},
        {"after a field", "[0@0]{1}^|cd", "[0@0]{1}[1@0]^cd"},
        {"into the next element", "[0@0]ab^cd[2@0]ef", "[0@0]ab[2@0]^cd|ef"},
        {"at the end of an element: into the next", "[0@0]ab^[2@0]ef", "[0@0]ab[2@0]^ef"},
        {"the new head takes the caret run's characteristics", "[0@0]!4ab^cd", "[0@0]!4ab[1@0!4]^cd"},
        {"an empty positioned element before the caret goes", "[3@1000][3@3000]ab^cd", "[3@3000]ab[1@0]^cd"},
        {"an empty positioned element under the caret goes", "[0@0]ab^[4@5000]", "[0@0]ab^"},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.what);
        TextInstr* text = OpenLines({c.before});
        ASSERT_EQ(describe(*text), c.before);
        const int beeps = platform::beepCount();
        window().OnKeyDown(VK_TAB, false, false);
        EXPECT_EQ(describe(*text), c.after);
        EXPECT_EQ(window().GetCaretPosition(), caret_index(c.after));
        EXPECT_EQ(platform::beepCount(), beeps);
        EXPECT_TRUE(window().IsModified());
        CheckLine(*text);
    }

    // From an element anchored at the right edge: a beep and nothing else.
    TextInstr* text = OpenLines({"[2@0]ab^cd"});
    const int beeps = platform::beepCount();
    window().OnKeyDown(VK_TAB, false, false);
    EXPECT_EQ(platform::beepCount(), beeps + 1);
    EXPECT_EQ(describe(*text), "[2@0]ab^cd");
    EXPECT_EQ(window().GetCaretPosition(), 2);
    EXPECT_FALSE(window().IsModified());

    // Ctrl+Tab is Tab; Shift+Tab does nothing.
    text = OpenLines({"[0@0]ab^cd"});
    window().OnKeyDown(VK_TAB, true, false);
    EXPECT_EQ(describe(*text), "[0@0]ab^cd");
    EXPECT_FALSE(window().IsModified());
    window().OnKeyDown(VK_TAB, false, true);
    EXPECT_EQ(describe(*text), "[0@0]ab[1@0]^cd");
    CheckLine(*text);
}

TEST_F(TextEditing, TabOnABlankLineMakesATextLine) {
    // A blank in the middle: a text line in its place; the lines below stay below it.
    OpenLines({"[0@0]Title", "B", "[0@0]Net"}, 2);
    Instr* below = LineAt(3);
    window().OnKeyDown(VK_TAB, false, false);
    ASSERT_EQ(window().GetModel()->GetLines().size(), 4U);
    TextInstr* made = TextAt(2);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(window().CurrentLine(), made);
    EXPECT_EQ(window().GetAnchor()->get(), made);
    EXPECT_EQ(describe(*made), "[0@0][1@0]^");
    EXPECT_EQ(window().GetCaretPosition(), 1);
    EXPECT_EQ(LineAt(3), below);
    EXPECT_EQ(below->GetTop(), made->GetTop() + made->Height(window()));
    EXPECT_TRUE(window().IsModified());
    CheckLine(*made);

    // The closing line: the text line goes above it and becomes current.
    OpenLines({"[0@0]Title"}, 1);
    window().OnKeyDown(VK_DOWN, false, false);
    window().OnKeyDown(VK_TAB, false, false);
    ASSERT_EQ(window().GetModel()->GetLines().size(), 3U);
    made = TextAt(2);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(window().CurrentLine(), made);
    EXPECT_EQ(window().GetLineNumber(), 2);
    EXPECT_NE(dynamic_cast<BlankInstr*>(LineAt(3)), nullptr);
    EXPECT_EQ(describe(*made), "[0@0][1@0]^");
    CheckLine(*made);
    // Typing goes into the centred element.
    window().OnChar('x');
    EXPECT_EQ(describe(*made), "[0@0][1@0]x^");
}

TEST_F(TextEditing, SplitTextKeepsBothTextsWhereTheyStand) {
    // Right-justified: the part before the caret stays at its x as a positioned element.
    TextInstr* text = OpenLines({"[2@0]abc^def"});
    const int startBefore = text->ElementStartX(window(), 0);
    const int endBefore = startBefore + text->ElementTextWidth(window(), 0);
    window().SplitText();
    ASSERT_EQ(text->Elements().size(), 2U);
    const std::uint16_t p = text->Elements()[0].front()->GetPosition();
    EXPECT_EQ(describe(*text), "[3@" + std::to_string(p) + "]abc^[2@0]def");
    EXPECT_NEAR(text->ElementStartX(window(), 0), startBefore, 1);
    EXPECT_EQ(text->ElementStartX(window(), 1) + text->ElementTextWidth(window(), 1), endBefore);
    EXPECT_TRUE(window().IsModified());
    CheckLine(*text);

    // Left-justified: the moved text starts just right of the text that stays, and the new
    // element goes before the first element anchored right of it.
    text = OpenLines({"[0@0]abc^def[3@6000]x"});
    const int widthAbc = view().TextWidth("abc");
    window().SplitText();
    ASSERT_EQ(text->Elements().size(), 3U);
    const std::uint16_t q = text->Elements()[1].front()->GetPosition();
    EXPECT_EQ(q, view().FromPixels(widthAbc + 1));
    EXPECT_EQ(describe(*text), "[0@0]abc^[3@" + std::to_string(q) + "]def[3@6000]x");
    EXPECT_GT(text->ElementStartX(window(), 1), widthAbc - 1);
    CheckLine(*text);

    // Refused at the start and at the end of an element.
    for (const std::string& form :
         {std::string("[0@0]^abc[2@0]de"), std::string("[0@0]abc^[2@0]de"), std::string("[0@0]ab[2@0]de^")}) {
        SCOPED_TRACE(form);
        text = OpenLines({form});
        window().SplitText();
        EXPECT_EQ(describe(*text), form);
        EXPECT_FALSE(window().IsModified());
    }
}

TEST_F(TextEditing, BackspaceRemovesWhatLiesBeforeTheCaret) {
    const EditCase cases[] = {
        {"a character", "[0@0]ab^c", "[0@0]a^c"},
        {"a one-character run", "[0@0]ab|c^|de", "[0@0]ab^|de"},
        {"a one-character first run", "[0@0]c^|de", "[0@0]^de"},
        {"the only character of a later element", "[0@0]ab[1@0]c^", "[0@0]ab^"},
        {"joining the previous element: literal runs merge, the first keeps its characteristics",
         "[0@0]!1ab[1@0]^cd|{1}", "[0@0]!1ab^cd|{1}"},
        {"joining the previous element before a field", "[0@0]ab[1@0]^{1}|cd", "[0@0]ab^|{1}|cd"},
        {"a field before a literal run: the runs merge", "[0@0]ab|{1}|^cd", "[0@0]ab^cd"},
        {"a field after a field", "[0@0]{2}|{1}|^cd", "[0@0]{2}|^cd"},
        {"the last character of the run before", "[0@0]ab|^cd", "[0@0]a^|cd"},
        {"a one-character run before", "[0@0]a|^cd", "[0@0]^cd"},
        {"a field that a run follows: the runs merge", "[0@0]ab|{1}^|cd", "[0@0]ab^cd"},
        {"the only field of a later element", "[0@0]ab[1@0]{1}^", "[0@0]ab^"},
        {"the first field of a later element", "[0@0]x[1@0]{1}^|cd", "[0@0]x[1@0]^cd"},
        {"a character before a field", "[0@0]ab|^{1}", "[0@0]a^|{1}"},
        {"a field before a field", "[0@0]{2}|^{1}", "[0@0]^{1}"},
        // The first element's only character or field: the element goes, the caret to 0.
        {"the only character of the first element", "[0@0]a^[1@0]cd", "[1@0]^cd"},
        {"the only field of the first element", "[0@0]{1}^[1@0]cd", "[1@0]^cd"},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.what);
        TextInstr* text = OpenLines({c.before, "[0@0]below"});
        ASSERT_EQ(describe(*text), c.before);
        window().OnChar(kBackspace);
        ASSERT_EQ(window().CurrentLine(), text);
        EXPECT_EQ(describe(*text), c.after);
        EXPECT_EQ(window().GetCaretPosition(), caret_index(c.after));
        EXPECT_EQ(window().GetLineNumber(), 1);
        EXPECT_TRUE(window().IsModified());
        EXPECT_EQ(view().CaretDocumentPos().x(), text->CaretX(window()));
        CheckLine(*text);
    }
}

TEST_F(TextEditing, DeleteRemovesWhatLiesAfterTheCaret) {
    const EditCase cases[] = {
        {"a character", "[0@0]a^bc", "[0@0]a^c"},
        {"the only character of the last element", "[0@0]ab[1@0]^c", "[0@0]ab^"},
        {"the only character of an element that others follow", "[0@0]^c[1@0]ab", "[1@0]^ab"},
        {"a one-character run: its neighbours stay apart", "[0@0]ab|^c|de", "[0@0]ab^|de"},
        {"a field between literal runs: they merge", "[0@0]ab^|{1}|cd", "[0@0]ab^cd"},
        {"the first character of the next run", "[0@0]ab^|cd", "[0@0]ab^|d"},
        {"joining the next element: literal runs merge, the first keeps its characteristics",
         "[0@0]!1ab^[1@0]cd|{1}", "[0@0]!1ab^cd|{1}"},
        {"a field after a field", "[0@0]{2}^|{1}", "[0@0]{2}^"},
        {"a character after a field", "[0@0]{2}^|cd", "[0@0]{2}|^d"},
        {"joining the next element after a field", "[0@0]{2}^[1@0]cd", "[0@0]{2}|^cd"},
        {"the only field of the last element", "[0@0]ab[1@0]^{1}", "[0@0]ab^"},
        {"a field between literal runs, from before it", "[0@0]ab|^{1}|cd", "[0@0]ab^cd"},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.what);
        TextInstr* text = OpenLines({c.before});
        ASSERT_EQ(describe(*text), c.before);
        const int beeps = platform::beepCount();
        window().OnKeyDown(VK_DELETE, false, false);
        EXPECT_EQ(describe(*text), c.after);
        EXPECT_EQ(window().GetCaretPosition(), caret_index(c.after));
        EXPECT_EQ(platform::beepCount(), beeps);
        EXPECT_TRUE(window().IsModified());
        EXPECT_EQ(view().CaretDocumentPos().x(), text->CaretX(window()));
        CheckLine(*text);
    }

    // At the last position: one beep and nothing else.
    TextInstr* text = OpenLines({"[0@0]ab[1@0]cd^"});
    const int beeps = platform::beepCount();
    window().OnKeyDown(VK_DELETE, false, false);
    EXPECT_EQ(platform::beepCount(), beeps + 1);
    EXPECT_EQ(describe(*text), "[0@0]ab[1@0]cd^");
    EXPECT_EQ(window().GetCaretPosition(), 5);
    EXPECT_FALSE(window().IsModified());
}

TEST_F(TextEditing, TextOptionsMoveOrMergeTheCaretElement) {
    struct Case {
        const char* what;
        std::string before;
        short alignment;
        std::uint16_t position;
        std::string after;
    };
    const Case cases[] = {
        {"into a later element of that alignment", "[0@0]a^b[2@0]cd", 2, 0, "[2@0]a^bcd"},
        {"into an earlier one", "[0@0]ab[2@0]c^d", 0, 0, "[0@0]abc^d"},
        {"into an earlier one, a field first", "[0@0]ab[2@0]{1}|c^d", 0, 0, "[0@0]ab|{1}|c^d"},
        {"into a positioned element at the same anchor", "[3@2000]ab[0@0]c^d", 3, 2000, "[3@2000]abc^d"},
        {"the alignment and anchor it has", "[3@2000]a^b[2@0]cd", 3, 2000, "[3@2000]a^b[2@0]cd"},
        {"a new anchor: before the first element anchored right of it", "[0@0]a^b[3@3000]cd[2@0]ef", 3, 5000,
         "[3@3000]cd[3@5000]a^b[2@0]ef"},
        {"a new alignment keeps the head's characteristics", "[3@3000!1]a^b", 4, 4000, "[4@4000!1]a^b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TextInstr* text = OpenLines({c.before});
        ASSERT_EQ(describe(*text), c.before);
        text->ApplyOptions(c.alignment, c.position, window());
        EXPECT_EQ(describe(*text), c.after);
        EXPECT_EQ(window().GetCaretPosition(), caret_index(c.after));
        EXPECT_TRUE(window().IsModified());
        CheckLine(*text);
    }
}

TEST_F(TextEditing, BoldItalicAndUnderlineToggleTheCaretRun) {
    // Without a font of its own the run's characteristics change.
    TextInstr* text = OpenLines({"[0@0]ab|c^d"});
    EXPECT_FALSE(text->IsBold(window()));
    window().ToggleFontChar(ZVFontBold);
    EXPECT_EQ(describe(*text), "[0@0]ab|!1c^d");
    EXPECT_TRUE(text->IsBold(window()));
    EXPECT_FALSE(text->IsItalic(window()));
    EXPECT_TRUE(window().IsModified());
    window().ToggleFontChar(ZVFontItalic);
    window().ToggleFontChar(ZVFontUnderline);
    EXPECT_EQ(describe(*text), "[0@0]ab|!7c^d");
    EXPECT_TRUE(text->IsItalic(window()));
    EXPECT_TRUE(text->IsUnderline(window()));
    window().ToggleFontChar(ZVFontBold);
    EXPECT_FALSE(text->IsBold(window()));
    EXPECT_EQ(describe(*text), "[0@0]ab|!6c^d");

    // A run with a font of its own: the font changes, the characteristics stay.
    IOTextChunkClass* run = text->Elements()[0][2].get();
    run->SetFont(xpf_font_default(0));
    ASSERT_NE(run->GetFont(), nullptr);
    ASSERT_FALSE(run->GetFont()->IsBold());
    EXPECT_FALSE(text->IsBold(window()));
    window().ToggleFontChar(ZVFontBold);
    EXPECT_TRUE(run->GetFont()->IsBold());
    EXPECT_TRUE(text->IsBold(window()));
    EXPECT_EQ(run->GetFontCharacteristics(), 6);
    EXPECT_FALSE(text->IsItalic(window())); // the own font is not italic
}

TEST_F(TextEditing, ScaleMultipliesThePositionsTruncated) {
    TextInstr* text = OpenLines({"[3@1000]a[4@3333]b[0@0]c[3@50000]d"});
    text->Scale(1.5, window());
    EXPECT_EQ(describe(*text), "[3@1500]^a[4@4999]b[0@0]c[3@65535]d");
}

TEST_F(TextEditing, ADoubleClickFindsTheFieldUnderX) {
    TextInstr* text = OpenLines({"[3@1000]ab|{1}|cd^"});
    const int start = text->ElementStartX(window(), 0);
    const int ab = view().TextWidth("ab");
    const int withField = view().TextWidth("ab" + text->Elements()[0][2]->GetChunkText());
    IOTextChunkClass* field = text->Elements()[0][2].get();
    EXPECT_EQ(text->FieldAt(window(), start - 1), nullptr);
    EXPECT_EQ(text->FieldAt(window(), start + 1), nullptr);
    EXPECT_EQ(text->FieldAt(window(), start + ab + 1), field);
    EXPECT_EQ(text->FieldAt(window(), start + withField), field);
    EXPECT_EQ(text->FieldAt(window(), start + withField + 1), nullptr);
}

// Fields, Tab, Split Text and a merge by Text Options, saved and read back.
TEST_F(TextEditing, EditsAreSavedAndReadBack) {
    TextInstr* text = OpenLines({"[0@0]Net^ income"});
    text->InsertField(field(1), window(), 0); // [0@0]Net|{1}^| income
    window().OnKeyDown(VK_TAB, false, false); // [0@0]Net|{1}[1@0]^ income
    window().OnKeyDown(VK_RIGHT, false, false);
    window().OnKeyDown(VK_RIGHT, false, false);
    window().OnKeyDown(VK_RIGHT, false, false); // [1@0] in^come
    window().SplitText();
    ASSERT_EQ(text->Elements().size(), 3U);
    const std::uint16_t q = text->Elements()[2].front()->GetPosition();
    ASSERT_EQ(describe(*text), "[0@0]Net|{1}[1@0] in^[3@" + std::to_string(q) + "]come");
    window().OnKeyDown(VK_HOME, false, false);
    text->ApplyOptions(1, 0, window()); // the first element joins the centred one
    const std::string expected = "[1@0]Net|{1}| in[3@" + std::to_string(q) + "]come";
    EXPECT_EQ(without_caret(describe(*text)), expected);
    CheckLine(*text);
    EXPECT_EQ(SavedLine(1), expected);
}

// A seeded run of random edits keeps the line well formed and its two carets in step; what it
// leaves is saved and read back as it stands.
TEST_F(TextEditing, RandomEditsKeepTheLineWellFormed) {
    TextInstr* text = OpenLines({"[0@0]Sales|{1}[3@4000]Cost"});
    std::mt19937 random(4607);
    std::uniform_int_distribution<int> pick(0, 12);
    for (int step = 0; step < 3000; ++step) {
        const int position = window().GetCaretPosition();
        const int last = text->LastPosition();
        switch (pick(random)) {
        case 0:
        case 1:
            window().OnChar(static_cast<unsigned>('a' + step % 26));
            break;
        case 2:
            text->InsertField(field(static_cast<unsigned short>(1 + step % 2)), window(), 0);
            break;
        case 3:
            window().OnKeyDown(VK_TAB, false, false);
            break;
        case 4:
            window().SplitText();
            break;
        case 5:
        case 6:
            // Not at 0 (a move to the line above) nor on the last character (a blank line).
            if (position > 0 && last != 1) {
                window().OnChar(kBackspace);
            }
            break;
        case 7:
        case 8:
            if (position != 0 || last != 1) {
                window().OnKeyDown(VK_DELETE, false, false);
            }
            break;
        case 9:
            window().OnKeyDown(step % 2 == 0 ? VK_HOME : VK_END, false, false);
            break;
        case 10:
            if (position > 0) {
                window().OnKeyDown(VK_LEFT, false, false);
            }
            break;
        default:
            if (position < last) {
                window().OnKeyDown(VK_RIGHT, false, false);
            }
            break;
        }
        ASSERT_EQ(window().CurrentLine(), text) << step;
        CheckLine(*text);
        if (HasFailure()) {
            FAIL() << "step " << step << ": " << describe(*text);
        }
    }
    EXPECT_EQ(SavedLine(1), without_caret(describe(*text)));
}

} // namespace
