/*
 * Turns a registry font number into a face, the face into a font file, and the file into
 * measurements and a QFont. Layout calls FontMetrics for widths and heights; FontFileMetrics
 * answers from a per-font entry that loaded() builds once from the shared per-file numbers of
 * raw_file. Drawing through qfont() starts from the same entry, so text is drawn with the file
 * that measured it. Where no file can be read, SyntheticMetrics supplies all three measurements of
 * that font.
 */
#include "platform/print/print_fonts.h"

#include "platform/core/cp1252.h"
#include "platform/print/xpf_font.h"

#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QRawFont>
#include <QString>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

namespace platform::print {

namespace {

// Folds the letters A to Z only, independent of locale; other bytes must match exactly.
bool same_no_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto fold = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
        if (fold(a[i]) != fold(b[i])) {
            return false;
        }
    }
    return true;
}

enum class Family { Sans, Serif, Mono, Other };

// The whole name must match: "arial" is Sans, but "Arial Narrow" is Other and so prints in DejaVu
// Sans.
Family family_of(std::string_view face) {
    for (auto name : {"Arial", "Helvetica", "MS Sans Serif", "Tahoma", "Verdana", "Liberation Sans"}) {
        if (same_no_case(face, name)) {
            return Family::Sans;
        }
    }
    for (auto name : {"Times New Roman", "Times", "Liberation Serif"}) {
        if (same_no_case(face, name)) {
            return Family::Serif;
        }
    }
    for (auto name : {"Courier New", "Courier", "Liberation Mono"}) {
        if (same_no_case(face, name)) {
            return Family::Mono;
        }
    }
    return Family::Other;
}

// The order of the candidates is their priority; empty when none of them exists.
std::string existing(std::initializer_list<std::string> candidates) {
    for (const auto& path : candidates) {
        if (QFile::exists(QString::fromStdString(path))) {
            return path;
        }
    }
    return {};
}

// Builds the file name from family and style: "Sans" in bold gives LiberationSans-Bold.ttf. The
// liberation2 directory is tried before the older one.
std::string liberation_file(const char* family, bool bold, bool italic) {
    const char* style = bold ? (italic ? "BoldItalic" : "Bold") : (italic ? "Italic" : "Regular");
    const std::string name = std::string("Liberation") + family + "-" + style + ".ttf";
    return existing(
        {"/usr/share/fonts/truetype/liberation2/" + name, "/usr/share/fonts/truetype/liberation/" + name});
}

// The regular style has no suffix here (DejaVuSans.ttf), and the slanted ones are called Oblique,
// unlike the Liberation names.
std::string dejavu_file(bool bold, bool italic) {
    const char* style = bold ? (italic ? "-BoldOblique" : "-Bold") : (italic ? "-Oblique" : "");
    return existing({std::string("/usr/share/fonts/truetype/dejavu/DejaVuSans") + style + ".ttf"});
}

// Stored bytes are Windows-1252.
char16_t cp1252_char(unsigned char c) {
    return static_cast<char16_t>(platform::cp1252_code_point(c));
}

// What measuring needs of one font file: its design advances per 8-bit character and its vertical
// metrics, read once through a raw font at one pixel per design unit. Only numbers are kept, so nothing
// of the application's font engines outlives the application.
struct RawFile {
    QString family; // the family under which the file is registered for drawing
    // A divisor in loaded(); read_raw_file succeeds only with a value above zero.
    int unitsPerEm = 0;
    // Indexed by the stored byte, not by glyph or Unicode value; in design units.
    std::array<int, 256> advance{};
    double ascent = 0;
    double descent = 0;
    double leading = 0;
};

// Both early returns come before the first write to `file`, so a failed read leaves it untouched.
bool read_raw_file(const std::string& path, RawFile& file) {
    // Font files are read through the GUI's font engines; without a GUI application the synthetic
    // metrics measure instead.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) {
        return false;
    }
    // The size given here only serves to open the font; it is replaced once the units per em are
    // known.
    QRawFont raw(QString::fromStdString(path), 12, QFont::PreferNoHinting);
    if (!raw.isValid() || raw.unitsPerEm() <= 0) {
        return false;
    }
    file.unitsPerEm = static_cast<int>(raw.unitsPerEm());
    // At this size one pixel is one design unit, so the advances, ascent, descent and leading
    // below need no conversion.
    raw.setPixelSize(file.unitsPerEm);
    for (int c = 0; c < 256; ++c) {
        const QString text(QChar(cp1252_char(static_cast<unsigned char>(c))));
        const auto glyphs = raw.glyphIndexesForString(text);
        if (glyphs.isEmpty()) {
            continue;
        }
        const auto advances = raw.advancesForGlyphIndexes(glyphs, QRawFont::UseDesignMetrics);
        file.advance[static_cast<std::size_t>(c)] =
            advances.isEmpty() ? 0 : static_cast<int>(std::lround(advances.front().x()));
    }
    file.ascent = raw.ascent();
    file.descent = raw.descent();
    file.leading = raw.leading();
    // Registering the file here gives qfont() the name under which the font database knows it; the
    // raw font's own name is the substitute when registration yields none.
    const QString family = family_of_font_file(path);
    file.family = family.isEmpty() ? raw.familyName() : family;
    return true;
}

// Failures are stored as null and not tried again. Entries are never erased and live on the heap,
// so the returned pointer stays valid while the map grows.
RawFile* raw_file(const std::string& path) {
    static std::map<std::string, std::unique_ptr<RawFile>> files;
    auto it = files.find(path);
    if (it == files.end()) {
        auto file = std::make_unique<RawFile>();
        if (!read_raw_file(path, *file)) {
            file.reset();
        }
        it = files.emplace(path, std::move(file)).first;
    }
    return it->second.get();
}

} // namespace

FontFace font_face(short font) {
    FontFace result;
    // Without a spec the defaults of FontFace apply: 10 points, no characteristics, empty face.
    const auto spec = xpf_fs_construct(font);
    if (spec == nullptr) {
        return result;
    }
    result.face = spec->FaceName();
    // At least one point, so heights and scales derived from the size cannot be zero or negative.
    result.pointSize = std::max<int>(1, spec->point_size);
    result.bold = spec->IsBold();
    result.italic = spec->IsItalic();
    result.underline = spec->IsUnderline();
    result.strikeOut = spec->IsStrikeOut();
    result.colour = spec->Colour();
    return result;
}

// DejaVu Sans also steps in when a face has a Liberation twin but that file is not installed.
std::string font_file_for(std::string_view face, bool bold, bool italic) {
    std::string path;
    switch (family_of(face)) {
    case Family::Sans:
        path = liberation_file("Sans", bold, italic);
        break;
    case Family::Serif:
        path = liberation_file("Serif", bold, italic);
        break;
    case Family::Mono:
        path = liberation_file("Mono", bold, italic);
        break;
    case Family::Other:
        break;
    }
    return path.empty() ? dejavu_file(bold, italic) : path;
}

// Each path is registered at most once; a failure is cached as an empty name.
QString family_of_font_file(const std::string& path) {
    static std::map<std::string, QString> families;
    auto it = families.find(path);
    if (it == families.end()) {
        const int id = path.empty() ? -1 : QFontDatabase::addApplicationFont(QString::fromStdString(path));
        const QStringList names = id >= 0 ? QFontDatabase::applicationFontFamilies(id) : QStringList();
        it = families.emplace(path, names.isEmpty() ? QString() : names.front()).first;
    }
    return it->second;
}

QFont printing_qfont(std::string_view face, double points, bool bold, bool italic, bool underline,
                     bool strikeOut) {
    const QString family = family_of_font_file(font_file_for(face, bold, italic));
    if (family.isEmpty()) {
        return QFont();
    }
    QFont font(family);
    // A size of zero or less is not passed on; the font then keeps Qt's default size.
    if (points > 0) {
        font.setPointSizeF(points);
    }
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    font.setItalic(italic);
    font.setUnderline(underline);
    font.setStrikeOut(strikeOut);
    // Another family must never stand in for a missing glyph: the screen shows what prints.
    font.setStyleStrategy(QFont::NoFontMerging);
    return font;
}

// One QChar per byte, so positions in the result match positions in the stored text. The unsigned
// cast keeps bytes from 0x80 up from turning negative.
QString qstring_from_cp1252(std::string_view text) {
    QString result;
    result.reserve(static_cast<qsizetype>(text.size()));
    for (char c : text) {
        result.append(QChar(cp1252_char(static_cast<unsigned char>(c))));
    }
    return result;
}

// The reference stays valid when further fonts are added, because an unordered_map does not move
// its elements on rehashing.
const FontFace& FontMetrics::face(short font) {
    auto it = m_faces.find(font);
    if (it == m_faces.end()) {
        it = m_faces.emplace(font, font_face(font)).first;
    }
    return it->second;
}

// Five characters at 10 points measure 5 x 10 x 10 = 500.
int SyntheticMetrics::textWidth(short font, std::string_view text) {
    return static_cast<int>(text.size()) * face(font).pointSize * 10;
}

int SyntheticMetrics::lineHeight(short font) {
    return face(font).pointSize * 16;
}

// Three quarters of the line height: 120 of 160 at 10 points.
int SyntheticMetrics::ascent(short font) {
    return face(font).pointSize * 12;
}

// State of one font number. Several numbers may share a RawFile, each with its own scale; the
// scale, line height and ascent are set only when `file` is not null.
struct FontFileMetrics::Loaded {
    RawFile* file = nullptr; // null: the synthetic fallback measures this font
    double scale = 0;        // thousandths of an inch per design unit
    int lineHeight = 0;
    int ascent = 0;
    std::unique_ptr<QFont> font; // made on first drawing
};

// Defaulted here and not in the header, because destroying the map of unique_ptr needs the
// complete Loaded type.
FontFileMetrics::FontFileMetrics() = default;
FontFileMetrics::~FontFileMetrics() = default;

FontFileMetrics::Loaded& FontFileMetrics::loaded(short font) {
    auto it = m_loaded.find(font);
    if (it != m_loaded.end()) {
        return *it->second;
    }
    auto entry = std::make_unique<Loaded>();
    const FontFace& f = face(font);
    const std::string path = font_file_for(f.face, f.bold, f.italic);
    entry->file = path.empty() ? nullptr : raw_file(path);
    if (entry->file != nullptr) {
        // A point is 1/72 inch. At 10 points and 2048 units per em the scale is 10 x 1000 / 72 /
        // 2048 = 0.0678, so an advance of 1024 units becomes 69.
        entry->scale = f.pointSize * 1000.0 / 72.0 / entry->file->unitsPerEm;
        const double units = entry->file->ascent + entry->file->descent + entry->file->leading;
        entry->lineHeight = static_cast<int>(std::lround(units * entry->scale));
        entry->ascent = static_cast<int>(std::lround(entry->file->ascent * entry->scale));
    }
    return *m_loaded.emplace(font, std::move(entry)).first->second;
}

// Sums whole design units and rounds once at the end, so rounding errors do not add up: ten
// characters of 1024 units at the scale 0.0678 give 694, where rounding each one would give 690.
int FontFileMetrics::textWidth(short font, std::string_view text) {
    Loaded& l = loaded(font);
    if (l.file == nullptr) {
        return m_fallback.textWidth(font, text);
    }
    long long units = 0;
    for (char c : text) {
        units += l.file->advance[static_cast<unsigned char>(c)];
    }
    return static_cast<int>(std::llround(static_cast<double>(units) * l.scale));
}

int FontFileMetrics::lineHeight(short font) {
    Loaded& l = loaded(font);
    return l.file == nullptr ? m_fallback.lineHeight(font) : l.lineHeight;
}

int FontFileMetrics::ascent(short font) {
    Loaded& l = loaded(font);
    return l.file == nullptr ? m_fallback.ascent(font) : l.ascent;
}

// Built on first use, so a job that merely measures creates no QFont. The reference lasts as long
// as this object.
const QFont& FontFileMetrics::qfont(short font) {
    Loaded& l = loaded(font);
    if (l.font == nullptr) {
        const FontFace& f = face(font);
        l.font = std::make_unique<QFont>(l.file != nullptr ? l.file->family : QStringLiteral("DejaVu Sans"));
        l.font->setBold(f.bold);
        l.font->setItalic(f.italic);
        l.font->setUnderline(f.underline);
        l.font->setStrikeOut(f.strikeOut);
        l.font->setPointSizeF(f.pointSize);
        // textWidth adds up isolated advances; kerning or hinting would make the drawn text differ
        // from the measured width.
        l.font->setKerning(false);
        l.font->setHintingPreference(QFont::PreferNoHinting);
        l.font->setStyleStrategy(QFont::StyleStrategy(QFont::NoFontMerging | QFont::PreferOutline));
    }
    return *l.font;
}

} // namespace platform::print
