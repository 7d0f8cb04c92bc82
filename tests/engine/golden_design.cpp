/*
 * Turns the line-based texts of a golden case into an in-memory design and into the page settings
 * of its run. Each row is stripped of its comment and split into words, and the first word decides
 * which part of the design the row changes. For an instruction the second word picks a builder
 * from a table; the builder takes its keys out of an Attributes object, and whatever is left there
 * afterwards is an error. Column and element rows extend an instruction built earlier, so the
 * order of rows matters. Every error goes through refuse(), which throws with the row's number and
 * so abandons the half-built result.
 */
#include "tests/engine/golden_design.h"

#include <algorithm>
#include <functional>
#include <map>
#include <sstream>
#include <stdexcept>
#include <vector>

#include <QImage>

#include "model/column_types.h"
#include "model/io_acct_range_class.h"
#include "model/io_amount_instr_class.h"
#include "model/io_blank_instr_class.h"
#include "model/io_column_instr_class.h"
#include "model/io_image_instr_class.h"
#include "model/io_page_break_class.h"
#include "model/io_stmt_des.h"
#include "model/io_text_chunk_class.h"
#include "model/io_text_instr_class.h"
#include "model/io_total_instr_class.h"
#include "platform/bitmap/re_varod.h"

namespace {

// The words of one line of a case file, comments and surrounding blanks removed.
std::vector<std::string> words_of(const std::string& line) {
    // With no '#', find() gives npos and substr() keeps the whole line. A '#' cuts even inside a
    // word, so "title=A#1" is read as "title=A".
    std::istringstream in(line.substr(0, line.find('#')));
    std::vector<std::string> words;
    // Extraction splits at any run of whitespace, so tabs and the carriage return of a CRLF line
    // ending never become part of a word. This is also why a value cannot hold a blank and has to
    // write '_'.
    for (std::string word; in >> word;) {
        words.push_back(word);
    }
    return words;
}

// Being noreturn, it can end a function that returns a value, as in yes_no(), and code after a
// call to it may rely on the check having passed.
[[noreturn]] void refuse(int line, const std::string& why) {
    throw std::runtime_error("line " + std::to_string(line) + ": " + why);
}

// Accepts only text that is a number to its last character. Only the range of long is checked
// here; callers narrow the result with their own casts.
long number_of(const std::string& text, int line) {
    std::size_t used = 0;
    long value = 0;
    try {
        value = std::stol(text, &used);
    } catch (const std::exception&) {
        // stol() throws both for text without leading digits, the empty text included, and for a
        // value too big for long; both end up as the same message.
        refuse(line, "\"" + text + "\" is not a number");
    }
    // stol() stops quietly at the first character that does not fit: "12x" gives 12 with used ==
    // 2, but the text has 3 characters, so it is refused.
    if (used != text.size()) {
        refuse(line, "\"" + text + "\" is not a number");
    }
    return value;
}

bool yes_no(const std::string& text, int line) {
    if (text == "yes") {
        return true;
    }
    if (text == "no") {
        return false;
    }
    refuse(line, "\"" + text + "\" is neither yes nor no");
}

// "<W>x<H>" as two numbers.
std::pair<long, long> size_of(const std::string& text, int line) {
    // The first 'x' splits the text: "40x20" gives 40 and 20. In "40x20x5" the second half is
    // "20x5", which number_of() then refuses.
    const std::size_t x = text.find('x');
    if (x == std::string::npos) {
        refuse(line, "\"" + text + "\" is not <width>x<height>");
    }
    return {number_of(text.substr(0, x), line), number_of(text.substr(x + 1), line)};
}

// The key=value words after an instruction's kind; each must be used by the kind's builder.
class Attributes {
public:
    // `from` is the index of the first key=value word: 1 for column and element rows, 2 for
    // instruction rows, where the kind comes first.
    Attributes(const std::vector<std::string>& words, std::size_t from, int line) : m_line(line) {
        for (std::size_t i = from; i < words.size(); ++i) {
            const std::size_t eq = words[i].find('=');
            // The first '=' splits the word, so a value may itself contain '='. A word that starts
            // with '=' has no key and is refused.
            if (eq == std::string::npos || eq == 0) {
                refuse(line, "\"" + words[i] + "\" is not key=value");
            }
            // When a key is repeated in one row, the last value wins.
            m_values[words[i].substr(0, eq)] = words[i].substr(eq + 1);
        }
    }
    // Reading a key removes it, which is how CheckAllUsed() can tell known keys from unknown ones.
    // A second read of the same key would get `otherwise`, so a builder that needs a value twice
    // must keep it in a local.
    std::string Text(const std::string& key, const std::string& otherwise) {
        const auto it = m_values.find(key);
        if (it == m_values.end()) {
            return otherwise;
        }
        // The value is copied out first because erase() destroys the entry that `it` points to.
        std::string value = it->second;
        m_values.erase(it);
        return value;
    }
    // An empty value counts as an absent key: "size=" gives the default, just as leaving the key
    // out does. YesNo() follows the same rule.
    long Number(const std::string& key, long otherwise) {
        const std::string text = Text(key, "");
        return text.empty() ? otherwise : number_of(text, m_line);
    }
    bool YesNo(const std::string& key, bool otherwise) {
        const std::string text = Text(key, "");
        return text.empty() ? otherwise : yes_no(text, m_line);
    }
    int Line() const { return m_line; }
    // Call this only after the builder has read its keys; before that, every key would still look
    // unknown. With several keys left it names the first in alphabetical order, not the first in
    // the row.
    void CheckAllUsed() const {
        if (!m_values.empty()) {
            refuse(m_line, "unknown key \"" + m_values.begin()->first + "\"");
        }
    }

private:
    // The keys not read so far.
    std::map<std::string, std::string> m_values;
    int m_line;
};

// The builders share this signature so that builders() can keep them in one table. Each asks for
// every key its kind knows, with the default to use when the row leaves it out.
std::unique_ptr<IOInstrClass> blank(Attributes& a) {
    auto record = std::make_unique<IOBlankInstrClass>();
    record->SetFontSize(static_cast<short>(a.Number("size", 0)));
    return record;
}

std::unique_ptr<IOInstrClass> page_break(Attributes& a) {
    auto record = std::make_unique<IOPageBreakClass>();
    record->SetPrintFooter(a.YesNo("footer", true) ? 1 : 0);
    return record;
}

IOImageJustification justification_of(const std::string& text, int line) {
    static const std::map<std::string, IOImageJustification> kinds = {
        {"left", ImageLeft},
        {"center", ImageCenter},
        {"right", ImageRight},
        {"centered-at", ImageCenteredAtPosition},
        {"at", ImageAtSpecificPosition},
    };
    const auto it = kinds.find(text);
    if (it == kinds.end()) {
        refuse(line, "unknown justification \"" + text + "\"");
    }
    return it->second;
}

std::unique_ptr<IOInstrClass> image(Attributes& a) {
    auto record = std::make_unique<IOImageInstrClass>();
    record->SetSize(CSize{static_cast<std::int32_t>(a.Number("width", 1000)),
                          static_cast<std::int32_t>(a.Number("height", 1000))});
    const IOImageJustification just = justification_of(a.Text("just", "left"), a.Line());
    record->SetJust(just);
    // Read for every justification, so pos= is accepted beside just=left too; the value is then
    // used only by the two justifications that take a position.
    const long pos = a.Number("pos", 0);
    if (just == ImageCenteredAtPosition) {
        record->SetCenterPos(static_cast<std::int32_t>(pos));
    } else if (just == ImageAtSpecificPosition) {
        record->SetSpecificPos(static_cast<std::int32_t>(pos));
    }
    record->SetIsUnderlay(a.YesNo("underlay", false));
    // The pixel size belongs to the generated picture and is independent of width= and height=.
    // The picture is filled with plain gray, so a case needs no image file.
    const auto [pixelWidth, pixelHeight] = size_of(a.Text("pixels", "40x20"), a.Line());
    QImage picture(static_cast<int>(pixelWidth), static_cast<int>(pixelHeight), QImage::Format_RGB32);
    picture.fill(Qt::gray);
    auto bitmap = std::make_unique<reVarod>();
    bitmap->SetImage(picture);
    // release() gives up ownership, so the bitmap is not deleted when this function returns.
    record->SetBitmap(bitmap.release());
    return record;
}

short column_type_of(const std::string& text, int line) {
    static const std::map<std::string, short> kinds = {{"units", ColumnUnits},
                                                       {"currency", ColumnCurrency},
                                                       {"percent", ColumnPercent},
                                                       {"ratio", ColumnRatio}};
    const auto it = kinds.find(text);
    if (it == kinds.end()) {
        refuse(line, "unknown column type \"" + text + "\"");
    }
    return it->second;
}

short column_justification_of(const std::string& text, int line) {
    static const std::map<std::string, short> kinds = {
        {"left", JustifyLeft}, {"center", JustifyCenter}, {"right", JustifyRight}};
    const auto it = kinds.find(text);
    if (it == kinds.end()) {
        refuse(line, "unknown justification \"" + text + "\"");
    }
    return it->second;
}

// Takes no keys of its own: the parameter is there for the Builder signature, and any key on a
// "body column" row is left over for CheckAllUsed() to refuse.
std::unique_ptr<IOInstrClass> column_instruction(Attributes& /*a*/) {
    return std::make_unique<IOColumnInstrClass>();
}

// One column of the Column instruction above it. Heading lines are separated by '|'; '_' stands for
// a blank.
void add_column(IOStmtDes::InstrList& body, Attributes& a) {
    // Only the last body entry counts, so another body row between the instruction and its columns
    // makes the cast give null and the column is refused. Header and footer rows in between do no
    // harm. This relies on the closing blank lines being added only after all rows are read.
    auto* columns = body.empty() ? nullptr : dynamic_cast<IOColumnInstrClass*>(body.back().get());
    if (columns == nullptr) {
        refuse(a.Line(), "a column needs a body column instruction before it");
    }
    auto column = std::make_unique<IOColumnDefClass>();
    column->SetGLField(a.Text("field", "ACRBAL"));
    column->SetColumnType(column_type_of(a.Text("type", "currency"), a.Line()));
    const short just = column_justification_of(a.Text("just", "right"), a.Line());
    column->SetColumnJustification(just);
    column->SetColumnHeadingJustification(just);
    column->SetStartingPos(static_cast<unsigned short>(a.Number("start", 0)));
    column->SetWidth(static_cast<unsigned short>(a.Number("width", 1000)));
    column->SetDrawLine(a.YesNo("drawline", false));
    const std::string heading = a.Text("heading", "");
    if (!heading.empty()) {
        std::string text = heading;
        std::replace(text.begin(), text.end(), '_', ' ');
        std::size_t from = 0;
        // The loop has no condition of its own because the piece after the last bar must still be
        // inserted before it stops. For "Net|Change" the first bar is at 3: "Net" is inserted,
        // from becomes 4, no further bar is found, "Change" is inserted and the loop ends. "Net|"
        // gives "Net" and an empty line.
        for (std::size_t bar = text.find('|');; bar = text.find('|', from)) {
            column->InsertTextLine(
                text.substr(from, bar == std::string::npos ? std::string::npos : bar - from));
            if (bar == std::string::npos) {
                break;
            }
            from = bar + 1;
        }
    }
    columns->m_columnDefs.push_back(std::move(column));
}

std::unique_ptr<IOInstrClass> text_instruction(Attributes& /*a*/) {
    return std::make_unique<IOTextInstrClass>();
}

IOTextChunkClass::Alignments text_alignment_of(const std::string& text, int line) {
    static const std::map<std::string, IOTextChunkClass::Alignments> kinds = {
        {"left", IOTextChunkClass::LeftJustified},           {"center", IOTextChunkClass::CenteredOnPage},
        {"right", IOTextChunkClass::RightJustified},         {"at", IOTextChunkClass::SpecificPosition},
        {"centered-at", IOTextChunkClass::CenterOnPosition},
    };
    const auto it = kinds.find(text);
    if (it == kinds.end()) {
        refuse(line, "unknown alignment \"" + text + "\"");
    }
    return it->second;
}

// One element of the last Text instruction: a literal ('_' stands for a blank), a text field, or an
// attribute change.
void add_text_element(IOTextInstrClass* text, Attributes& a) {
    if (text == nullptr) {
        refuse(a.Line(), "an element needs a text instruction before it");
    }
    std::unique_ptr<IOTextChunkClass> chunk;
    // All three keys are read before the choice, so a row with several of them is not refused:
    // text= wins over field=, and field= over align=. "text=Total field=3" makes the literal
    // "Total".
    const std::string literal = a.Text("text", "");
    const long field = a.Number("field", 0);
    const std::string align = a.Text("align", "");
    if (!literal.empty()) {
        std::string value = literal;
        std::replace(value.begin(), value.end(), '_', ' ');
        chunk = std::make_unique<IOTextChunkClass>(value);
    } else if (field != 0) {
        chunk = std::make_unique<IOTextChunkClass>();
        chunk->SetTextChunkType(IOTextChunkClass::TextField);
        chunk->SetTextFieldID(static_cast<unsigned short>(field));
    } else if (!align.empty()) {
        chunk = std::make_unique<IOTextChunkClass>(text_alignment_of(align, a.Line()),
                                                   static_cast<unsigned short>(a.Number("pos", 0)));
    } else {
        refuse(a.Line(), "an element is text=, field= or align=");
    }
    text->m_textChunks.push_back(std::move(chunk));
}

// A text of a case file: '_' stands for a blank.
std::string spaced(std::string text) {
    std::replace(text.begin(), text.end(), '_', ' ');
    return text;
}

// A Total instruction; it has no cells or links, since no line of a case feeds it.
std::unique_ptr<IOInstrClass> total(Attributes& a) {
    auto record = std::make_unique<IOTotalInstrClass>();
    record->SetTitle(spaced(a.Text("title", "")));
    record->SetTitleStartingPos(static_cast<unsigned short>(a.Number("title-pos", 0)));
    record->SetTitle2(spaced(a.Text("title2", "")));
    record->SetIndent2(static_cast<unsigned short>(a.Number("title2-pos", 0)));
    record->SetBeforeUnderlineFlag(a.YesNo("before", false) ? IOTotalInstrClass::SingleUnderlineBeforeTotal
                                                            : IOTotalInstrClass::NoUnderlineBefore);
    static const std::map<std::string, short> afters = {
        {"none", IOTotalInstrClass::NoUnderlineAfter},
        {"single", IOTotalInstrClass::SingleUnderlineAfterTotal},
        {"double", IOTotalInstrClass::DoubleUnderlineAfterTotal}};
    const std::string after = a.Text("after", "none");
    const auto it = afters.find(after);
    if (it == afters.end()) {
        refuse(a.Line(), "unknown underline \"" + after + "\"");
    }
    record->SetAfterUnderlineFlag(it->second);
    record->SetTotalOffset(static_cast<unsigned short>(a.Number("offset", 0)));
    record->SetConditionalPrintFlag(a.YesNo("conditional", false) ? 1 : 0);
    return record;
}

// The pieces of a comma-separated list.
std::vector<std::string> pieces_of(const std::string& text) {
    std::vector<std::string> pieces;
    std::size_t from = 0;
    // Empty text gives no pieces at all, rather than one empty piece. "1:5,9:9" gives "1:5", then
    // from is 4 and the rest, "9:9", is the last piece. After a trailing comma from equals the
    // size, which still passes the test, so "3," gives "3" and an empty piece that the callers in
    // amount() refuse.
    while (from <= text.size() && !text.empty()) {
        const std::size_t comma = text.find(',', from);
        pieces.push_back(text.substr(from, comma == std::string::npos ? std::string::npos : comma - from));
        if (comma == std::string::npos) {
            break;
        }
        from = comma + 1;
    }
    return pieces;
}

// An Amount instruction: its account ranges, how it prints and the Totals its whole line feeds.
std::unique_ptr<IOInstrClass> amount(Attributes& a) {
    auto record = std::make_unique<IOAmountInstrClass>();
    // Each word sets two properties at once: whether to itemize, and at which level. "summarize"
    // still needs a level to store and takes the base account one.
    static const std::map<std::string, std::pair<short, short>> itemizations = {
        {"summarize", {IOAmountInstrClass::Summarize, IOAmountInstrClass::ItemizeAtBaseAccount}},
        {"base", {IOAmountInstrClass::Itemize, IOAmountInstrClass::ItemizeAtBaseAccount}},
        {"suffix", {IOAmountInstrClass::Itemize, IOAmountInstrClass::ItemizeAtSuffix}}};
    const std::string itemize = a.Text("itemize", "summarize");
    const auto it = itemizations.find(itemize);
    if (it == itemizations.end()) {
        refuse(a.Line(), "unknown itemization \"" + itemize + "\"");
    }
    record->SetItemizationFlag(it->second.first);
    record->SetItemizationType(it->second.second);
    record->SetSummarizationTitle(spaced(a.Text("title", "")));
    record->SetTitleStartingPos(static_cast<unsigned short>(a.Number("title-pos", 0)));
    record->SetPrintTest(static_cast<short>(a.Number("test", AlwaysPrint)));
    record->SetReverseSign(a.YesNo("reverse", false) ? 1 : 0);
    // Base ranges are stored before full ones, whichever key comes first in the row.
    for (const auto& [key, flag] : {std::pair<const char*, short>{"base", IOAcctRangeClass::BaseAccounts},
                                    std::pair<const char*, short>{"full", IOAcctRangeClass::FullAccounts}}) {
        for (const std::string& range : pieces_of(a.Text(key, ""))) {
            // The first colon splits the range, and both ends stay text: "0100:0199" keeps its
            // leading zeros, and nothing checks that the ends are numbers or in order.
            const std::size_t colon = range.find(':');
            if (colon == std::string::npos) {
                refuse(a.Line(), "a range is <from>:<to>, not \"" + range + "\"");
            }
            record->m_acctRanges.push_back(
                std::make_unique<IOAcctRangeClass>(flag, range.substr(0, colon), range.substr(colon + 1)));
        }
    }
    for (const std::string& target : pieces_of(a.Text("link", ""))) {
        record->m_totalIDs.push_back(std::make_unique<IOTotalIDClass>(
            static_cast<unsigned short>(number_of(target, a.Line())), 0, 0, 1.0));
    }
    return record;
}

using Builder = std::function<std::unique_ptr<IOInstrClass>(Attributes&)>;

// The kinds an instruction row may name, the same for header, footer and body. A new kind needs a
// builder and an entry here; the map is built on the first call and then reused.
const std::map<std::string, Builder>& builders() {
    static const std::map<std::string, Builder> kinds = {
        {"blank", blank},           {"page-break", page_break},
        {"image", image},           {"column", column_instruction},
        {"text", text_instruction}, {"total", total},
        {"amount", amount},
    };
    return kinds;
}

void set_option(IOStmtDes& design, const std::vector<std::string>& words, int line) {
    if (words.size() < 3) {
        refuse(line, "an option needs a name and a value");
    }
    const std::string& name = words[1];
    std::string value = words[2];
    // The remaining words are joined with single blanks, so a description may have several words,
    // though runs of blanks shrink to one. For a numeric option extra words are an error:
    // "font-size 10 12" becomes "10 12", which number_of() refuses.
    for (std::size_t i = 3; i < words.size(); ++i) {
        value += " " + words[i];
    }
    if (name == "description") {
        design.SetStmtDesDesc(value);
    } else if (name == "starting-page") {
        design.SetStartingPageNum(static_cast<std::int16_t>(number_of(value, line)));
    } else if (name == "font-size") {
        design.m_defaultFont.SetPointSize(static_cast<short>(number_of(value, line)));
    } else if (name == "header-on-first-page") {
        design.SetPrintHeaderOn1stPg(yes_no(value, line) ? 1 : 0);
    } else if (name == "footer-on-first-page") {
        design.SetPrintFooterOn1stPg(yes_no(value, line) ? 1 : 0);
    } else if (name == "date-format") {
        design.SetDateFormat(static_cast<DateFormatOpts>(number_of(value, line)));
    } else if (name == "page-number-on-first-page") {
        design.SetPrintPageNumOn1stPg(yes_no(value, line) ? 1 : 0);
    } else if (name == "zero-string") {
        design.SetZeroPrintString(value);
    } else if (name == "repeat-headings") {
        design.SetRepeatColHdgs(yes_no(value, line) ? 1 : 0);
    } else {
        refuse(line, "unknown option \"" + name + "\"");
    }
}

} // namespace

// Works in one pass over the rows. If a row is refused, the exception destroys the partly built
// design, so a caller never gets one that lacks some rows.
std::unique_ptr<IOStmtDes> build_golden_design(const std::string& text) {
    auto design = std::make_unique<IOStmtDes>();
    std::istringstream in(text);
    int line = 0;
    // Points into the design without owning anything. It stays valid while the lists grow, because
    // they hold pointers and the instruction itself does not move. Unlike a column, an element may
    // follow other rows: after "header text" and "body blank" it still goes to the header's text.
    IOTextInstrClass* lastText = nullptr;
    for (std::string row; std::getline(in, row);) {
        // Counted before empty rows are skipped, so the numbers in messages match the rows of the
        // text, starting at 1.
        ++line;
        const std::vector<std::string> words = words_of(row);
        if (words.empty()) {
            continue;
        }
        if (words[0] == "element") {
            Attributes attributes(words, 1, line);
            add_text_element(lastText, attributes);
            attributes.CheckAllUsed();
            continue;
        }
        if (words[0] == "option") {
            set_option(*design, words, line);
            continue;
        }
        if (words[0] == "column") {
            Attributes attributes(words, 1, line);
            add_column(design->m_body, attributes);
            attributes.CheckAllUsed();
            continue;
        }
        IOStmtDes::InstrList* list = words[0] == "header"   ? &design->m_header
                                     : words[0] == "footer" ? &design->m_footer
                                     : words[0] == "body"   ? &design->m_body
                                                            : nullptr;
        if (list == nullptr) {
            refuse(line, "unknown list \"" + words[0] + "\"");
        }
        if (words.size() < 2) {
            refuse(line, "an instruction needs its kind");
        }
        const auto kind = builders().find(words[1]);
        if (kind == builders().end()) {
            refuse(line, "unknown instruction \"" + words[1] + "\"");
        }
        Attributes attributes(words, 2, line);
        list->push_back(kind->second(attributes));
        // Must come after the builder has run. For "body blank colour=red" the builder reads only
        // size, so colour is still there and the row is refused.
        attributes.CheckAllUsed();
        if (auto* text = dynamic_cast<IOTextInstrClass*>(list->back().get())) {
            lastText = text;
        }
    }
    // The closing line the editor keeps at the end of every list.
    for (IOStmtDes::InstrList* list : {&design->m_header, &design->m_footer, &design->m_body}) {
        // A list that got no rows receives this line too, so none of the three is ever empty in
        // the result.
        list->push_back(std::make_unique<IOBlankInstrClass>());
    }
    return design;
}

// Starts from the default letter page, so a text with no rows but blanks and comments is valid. If
// there are several page rows, the last one decides.
GoldenSettings read_golden_settings(const std::string& text) {
    GoldenSettings settings;
    std::istringstream in(text);
    int line = 0;
    for (std::string row; std::getline(in, row);) {
        ++line;
        const std::vector<std::string> words = words_of(row);
        if (words.empty()) {
            continue;
        }
        if (words.size() != 2) {
            refuse(line, "a setting is \"<key> <value>\"");
        }
        if (words[0] != "page") {
            refuse(line, "unknown setting \"" + words[0] + "\"");
        }
        if (words[1] == "letter") {
            settings.page = platform::print::PageSetup::letter();
        } else if (words[1] == "a4") {
            settings.page = platform::print::PageSetup::a4();
        } else {
            // Anything but the two named pages must be a size: "8000x10500" gives that printable
            // width and height, while "8000" or an unknown page name without an 'x' is refused by
            // size_of().
            const auto [width, height] = size_of(words[1], line);
            settings.page =
                platform::print::PageSetup::printable(static_cast<int>(width), static_cast<int>(height));
        }
    }
    return settings;
}
