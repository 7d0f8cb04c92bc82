/*
 * Moves a font choice from one registry number to another. The current number is unpacked for the
 * hook as a QFont or for the dialog as a FontChoice, the answer comes back as a QFont, and its
 * settings are written over a record built from the current number to obtain the new one. The list
 * of faces on offer is worked out separately, by checking which font file each candidate resolves
 * to.
 */
#include "platform/print/font_chooser.h"

#include "platform/print/print_fonts.h"
#include "platform/print/xpf_font.h"
#include "platform/ui/font_choice_dlg.h"

#include <QFont>
#include <QFontInfo>

#include <algorithm>
#include <cmath>

namespace platform::print {

namespace {

// Shared by all callers and read at each choice; setting an empty function brings the dialog back.
FontChooserHook g_hook;

} // namespace

std::vector<std::string> chooser_faces(std::string_view opening) {
    std::vector<std::string> faces;
    for (const char* face : {"DejaVu Sans", "Liberation Mono", "Liberation Sans", "Liberation Serif"}) {
        // A substituted font file reports another family name, and that drops the face from the
        // list.
        const QString family = family_of_font_file(font_file_for(face, false, false));
        if (family.compare(QLatin1String(face), Qt::CaseInsensitive) == 0) {
            faces.emplace_back(face);
        }
    }
    const QString open = qstring_from_cp1252(opening);
    if (opening.empty()) {
        return faces;
    }
    auto at = faces.begin();
    // This finds the insertion point by relying on the literal list above being in alphabetical
    // order. "Arial" stops at the front, and "dejavu sans" meets its equal there and is not added
    // twice.
    while (at != faces.end() && QString::fromLatin1(at->c_str()).compare(open, Qt::CaseInsensitive) < 0) {
        ++at;
    }
    if (at == faces.end() || QString::fromLatin1(at->c_str()).compare(open, Qt::CaseInsensitive) != 0) {
        faces.emplace(at, opening);
    }
    return faces;
}

void set_font_chooser_hook(FontChooserHook hook) {
    g_hook = std::move(hook);
}

QFont qfont_for_font(short font) {
    const FontFace face = font_face(font);
    QFont result(qstring_from_cp1252(face.face));
    result.setPointSize(face.pointSize);
    result.setBold(face.bold);
    result.setItalic(face.italic);
    result.setUnderline(face.underline);
    result.setStrikeOut(face.strikeOut);
    return result;
}

short font_for_qfont(const QFont& font, short base) {
    auto spec = xpf_fs_construct(base);
    if (spec == nullptr) {
        return 0;
    }
    // Face names are stored as 8-bit text; a name outside Latin-1 cannot be stored and keeps the base's.
    const QByteArray face = font.family().toLatin1();
    if (!font.family().isEmpty() && QString::fromLatin1(face) == font.family()) {
        spec->SetFaceName(std::string(face.constData(), static_cast<std::size_t>(face.size())));
    }
    // A QFont sized in pixels reports -1 points, which the lower bound turns into 1. Half sizes
    // round up, so 10.5 is stored as 11, and the upper bound keeps the value within 16 bits.
    const int points = std::max(1, static_cast<int>(std::lround(font.pointSizeF())));
    spec->point_size = static_cast<std::int16_t>(std::min(points, 32767));
    spec->point_width = spec->point_size;
    // Only the four style bits are cleared and set again; the other modifier bits of the base
    // record survive.
    std::uint16_t modifiers = spec->modifiers & ~(kFontBold | kFontUnderline | kFontItalic | kFontStrikeOut);
    modifiers |= font.bold() ? kFontBold : 0;
    modifiers |= font.underline() ? kFontUnderline : 0;
    modifiers |= font.italic() ? kFontItalic : 0;
    modifiers |= font.strikeOut() ? kFontStrikeOut : 0;
    spec->modifiers = modifiers;
    // QFontInfo describes the font the system actually matched, which may differ from the one
    // requested.
    if (QFontInfo(font).fixedPitch()) {
        spec->attributes |= kFontAttrFixedPitch;
    } else {
        spec->attributes &= static_cast<std::uint16_t>(~kFontAttrFixedPitch);
    }
    return xpf_fs_font_num(*spec);
}

} // namespace platform::print

short xpf_font_user_select(QWidget* parent, short current) {
    using namespace platform::print;
    const QFont initial = qfont_for_font(current);
    std::optional<QFont> chosen;
    if (g_hook) {
        chosen = g_hook(initial);
    } else {
        // The program's own chooser, so that it offers only faces that print as themselves; the
        // chosen font keeps `current`'s colour.
        FontChoiceDlg dialog(parent, false);
        const FontFace face = font_face(current);
        // The dialog counts size in tenths of a point, so 12 points go in as 120 and are divided
        // by 10 on the way back.
        dialog.SetChoice(FontChoice{face.face, face.pointSize * 10, face.bold, face.italic, face.underline,
                                    face.strikeOut, face.colour});
        if (dialog.DoModal() == IDOK) {
            const FontChoice choice = dialog.GetChoice();
            QFont font(qstring_from_cp1252(choice.face));
            font.setPointSizeF(choice.sizeTenths / 10.0);
            font.setBold(choice.bold);
            font.setItalic(choice.italic);
            font.setUnderline(choice.underline);
            font.setStrikeOut(choice.strikeOut);
            chosen = font;
        }
    }
    return chosen.has_value() ? font_for_qfont(*chosen, current) : short{0};
}
