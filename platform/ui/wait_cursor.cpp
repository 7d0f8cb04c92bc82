/*
 * Pushes an override cursor on construction and pops it on destruction; m_set makes sure that only
 * a cursor pushed here is popped.
 */
#include "platform/ui/wait_cursor.h"

#include <QCursor>
#include <QGuiApplication>

kvWaitCursor::kvWaitCursor() {
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr) {
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        m_set = true;
    }
}

kvWaitCursor::~kvWaitCursor() {
    if (m_set && qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr) {
        QGuiApplication::restoreOverrideCursor();
    }
}
