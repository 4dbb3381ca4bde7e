#pragma once

// What a screen reader is told while a ReaderEvents lives: each focus event
// as the reader would meet its object (name, role, description) at the moment
// it was sent. Qt sends accessibility events only where a reader could listen,
// so tests that use it run under tests/ui/screen_reader_session.sh and skip
// elsewhere (active() says which).

#include "support/accessible.h"

#include <QAccessible>
#include <QGuiApplication>
#include <QTest>
#include <QList>
#include <QPair>
#include <QStringList>
#include <QString>

#include <optional>

namespace vostal::test {

struct ToldFocus {
    QString name;
    QAccessible::Role role;
    QString description;
    const QObject* object; // the widget, or the copy's own object for a focus copy
    int child;             // the row or entry, -1 for the object itself
    QString within;        // the name of what holds it (a row's list), which a reader speaks on entering

    // "name (description)", as a reader speaks a focused object.
    QString spoken() const { return description.isEmpty() ? name : name + " (" + description + ")"; }
};

class ReaderEvents {
public:
    ReaderEvents()
    {
        clear();
        handler_.emplace(&record);
    }

    // Whether Qt sends the events a reader hears. Under the screen-reader
    // session, where Qt is told a reader listens, its bridge turns on only once
    // the session bus has answered with the AT-SPI bus's address, a reply the
    // event loop handles whenever it comes: on a busy machine, after the first
    // test had started. So there the answer is waited for (returning as soon as
    // it comes), and elsewhere (offscreen) Qt never sends them.
    static bool active()
    {
        if (QAccessible::isActive() || !readerSessionExpected())
            return QAccessible::isActive();
        return QTest::qWaitFor([] { return QAccessible::isActive(); }, kBridgeTimeoutMs);
    }
    static QList<ToldFocus>& told()
    {
        static QList<ToldFocus> list;
        return list;
    }
    // The object the reader was last told has the focus: where it stands now.
    static QString lastSpoken() { return told().isEmpty() ? QString() : told().last().spoken(); }
    static void clear()
    {
        told().clear();
        activated().clear();
        selections().clear();
    }
    // The objects told selected or released, with the state told, in order.
    static QList<QPair<const QObject*, bool>>& selections()
    {
        static QList<QPair<const QObject*, bool>> list;
        return list;
    }
    // The windows told active, by their names, as a reader speaks them.
    static QStringList& activated()
    {
        static QStringList names;
        return names;
    }

private:
    // How long the session bus may take to answer on a very busy machine.
    static constexpr int kBridgeTimeoutMs = 60000;

    static bool readerSessionExpected()
    {
        return QGuiApplication::platformName() == QLatin1String("xcb")
               && qEnvironmentVariableIsSet("QT_LINUX_ACCESSIBILITY_ALWAYS_ON");
    }

    static void record(QAccessibleEvent* event)
    {
        QAccessibleInterface* iface = event->accessibleInterface();
        if (!iface)
            return;
        if (event->type() == QAccessible::StateChanged) {
            const auto* change = static_cast<QAccessibleStateChangeEvent*>(event);
            if (change->changedStates().active && iface->state().active)
                activated() << iface->text(QAccessible::Name);
            return;
        }
        if (event->type() == QAccessible::SelectionAdd || event->type() == QAccessible::SelectionRemove
            || event->type() == QAccessible::Selection) {
            selections() << qMakePair(event->object(), bool(iface->state().selected));
            return;
        }
        if (event->type() != QAccessible::Focus)
            return;
        QAccessibleInterface* holder = iface->parent();
        told() << ToldFocus{iface->text(QAccessible::Name), iface->role(), iface->text(QAccessible::Description),
                            event->object(), event->child(), holder ? holder->text(QAccessible::Name) : QString()};
    }

    std::optional<AccessibilityHandler> handler_;
};

} // namespace vostal::test
