#pragma once

#include <memory>
#include <string>

#include "platform/print/printer.h"

class IOStmtDes;

// The builder and the run settings of the engine's golden cases (tests/engine/data/<case>/, see
// README.txt there). Both read small line-based texts; a word or key they do not know throws
// std::runtime_error naming the line, so a typing error in a case fails instead of printing less.

// A design from the text of a case's design.txt: one statement a line, '#' starts a comment. Each
// list ends with the closing blank line the editor keeps at the end of every list (never printed).
//   option <name> <value>             description, starting-page, font-size, date-format (a number),
//                                     zero-string, and the yes/no options header-on-first-page,
//                                     footer-on-first-page, repeat-headings, page-number-on-first-page
//   <header|footer|body> <kind> [key=value ...]
//     blank       size=<points>       (0: the report's font)
//     page-break  footer=<yes|no>
//     image       width= height= (thousandths) just=<left|center|right|centered-at|at>
//                 pos= (for centered-at and at) underlay=<yes|no> pixels=<W>x<H> (of its picture)
//     column      (a Column instruction; its columns follow on column lines)
//     text        (a Text instruction; its elements follow on element lines)
//     total       title= title-pos= title2= title2-pos= ('_' stands for a blank in the titles)
//                 before=<yes|no> after=<none|single|double> offset= (thousandths)
//                 conditional=<yes|no>
//     amount      itemize=<summarize|base|suffix> title= title-pos= ('_' stands for a blank)
//                 test=<print test 0-6> reverse=<yes|no> base=<from>:<to>,... full=<from>:<to>,...
//                 (unformatted base or full accounts) link=<body line>,... (0-based lines of the
//                 Totals the whole line feeds)
//   column [key=value ...]            a column of the body's last Column instruction:
//                 field=<GL field code> type=<units|currency|percent|ratio> just=<left|center|right>
//                 (headings and contents) start= width= (thousandths) drawline=<yes|no>
//                 heading=<line>|<line>... ('_' stands for a blank)
//   element <key>=<value>             an element of the last Text instruction: text=<literal> ('_'
//                 stands for a blank), field=<text field id>, or align=<left|center|right|at|
//                 centered-at> with pos= (thousandths) for at and centered-at
std::unique_ptr<IOStmtDes> build_golden_design(const std::string& text);

// The run's settings from a case's settings.txt: "<key> <value>" lines, '#' comments.
//   page  letter | a4 | <width>x<height> (a printable area with margins of 250)
struct GoldenSettings {
    platform::print::PageSetup page = platform::print::PageSetup::letter();
};
GoldenSettings read_golden_settings(const std::string& text);
