/*
 * Shows the wait cursor for the object's lifetime, but only when the running application is a
 * QApplication.
 */
#include "vcl/BusyCursor.h"

#include <QApplication>
#include <QCursor>

BusyCursor::BusyCursor() : shown_(qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr)
{
    if (shown_)
        QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

BusyCursor::~BusyCursor()
{
    if (shown_)
        QApplication::restoreOverrideCursor();
}
