// The interactive presenter of message boxes, over QMessageBox.

#include "platform/ui/message_box_qt.h"

#include <QApplication>
#include <QMessageBox>
#include <QString>

namespace platform {

namespace {

// Stored text is 8-bit Windows-1252; Latin-1 is its nearest match that Qt converts without loss.
QString toQt(const std::string& text) {
    // The length is passed explicitly, so a zero byte inside the text does not cut it short.
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// Together with idFor this translates between the message service's ids and Qt's buttons; a new id
// needs a case in both. IDOK has no case of its own and takes the default.
QMessageBox::StandardButton buttonFor(int id) {
    switch (id) {
    case IDCANCEL:
        return QMessageBox::Cancel;
    case IDABORT:
        return QMessageBox::Abort;
    case IDRETRY:
        return QMessageBox::Retry;
    case IDIGNORE:
        return QMessageBox::Ignore;
    case IDYES:
        return QMessageBox::Yes;
    case IDNO:
        return QMessageBox::No;
    default:
        return QMessageBox::Ok;
    }
}

int idFor(int button) {
    switch (button) {
    case QMessageBox::Cancel:
        return IDCANCEL;
    case QMessageBox::Abort:
        return IDABORT;
    case QMessageBox::Retry:
        return IDRETRY;
    case QMessageBox::Ignore:
        return IDIGNORE;
    case QMessageBox::Yes:
        return IDYES;
    case QMessageBox::No:
        return IDNO;
    default:
        return IDOK;
    }
}

QMessageBox::Icon iconFor(unsigned style) {
    // The mask leaves only the icon bits, since the same style value also selects the buttons.
    switch (style & MB_ICONMASK) {
    case MB_ICONHAND:
        return QMessageBox::Critical;
    case MB_ICONQUESTION:
        return QMessageBox::Question;
    case MB_ICONEXCLAMATION:
        return QMessageBox::Warning;
    case MB_ICONINFORMATION:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

} // namespace

QString messageBoxDisplayText(const std::string& text) {
    // Texts break their lines with "\r" (or "\r\n"); the box breaks at "\n".
    std::string shown;
    shown.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            shown += '\n';
            // The "\n" of a pair is skipped, or it would add an empty line: "a\r\nb\rc" becomes
            // "a\nb\nc". A "\n" on its own passes through unchanged.
            if (i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
        } else {
            shown += text[i];
        }
    }
    return toQt(shown);
}

namespace {

int showQtBox(const MessageBoxRequest& request) {
    QMessageBox box(iconFor(request.style), toQt(request.caption), messageBoxDisplayText(request.text),
                    QMessageBox::NoButton, QApplication::activeWindow());
    for (int id : buttonIds(request.style)) {
        box.addButton(buttonFor(id));
    }
    // This has to follow the loop, because Qt ignores a default button that the box does not
    // contain yet.
    box.setDefaultButton(buttonFor(request.defaultAnswer));
    // exec gives the value of the clicked standard button, which idFor turns back into an id such
    // as IDYES.
    return idFor(box.exec());
}

} // namespace

MessageBoxAnswerer qtMessageBoxPresenter() {
    return showQtBox;
}

} // namespace platform
