#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QFont;
class QWidget;

// The font chooser: asks the user for a font, starting from registry font `current`, and answers the
// registry number of the chosen font, or 0 when the user cancels. The chosen font keeps the words of
// `current`'s font record that a font dialog does not set (operating system, character set, user
// data and filler); face, point size, point width, characteristics and the fixed-pitch bit come from
// the choice.
short xpf_font_user_select(QWidget* parent, short current);

namespace platform::print {

// Answers in place of the dialog while set (tests, scripted runs): the chosen font, or nothing for
// Cancel. It gets the font the dialog would start from.
using FontChooserHook = std::function<std::optional<QFont>(const QFont& initial)>;
void set_font_chooser_hook(FontChooserHook hook);

// The faces a font chooser offers: those that print with a font file of their own name (the
// Liberation faces and DejaVu Sans, where installed), in alphabetical order, and `opening`, the face
// the chooser opens on, in its place among them when it is another (a design's "Arial" stays
// choosable; it prints with its metric twin). An empty opening face adds nothing.
std::vector<std::string> chooser_faces(std::string_view opening);

// A QFont for a registry font (face, point size, characteristics), as a font dialog shows it.
QFont qfont_for_font(short font);
// The registry number of `base`'s font record with face, size and characteristics from `font`.
short font_for_qfont(const QFont& font, short base);

} // namespace platform::print
