#pragma once

// Clicks as the player makes them: sent to the window that holds the control, at
// the control's place, so that whatever lies on top there takes the click, and
// the window's own event path (focus, modality, popups) runs as for a real mouse.

#include <QListWidget>
#include <QPoint>
#include <QTest>
#include <QWidget>
#include <QWindow>

namespace vostal::test {

// A click at a point of the control (in its own coordinates).
inline void clickAt(QWidget* control, QPoint at, Qt::KeyboardModifiers modifiers = {})
{
    QWidget* window = control->window();
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, modifiers, control->mapTo(window, at));
}

// A click at the control's centre.
inline void click(QWidget* control)
{
    clickAt(control, control->rect().center());
}

// A click on the middle of a list's row, which must be scrolled into view.
inline void clickRow(QListWidget* list, int row, Qt::KeyboardModifiers modifiers = {})
{
    clickAt(list->viewport(), list->visualItemRect(list->item(row)).center(), modifiers);
}

} // namespace vostal::test
