/*
 * Turns the choosers' constructor arguments into a chooser request, runs it and trims the name
 * that comes back. The chooser runs while the base class is being constructed, so an object holds
 * its final answer as soon as it exists, and FileName only reworks the stored name. Event handlers
 * travel along in the request's onShown; when called, they reach the dialog's widgets by id
 * through the two kvfdlg control functions.
 */
#include "platform/ui/file_choosers.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QPushButton>

#include "platform/core/company.h"
#include "platform/core/text.h"
#include "platform/ui/qt_text.h"

namespace platform {

// Any last part counts as an extension here: "Q1.2024.ZVD" gives "Q1.2024", but "Q1.2024" gives
// "Q1". Where only the kind's own extension may go, withoutOwnExtension is used instead.
std::string fileNameWithoutExtension(const std::string& name) {
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0) {
        return name;
    }
    return name.substr(0, dot);
}

} // namespace platform

namespace {

// The folder of a file-control type of the current company; empty when it knows none.
std::string kindFolder(const std::string& kind) {
    xc_file_def def;
    def.type_code = kind;
    // Only a return of 0 counts as found. Otherwise the empty string leaves the request without a
    // starting folder.
    return xc_get_file_control_def(def, false) == 0 ? def.folder : std::string();
}

platform::ChooserRequest fileRequest(platform::ChooserKind kind, const std::string& title,
                                     const std::string& extension, const std::string& description,
                                     const std::string& initialName, const std::string& folder) {
    platform::ChooserRequest request;
    request.kind = kind;
    request.title = title;
    request.extension = extension;
    request.description = description;
    request.name = initialName;
    // Without a given folder the extension doubles as the file-control type code, so it must be
    // one the current company knows for its folder to be found.
    request.folder = folder.empty() ? kindFolder(extension) : folder;
    return request;
}

// The name without "." + `extension` at its end (any letter case); a name that is nothing but the
// extension stays whole.
std::string withoutOwnExtension(const std::string& name, const std::string& extension) {
    const std::string suffix = "." + extension;
    // For "Q1.zvd" and "ZVD" the suffix has 4 characters and "Q1" is left; ".zvd" is no longer
    // than the suffix and stays whole. The test for an empty extension matters because the suffix
    // would then be "." and would cut the dot off "plan.".
    if (extension.empty() || name.size() <= suffix.size() || !platform::endsWithNoCase(name, suffix)) {
        return name;
    }
    return name.substr(0, name.size() - suffix.size());
}

// The strings are the object names Qt gives the widgets of its own dialog. A widget that isn't
// found comes back as null, so callers must test the result.
QWidget* control(QFileDialog& dialog, int id) {
    switch (id) {
    case kvfdlgControlLookIn:
        return dialog.findChild<QComboBox*>(QStringLiteral("lookInCombo"));
    case kvfdlgControlFileType:
        return dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    case kvfdlgControlAccept:
        if (auto* box = dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))) {
            // The box holds either an Open or a Save button, depending on the dialog's accept
            // mode.
            return box->button(QDialogButtonBox::Open) != nullptr ? box->button(QDialogButtonBox::Open)
                                                                  : box->button(QDialogButtonBox::Save);
        }
        return nullptr;
    default:
        return nullptr;
    }
}

} // namespace

// The names shift in the longer constructor: `kind` is passed as its `extension`, and
// `description` as its `kind`, which ends up as the request's description.
zebRestrictiveFileChooseOne::zebRestrictiveFileChooseOne(const std::string& title, const std::string& kind,
                                                         const std::string& description)
    : zebRestrictiveFileChooseOne(title, kind, description, std::string(), std::string()) {}

// The base class is initialised before m_extension, so the request has to be built from the
// parameter, not from the member.
zebRestrictiveFileChooseOne::zebRestrictiveFileChooseOne(const std::string& title,
                                                         const std::string& extension,
                                                         const std::string& kind,
                                                         const std::string& initialName,
                                                         const std::string& folder)
    : kvFileChoice(platform::runChooser(
          fileRequest(platform::ChooserKind::OpenFile, title, extension, kind, initialName, folder))),
      m_extension(extension) {}

// An empty name is shorter than any suffix and comes back empty.
std::string zebRestrictiveFileChooseOne::FileName() const {
    return withoutOwnExtension(NameOnly(), m_extension);
}

// Here the initial name comes first and the title second, unlike in the choosers of existing
// files. All four are strings, so the compiler does not notice a swap.
zebRestrictiveFileChooseNew::zebRestrictiveFileChooseNew(const std::string& initialName,
                                                         const std::string& title, const std::string& kind,
                                                         const std::string& description)
    : kvFileChoice(platform::runChooser(fileRequest(platform::ChooserKind::SaveFile, title, kind, description,
                                                    initialName, std::string()))),
      m_extension(kind) {}

std::string zebRestrictiveFileChooseNew::FileName() const {
    return withoutOwnExtension(NameOnly(), m_extension);
}

void kvfdlgEnableControl(QFileDialog& dialog, int id, bool enable) {
    if (QWidget* widget = control(dialog, id)) {
        widget->setEnabled(enable);
    }
}

void kvfdlgSetControlText(QFileDialog& dialog, int id, const std::string& text) {
    if (id == kvfdlgControlAccept) {
        // Through the dialog, which would otherwise put its own text back on the button.
        dialog.setLabelText(QFileDialog::Accept, platform::toQt(text));
    } else if (auto* box = qobject_cast<QComboBox*>(control(dialog, id))) {
        box->setEditText(platform::toQt(text));
    }
}

void kvfdlgChooseExistingEventMgr::AddHandler(int event, std::unique_ptr<kvfdlgEventHandler> handler) {
    // Ownership becomes shared at this point so that the functions made by Caller can keep the
    // handler alive along with the manager.
    m_handlers.emplace_back(event, std::shared_ptr<kvfdlgEventHandler>(std::move(handler)));
}

void kvfdlgChooseExistingEventMgr::Fire(int event, QFileDialog& dialog) const {
    // The handlers' return values are ignored, so one handler cannot stop the next. A handler must
    // not add to this manager while it runs, since growing the vector would invalidate the loop.
    for (const auto& [on, handler] : m_handlers) {
        if (on == event) {
            handler->Handle(dialog);
        }
    }
}

std::function<void(QFileDialog&)> kvfdlgChooseExistingEventMgr::Caller(int event) const {
    // A snapshot: handlers added to the manager after this call are not run by the returned
    // function.
    std::vector<std::shared_ptr<kvfdlgEventHandler>> handlers;
    for (const auto& [on, handler] : m_handlers) {
        if (on == event) {
            handlers.push_back(handler);
        }
    }
    // An empty function, rather than one that loops over nothing, lets makeChooserDialog see that
    // there is nothing to watch for.
    if (handlers.empty()) {
        return {};
    }
    return [handlers](QFileDialog& dialog) {
        for (const auto& handler : handlers) {
            handler->Handle(dialog);
        }
    };
}

namespace {

// Puts the request together in one expression's reach, because it must be complete, onShown
// included, before the base class runs the chooser.
platform::ChooserRequest chooseOneRequest(const std::string& title, const std::string& kind,
                                          const std::string& description, const std::string& initialName,
                                          const std::string& folder,
                                          const kvfdlgChooseExistingEventMgr& events) {
    platform::ChooserRequest request =
        fileRequest(platform::ChooserKind::OpenFile, title, kind, description, initialName, folder);
    request.onShown = events.Caller(kvfdlgEventShown);
    return request;
}

} // namespace

// `events` is read only while the request is built; the request holds its own share of the
// handlers.
kvfdlgFileChooseOne::kvfdlgFileChooseOne(const std::string& title, const std::string& kind,
                                         const std::string& description, const std::string& initialName,
                                         const std::string& folder,
                                         const kvfdlgChooseExistingEventMgr& events)
    : kvFileChoice(
          platform::runChooser(chooseOneRequest(title, kind, description, initialName, folder, events))) {}

std::string kvfdlgFileChooseOne::FileName() const {
    return platform::fileNameWithoutExtension(NameOnly());
}
