#pragma once

// Keys as the keyboard sends them: to a window, which hands them to its focus
// (or to the menu open over it), or straight to whatever holds the focus.

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <QWindow>

namespace vostal::test {

// To the window's handle: the window system's way in, so the window's own
// shortcuts and focus handling run as for a real keyboard.
inline void press(QWidget* anyOfTheWindow, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget* target = QApplication::activePopupWidget() ? QApplication::activePopupWidget() : anyOfTheWindow->window();
    QTest::keyClick(target->windowHandle(), key, modifiers);
}

inline void press(QWidget& anyOfTheWindow, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    press(&anyOfTheWindow, key, modifiers);
}

// To whatever holds the focus.
inline void keyToFocus(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget* target = QApplication::focusWidget();
    QVERIFY(target);
    QTest::keyClick(target, key, modifiers);
}

} // namespace vostal::test
