#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

class QString;
class QFont;

namespace platform::print {

// What rendering needs of a registered font: face, size and characteristics.
struct FontFace {
    std::string face;
    int pointSize = 10;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    std::uint32_t colour = 0; // 0x00BBGGRR
};

// The face and characteristics of registry font `font` (an unknown number answers the default font).
FontFace font_face(short font);

// The font file that renders `face`: the metric twins of the usual Windows faces (Liberation Sans for
// Arial, Helvetica, MS Sans Serif, Tahoma and Verdana; Liberation Serif for Times New Roman and Times;
// Liberation Mono for Courier New and Courier; the Liberation faces for themselves), DejaVu Sans for
// every other face. Face names ignore case. Empty when no such file is installed.
std::string font_file_for(std::string_view face, bool bold, bool italic);

// The family under which the font file `path` is registered with the application for drawing,
// registering it on first use; empty when it cannot be loaded. Needs a QGuiApplication.
QString family_of_font_file(const std::string& path);

// The QFont that draws registry-like characteristics with the file that prints `face`; a default
// QFont when no such file loads. `points` may have a fraction.
QFont printing_qfont(std::string_view face, double points, bool bold, bool italic, bool underline,
                     bool strikeOut);

// Text of stored 8-bit bytes (Windows-1252) as a QString.
QString qstring_from_cp1252(std::string_view text);

// Widths and heights of text in registry fonts, in thousandths of an inch. Faces are looked up once per
// font number and cached; numbers never change their meaning during a run.
class FontMetrics {
public:
    virtual ~FontMetrics() = default;
    virtual int textWidth(short font, std::string_view text) = 0;
    virtual int lineHeight(short font) = 0;
    // Distance from the top of the line band to the baseline.
    virtual int ascent(short font) = 0;

protected:
    const FontFace& face(short font);

private:
    std::unordered_map<short, FontFace> m_faces;
};

// Metrics for tests and the text rendering: every character advances pointSize x 10 (10 pt = 10
// characters per inch), a line is pointSize x 16 high (10 pt = 160); characteristics change nothing.
class SyntheticMetrics final : public FontMetrics {
public:
    int textWidth(short font, std::string_view text) override;
    int lineHeight(short font) override;
    int ascent(short font) override;
};

// Metrics from the font files themselves: unhinted design advances scaled to the point size, so a
// width never depends on the screen, on hinting or on what fontconfig would substitute. Needs a
// QGuiApplication. Falls back to synthetic metrics for a font whose file cannot be loaded.
class FontFileMetrics final : public FontMetrics {
public:
    FontFileMetrics();
    ~FontFileMetrics() override;
    int textWidth(short font, std::string_view text) override;
    int lineHeight(short font) override;
    int ascent(short font) override;

    // The QFont that draws `font` with the same file that measured it.
    const QFont& qfont(short font);

private:
    struct Loaded;
    Loaded& loaded(short font);
    std::unordered_map<short, std::unique_ptr<Loaded>> m_loaded;
    SyntheticMetrics m_fallback;
};

} // namespace platform::print
