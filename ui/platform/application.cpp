#include "ui/platform/application.h"

#include "ui/reader/active_window.h"
#include "ui/look/look.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>

namespace vostal::ui {

namespace {

// Return (and Enter on the keypad) presses the button that has the focus, in
// every window, as Space does. Qt does this only for a dialog's "auto default"
// push buttons, which also take a wider frame and press themselves when the
// focus is elsewhere; those keep Qt's own handling (the message boxes' do).
// A check box keeps Return for its window: only Space ticks it.
class ReturnPressesFocusedButton final : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            return false;
        if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        auto* button = qobject_cast<QAbstractButton*>(watched);
        if (!button || !button->hasFocus() || !button->isEnabled() || button->isCheckable())
            return false;
        if (const auto* push = qobject_cast<QPushButton*>(button); push && push->autoDefault())
            return false;
        // A held key presses once: a purchase must not repeat by itself.
        if (!key->isAutoRepeat())
            button->click();
        return true;
    }
};

// Remembers whether the last press came from the keyboard or the mouse, as the
// era's desktop did to decide whether a window opening shows its focus marks.
class LastPressWatcher final : public QObject {
public:
    using QObject::QObject;

    bool byKey() const { return byKey_; }

    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress: byKey_ = true; break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: byKey_ = false; break;
        default: break;
        }
        return false;
    }

private:
    bool byKey_ = false;
};

constexpr auto kReturnFilterName = "vostal-return-presses-focused-button";
constexpr auto kLastPressWatcherName = "vostal-last-press-watcher";

void pressFocusedButtonOnReturn(QApplication& app)
{
    if (app.findChild<QObject*>(QString::fromLatin1(kReturnFilterName), Qt::FindDirectChildrenOnly))
        return;
    auto* filter = new ReturnPressesFocusedButton(&app);
    filter->setObjectName(QString::fromLatin1(kReturnFilterName));
    app.installEventFilter(filter);
}

void watchLastPress(QApplication& app)
{
    if (app.findChild<QObject*>(QString::fromLatin1(kLastPressWatcherName), Qt::FindDirectChildrenOnly))
        return;
    auto* watcher = new LastPressWatcher(&app);
    watcher->setObjectName(QString::fromLatin1(kLastPressWatcherName));
    app.installEventFilter(watcher);
}

} // namespace

void setUpApplication(QApplication& app)
{
    QApplication::setApplicationName(QStringLiteral("vostal"));
    keepActiveWindowWithFocus(app);
    QGuiApplication::setDesktopFileName(QStringLiteral("vostal"));
    applyGameLook(app);
    pressFocusedButtonOnReturn(app);
    // Installed last, so it sees a key before the filter above presses a button
    // with it: the button's handler already knows a key pressed it.
    watchLastPress(app);
}

bool lastPressWasKey()
{
    if (!qApp)
        return false;
    // Only watchLastPress gives a child this name.
    const auto* watcher = static_cast<const LastPressWatcher*>(
        qApp->findChild<QObject*>(QString::fromLatin1(kLastPressWatcherName), Qt::FindDirectChildrenOnly));
    return watcher && watcher->byKey();
}

void markFocusIfOpenedByKey(QWidget* window)
{
    if (lastPressWasKey())
        window->setAttribute(Qt::WA_KeyboardFocusChange);
}

} // namespace vostal::ui
