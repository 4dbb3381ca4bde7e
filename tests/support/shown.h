#pragma once

// A window shown and made active, so that the keys reach it.

#include <QApplication>
#include <QTest>
#include <QWidget>

namespace vostal::test {

inline void showActive(QWidget* window)
{
    window->show();
    window->activateWindow();
    // A dialog counts as active with its owner before the window system makes
    // it so; the keys go to the window the application holds active.
    if (!QTest::qWaitFor([window] { return QApplication::activeWindow() == window; }))
        qWarning("%s did not become active", qPrintable(window->objectName()));
}

} // namespace vostal::test
