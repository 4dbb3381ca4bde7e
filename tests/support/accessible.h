#pragma once

// What assistive tools meet of a control: its accessible interface, the texts
// a screen reader is told, and the events Qt sends them while a test listens.

#include <QAccessible>
#include <QEvent>
#include <QListWidget>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QWidget>

namespace vostal::test {

inline QAccessibleInterface* accessible(QObject* object)
{
    return QAccessible::queryAccessibleInterface(object);
}

// What a screen reader is told of a control: its accessible name and description.
inline QString accessibleText(QWidget* control, QAccessible::Text kind)
{
    QAccessibleInterface* iface = accessible(control);
    return iface ? iface->text(kind) : QStringLiteral("<no interface>");
}

// What a screen reader is told of a row beside its text.
inline QString rowDescription(QListWidget* list, int row)
{
    QAccessibleInterface* iface = accessible(list);
    if (!iface || row >= iface->childCount())
        return QStringLiteral("<no row %1>").arg(row);
    return iface->child(row)->text(QAccessible::Description);
}

// Records a control's accessible name each time it takes the focus: what a
// screen reader, told of the focus right after, reads.
class NamesAtFocus : public QObject {
public:
    explicit NamesAtFocus(QWidget* control) : control_(control) { control->installEventFilter(this); }

    QStringList heard;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == control_ && event->type() == QEvent::FocusIn)
            heard << accessibleText(control_, QAccessible::Name);
        return false;
    }

private:
    QWidget* control_;
};

// While it lives, Qt hands every accessibility event to the handler given and
// counts as heard by a listener; the handler and the state before come back after.
class AccessibilityHandler {
public:
    explicit AccessibilityHandler(QAccessible::UpdateHandler handler)
    {
        previous_ = QAccessible::installUpdateHandler(handler);
        wasActive_ = QAccessible::isActive();
        QAccessible::setActive(true);
    }
    ~AccessibilityHandler()
    {
        QAccessible::installUpdateHandler(previous_);
        QAccessible::setActive(wasActive_);
    }
    AccessibilityHandler(const AccessibilityHandler&) = delete;
    AccessibilityHandler& operator=(const AccessibilityHandler&) = delete;

private:
    QAccessible::UpdateHandler previous_ = nullptr;
    bool wasActive_ = false;
};

} // namespace vostal::test
