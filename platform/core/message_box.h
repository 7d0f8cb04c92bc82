#pragma once

#include <functional>
#include <string>
#include <vector>

// Message boxes: the one way the system asks the user something or tells them something.
//
// A box is given its text, caption and style (buttons, icon, default button) and answers the id of
// the button chosen. Who answers, in this order: the hook that tests install; in an unattended run
// (background, batch, or a macro running), nobody: the text goes to the running command's log and
// the default button is the answer; otherwise the interactive presenter the program installs (Qt
// boxes). A process with no presenter behaves as unattended, so nothing ever waits for a user who
// is not there.

// Buttons.
inline constexpr unsigned MB_OK = 0x0;
inline constexpr unsigned MB_OKCANCEL = 0x1;
inline constexpr unsigned MB_ABORTRETRYIGNORE = 0x2;
inline constexpr unsigned MB_YESNOCANCEL = 0x3;
inline constexpr unsigned MB_YESNO = 0x4;
inline constexpr unsigned MB_RETRYCANCEL = 0x5;
inline constexpr unsigned MB_TYPEMASK = 0xF;
// Icons.
inline constexpr unsigned MB_ICONHAND = 0x10;
inline constexpr unsigned MB_ICONSTOP = 0x10;
inline constexpr unsigned MB_ICONERROR = 0x10;
inline constexpr unsigned MB_ICONQUESTION = 0x20;
inline constexpr unsigned MB_ICONEXCLAMATION = 0x30;
inline constexpr unsigned MB_ICONWARNING = 0x30;
inline constexpr unsigned MB_ICONINFORMATION = 0x40;
inline constexpr unsigned MB_ICONASTERISK = 0x40;
inline constexpr unsigned MB_ICONMASK = 0xF0;
// Default button (the first unless one of these says otherwise).
inline constexpr unsigned MB_DEFBUTTON1 = 0x000;
inline constexpr unsigned MB_DEFBUTTON2 = 0x100;
inline constexpr unsigned MB_DEFBUTTON3 = 0x200;
inline constexpr unsigned MB_DEFMASK = 0xF00;

// Answers.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDABORT = 3;
inline constexpr int IDRETRY = 4;
inline constexpr int IDIGNORE = 5;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

namespace platform {

struct MessageBoxRequest {
    std::string text;
    std::string caption;
    unsigned style = MB_OK;
    int defaultAnswer = IDOK;
};

using MessageBoxAnswerer = std::function<int(const MessageBoxRequest&)>;

// The answers of the buttons of a style, in the order they are shown.
std::vector<int> buttonIds(unsigned style);

// The answer the default button of a style gives (MB_YESNO | MB_DEFBUTTON2 gives IDNO). A default
// button beyond the buttons of the style is the first button.
int defaultAnswer(unsigned style);

// Installs the hook that answers every box before anyone else (tests); returns the one it replaces.
// An empty hook removes it.
MessageBoxAnswerer setMessageBoxHook(MessageBoxAnswerer hook);

// Installs the interactive presenter; the program does this once its GUI exists (the Qt one is in
// platform/ui/message_box_qt.h).
void setMessageBoxPresenter(MessageBoxAnswerer presenter);

// Shows a box. An empty caption becomes the application's name.
int messageBox(const std::string& text, const std::string& caption, unsigned style);

// The short warning sound for a keystroke that is refused; counted, so tests can see it.
void messageBeep();
int beepCount();

} // namespace platform

// The framework's box with the application's name as caption.
int AfxMessageBox(const std::string& text, unsigned style = MB_OK, unsigned helpId = 0);
int MessageBeep(unsigned type);
