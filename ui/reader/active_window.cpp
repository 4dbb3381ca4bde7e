/*
 * An application-wide event filter sees each top-level widget hide and queues a check, which makes
 * the widget with the system's focus Qt's active window if Qt has neither an active window nor an
 * open popup.
 */
#include "ui/reader/active_window.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace vostal::ui {

namespace {

// The visible top-level widget whose window the window system has focused.
QWidget* focusedByTheWindowSystem()
{
    const QWindow* focused = QGuiApplication::focusWindow();
    if (!focused)
        return nullptr;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        // A widget without a native window yet has a null handle, which never equals the non-null
        // focused one.
        if (window->windowHandle() == focused && window->isVisible() && window->windowType() != Qt::Popup)
            return window;
    }
    return nullptr;
}

void catchUpWithTheWindowSystem()
{
    // With two popups open, hiding one changes nothing here; hiding the second queues its own
    // check.
    if (QApplication::activeWindow() || QApplication::activePopupWidget())
        return;
    if (QWidget* focused = focusedByTheWindowSystem())
        QApplication::setActiveWindow(focused);
}

class ActiveWindowFollowsFocus final : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Qt settles its own activation after the hide; the check comes after that.
        if (event->type() == QEvent::Hide && watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow())
            QMetaObject::invokeMethod(this, &catchUpWithTheWindowSystem, Qt::QueuedConnection);
        // False lets the hide go on to its widget.
        return false;
    }
};

constexpr auto kFilterName = "vostal-active-window-follows-focus";

} // namespace

void keepActiveWindowWithFocus(QApplication& app)
{
    // A repeated call finds the first filter by name, so one hide never queues two checks.
    if (app.findChild<QObject*>(QString::fromLatin1(kFilterName), Qt::FindDirectChildrenOnly))
        return;
    auto* filter = new ActiveWindowFollowsFocus(&app);
    filter->setObjectName(QString::fromLatin1(kFilterName));
    app.installEventFilter(filter);
}

} // namespace vostal::ui
