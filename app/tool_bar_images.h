#pragma once

#include <QIcon>

// The program's own tool-bar bitmaps, drawn in code: Amount (509), Column (136), Image (138),
// Page Break (135), Total (145), Text Field (149), Assign Total (510), Bold (134), Italic (139),
// Underline (132) and ZV Settings (187). A null icon for any other number.
QIcon program_tool_bar_icon(unsigned short image);
