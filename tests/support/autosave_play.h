#pragma once

// The main window of a started game for the autosave's tests, which play it
// (time, speeds, a purchase in the shop) and read back the saves folder of
// the fake disk: shared by the tests of when the autosave writes and by the
// tests of the disk under it.

#include "support/clicks.h"
#include "support/started_game.h"
#include "ui/main/frmComp.h"
#include "ui/saves/autosave_session.h"
#include "ui/shop/frmUpgrade.h"
#include "ui/widgets/controls.h"

#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include <cstddef>
#include <cstdint>
#include <functional>

namespace vostal::test {

// The main window on the fakes, its timer stopped: time moves only when a test
// moves the fake clock, which the game clock and the autosave both read, and runs
// the timer's handler.
struct Play {
    StartedGame game;
    FakeServices& fakes = game.fakes;
    ui::frmComp window{game.catalogue, game.play, fakes.services};

    Play()
    {
        window.Timer1->stop();
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
    }

    QString saves() const { return fakes.disk.savesFolder(); }
    QString inSaves(const QString& name) const { return QDir(saves()).filePath(name); }
    QStringList autosaves() const { return QDir(saves()).entryList({"autosave *.vostal"}, QDir::Files, QDir::Name); }
    QStringList everything() const
    {
        return QDir(saves()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }

    // Real time passes with the game running.
    void runFor(int64_t ms)
    {
        fakes.clock.advance(ms);
        window.Timer1_Timer();
        window.autosave().finishWrites();
    }

    void chooseSpeed(int index)
    {
        window.mnt[std::size_t(index)]->trigger();
        window.autosave().finishWrites();
    }

    // The shop offers monitor 3 alone, at $125.
    void offerOnlyMonitor3()
    {
        GameCatalogue& c = game.catalogue;
        for (long i = c.Monitors.lower; i <= c.Monitors.upper; ++i) {
            c.Monitors[i].Chance = i == 3 ? 1.0 : 0.0;
            c.Monitors[i].MinYear = 0;
        }
        c.Monitors[3].Price = 125;
    }

    // Opens the shop with a click on the main window; whileOpen is what the
    // player does in it before it closes.
    void inTheShop(const std::function<void(ui::frmUpgrade&)>& whileOpen)
    {
        QTimer::singleShot(0, [whileOpen] {
            auto* shop = qobject_cast<ui::frmUpgrade*>(QApplication::activeModalWidget());
            QVERIFY(shop);
            whileOpen(*shop);
            shop->close();
        });
        click(window.Command2);
        QVERIFY(QApplication::activeModalWidget() == nullptr);
    }

    // The offered monitor chosen and bought through the shop's window.
    static void buyTheOfferedMonitor(ui::frmUpgrade& shop)
    {
        QListWidget* offers = shop.List2[0];
        clickRow(offers, 0);
        QPushButton* buy = shop.Command3[0];
        QCOMPARE(buy->text(), QString("Купить за $125"));
        click(buy);
    }
};

// The first session's autosave: named by the fake wall clock's start.
inline const QString kFirstName = "autosave 2026-12-16 21.05.00.vostal";

} // namespace vostal::test
