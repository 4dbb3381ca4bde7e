#pragma once

// The lottery ticket as the player meets it: opened after a click or a key on
// another window, shown active, its numbers found by their names and read by
// their fonts, as the ticket holds its selection.

#include "support/fakes.h"
#include "ui/lottery/frmLoto.h"
#include "ui/widgets/controls.h"

#include <QAbstractButton>
#include <QApplication>
#include <QColor>
#include <QFont>
#include <QList>
#include <QPalette>
#include <QPoint>
#include <QString>
#include <QTest>
#include <QWidget>
#include <QWindow>

namespace vostal::test {

// Shown, as the main window shows it, so the mouse and the keyboard reach it.
inline void showTicket(ui::frmLoto& ticket)
{
    ticket.show();
    if (!QTest::qWaitForWindowActive(&ticket))
        qWarning("the ticket was not made active");
}

// How the player opened the ticket: with the last press a click's or a key's,
// made on a window of its own before the ticket is built.
enum class OpenedBy { Mouse, Key };

struct LastPress {
    explicit LastPress(OpenedBy by)
    {
        QWidget opener;
        opener.resize(40, 40);
        opener.show();
        if (!QTest::qWaitForWindowExposed(&opener))
            qWarning("the opener was not shown");
        if (by == OpenedBy::Key)
            QTest::keyClick(opener.windowHandle(), Qt::Key_Return);
        else
            QTest::mouseClick(opener.windowHandle(), Qt::LeftButton, {}, QPoint(20, 20));
    }
};

struct ShownTicket {
    LastPress before;
    FakeServices fakes;
    ui::frmLoto ticket{fakes.services, nullptr};

    explicit ShownTicket(OpenedBy by = OpenedBy::Mouse) : before(by) { showTicket(ticket); }
};

inline ui::LabelButton* number(ui::frmLoto& ticket, int n)
{
    return ticket.lblLoto[n];
}

// What has the keyboard's focus: a number as "17", a button by its caption.
inline QString focused()
{
    auto* button = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
    return button ? button->text() : QStringLiteral("(none)");
}

inline void clickNumbers(ui::frmLoto& ticket, const QList<int>& numbers)
{
    for (const int n : numbers)
        QTest::mouseClick(number(ticket, n), Qt::LeftButton);
}

// The numbers whose labels are bold and struck through. A label with only one
// of the two flags shows as -n, so it fails any comparison.
inline QList<int> selectedNumbers(ui::frmLoto& ticket)
{
    QList<int> selected;
    for (int n = 1; n <= 39; ++n) {
        const QFont font = number(ticket, n)->font();
        if (font.bold() != font.strikeOut())
            selected << -n;
        else if (font.bold())
            selected << n;
    }
    return selected;
}

inline QColor foreColor(const QWidget* widget)
{
    return widget->palette().color(QPalette::WindowText);
}

} // namespace vostal::test
