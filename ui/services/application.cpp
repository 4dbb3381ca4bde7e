#include "application.h"

#include "active_window.h"
#include "look.h"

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

constexpr auto kReturnFilterName = "vostal-return-presses-focused-button";

void pressFocusedButtonOnReturn(QApplication& app)
{
    if (app.findChild<QObject*>(QString::fromLatin1(kReturnFilterName), Qt::FindDirectChildrenOnly))
        return;
    auto* filter = new ReturnPressesFocusedButton(&app);
    filter->setObjectName(QString::fromLatin1(kReturnFilterName));
    app.installEventFilter(filter);
}

} // namespace

void setUpApplication(QApplication& app)
{
    QApplication::setApplicationName(QStringLiteral("vostal"));
    keepActiveWindowWithFocus(app);
    QGuiApplication::setDesktopFileName(QStringLiteral("vostal"));
    applyGameLook(app);
    pressFocusedButtonOnReturn(app);
}

} // namespace vostal::ui
