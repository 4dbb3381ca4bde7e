#pragma once

// The main window on a started game, shown, with its clock stopped so that only
// the test moves game time. Tests that need more derive from it.

#include "support/started_game.h"
#include "ui/main/frmComp.h"

#include <QTest>
#include <QTimer>

namespace vostal::test {

struct ShownMainWindow {
    StartedGame game;
    ui::frmComp window{game.catalogue, game.play, game.fakes.services};

    ShownMainWindow()
    {
        window.Timer1->stop();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }

    QWidget* surface() const { return window.centralWidget(); }
};

} // namespace vostal::test
