/*
 * Builds the fixed tables a main frame starts from: a title, a tree of menu entries, prompts and
 * keyboard shortcuts. Each menu has its own builder returning a fresh vector, and
 * main_frame_tables gathers the results into one kvFrameTables returned by value, so nothing is
 * shared between calls. The numeric command id ties the tables together: the same number names an
 * entry in a menu, its text in commandPrompts and its key in the accelerator list. Changing an id
 * therefore means changing it in each of these places.
 */
#include "app/main_menu.h"

#include <map>
#include <string>

namespace {

using M = kvMenuItem;

// The letter after & is the entry's access key, and within one popup no letter is used twice. That
// is why the marks are not always on the first letter: New takes N, so Ne&w Company uses W, and
// Close takes C, so Crea&te uses T. A new entry needs a letter still free in its own popup; a
// nested popup such as Print starts again with its own set.
std::vector<kvMenuItem> fileMenu() {
    return {
        M::Command(1010, "&New...\tCtrl+N"),
        M::Command(1011, "Crea&te"),
        M::Command(1020, "&Open...\tCtrl+O"),
        M::Command(1030, "&Close"),
        M::Separator(),
        M::Command(1040, "&Save\tCtrl+S"),
        M::Command(1050, "Save &As..."),
        M::Separator(),
        M::Command(1101, "&Delete Design..."),
        M::Separator(),
        M::Popup("&Print", {M::Command(1103, "&Statement..."), M::Separator(),
                            M::Command(1104, "Statement &Design..."), M::Command(1105, "&Prefix Groups..."),
                            M::Command(1106, "Statement &Group..."), M::Command(1107, "&Accumulators...")}),
        M::Command(1230, "Print Set&up..."),
        M::Command(1240, "P&rintouts..."),
        M::Separator(),
        M::Command(1100, "Ne&w Company..."),
        M::Command(1110, "Open Co&mpany..."),
        M::Popup("Company Sett&ings",
                 {M::Command(1130, "&General..."), M::Command(1140, "&File Locations..."),
                  M::Command(1150, "&Custom Descriptions..."), M::Command(1155, "C&ustom Fields..."),
                  M::Separator(), M::Command(1160, "ZV &Settings...")}),
        M::Separator(),
        M::Command(1999, "E&xit")};
}

// The text after the tab shows the shortcut, while the key itself is listed in main_frame_tables.
// A changed shortcut has to be edited in both places, or the menu shows a key that runs something
// else. Clear and Delete Instruction differ in effect, as their prompts tell: 2105 leaves a Blank
// Instruction in place, 2106 removes the instruction.
std::vector<kvMenuItem> editMenu() {
    return {M::Command(2040, "&Undo\tCtrl+Z"),
            M::Command(2050, "&Redo\tCtrl+Y"),
            M::Separator(),
            M::Command(2010, "Cu&t\tCtrl+X"),
            M::Command(2020, "&Copy\tCtrl+C"),
            M::Command(2030, "&Paste\tCtrl+V"),
            M::Command(2105, "C&lear Instruction"),
            M::Command(2106, "&Delete Instruction")};
}

std::vector<kvMenuItem> viewMenu() {
    return {M::Command(3001, "&Header"), M::Command(3002, "&Footer"), M::Command(3003, "&Body"),
            M::Separator(), M::Command(3004, "&Ruler")};
}

// Amount, Blank, Column, Image, Page Break and Total sit one level down in the Insert popup, so
// their access keys may repeat letters of the outer menu: A is Amount inside the popup and Assign
// Total outside it.
std::vector<kvMenuItem> designMenu() {
    return {M::Popup("I&nsert", {M::Command(4020, "&Amount"), M::Command(4030, "&Blank"),
                                 M::Command(4040, "&Column"), M::Command(4050, "&Image"),
                                 M::Command(4060, "&Page Break"), M::Command(4070, "&Total")}),
            M::Command(4080, "&Text Field"),
            M::Command(4100, "&Split Text"),
            M::Separator(),
            M::Command(4110, "&Design Options"),
            M::Command(4120, "Instruction &Options"),
            M::Separator(),
            M::Command(4130, "&Assign Total"),
            M::Command(4140, "&Entity Comparison"),
            M::Separator(),
            M::Command(4170, "&Bold"),
            M::Command(4180, "&Italics"),
            M::Command(4190, "&Underline")};
}

// Prefix groups, statement groups and accumulators also appear in the Print popup of the File
// menu, under other ids. The prompts show the difference: 1105 prints detail about prefix groups,
// while 7010 creates and modifies them, so the two sets must not be merged.
std::vector<kvMenuItem> toolsMenu() {
    return {M::Command(7010, "&Prefix Groups..."), M::Command(7020, "Statement &Groups..."),
            M::Command(7030, "&Accumulators..."),  M::Separator(),
            M::Command(7110, "Mac&ros..."),        M::Command(7120, "&Background Tasks..."),
            M::Command(7130, "Ca&lculator..."),    M::Separator(),
            M::Command(7200, "File &Doctor..."),   M::Separator(),
            M::Command(7400, "&Customize..."),     M::Command(7500, "&Options...")};
}

std::vector<kvMenuItem> windowMenu() {
    return {M::Command(8010, "&Cascade"), M::Command(8020, "&Tile"), M::Command(8030, "&Arrange Icons")};
}

// Entries stand in the order of the list, not of their ids: 9120 comes before 9110 here.
std::vector<kvMenuItem> helpMenu() {
    return {M::Command(9010, "&Help Topics"),
            M::Command(9020, "&What's This?"),
            M::Separator(),
            M::Command(9100, "&Quenby Services..."),
            M::Command(9120, "&Release Notes..."),
            M::Command(9110, "System &Log..."),
            M::Separator(),
            M::Popup("Quenby on the We&b",
                     {M::Command(9210, "Quenby &Home Page"), M::Command(9220, "Quenby &Users Group"),
                      M::Command(9230, "&What's New at Quenby")}),
            M::Command(9999, "&About Corvalo")};
}

// The string table's prompts of the program's commands: the status-line prompt, and after a line
// feed the tool-bar button's tip (the command's name when there is none).
std::map<unsigned short, std::string> commandPrompts() {
    // A text with a line feed carries two parts: for 4020 the prompt is "Inserts an Amount
    // Instruction" and the tip is "Insert Amount". The text of 4100 has no line feed, so all of it
    // is the prompt. Ids must stay unique, because a map built from a list keeps one entry per key
    // and drops a repeated one without an error. Some menu commands, such as 2020, have no entry,
    // so a lookup has to allow for a missing id.
    return {
        {1010, "Creates a new design"},
        {1011, "Creates default Income Statement, Balance Sheet and accumulators"},
        {1020, "Opens an existing design"},
        {1030, "Closes the active design"},
        {1040, "Saves the active design"},
        {1050, "Saves a copy of the active design to a new file"},
        {1101, "Deletes an existing design"},
        {1103, "Prints individual financial statements or groups of statements"},
        {1104, "Prints the contents of a design"},
        {1105, "Prints detail about each prefix group"},
        {1106, "Prints design names and options of a statement group"},
        {1107, "Prints detail about each accumulator"},
        {1999, "Exits the Corvalo application"},
        {2105, "Replaces the highlighted instructions with a Blank Instruction"},
        {2106, "Deletes the highlighted instructions"},
        {3001, "Displays the header for the active design"},
        {3002, "Displays the footer for the active design"},
        {3003, "Displays the active design"},
        {3004, "Shows or hides the ruler at the top of the design"},
        {4020, "Inserts an Amount Instruction\nInsert Amount"},
        {4030, "Inserts a Blank Instruction\nInsert Blank"},
        {4040, "Inserts a Column Instruction\nInsert Column"},
        {4060, "Inserts a Fixed Page Break Instruction\nInsert Page Break"},
        {4070, "Inserts a Total Instruction\nInsert Total"},
        {4080, "Inserts a text field or accumulator\nInsert Text Field"},
        {4100, "Splits the current text element at the cursor position"},
        {4110, "Controls general aspects of the statement's appearance"},
        {4120, "Defines options for the selected instruction"},
        {4130, "Defines how the selected total is calculated\nAssign Total"},
        {4140, "Specifies the active design as an entity comparison design"},
        {4150, "Moves the current column within the column instruction"},
        {4170, "Bolds the selected design element\nBold"},
        {4180, "Italicizes the selected design element\nItalics"},
        {4190, "Underlines the selected design element\nUnderline"},
        {7010, "Creates and modifies prefix groups"},
        {7020, "Creates and modifies statement groups"},
        {7030, "Creates and modifies accumulators"},
    };
}

} // namespace

kvFrameTables main_frame_tables() {
    kvFrameTables tables;
    tables.title = "Corvalo";
    // The order of this list is the order of the menus. Tools is marked on its L, which keeps the
    // access keys of the seven titles distinct: F, E, V, D, L, W and H.
    tables.menus = {M::Popup("&File", fileMenu()),   M::Popup("&Edit", editMenu()),
                    M::Popup("&View", viewMenu()),   M::Popup("&Design", designMenu()),
                    M::Popup("Too&ls", toolsMenu()), M::Popup("&Window", windowMenu()),
                    M::Popup("&Help", helpMenu())};
    tables.prompts = commandPrompts();
    // Each pair gives a key and the command it sends. 'S' carries 1040, the id of the Save entry,
    // so the key and the menu lead to the same command.
    tables.accelerators = {{'C', 2020}, {'N', 1010}, {'O', 1020}, {'P', 1210}, {'S', 1040},
                           {'V', 2030}, {'X', 2010}, {'Y', 2050}, {'Z', 2040}};
    return tables;
}
