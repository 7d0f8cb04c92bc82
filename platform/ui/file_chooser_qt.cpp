/*
 * Builds Qt's own file dialog from a chooser request, runs it and turns the outcome into a chooser
 * answer. The function handed out by qtChooserPresenter makes the dialog with makeChooserDialog,
 * runs it modally and passes an accepted one to chooserAnswerOf; a dialog left in another way
 * gives a default-made answer. Set-up and reading are separate steps joined only by the dialog and
 * the request's kind, so both must be given the same kind.
 */
#include "platform/ui/file_chooser_qt.h"

#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QObject>
#include <QStringList>

#include "platform/core/app_context.h"
#include "platform/ui/kv_app_frame.h"
#include "platform/ui/qt_text.h"

namespace platform {

namespace {

// "*.zvd" as a pattern that matches every letter case: "*.[Zz][Vv][Dd]"; several extensions
// separated by ';' give one pattern each, separated by blanks.
QString anyCasePattern(const std::string& extensions) {
    // "ZVD;mp3" becomes "*.[Zz][Vv][Dd] *.[Mm][Pp]3": letters get a bracket pair, other characters
    // stay as they are. Empty parts are skipped, so a trailing ';' adds no bare "*." pattern.
    QStringList patterns;
    for (const QString& extension : toQt(extensions).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        QString pattern = QStringLiteral("*.");
        for (const QChar c : extension) {
            if (c.isLetter()) {
                pattern += QLatin1Char('[') + c.toUpper() + c.toLower() + QLatin1Char(']');
            } else {
                pattern += c;
            }
        }
        patterns.push_back(pattern);
    }
    return patterns.join(QLatin1Char(' '));
}

// Calls the request's onShown with the dialog the first time the dialog is shown.
class ShownWatcher : public QObject {
public:
    // The dialog is the watcher's parent and so deletes it; the reference to the dialog relies on
    // that lifetime.
    ShownWatcher(QFileDialog& dialog, std::function<void(QFileDialog&)> onShown)
        : QObject(&dialog), m_dialog(dialog), m_onShown(std::move(onShown)) {
        dialog.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &m_dialog && event->type() == QEvent::Show && m_onShown) {
            // The callback is taken out and the member cleared before the call, so a further show
            // event, even one caused by the callback itself, finds nothing left to run.
            auto onShown = std::move(m_onShown);
            m_onShown = nullptr;
            onShown(m_dialog);
        }
        // False lets the event go on to the dialog; true would swallow its show event.
        return false;
    }

private:
    QFileDialog& m_dialog;
    std::function<void(QFileDialog&)> m_onShown;
};

ChooserAnswer present(const ChooserRequest& request) {
    std::unique_ptr<QFileDialog> dialog = makeChooserDialog(request);
    if (dialog->exec() != QDialog::Accepted) {
        return {};
    }
    return chooserAnswerOf(*dialog, request.kind);
}

} // namespace

std::unique_ptr<QFileDialog> makeChooserDialog(const ChooserRequest& request) {
    // The main window is only the Qt parent. The unique_ptr deletes the dialog first, and a
    // deleted child takes itself off its parent.
    auto dialog =
        std::make_unique<QFileDialog>(KVGetApp()->MainWindow(), toQt(request.title), toQt(request.folder));
    // Set before the other properties, as Qt asks for this option. The control functions for
    // handlers also look up child widgets that only Qt's own dialog has.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    switch (request.kind) {
    case ChooserKind::Folder:
        dialog->setFileMode(QFileDialog::Directory);
        dialog->setOption(QFileDialog::ShowDirsOnly);
        break;
    case ChooserKind::OpenFile:
        dialog->setFileMode(QFileDialog::ExistingFile);
        if (!request.name.empty()) {
            dialog->selectFile(toQt(request.name));
        }
        break;
    case ChooserKind::SaveFile:
        dialog->setFileMode(QFileDialog::AnyFile);
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        // Replacing a file that exists is asked about, whoever called the chooser.
        dialog->setOption(QFileDialog::DontConfirmOverwrite, false);
        // A name typed without an extension gets the (first) extension of the chooser.
        if (const QStringList extensions =
                toQt(request.extension).split(QLatin1Char(';'), Qt::SkipEmptyParts);
            !extensions.isEmpty()) {
            dialog->setDefaultSuffix(extensions.constFirst());
        }
        dialog->selectFile(toQt(request.name));
        break;
    }
    // A folder chooser gets no name filter, even when the request carries an extension.
    if (request.kind != ChooserKind::Folder && !request.extension.empty()) {
        const QString description =
            request.description.empty() ? toQt(request.extension) : toQt(request.description);
        // With "Statement design" and "ZVD" the filter reads "Statement design (*.[Zz][Vv][Dd])";
        // without a description the extension itself stands in front.
        dialog->setNameFilter(description + QStringLiteral(" (") + anyCasePattern(request.extension) +
                              QLatin1Char(')'));
    }
    if (!request.acceptText.empty()) {
        dialog->setLabelText(QFileDialog::Accept, toQt(request.acceptText));
    }
    if (request.onShown) {
        // Not leaked: the dialog owns the watcher. An empty onShown needs none.
        new ShownWatcher(*dialog, request.onShown);
    }
    return dialog;
}

ChooserAnswer chooserAnswerOf(const QFileDialog& dialog, ChooserKind kind) {
    ChooserAnswer answer;
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty()) {
        return answer;
    }
    // One path is enough, since none of the file modes set in makeChooserDialog allows several
    // files.
    const QFileInfo chosen(files.constFirst());
    answer.status = kChooserChosen;
    // A chosen folder goes whole into the answer's folder and the name stays unset. For a file the
    // path is split: "/data/forms/a.ZVD" gives folder "/data/forms" and name "a.ZVD".
    if (kind == ChooserKind::Folder) {
        answer.folder = fromQt(chosen.absoluteFilePath());
    } else {
        answer.folder = fromQt(chosen.absolutePath());
        answer.name = fromQt(chosen.fileName());
    }
    return answer;
}

ChooserAnswerer qtChooserPresenter() {
    return present;
}

} // namespace platform
