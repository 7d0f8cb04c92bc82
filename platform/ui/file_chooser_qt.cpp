#include "platform/ui/file_chooser_qt.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QStringList>

#include "platform/core/app_context.h"
#include "platform/ui/kv_app_frame.h"
#include "platform/ui/qt_text.h"

namespace platform {

namespace {

// "*.zvd" as a pattern that matches every letter case: "*.[Zz][Vv][Dd]"; several extensions
// separated by ';' give one pattern each, separated by blanks.
QString anyCasePattern(const std::string& extensions) {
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

ChooserAnswer present(const ChooserRequest& request) {
    QFileDialog dialog(KVGetApp()->MainWindow(), toQt(request.title), toQt(request.folder));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    switch (request.kind) {
    case ChooserKind::Folder:
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
        break;
    case ChooserKind::OpenFile:
        dialog.setFileMode(QFileDialog::ExistingFile);
        break;
    case ChooserKind::SaveFile:
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.selectFile(toQt(request.name));
        break;
    }
    if (request.kind != ChooserKind::Folder && !request.extension.empty()) {
        const QString description =
            request.description.empty() ? toQt(request.extension) : toQt(request.description);
        dialog.setNameFilter(description + QStringLiteral(" (") + anyCasePattern(request.extension) +
                             QLatin1Char(')'));
    }
    if (!request.acceptText.empty()) {
        dialog.setLabelText(QFileDialog::Accept, toQt(request.acceptText));
    }
    ChooserAnswer answer;
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return answer;
    }
    const QFileInfo chosen(dialog.selectedFiles().constFirst());
    answer.status = kChooserChosen;
    if (request.kind == ChooserKind::Folder) {
        answer.folder = fromQt(chosen.absoluteFilePath());
    } else {
        answer.folder = fromQt(chosen.absolutePath());
        answer.name = fromQt(chosen.fileName());
    }
    return answer;
}

} // namespace

ChooserAnswerer qtChooserPresenter() {
    return present;
}

} // namespace platform
