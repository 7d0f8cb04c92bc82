// Behaviour of the instruction records beyond their stored layouts: print-object building, copies,
// pictures, fonts and characteristics, and the texts the editor and listings show.

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <deque>
#include <string>
#include <vector>

#include "model/instruction_records.h"
#include "platform/core/terminology.h"
#include "tests/model/record_bytes.h"

namespace {

using record_bytes::Bytes;
using record_bytes::expect_round_trip;
using record_bytes::read_all;
using record_bytes::written;

// What the records asked the factory to build, with the record part each object refers to.
struct Event {
    // A "cell " prefix in the name marks a part that belongs to a cell, so a total id of the whole
    // line and one of a cell stay apart although both are the same record type.
    std::string what;
    // Stays null for events without a part, such as "finish". Events compare by address alone, so
    // an expectation has to name the very element the record holds and not an equal copy of it.
    // The pointer owns nothing and is not followed.
    const void* part = nullptr;
    bool operator==(const Event&) const = default;
};

// Lets a failed comparison of event lists print each call by name and address. It sits in the
// namespace of Event, because gtest finds the operator through the argument's type.
std::ostream& operator<<(std::ostream& out, const Event& e) {
    return out << e.what << "@" << e.part;
}

// Records the calls. It never makes engine objects: each print object it hands back is a token
// address whose deleter only counts the release.
class RecordingFactory : public ProcessObjectFactory {
public:
    // Calls in the order they came, from the factory and from its builders alike. It keeps growing
    // until a test clears it.
    std::vector<Event> events;
    // Static because the deleter's lambda captures nothing and so has no factory to count in. The
    // count therefore runs on across factories, and a test that reads it has to set it to zero
    // first.
    static inline int released = 0;

    ProcessObjectPtr MakePageBreakClass() override { return Make("PageBreakClass"); }
    ProcessObjectPtr MakeImageInstrClass() override { return Make("ImageInstrClass"); }
    ProcessObjectPtr MakeBlankInstrClass() override { return Make("BlankInstrClass"); }

    std::unique_ptr<TextInstrBuilder> BeginTextInstrClass() override {
        // Being local to a member function, the builder may call the private Make. It writes into
        // the factory's event list through the reference, so it must not outlive the factory.
        struct Builder : TextInstrBuilder {
            RecordingFactory& f;
            explicit Builder(RecordingFactory& factory) : f(factory) {}
            void AddTextChunk(IOTextChunkClass& chunk) override {
                f.events.push_back({"TextChunkClass", &chunk});
            }
            // The object comes into being only here, so "finish" closes the events of a line and a
            // part added later would show up behind it.
            ProcessObjectPtr Finish() override { return f.Make("finish"); }
        };
        // Logged before the builder is handed out, which puts the line's own event ahead of those
        // of its parts.
        events.push_back({"TextInstrClass"});
        return std::make_unique<Builder>(*this);
    }

    std::unique_ptr<TotalInstrBuilder> BeginTotalInstrClass() override {
        struct Builder : TotalInstrBuilder {
            RecordingFactory& f;
            explicit Builder(RecordingFactory& factory) : f(factory) {}
            void AddTotalCell(IOTotalCellClass& cell) override {
                f.events.push_back({"TotalCellClass", &cell});
            }
            // Carries no reference to the cell it belongs to. Its place in the event order, after
            // that cell's "TotalCellClass" and before the next one, is what ties the two together.
            void AddTotalCellTotalID(IOTotalIDClass& id) override {
                f.events.push_back({"cell TotalIDClass", &id});
            }
            // For ids of the whole line, logged without the prefix; an id sent by the wrong one of
            // the two routes makes the event lists differ.
            void AddTotalID(IOTotalIDClass& id) override { f.events.push_back({"TotalIDClass", &id}); }
            ProcessObjectPtr Finish() override { return f.Make("finish"); }
        };
        events.push_back({"TotalInstrClass"});
        return std::make_unique<Builder>(*this);
    }

    std::unique_ptr<ColumnInstrBuilder> BeginColumnInstrClass() override {
        struct Builder : ColumnInstrBuilder {
            RecordingFactory& f;
            explicit Builder(RecordingFactory& factory) : f(factory) {}
            void AddColumnDef(IOColumnDefClass& column) override {
                f.events.push_back({"ColumnDefClass", &column});
            }
            ProcessObjectPtr Finish() override { return f.Make("finish"); }
        };
        events.push_back({"ColumnInstrClass"});
        return std::make_unique<Builder>(*this);
    }

    std::unique_ptr<AmountInstrBuilder> BeginAmountInstrClass() override {
        struct Builder : AmountInstrBuilder {
            RecordingFactory& f;
            explicit Builder(RecordingFactory& factory) : f(factory) {}
            void AddAcctRange(IOAcctRangeClass& range) override {
                f.events.push_back({"AcctRangeClass", &range});
            }
            void AddAmountCell(IOAmountCellClass& cell) override {
                f.events.push_back({"AmountCellClass", &cell});
            }
            // Ranges of a cell come this way and those of the line through AddAcctRange, so the
            // two names keep a mix-up visible.
            void AddAmountCellAcctRange(IOAcctRangeClass& range) override {
                f.events.push_back({"cell AcctRangeClass", &range});
            }
            void AddAmountCellTotalID(IOTotalIDClass& id) override {
                f.events.push_back({"cell TotalIDClass", &id});
            }
            void AddTotalID(IOTotalIDClass& id) override { f.events.push_back({"TotalIDClass", &id}); }
            ProcessObjectPtr Finish() override { return f.Make("finish"); }
        };
        events.push_back({"AmountInstrClass"});
        return std::make_unique<Builder>(*this);
    }

    // None of the expected lists below holds this event, so a record that made this call while
    // building its object would fail the comparison.
    void SetIOInstr(InstrClass&, IOInstrClass* record) override { events.push_back({"SetIOInstr", record}); }

    // The token handed back for the last object made.
    InstrClass* lastToken() { return reinterpret_cast<InstrClass*>(&m_tokens.back()); }

private:
    // Logs the call, adds an int to the deque and hands out its address as if it were an engine
    // object. Each call gives a new address, so a test can tell which object it holds. The address
    // must not be dereferenced, since no InstrClass lives there.
    ProcessObjectPtr Make(const char* what) {
        events.push_back({what});
        m_tokens.push_back(0);
        // The deleter frees nothing: the memory belongs to the deque and goes with the factory. An
        // object released after the factory is gone would still only raise the static count.
        return ProcessObjectPtr(lastToken(), ProcessObjectDeleter{[](InstrClass*) { ++released; }});
    }
    // A deque keeps the tokens where they are as more are made.
    std::deque<int> m_tokens;
};

// Installs a factory for the length of a scope and puts the earlier one back, so that tests do not
// affect each other. Declare it after the factory it installs: locals are destroyed in reverse
// order, so the global pointer is reset before the factory goes. A null factory is allowed and
// stands for having none.
class ScopedFactory {
public:
    explicit ScopedFactory(ProcessObjectFactory* factory) : m_previous(set_process_object_factory(factory)) {}
    ~ScopedFactory() { set_process_object_factory(m_previous); }

private:
    ProcessObjectFactory* m_previous;
};

// Only the instruction and the cell vary between the ids of these tests; the last two arguments
// are the same for all, so a mismatch points to the position and not to the other values.
std::unique_ptr<IOTotalIDClass> id(unsigned short instruction, unsigned short cell) {
    return std::make_unique<IOTotalIDClass>(instruction, cell, 0, 1.0);
}

// A Total with two cells of two total ids each, feeding one total as a whole.
IOTotalInstrClass two_cell_total() {
    IOTotalInstrClass total;
    // Gives cell 0 the ids (5, 0) and (9, 0), and cell 1 the ids (5, 1) and (9, 1). Two of each
    // are needed to show that the order is kept among cells as well as within a cell.
    for (unsigned short column = 0; column < 2; ++column) {
        auto cell = std::make_unique<IOTotalCellClass>();
        cell->SetColumnID(column);
        cell->m_totalIDs.push_back(id(5, column));
        cell->m_totalIDs.push_back(id(9, column));
        total.m_totalCells.push_back(std::move(cell));
    }
    total.m_totalIDs.push_back(id(12, 0));
    return total;
}

// An Amount line of one range and two cells (the first with a range and a total id of its own),
// feeding one total as a whole.
IOAmountInstrClass two_cell_amount() {
    IOAmountInstrClass amount;
    amount.m_acctRanges.push_back(std::make_unique<IOAcctRangeClass>(0, "1000", "1999"));
    auto first = std::make_unique<IOAmountCellClass>();
    // The copy test looks for this setting again, on the copied cell and through
    // AccountRangeOverridesExist on the whole line.
    first->SetOverrideAcctRange(1);
    first->SetTitle("Own title");
    first->m_acctRanges.push_back(std::make_unique<IOAcctRangeClass>(1, "4000", "4999"));
    first->m_totalIDs.push_back(id(3, 1));
    amount.m_amountCells.push_back(std::move(first));
    // A cell without ranges or ids, to show that such a cell still gets its own event and nothing
    // more.
    amount.m_amountCells.push_back(std::make_unique<IOAmountCellClass>());
    amount.m_totalIDs.push_back(id(7, 0));
    return amount;
}

// Sends a record of each kind through CreateProcessObject and compares the calls it made with the
// expected list, parts and order included. For lines with parts the order is the line itself, then
// its parts, each cell directly followed by its own ranges and ids, then the ids of the line and
// last "finish".
TEST(CreateProcessObject, BuildsOneObjectPerRecordPartInOrder) {
    RecordingFactory factory;
    ScopedFactory scoped(&factory);
    // Another test in the same process may have left a count behind.
    RecordingFactory::released = 0;

    IOTotalInstrClass total = two_cell_total();
    IOAmountInstrClass amount = two_cell_amount();
    IOTextInstrClass text;
    text.m_textChunks.push_back(std::make_unique<IOTextChunkClass>("Revenue"));
    text.m_textChunks.push_back(std::make_unique<IOTextChunkClass>(IOTextChunkClass::CenteredOnPage, 0));
    IOColumnInstrClass columns;
    columns.m_columnDefs.push_back(std::make_unique<IOColumnDefClass>());
    columns.m_columnDefs.push_back(std::make_unique<IOColumnDefClass>());

    struct Case {
        const char* name;
        IOInstrClass* record;
        std::vector<Event> expected;
    };
    // The expected events below take their addresses from these elements, so the records have to
    // be filled before the table is built and stay unchanged while it is in use.
    const auto& c0 = *total.m_totalCells[0];
    const auto& c1 = *total.m_totalCells[1];
    const auto& a0 = *amount.m_amountCells[0];
    const auto& a1 = *amount.m_amountCells[1];
    IOPageBreakClass page;
    IOImageInstrClass image;
    IOBlankInstrClass blank;
    const std::vector<Case> cases = {
        {"page break", &page, {{"PageBreakClass"}}},
        {"image", &image, {{"ImageInstrClass"}}},
        {"blank", &blank, {{"BlankInstrClass"}}},
        {"text",
         &text,
         {{"TextInstrClass"},
          {"TextChunkClass", text.m_textChunks[0].get()},
          {"TextChunkClass", text.m_textChunks[1].get()},
          {"finish"}}},
        {"column",
         &columns,
         {{"ColumnInstrClass"},
          {"ColumnDefClass", columns.m_columnDefs[0].get()},
          {"ColumnDefClass", columns.m_columnDefs[1].get()},
          {"finish"}}},
        {"total",
         &total,
         {{"TotalInstrClass"},
          {"TotalCellClass", &c0},
          {"cell TotalIDClass", c0.m_totalIDs[0].get()},
          {"cell TotalIDClass", c0.m_totalIDs[1].get()},
          {"TotalCellClass", &c1},
          {"cell TotalIDClass", c1.m_totalIDs[0].get()},
          {"cell TotalIDClass", c1.m_totalIDs[1].get()},
          {"TotalIDClass", total.m_totalIDs[0].get()},
          {"finish"}}},
        {"amount",
         &amount,
         {{"AmountInstrClass"},
          {"AcctRangeClass", amount.m_acctRanges[0].get()},
          {"AmountCellClass", &a0},
          {"cell AcctRangeClass", a0.m_acctRanges[0].get()},
          {"cell TotalIDClass", a0.m_totalIDs[0].get()},
          {"AmountCellClass", &a1},
          {"TotalIDClass", amount.m_totalIDs[0].get()},
          {"finish"}}},
    };
    int made = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one factory; without this the events of the earlier records would lead
        // the list.
        factory.events.clear();
        // Declared inside the loop, so the object is released at the end of each pass, before the
        // next record builds its own.
        ProcessObjectPtr object = c.record->CreateProcessObject();
        ++made;
        EXPECT_EQ(factory.events, c.expected);
        // The caller owns what the factory made last.
        EXPECT_EQ(object.get(), factory.lastToken());
    }
    // All seven objects have gone out of scope by now, so seven releases are due. A smaller count
    // would mean that ownership of some object did not reach the caller.
    EXPECT_EQ(RecordingFactory::released, made);
}

// The two records take different routes through a factory: the total starts a builder and adds
// parts, the page break makes a single call. Both have to notice the missing factory before using
// it and give null.
TEST(CreateProcessObject, NoFactoryBuildsNothing) {
    ScopedFactory none(nullptr);
    IOTotalInstrClass total = two_cell_total();
    IOPageBreakClass page;
    EXPECT_EQ(total.CreateProcessObject(), nullptr);
    EXPECT_EQ(page.CreateProcessObject(), nullptr);
}

// Fixes which parts a copy carries over. A copied total line loses its own ids while its cells
// keep theirs; a copied amount line loses the ids of the line and of its cells. Cells, ranges,
// fonts and titles are copied as objects of their own.
TEST(InstructionRecordCopies, TotalIdsOfWholeLinesAreNotCopied) {
    IOTotalInstrClass total = two_cell_total();
    total.SetTitle("Net");
    // A default font supplies a number that SetTotalFont can turn into a font; the tests below get
    // their fonts the same way.
    total.SetTotalFont(IOFontClass().GetFontNum());
    IOTotalInstrClass totalCopy(total);
    EXPECT_TRUE(totalCopy.m_totalIDs.empty());
    ASSERT_EQ(totalCopy.m_totalCells.size(), 2u);
    EXPECT_EQ(totalCopy.m_totalCells[1]->m_totalIDs.size(), 2u);
    // Different addresses show that the copy has cells of its own. A shared cell would let a
    // change to one record reach the other.
    EXPECT_NE(totalCopy.m_totalCells[1].get(), total.m_totalCells[1].get());
    EXPECT_NE(totalCopy.GetTotalFont(), nullptr);
    EXPECT_NE(totalCopy.GetTotalFont(), total.GetTotalFont());
    EXPECT_EQ(totalCopy.GetTitle(), "Net");

    // Copying a cell by itself keeps its ids too, so it is the copy of the line that leaves out
    // ids, and only its own.
    IOTotalCellClass cellCopy(*total.m_totalCells[0]);
    EXPECT_EQ(cellCopy.m_totalIDs.size(), 2u);

    IOAmountInstrClass amount = two_cell_amount();
    IOAmountInstrClass amountCopy(amount);
    EXPECT_TRUE(amountCopy.m_totalIDs.empty());
    ASSERT_EQ(amountCopy.m_amountCells.size(), 2u);
    const IOAmountCellClass& cell = *amountCopy.m_amountCells[0];
    // The original cell had the id (3, 1). Amount cells differ here from the total cells above,
    // which keep their ids when copied.
    EXPECT_TRUE(cell.m_totalIDs.empty());
    EXPECT_TRUE(cell.GetOverrideAcctRange());
    EXPECT_EQ(cell.GetTitle(), "Own title");
    ASSERT_EQ(cell.m_acctRanges.size(), 1u);
    // Equal by value here and different by address in the next line but one: together they prove a
    // deep copy.
    EXPECT_EQ(*cell.m_acctRanges[0], *amount.m_amountCells[0]->m_acctRanges[0]);
    EXPECT_NE(cell.m_acctRanges[0].get(), amount.m_amountCells[0]->m_acctRanges[0].get());
    ASSERT_EQ(amountCopy.m_acctRanges.size(), 1u);
    EXPECT_TRUE(amountCopy.OverridesExist());
    EXPECT_TRUE(amountCopy.AccountRangeOverridesExist());
}

// Three pixels wide and two high. The sides differ so that the width and height checks below would
// notice if they were swapped.
reVarod picture() {
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(QColor(10, 20, 30));
    reVarod bitmap;
    bitmap.SetImage(image);
    return bitmap;
}

// A record without a picture must also clear the picture of the record it is read into, so that
// reading into a used record leaves nothing of the old content.
TEST(ImageRecord, WithoutAPictureStoresLengthZeroAndReadsBackWithout) {
    IOImageInstrClass image;
    image.SetName("logo.bmp");
    const Bytes bytes = written(image);
    IOImageInstrClass back;
    // Gives the target a picture beforehand; with an empty target the null check below would pass
    // even if reading never touched the bitmap.
    back.SetBitmap(new reVarod(picture()));
    read_all(back, bytes);
    EXPECT_EQ(back.GetBitmap(), nullptr);
    EXPECT_EQ(back.GetName(), "logo.bmp");

    // An empty picture object is no picture either.
    image.SetBitmap(new reVarod());
    // Compares with the bytes written before, when the bitmap pointer was null: both states have
    // to be stored alike.
    EXPECT_EQ(written(image), bytes);
}

// Follows a picture through storing, copying, self-assignment and release. Each record owns its
// bitmap, so none of these steps on one record may take away or change the bitmap of another.
TEST(ImageRecord, PictureRoundTripsAndCopiesAreIndependent) {
    IOImageInstrClass image;
    image.SetBitmap(new reVarod(picture()));
    image.SetSize(CSize{2000, 1500});
    image.SetIsUnderlay(true);
    expect_round_trip(image);

    IOImageInstrClass back;
    // Reads into a second record to look at the picture and the size themselves, beyond the
    // general round trip above.
    read_all(back, written(image));
    ASSERT_NE(back.GetBitmap(), nullptr);
    EXPECT_EQ(back.GetBitmap()->PixelWidth(), 3);
    EXPECT_EQ(back.GetSize(), (CSize{2000, 1500}));

    IOImageInstrClass copy(image);
    ASSERT_NE(copy.GetBitmap(), nullptr);
    EXPECT_NE(copy.GetBitmap(), image.GetBitmap());
    IOImageInstrClass& alias = copy; // a self-assignment, through a reference as it comes about in use
    // An assignment that frees the old bitmap before copying from the right-hand side would
    // destroy its own source here.
    copy = alias;
    ASSERT_NE(copy.GetBitmap(), nullptr);
    // Frees the original's picture first and then asks the copy for its height; a shared bitmap
    // would already be gone.
    image.FreeBitmap();
    EXPECT_EQ(image.GetBitmap(), nullptr);
    EXPECT_EQ(copy.GetBitmap()->PixelHeight(), 2);
    reVarod* same = copy.GetBitmap();
    // Setting the bitmap a record already holds must leave it in place. Freeing the old one first
    // would leave the record with a dangling pointer.
    copy.SetBitmap(same);
    EXPECT_EQ(copy.GetBitmap(), same);
}

// Everything up to the last separator is cut off, for backslash and slash alike and whatever the
// platform. A name that ends in a separator leaves an empty string.
TEST(ImageRecord, NameKeepsTheFileNameOnly) {
    struct Case {
        const char* given;
        const char* kept;
    };
    for (const Case& c : {Case{"C:\\pictures\\logo.bmp", "logo.bmp"}, Case{"logo.bmp", "logo.bmp"},
                          Case{"/home/clerk/pictures/seal.png", "seal.png"}, Case{"pictures\\", ""}}) {
        IOImageInstrClass image;
        image.SetName(c.given);
        EXPECT_EQ(image.GetName(), c.kept) << c.given;
    }
}

// Fonts are extra content in the stored form of a record, so each record kind that can hold one is
// written and read back with it, the column definition with both its fonts.
TEST(InstructionRecords, RecordsWithFontsRoundTrip) {
    const short font = IOFontClass().GetFontNum();
    IOTotalInstrClass total = two_cell_total();
    total.SetTitleFont(font);
    total.SetTitle2Font(font);
    expect_round_trip(total);

    IOTextInstrClass text;
    text.m_textChunks.push_back(std::make_unique<IOTextChunkClass>("With font"));
    text.m_textChunks[0]->SetFont(font);
    expect_round_trip(text);
    IOTextInstrClass textBack;
    read_all(textBack, written(text));
    // Asserted before the number is read, because the record has to make the font object again
    // from the stored data.
    ASSERT_NE(textBack.m_textChunks[0]->GetFont(), nullptr);
    EXPECT_EQ(textBack.m_textChunks[0]->GetFontNum(), font);

    IOAmountInstrClass amount = two_cell_amount();
    amount.SetFont(font);
    expect_round_trip(amount);

    IOColumnDefClass column;
    column.SetHeadingFont(font);
    column.SetColumnFont(font);
    expect_round_trip(column);
}

// Runs one step past both ends of the valid codes 1 to 7. Codes 0 and 8 give a blank line instead
// of null, so the result may be used without a check.
TEST(InstructionRecords, MakesTheRecordOfEachKindCode) {
    for (std::uint16_t code = 0; code <= 8; ++code) {
        const std::uint16_t expected = (code >= 1 && code <= 7) ? code : std::uint16_t{BlankInstrType};
        EXPECT_EQ(make_instruction_record(code)->InstrType(), expected) << code;
    }
}

TEST(TextChunk, FontCharacteristicsComeFromItsOwnFontOnly) {
    IOTextChunkClass chunk("plain");
    // The qualified call goes to the base class and sets its bits directly, past the chunk's own
    // handling, so the bits and the missing font disagree on purpose.
    chunk.FontCharacteristicsClass::SetFontCharacteristic(ZVFontBold);
    EXPECT_FALSE(chunk.IsBold());
    // Without a font there is nothing to toggle, and the stored bits are left alone as well: a
    // flip would have cleared bold and the value read below would be 0.
    chunk.ToggleFontChar(ZVFontBold);
    EXPECT_FALSE(chunk.IsBold());
    EXPECT_EQ(chunk.GetFontCharacteristics(), ZVFontBold);

    chunk.SetFont(IOFontClass().GetFontNum());
    ASSERT_NE(chunk.GetFont(), nullptr);
    chunk.ToggleFontChar(7); // any value but bold and italic toggles underline
    EXPECT_TRUE(chunk.IsUnderline());
    EXPECT_FALSE(chunk.IsBold());
    // Font number 0 takes the font away instead of setting one.
    chunk.SetFont(0);
    EXPECT_EQ(chunk.GetFont(), nullptr);
}

// Shows the switch between the two sources. Without a total font, toggling and asking both use the
// line's bits; once there is a font, both use the font and the bits keep their last state.
TEST(TotalRecord, FontCharacteristicsUseTheTotalFontElseTheLineBits) {
    IOTotalInstrClass total;
    total.ToggleFontChar(ZVFontBold);
    EXPECT_TRUE(total.IsBold());
    EXPECT_TRUE(total.m_characteristics.IsBold());
    total.SetTotalFont(IOFontClass().GetFontNum());
    // The bold bit of the line is still set from before, but the new font is not bold and the font
    // decides.
    EXPECT_FALSE(total.IsBold());
    total.ToggleFontChar(ZVFontItalic);
    EXPECT_TRUE(total.IsItalic());
    EXPECT_FALSE(total.m_characteristics.IsItalic());
}

// With a font of its own, the toggle of an amount line, a total line or a text chunk changes that
// font and not the line's bits: bold 1 and italic 4 toggle themselves, any other value toggles
// underline, and a second toggle gives the font back as it was.
TEST(InstructionRecords, ToggleOnTheRecordsOwnFontFlipsBoldItalicOrElseUnderline) {
    struct Case {
        std::uint16_t c;
        bool bold;
        bool italic;
        bool underline;
    };
    // Besides the three named values, 7 and 0 stand for any other number. Since 7 contains the
    // bits of bold and italic, it would show a toggle that tests single bits instead of comparing
    // the whole value.
    const Case cases[] = {
        {ZVFontBold, true, false, false},
        {ZVFontItalic, false, true, false},
        {ZVFontUnderline, false, false, true},
        {7, false, false, true},
        {0, false, false, true},
    };
    const short plain = IOFontClass().GetFontNum();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.c);
        IOAmountInstrClass amount;
        amount.SetFont(plain);
        IOTotalInstrClass total;
        total.SetTotalFont(plain);
        IOTextChunkClass chunk("text");
        chunk.SetFont(plain);

        amount.ToggleFontChar(c.c);
        // The total line takes the enum where the other two take the number, so the cast also
        // carries values that have no enumerator.
        total.ToggleFontChar(static_cast<ZVFontChar>(c.c));
        chunk.ToggleFontChar(c.c);
        EXPECT_EQ(amount.IsBold(), c.bold);
        EXPECT_EQ(amount.IsItalic(), c.italic);
        EXPECT_EQ(amount.IsUnderline(), c.underline);
        EXPECT_EQ(total.IsBold(), c.bold);
        EXPECT_EQ(total.IsItalic(), c.italic);
        EXPECT_EQ(total.IsUnderline(), c.underline);
        EXPECT_EQ(chunk.IsBold(), c.bold);
        EXPECT_EQ(chunk.IsItalic(), c.italic);
        EXPECT_EQ(chunk.IsUnderline(), c.underline);
        // The bits still at 0 prove that the change went to the font and not to both places.
        EXPECT_EQ(amount.m_characteristics.GetFontCharacteristics(), 0);
        EXPECT_EQ(total.m_characteristics.GetFontCharacteristics(), 0);

        amount.ToggleFontChar(c.c);
        total.ToggleFontChar(static_cast<ZVFontChar>(c.c));
        chunk.ToggleFontChar(c.c);
        // Checks the font number and not just the three attributes: the second toggle has to lead
        // back to the very number the record started with.
        EXPECT_EQ(amount.GetFontNum(), plain);
        EXPECT_EQ(total.GetTotalFontNum(), plain);
        EXPECT_EQ(chunk.GetFont()->GetFontNum(), plain);
    }
}

// A cell counts as overriding only when its override field is set. An expression or accumulator is
// then numeric whatever the field text says, while a general ledger field is judged by its name,
// as ACRBAL is numeric and ATITLE is text.
TEST(AmountRecord, OverridingCellsAreJudgedByTheirFieldAndAMissingCellByNothing) {
    IOAmountInstrClass amount;
    struct Cell {
        unsigned short overrideField;
        short type;
        const char* field;
        bool numeric;
        bool text;
    };
    // The row with 0 is the one that overrides nothing, so both answers are false there. The last
    // row keeps a field name next to an expression to show that the type goes first.
    const Cell cells[] = {
        {1, IOAmountCellClass::GLFieldOverride, "ACRBAL", true, false},
        {1, IOAmountCellClass::GLFieldOverride, "ATITLE", false, true},
        {1, IOAmountCellClass::GLFieldOverride, "BSBASE", false, true},
        {1, IOAmountCellClass::ExpressionOverride, "", true, false},
        {1, IOAmountCellClass::AccumulatorOverride, "Cash", true, false},
        {0, IOAmountCellClass::GLFieldOverride, "AACCT", false, false},
        {1, IOAmountCellClass::ExpressionOverride, "AOWNACT", true, false},
    };
    for (const Cell& c : cells) {
        auto cell = std::make_unique<IOAmountCellClass>();
        cell->SetOverrideColumnField(c.overrideField);
        cell->SetOverridingType(c.type);
        cell->SetGenericOverrideField(c.field);
        amount.m_amountCells.push_back(std::move(cell));
    }
    for (short i = 0; i < static_cast<short>(std::size(cells)); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(amount.NumericOverridingFieldCell(i), cells[i].numeric);
        EXPECT_EQ(amount.TextOverridingFieldCell(i), cells[i].text);
    }
    // The cells have the indexes 0 to 6, so 7 is the first one past the end and -1 the one before
    // the start. Both questions answer false for them and must not reach into the list.
    for (short missing : {short{-1}, short{7}, short{100}}) {
        EXPECT_FALSE(amount.NumericOverridingFieldCell(missing));
        EXPECT_FALSE(amount.TextOverridingFieldCell(missing));
    }
    // The cells override a column field and none an account range, so the two questions about the
    // whole line give different answers.
    EXPECT_TRUE(amount.OverridesExist());
    EXPECT_FALSE(amount.AccountRangeOverridesExist());
}

// Two lists match when they have the same length and equal ranges at equal positions; the order of
// the ranges is part of the comparison.
TEST(AmountCell, AccountRangesMatchPositionByPosition) {
    IOAmountCellClass cell;
    cell.m_acctRanges.push_back(std::make_unique<IOAcctRangeClass>(0, "1000", "1999"));
    cell.m_acctRanges.push_back(std::make_unique<IOAcctRangeClass>(0, "3000", "3999"));
    std::vector<std::unique_ptr<IOAcctRangeClass>> same;
    same.push_back(std::make_unique<IOAcctRangeClass>(0, "1000", "1999"));
    same.push_back(std::make_unique<IOAcctRangeClass>(0, "3000", "3999"));
    EXPECT_TRUE(cell.AcctRangeMatches(same));
    // The same two ranges in the other order no longer match.
    std::swap(same[0], same[1]);
    EXPECT_FALSE(cell.AcctRangeMatches(same));
    same.pop_back();
    EXPECT_FALSE(cell.AcctRangeMatches(same));
}

TEST(TextFields, PlaceholderTexts) {
    // Term texts are global state, so the test starts from an empty set and clears its own terms
    // at the end to leave nothing for later tests.
    platform::clearTermTexts();
    platform::setTermText("<9.1>", "Division");
    platform::setTermText("<545F>", "State ID");
    struct Case {
        short id;
        const char* text;
    };
    // The expected texts Division and State ID match the terms set above. The ids 7 and -1 belong
    // to no field and give the text for an unknown one, not an empty string.
    const Case cases[] = {
        {1, "For the Month Ended <date>"}, {100, "<Company name>"},        {113, "<Page number>"},
        {1000, "<Accumulator>"},           {3002, "<Federal ID>"},         {3003, "<State ID>"},
        {200, "<Division - description>"}, {305, "<Prefix B - zip code>"}, {499, "<Partner - number>"},
        {506, "<Partner - federal ID>"},   {7, "<Unknown text field>"},    {-1, "<Unknown text field>"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(translate_text_field(c.id), c.text) << c.id;
    }
    platform::clearTermTexts();
}

// The text shown for a chunk depends on its type: a literal gives its own text, a field gives a
// placeholder in angle brackets, and a change of alignment gives none.
TEST(TextFields, ElementTexts) {
    IOTextChunkClass literal("Statement");
    EXPECT_EQ(literal.GetChunkText(), "Statement");
    EXPECT_EQ(literal.TranslateTextField(), "");

    IOTextChunkClass accumulator;
    accumulator.SetTextChunkType(IOTextChunkClass::TextField);
    accumulator.SetTextFieldID(kAccumulatorTextField);
    // The accumulator's name replaces the general placeholder, so the reader sees which
    // accumulator is meant.
    accumulator.SetAccumName("Cash on hand");
    EXPECT_EQ(accumulator.GetChunkText(), "<Cash on hand>");

    IOTextChunkClass company;
    company.SetTextChunkType(IOTextChunkClass::TextField);
    company.SetTextFieldID(100);
    EXPECT_EQ(company.GetChunkText(), "<Company name>");

    IOTextChunkClass change(IOTextChunkClass::CenterOnPosition, 4250);
    EXPECT_TRUE(change.IsAttribChange());
    EXPECT_EQ(change.GetChunkText(), "");
    EXPECT_EQ(change.TranslateAlignment(), "Center on position");
    // Alignments outside the known values give an error text, so a damaged record can still be
    // listed.
    change.SetAlignment(5);
    EXPECT_EQ(change.TranslateAlignment(), "Error - Invalid Value");
}

// The valid values differ from option to option: 2 is already invalid for the underline before a
// total but means a double underline after it, where 3 is the first invalid value.
TEST(InstructionRecords, OptionTextsOutsideTheirValues) {
    std::string text;
    IOTotalInstrClass total;
    total.SetBeforeUnderlineFlag(2);
    total.TranslateBeforeUnderlineFlag(text);
    EXPECT_EQ(text, "Error - Invalid value");
    total.SetAfterUnderlineFlag(2);
    total.TranslateAfterUnderlineFlag(text);
    EXPECT_EQ(text, "Double underline");
    total.SetAfterUnderlineFlag(3);
    total.TranslateAfterUnderlineFlag(text);
    EXPECT_EQ(text, "Error - Invalid value");

    IOAmountInstrClass amount;
    // Asked of a fresh record without setting the flag, so this also fixes the default.
    amount.TranslateItemizationFlag(text);
    EXPECT_EQ(text, "Itemize");
    amount.SetItemizationType(1);
    amount.TranslateItemizationType(text);
    EXPECT_EQ(text, "Itemize at suffix");
    amount.SetTestingOpt(1);
    amount.TranslateTestingOpt(text);
    EXPECT_EQ(text, "Test, then Add");
    amount.SetTestingOpt(2);
    amount.TranslateTestingOpt(text);
    EXPECT_EQ(text, "Error - Invalid Value");
}

} // namespace
