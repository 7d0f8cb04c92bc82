#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/chooser.h"

class QFileDialog;

// The framework's file choosers of one file kind: each runs a chooser (platform/core/chooser.h, so
// that tests answer it without a window) that starts in the folder of its kind (the current
// company's file-control folder of the kind, unless a folder is given) and lists the files of the
// kind's extension in any letter case. The user may still go to another folder; the callers check
// where the chosen file is.
//
// Each answers, once it ran:
// - Status: 0 when a file was chosen, else not 0;
// - NameOnly: the chosen file's name with its extension, without its folder;
// - PathOnly: the chosen file's folder;
// - FileName: the chosen file's name without folder and extension.

namespace platform {

// A file's name without its extension: without the part from its last '.' on. A name without a '.',
// or whose only '.' is its first character, has no extension and stays whole.
std::string fileNameWithoutExtension(const std::string& name);

} // namespace platform

// What a chooser answered.
class kvFileChoice {
public:
    short Status() const { return m_answer.chosen() ? 0 : 1; }
    std::string NameOnly() const { return m_answer.name; }
    std::string PathOnly() const { return m_answer.folder; }

protected:
    explicit kvFileChoice(platform::ChooserAnswer answer) : m_answer(std::move(answer)) {}
    const platform::ChooserAnswer& Answer() const { return m_answer; }

private:
    platform::ChooserAnswer m_answer;
};

// One existing file of a kind. A restrictive chooser's FileName takes off the kind's own extension
// (any letter case) only: "Q1.2024.ZVD" is the design "Q1.2024", and "Q1.2024" stays whole.
class zebRestrictiveFileChooseOne : public kvFileChoice {
public:
    // `kind` is the file-control type and the extension ("ZVD"); `description` names the files
    // ("Statement design").
    zebRestrictiveFileChooseOne(const std::string& title, const std::string& kind,
                                const std::string& description);
    // The same with the extension, the kind's description, the file offered first and the folder
    // to start in (empty: the folder of the extension's file-control type).
    zebRestrictiveFileChooseOne(const std::string& title, const std::string& extension,
                                const std::string& kind, const std::string& initialName,
                                const std::string& folder);

    std::string FileName() const;

private:
    std::string m_extension;
};

// A file of a kind to write, existing or not, the name `initialName` offered first. A name typed
// without the kind's extension gets it in the chooser's window; the window asks before it replaces
// an existing file.
class zebRestrictiveFileChooseNew : public kvFileChoice {
public:
    zebRestrictiveFileChooseNew(const std::string& initialName, const std::string& title,
                                const std::string& kind, const std::string& description);

    std::string FileName() const;

private:
    std::string m_extension;
};

// The chooser dialog's events that handlers may be given: 0, the chooser being shown.
inline constexpr int kvfdlgEventShown = 0;

// The chooser's controls that handlers address: 3 the folder ("look in") box, 4 the file-type box,
// 5 the accept button.
inline constexpr int kvfdlgControlLookIn = 3;
inline constexpr int kvfdlgControlFileType = 4;
inline constexpr int kvfdlgControlAccept = 5;

// Enables or disables a control of the chooser's dialog; labels one. Unknown ids are ignored.
void kvfdlgEnableControl(QFileDialog& dialog, int control, bool enable);
void kvfdlgSetControlText(QFileDialog& dialog, int control, const std::string& text);

// A handler of one event of the chooser's dialog; called with the dialog. The answer is 1 when the
// handler did its work.
class kvfdlgEventHandler {
public:
    virtual ~kvfdlgEventHandler() = default;
    virtual int Handle(QFileDialog& dialog) = 0;
};

// The handlers of a chooser of an existing file, by event.
class kvfdlgChooseExistingEventMgr {
public:
    virtual ~kvfdlgChooseExistingEventMgr() = default;

    void AddHandler(int event, std::unique_ptr<kvfdlgEventHandler> handler);
    // Calls the handlers of `event` with the dialog, in the order they were added.
    void Fire(int event, QFileDialog& dialog) const;
    // The same as one call that holds the handlers itself, so that it stays valid after the manager
    // goes (a chooser's request may outlive it); empty when `event` has no handler.
    std::function<void(QFileDialog&)> Caller(int event) const;

private:
    std::vector<std::pair<int, std::shared_ptr<kvfdlgEventHandler>>> m_handlers;
};

// One existing file of a kind, with handlers for the dialog's events. Its FileName takes off any
// extension (fileNameWithoutExtension).
class kvfdlgFileChooseOne : public kvFileChoice {
public:
    // `initialName` is the file offered first and `folder` the folder to start in (empty: the
    // kind's folder).
    kvfdlgFileChooseOne(const std::string& title, const std::string& kind, const std::string& description,
                        const std::string& initialName, const std::string& folder,
                        const kvfdlgChooseExistingEventMgr& events);

    std::string FileName() const;
};
