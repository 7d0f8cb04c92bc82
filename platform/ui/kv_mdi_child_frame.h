#pragma once

#include <string>

#include <QMdiSubWindow>

#include "platform/ui/kv_app_frame.h"

class QVBoxLayout;

// A child frame of the main frame's MDI area. Its content is a container that carries bars of the
// frame's own above the view. A frame class registers update handlers for the ids it answers and
// command handlers for the ids it runs itself; the main frame asks them first while this frame is
// the current one.
class kvMDIChildFrame : public QMdiSubWindow {
    Q_OBJECT
public:
    explicit kvMDIChildFrame(QWidget* parent = nullptr);

    void SetWindowText(const std::string& text);
    std::string GetWindowText() const;
    // Puts the frame into the main frame's MDI area (when not already there) and shows it
    // maximised.
    void ShowMaximized();
    // Makes this frame the current child of its MDI area.
    void MDIActivate();
    // Destroys the frame without asking it (its close handler does not run): its views leave their
    // documents at once (a document with no view left goes with them), the frame is hidden and
    // deleted when control returns to the event loop.
    void DestroyWindow();

    // Adds a bar above the view (bars stack in the order they are added), or at `position` among the
    // bars (0 the top one).
    void AddBar(QWidget* bar);
    void InsertBar(int position, QWidget* bar);
    // Takes a bar out of the frame without deleting it.
    void RemoveBar(QWidget* bar);
    // Lays the bars and the view out again at once.
    void RecalcLayout();
    // Sets the view below the bars; the frame takes it over.
    void SetView(QWidget* view);
    QWidget* View() const { return m_view; }

    // Runs this frame's handler of `id`; false when the frame has none for it.
    bool UpdateCommand(unsigned short id, kvCommandState& state) const { return m_updates.Update(id, state); }
    bool HasCommandHandler(unsigned short id) const { return m_commands.Has(id); }
    // Runs this frame's command handler of `id`; false when the frame has none for it.
    bool RunCommand(unsigned short id) const { return m_commands.Run(id); }
    // The main frame's idle pass while this frame is the current one; the base does nothing.
    virtual void OnIdleUpdate() {}

protected:
    kvUpdateTable& UpdateHandlers() { return m_updates; }
    kvCommandTable& CommandHandlers() { return m_commands; }

    // A close that the frame's close handler accepts takes the views off their documents at once,
    // so that no document is found open in a frame that is going.
    bool event(QEvent* event) override;

private:
    void DetachViews();

    QWidget* m_content = nullptr;
    QVBoxLayout* m_layout = nullptr;
    QWidget* m_view = nullptr;
    int m_barCount = 0;
    kvUpdateTable m_updates;
    kvCommandTable m_commands;
};
