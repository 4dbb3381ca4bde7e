#pragma once

// The hardware shop as the player meets it: opened over the shown main window,
// clicked at each control's place so that stacking and hidden buttons are part
// of what is tested, with keys sent as the keyboard sends them. Shared by the
// shop's tests and by every other test that opens the shop.

#include "support/accessible.h"
#include "support/clicks.h"
#include "support/keys.h"
#include "support/main_window.h"
#include "support/offers.h"
#include "support/rows.h"
#include "support/whole_game.h"
#include "ui/main/frmComp.h"
#include "ui/shop/frmUpgrade.h"
#include "ui/widgets/tab_strip.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLatin1String>
#include <QList>
#include <QListWidget>
#include <QString>
#include <QTest>
#include <QWidget>

#include <memory>

namespace vostal::test {

// The shop over the main window, on the catalogue and the play as the test set them.
struct ShopOverMainWindow : ShownMainWindow {
    using frmComp = ui::frmComp;
    using frmUpgrade = ui::frmUpgrade;

    std::unique_ptr<frmUpgrade> shop;

    frmUpgrade& open()
    {
        shop = window.makeShop();
        shop->show();
        shop->activateWindow();
        // Not qWaitForWindowActive: Qt counts a dialog active with its owner, the
        // main window, before the window system has made the dialog active.
        if (!QTest::qWaitFor([this] { return QApplication::activeWindow() == shop.get(); }))
            qWarning("the shop did not become active");
        return *shop;
    }

    // A click as the player makes it: through the window, at the control's centre.
    void click(QWidget* control) { test::click(control); }
    void clickRow(QListWidget* list, int row) { test::clickRow(list, row); }
    void clickTab(int tab) { test::clickAt(shop->TabStrip1, shop->TabStrip1->headerRect(tab).center()); }

    // What the player sees at a control's place: the topmost control there.
    QWidget* seenAt(QWidget* control) const
    {
        return shop->childAt(control->mapTo(shop.get(), control->rect().center()));
    }

    QString moneyRow() const { return window.List5->item(1)->text(); }

    // A key as the keyboard sends it, to whatever holds the focus.
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) { keyToFocus(key, modifiers); }

    QString focusName() const
    {
        const QWidget* focus = QApplication::focusWidget();
        return focus ? focus->objectName() : QString();
    }
};

// The shop with nothing on offer but what the test offers, and the SCSI
// controller at $125, so that each test sets the rows and prices it reads.
struct ShopFixture : ShopOverMainWindow {
    ShopFixture()
    {
        WholeGame& s = game.state;
        offerOnly(s.Monitors, {});
        offerOnly(s.Processors, {});
        offerOnly(s.MemoryModules, {});
        offerOnly(s.HardDisks, {});
        s.ScsiController.Price = 125;
    }

    WholeGame& state() { return game.state; }
};

// A caption as the button shows it: "&&" is drawn as "&".
inline QString shownCaption(const QAbstractButton* button)
{
    return QString(button->text()).replace(QLatin1String("&&"), QLatin1String("&"));
}

// The catalogue entries a list's rows stand for, top to bottom.
inline QList<int> itemData(const QListWidget* list)
{
    QList<int> data;
    for (int i = 0; i < list->count(); ++i)
        data << list->item(i)->data(Qt::UserRole).toInt();
    return data;
}

} // namespace vostal::test
